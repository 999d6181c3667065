// The cashier's area on a busy branch year: displaying a member with 300 T.R.A.s and 300 payments in the
// screen (the account computed, the ledger grid, the dues panel, the P.R. and receipt lists and the SMS
// count). Target: under 100 ms.
#include "BranchCopy.h"
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Settings.h"
#include "foundation/ui/WindowConventions.h"
#include "payments/ui/PayForm.h"
#include "session/Session.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// Used both as the count of T.R.A.s and as the count of payments given to the one member.
constexpr int Documents = 300;

// A private copy of the shared branch where one member has 300 submitted credit T.R.A.s of the year (one
// line each) and 300 payments.
struct CashierBranch
{
    CashierBranch()
    {
        drav::Database db(copy.transactionDatabase);
        QString item;
        {
            // The lowest member ID and the first detail line's item code are taken, so the
            // inserted rows name a member and an item that already exist.
            drav::Query q(db, "SELECT IDNo FROM MEMBERS ORDER BY IDNo LIMIT 1");
            q.next();
            member = q.text(0);
            drav::Query i(db, "SELECT itemcode FROM TRADetails ORDER BY rowid LIMIT 1");
            i.next();
            item = i.text(0);
        }
        drav::Transaction tx(db);
        // Every inserted T.R.A. gets BENCH plus U+00BA as its recdesc, the form the struct comment
        // calls submitted.
        const QString submitted = u"BENCH"_s + QChar(0x00BA);
        const QDate first(2026, 1, 2);
        // Dates run from 2 January one day apart, so n = 299 falls on 2026-10-28; each due date is
        // 45 days after its T.R.A.
        for (int n = 0; n < Documents; ++n) {
            // Numbers are C and five zero-padded digits, e.g. C00007 for n = 7.
            const QString number = u"C%1"_s.arg(n, 5, 10, QLatin1Char('0'));
            const QDate date = first.addDays(n);
            db.exec("INSERT INTO TRA (TRANo, Dates, times, OutCode, outdesc, NameCode, namedesc, nameadd, "
                    "reccode, recdesc, StatCode, tratype, discount, duedate, nets, prompt) VALUES (?, ?, "
                    "'09:00:00', ?, 'MAIN BRANCH', ?, 'BENCH, MEMBER', '', '000001', ?, '1', 'OTC', 0, ?, "
                    "500, 0)",
                number, date, QString::fromLatin1(drav::bench::BranchOutlet), member, submitted,
                date.addDays(45));
            db.exec("INSERT INTO TRADetails (trano, itemcode, itemdesc, pricecode, price, pricedesc, qty, "
                    "grossamount, discount, netamount) VALUES (?, ?, 'ITEM', '001', 500, 'REGULAR PRICE', 1, "
                    "500, 0, 500)",
                number, item);
            // Each payment is dated 30 days after its T.R.A. and posted that day, pays 100 in
            // cash, and is numbered B and seven digits, e.g. B0000042.
            db.exec(
                "INSERT INTO OFR (orno, dates, tracode, tradesc, paycode, paydesc, amount, surcharge, "
                "reccode, recdesc, remarks, areacode, areadesc, charpay, duedate, times, promptz, "
                "dateposted) VALUES (?, ?, '1', 'OTC', ?, 'BENCH, MEMBER', 100, 0, '000001', 'BENCH', '', "
                "?, 'MAIN BRANCH', 'CASH', ?, '10:00:00', 0, ?)",
                u"B%1"_s.arg(n, 7, 10, QLatin1Char('0')), date.addDays(30), member,
                QString::fromLatin1(drav::bench::BranchOutlet), date.addDays(45), date.addDays(30));
        }
        tx.commit();

        // Made after the commit, with the chosen member as its name code.
        session = drav::bench::benchSession(copy, member);
    }

    drav::bench::BranchCopy copy;
    drav::Session session;
    QString member;
};

// The raw reads of a display: the member, the T.R.A.s with their lines and the payments.
std::vector<drav::bench::RawStatement> rawDisplay(const QString& member)
{
    const auto binds = drav::bench::fixedBinds({ member });
    // The ?1 placeholders let the one bound member serve every statement.
    return { { "SELECT * FROM MEMBERS WHERE IDNo = ?1", binds },
        { "SELECT TRANo, Dates, times, duedate, nets, prompt, tratype, recdesc FROM TRA WHERE NameCode = ?1",
            binds },
        { "SELECT d.trano, d.itemcode, d.netamount FROM TRADetails d JOIN TRA t ON t.TRANo = d.trano WHERE "
          "t.NameCode = ?1",
            binds },
        { "SELECT orno, dates, times, duedate, tradesc FROM OFR WHERE paycode = ?1 ORDER BY dates DESC, "
          "times "
          "DESC, orno DESC",
            binds } };
}

void DisplayMemberInTheScreen(benchmark::State& state)
{
    // Static, so the copy and its 900 inserted rows are built only once however many times the
    // benchmark runs.
    static CashierBranch branch;
    drav::Settings settings;
    // The clock stands at 28 December, after every due date inserted above, the latest being
    // 2026-12-12.
    drav::FixedClock clock(QDateTime(QDate(2026, 12, 28), QTime(10, 0)));
    drav::bench::SilentPrompter prompter;
    // No report runner: a display prints nothing.
    drav::ui::PayForm form(drav::ui::CashierScreenContext {
        branch.session, settings, clock, prompter, branch.copy.reportDatabase, QString(), nullptr, {} });
    // Sized, shown and given one round of events before measuring, so the first layout and paint
    // stay out of the timings.
    form.resize(1366, 768);
    form.show();
    QCoreApplication::processEvents();
    drav::bench::RawBaseline raw(state, branch.session.paths.transactionDatabase, rawDisplay(branch.member));
    for (auto _ : state) {
        // A failed preselect or an empty display stops the benchmark; the prompter's last text, if
        // any, gives the reason.
        if (!form.preselect(branch.member) || !form.displayed()) {
            state.SkipWithError(
                prompter.last.isEmpty() ? "the member is missing" : prompter.last.toStdString().c_str());
            return;
        }
        // Handling events inside the loop puts any pending repaint into the measured time.
        QCoreApplication::processEvents();
    }
    // Taken from the last display, after the loop.
    state.counters["ledger lines"] = double(form.displayed()->ledger.size());
}
BENCHMARK(DisplayMemberInTheScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is created, so the widgets run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Window animation is turned off so the timings don't include it.
    drav::ui::WindowConventions::setAnimate(false);
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the run with 1 before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
