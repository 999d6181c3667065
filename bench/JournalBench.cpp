// The member's account on a busy branch year, for a member with 300 T.R.A.s and 300 payments. Targets:
// ComputeAccount under 20 ms; the statement tables filled and the T.R.A. statement rendered to PDF under
// 300 ms.
#include "BranchCopy.h"
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "cashier/AccountJournal.h"
#include "cashier/print/PrintMePay.h"
#include "foundation/Database.h"
#include "foundation/Paths.h"
#include "foundation/report/PdfReportRunner.h"

#include <QDir>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// This count is bound as ?2 below: it gives the number of T.R.A.s generated and the divisor that
// spreads their dates over the year.
constexpr int Purchases = 300;

// A private copy of the shared branch in which one member (one who never bought) gets a year of credit
// T.R.A.s, one every day or so with five lines each, submitted, and a payment against each of them.
struct JournalBranch
{
    // Takes the files from a private branch copy, then adds a year of purchases and payments for
    // one member.
    JournalBranch()
    {
        files.transactionDatabase = copy.transactionDatabase;
        files.libraryDatabase = copy.libraryDatabase;
        files.reportDatabase = copy.reportDatabase;

        drav::Database db(files.transactionDatabase);
        {
            // Picks the lowest member code that has no T.R.A. at all, so the account holds only
            // the rows added here.
            drav::Query q(db,
                "SELECT IDNo FROM MEMBERS WHERE IDNo NOT IN (SELECT NameCode FROM TRA) ORDER BY IDNo LIMIT "
                "1");
            q.next();
            member = q.text(0);
        }
        drav::Transaction tx(db);
        // Generates i = 1..300 as T.R.A.s J00001..J00300. Each is dated 2026-01-01 plus i*364/300
        // days in integer division (i = 1 gives +1 day, i = 300 gives +364, which is 2026-12-31),
        // timed 08:00 to 16:00 by i % 9, and due 45 days after its date, with nets of 1000.
        db.exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) "
            "INSERT INTO TRA (TRANo, Dates, times, OutCode, outdesc, NameCode, namedesc, nameadd, reccode, "
            "recdesc, StatCode, tratype, duedate, nets, prompt) "
            "SELECT 'J' || printf('%05d', i), date('2026-01-01', '+' || (i * 364 / ?2) || ' days'), "
            "printf('%02d:00:00', 8 + i % 9), ?3, 'MAIN', ?1, 'BENCH, MEMBER M.', 'SOMEWHERE', '000001', "
            "'BENCH' || char(186), '1', 'OTC', date('2026-01-01', '+' || (i * 364 / ?2 + 45) || ' days'), "
            "1000, 20 FROM n",
            member, Purchases, QString::fromLatin1(drav::bench::BranchOutlet));
        // Five lines per T.R.A. (j = 0..4). Each has item 10000000 + (j*37 + number) % 200, so
        // J00001 gets 10000001, 10000038 and so on. Each line is 200, so the five lines add up to
        // the header's nets of 1000.
        db.exec("WITH RECURSIVE n(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM n WHERE j < 4) "
                "INSERT INTO TRADetails (trano, itemcode, itemdesc, pricecode, price, pricedesc, qty, "
                "grossamount, "
                "discount, netamount) SELECT t.TRANo, printf('%08d', 10000000 + (j * 37 + "
                "CAST(substr(t.TRANo, 2) "
                "AS INTEGER)) % 200), 'BENCH ITEM', '001', 200, 'REGULAR PRICE', 1, 200, 0, 200 "
                "FROM TRA t, n WHERE t.NameCode = ?1",
            member);
        // Adds one payment, dated on the due date, for each T.R.A. whose due date falls in 2026.
        // That is i up to 263, since 263*364/300 + 45 = 364 while 264 gives 365, so 263 payments.
        // The amount is 500 when the number is divisible by 3 and 980 otherwise.
        db.exec(
            "INSERT INTO OFR (orno, dates, tracode, tradesc, paycode, paydesc, amount, surcharge, charpay, "
            "duedate, "
            "times, promptz, dateposted) SELECT 'P' || substr(TRANo, 2), duedate, '1', 'OTC', NameCode, "
            "namedesc, "
            "CASE WHEN CAST(substr(TRANo, 2) AS INTEGER) % 3 = 0 THEN 500 ELSE 980 END, 0, 'CASH', duedate, "
            "'10:00:00', 20, duedate FROM TRA WHERE NameCode = ?1 AND duedate <= '2026-12-31'",
            member);
        tx.commit();
        // The newest T.R.A. is J00300, dated 2026-12-31 at 11:00. No other T.R.A. shares its date,
        // since i = 299 lands on day 362.
        drav::Query newest(db,
            "SELECT TRANo, Dates FROM TRA WHERE NameCode = ?1 ORDER BY Dates DESC, times DESC LIMIT 1",
            member);
        newest.next();
        tra = newest.text(0);
        asOf = newest.date(1);
    }

    // The account is computed as of the newest T.R.A.'s date, with the dues view and payments at
    // any date turned off and the hold mark kept.
    drav::AccountContext printContext() const
    {
        drav::AccountContext c;
        c.asOf = asOf;
        c.duesView = false;
        c.paymentsAtAnyDate = false;
        c.keepHoldMark = true;
        return c;
    }

    drav::bench::BranchCopy copy;
    drav::AccountFiles files;
    QString member;
    QString tra;
    QDate asOf;
};

JournalBranch& branch()
{
    // Built once on first use and shared by every benchmark in this program.
    static JournalBranch b;
    return b;
}

// The rows the account is computed from, read raw: the member's T.R.A.s, their lines and the payments.
std::vector<drav::bench::RawStatement> rawAccountRows(const JournalBranch& b)
{
    // Every raw statement binds the chosen member as ?1.
    const auto member = drav::bench::fixedBinds({ b.member });
    return { { "SELECT TRANo, Dates, times, duedate, nets, prompt, tratype, StatCode, OutCode FROM TRA WHERE "
               "NameCode = ?1",
                 member },
        { "SELECT d.trano, d.itemcode, d.netamount FROM TRADetails d JOIN TRA t ON t.TRANo = d.trano WHERE "
          "t.NameCode = ?1",
            member },
        { "SELECT orno, dates, amount, surcharge, duedate, promptz FROM OFR WHERE paycode = ?1", member },
        { "SELECT credits FROM MEMBERS WHERE IDNo = ?1", member } };
}

void ComputeAccountOfABusyMember(benchmark::State& state)
{
    JournalBranch& b = branch();
    drav::bench::RawBaseline raw(state, b.files.transactionDatabase, rawAccountRows(b));
    for (auto _ : state) {
        // A fresh context is made each pass, so no setting from the previous pass carries over.
        drav::AccountContext c = b.printContext();
        benchmark::DoNotOptimize(
            drav::ComputeAccount(b.files, c, b.member, b.tra, drav::JournalDocument::Tra));
    }
}
BENCHMARK(ComputeAccountOfABusyMember)->Unit(benchmark::kMillisecond);

// The cashier's display: the dues view with payments at any date, and the dues read back.
void DisplayABusyMember(benchmark::State& state)
{
    JournalBranch& b = branch();
    drav::bench::RawBaseline raw(state, b.files.transactionDatabase, rawAccountRows(b));
    for (auto _ : state) {
        drav::AccountContext c = b.printContext();
        c.duesView = true;
        c.paymentsAtAnyDate = true;
        // The computation writes into the report database, and PutDues then reads the dues back
        // from it as of the newest date.
        drav::ComputeAccount(b.files, c, b.member, b.tra, drav::JournalDocument::Tra);
        benchmark::DoNotOptimize(drav::PutDues(b.files.reportDatabase, b.asOf));
    }
}
BENCHMARK(DisplayABusyMember)->Unit(benchmark::kMillisecond);

// The document screen's print: the computation twice, then the full-page statement written as a PDF.
void StatementToPdf(benchmark::State& state)
{
    JournalBranch& b = branch();
    const QString pdf = b.copy.path(u"statement.pdf"_s);
    drav::bench::RawBaseline raw(state, b.files.transactionDatabase, rawAccountRows(b));
    for (auto _ : state) {
        drav::AccountContext c = b.printContext();
        drav::ComputeAccount(b.files, c, b.member, b.tra, drav::JournalDocument::Tra);
        drav::ComputeAccount(b.files, c, b.member, b.tra, drav::JournalDocument::Tra);
        // Each pass writes statement.pdf in the branch copy's folder. A result with no pages marks
        // the run as an error.
        drav::report::PdfReportRunner runner(pdf);
        drav::PrintContext print;
        print.runner = &runner;
        // The program folder comes from the build's DRAV_SYSTEMS_DIR definition.
        print.programFolder = QString::fromUtf8(DRAV_SYSTEMS_DIR);
        print.reportDatabase = b.files.reportDatabase;
        print.versionText = u"v5.1"_s;
        drav::PrintMePay(print, drav::pay_print::Statement, drav::pay_screen::TrustReceipt, false, 0, {}, {});
        if (runner.pageCount() < 1)
            state.SkipWithError("the statement was not written");
    }
}
BENCHMARK(StatementToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Without a platform chosen, Qt uses the offscreen platform, so the PDF statement can render
    // with no display. A value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Called before the application object and the benchmarks are created.
    drav::paths::usePrivateRuntimeFolder();
    // PDF rendering needs a Qt GUI application object, created before any benchmark runs.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
