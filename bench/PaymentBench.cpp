// Posting a payment at the cashier on a busy branch year: the P.R. with its fresh number written into OFR,
// then the member displayed again (the account computed, the ledger and the dues read back). Target: under
// 50 ms for both together.
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/LockDate.h"
#include "foundation/Prompter.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "payments/PaymentPosting.h"
#include "session/Session.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// Answers nothing: a posting that asks a question is a failed benchmark.
class SilentPrompter : public drav::Prompter
{
public:
    int showMessage(const Message&) override { return 0; }
    bool messageBox(Icon, const QString& text, bool, bool) override
    {
        last = text;
        return false;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString last;
};

// A private copy of the shared branch (the postings write into it) with the payment figures the synthetic
// year leaves out: due dates, times and net amounts of the chosen member's T.R.A.s.
struct PaymentBranch
{
    PaymentBranch()
    {
        qputenv("DRAVENLE_CONFIG_DIR", dir.filePath(u"config"_s).toUtf8());
        session.paths.transactionDatabase = dir.filePath(u"KORB.mdb"_s);
        session.paths.libraryDatabase = dir.filePath(u"KORBLIB.mdb"_s);
        session.paths.smsDatabase = dir.filePath(u"KORBSMS.mdb"_s);
        reportDatabase = dir.filePath(u"dumrep.mdb"_s);
        drav::Database(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly)
            .backupTo(session.paths.transactionDatabase);
        drav::Database(drav::bench::sharedSyntheticLibrary(), drav::Database::Mode::ReadOnly)
            .backupTo(session.paths.libraryDatabase);
        drav::schema::createDatabaseFile(reportDatabase, drav::schema::DbKind::Report);
        drav::writeLockDate(session.paths.libraryDatabase, QString::fromLatin1(drav::bench::BranchOutlet),
            drav::lockingDisabledDate(), u"BENCH"_s);

        drav::Database db(session.paths.transactionDatabase);
        {
            // The member with the most credit T.R.A.s: the longest ledger.
            drav::Query q(db,
                "SELECT NameCode FROM TRA WHERE tratype = 'OTC' GROUP BY NameCode ORDER BY count(*) "
                "DESC LIMIT 1");
            q.next();
            member = q.text(0);
        }
        drav::Transaction tx(db);
        db.exec("UPDATE TRA SET times = '09:00:00', duedate = date(Dates, '+45 days'), nets = (SELECT "
                "coalesce(sum(netamount), 0) FROM TRADetails WHERE TRADetails.trano = TRA.TRANo) WHERE "
                "NameCode = ?",
            member);
        tx.commit();

        session.loggedIn = true;
        session.userName = u"BENCH"_s;
        session.level = 5;
        session.userOutlet = u"MAIN"_s;
        session.activeBranch = u"MAIN"_s;
        session.activeYear = u"2026"_s;
        session.areaCode = QString::fromLatin1(drav::bench::BranchOutlet);
        session.nameCode = member;
    }

    QTemporaryDir dir;
    drav::Session session;
    QString reportDatabase;
    QString member;
};

// The raw reads of a redisplay: the member, the T.R.A.s with their lines and the payments.
std::vector<drav::bench::RawStatement> rawDisplay(const QString& member)
{
    const auto binds = drav::bench::fixedBinds({ member });
    return { { "SELECT * FROM MEMBERS WHERE IDNo = ?1", binds },
        { "SELECT TRANo, Dates, times, duedate, nets, prompt, tratype, recdesc FROM TRA WHERE NameCode = ?1",
            binds },
        { "SELECT d.trano, d.itemcode, d.netamount FROM TRADetails d JOIN TRA t ON t.TRANo = d.trano WHERE "
          "t.NameCode = ?1",
            binds },
        { "SELECT orno, dates, amount, surcharge, duedate, promptz FROM OFR WHERE paycode = ?1", binds } };
}

// The raw posting: the highest receipt number read and the receipt written, in one write transaction.
std::vector<drav::bench::RawStatement> rawPosting(const QString& member)
{
    return { { "BEGIN IMMEDIATE", {} }, { "SELECT max(orno) FROM OFR", {} },
        { "INSERT INTO OFR (orno, dates, tracode, tradesc, paycode, paydesc, amount, surcharge, charpay, "
          "duedate, times, promptz, dateposted) VALUES (?1, '2026-12-28', '1', 'OTC', ?2, 'RAW, BASELINE', "
          "0.01, 0, 'CASH', '2026-12-28', '10:00:00', 0, '2026-12-28')",
            [member](int pass) {
                return QVariantList { u"R%1"_s.arg(pass, 7, 10, QLatin1Char('0')), member };
            } },
        { "COMMIT", {} } };
}

void PostPaymentAndRedisplay(benchmark::State& state)
{
    static PaymentBranch branch;
    drav::Settings settings;
    drav::FixedClock clock(QDateTime(QDate(2026, 12, 28), QTime(10, 0)));
    SilentPrompter prompter;
    drav::PaymentPosting posting(branch.session, settings, clock, prompter, branch.reportDatabase);
    std::optional<drav::MemberAccountView> view = posting.DisplayMember(branch.member);
    if (!view) {
        state.SkipWithError("the member is missing");
        return;
    }
    std::vector<drav::bench::RawStatement> rawSteps = rawPosting(branch.member);
    for (drav::bench::RawStatement& step : rawDisplay(branch.member))
        rawSteps.push_back(std::move(step));
    drav::bench::RawBaseline raw(state, branch.session.paths.transactionDatabase, std::move(rawSteps));
    for (auto _ : state) {
        drav::PaymentPanel panel;
        if (view->paymentButton())
            posting.startLinePayment(*view, panel);
        else
            posting.startWithoutTra(*view, panel);
        panel.amount = u"0.01"_s;
        panel.surcharge = u"0.00"_s;
        if (!posting.PostPayment(panel).done()) {
            state.SkipWithError(prompter.last.toStdString().c_str());
            return;
        }
        view = posting.DisplayMember(branch.member);
        benchmark::DoNotOptimize(view->dues.balance);
    }
    state.counters["ledger lines"] = double(view->ledger.size());
}
BENCHMARK(PostPaymentAndRedisplay)->Unit(benchmark::kMillisecond);

// The two halves apart: where the time of a posting goes.
void DisplayMemberOnly(benchmark::State& state)
{
    static PaymentBranch branch;
    drav::Settings settings;
    drav::FixedClock clock(QDateTime(QDate(2026, 12, 28), QTime(10, 0)));
    SilentPrompter prompter;
    drav::PaymentPosting posting(branch.session, settings, clock, prompter, branch.reportDatabase);
    drav::bench::RawBaseline raw(state, branch.session.paths.transactionDatabase, rawDisplay(branch.member));
    for (auto _ : state)
        benchmark::DoNotOptimize(posting.DisplayMember(branch.member));
}
BENCHMARK(DisplayMemberOnly)->Unit(benchmark::kMillisecond);

void PostPaymentOnly(benchmark::State& state)
{
    static PaymentBranch branch;
    drav::Settings settings;
    drav::FixedClock clock(QDateTime(QDate(2026, 12, 28), QTime(10, 0)));
    SilentPrompter prompter;
    drav::PaymentPosting posting(branch.session, settings, clock, prompter, branch.reportDatabase);
    const std::optional<drav::MemberAccountView> view = posting.DisplayMember(branch.member);
    drav::bench::RawBaseline raw(state, branch.session.paths.transactionDatabase, rawPosting(branch.member));
    for (auto _ : state) {
        drav::PaymentPanel panel;
        posting.startWithoutTra(*view, panel);
        panel.amount = u"0.01"_s;
        benchmark::DoNotOptimize(posting.PostPayment(panel).done());
    }
}
BENCHMARK(PostPaymentOnly)->Unit(benchmark::kMillisecond);

} // namespace
