// The past-due SMS alerts on a branch year (the large one with DRAV_BENCH_FULL=1: 20,000 members). Targets:
// the past-due list of every member (no limit) under 5 s; a batch of 500 alerts to a loopback gateway under
// 20 s.
#include "BranchCopy.h"
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "messaging/CurlSmsGateway.h"
#include "messaging/PastDueList.h"
#include "messaging/SmsAlerts.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// The same cutoff goes to both the past-due build and the alert send, so the batch works on the
// same kind of list the list benchmark times.
const QDate Cutoff(2026, 12, 31);

// A private copy of the shared branch with its account columns filled, whose members all have an 11-digit SMS
// number.
struct SmsBranch
{
    SmsBranch()
    {
        // Only the copy's file paths are taken; the copy itself stays alive as a member, so its
        // files last as long as this object.
        files.transactionDatabase = copy.transactionDatabase;
        files.libraryDatabase = copy.libraryDatabase;
        files.reportDatabase = copy.reportDatabase;
        smsDatabase = copy.smsDatabase;
        drav::bench::fillAccountColumns(files.transactionDatabase);
        drav::Database db(files.transactionDatabase);
        // The number is '0917' plus the rowid padded to seven digits, so rowid 42 gives
        // 09170000042, always 11 digits while rowid stays below ten million.
        db.exec("UPDATE MEMBERS SET telno = '0917' || printf('%07d', rowid)");
    }

    // Removing and recreating the file starts each run with an empty SMS database, which
    // computePastDues reads.
    void freshSmsDatabase()
    {
        QFile::remove(smsDatabase);
        drav::schema::createDatabaseFile(smsDatabase, drav::schema::DbKind::Sms);
    }

    drav::bench::BranchCopy copy;
    drav::AccountFiles files;
    QString smsDatabase;
};

SmsBranch& branch()
{
    // The copy is made once per process and shared by both benchmarks; each calls this before its
    // timed loop, so the copying is never timed.
    static SmsBranch b;
    return b;
}

// The loopback gateway of the tests, answering "0" to every request.
class Gateway
{
public:
    explicit Gateway(const QString& folder)
    {
        m_process.start(u"/usr/bin/python3"_s,
            { QString::fromUtf8(DRAV_SMS_GATEWAY_SCRIPT), QDir(folder).filePath(u"script.json"_s),
                QDir(folder).filePath(u"requests.jsonl"_s) });
        m_process.waitForStarted(10000);
        // The gateway's first output line is its port; if none arrives before waitForReadyRead
        // times out, the loop ends, toInt yields 0 and the batch skips.
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) { }
        port = m_process.readLine().trimmed().toInt();
    }
    ~Gateway()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    int port = 0;

private:
    QProcess m_process;
};

void PastDueListOfEveryMember(benchmark::State& state)
{
    SmsBranch& b = branch();
    b.freshSmsDatabase();
    drav::bench::RawBaseline raw(state, b.files.transactionDatabase,
        { { "SELECT NameCode, duedate, Dates, times, nets, recdesc, tratype, OutCode FROM TRA", {} },
            { "SELECT paycode, duedate, amount, tradesc, charpay FROM OFR", {} },
            { "SELECT IDNo, lastname, firstname, middlename, telno FROM MEMBERS", {} } });
    qsizetype listed = 0;
    for (auto _ : state) {
        // The last argument is 0 here and 500 in the batch; the table is rewritten every pass, so
        // each iteration times both computing and writing.
        const drav::PastDueBuild build = drav::computePastDues(b.files, b.smsDatabase, Cutoff, 0);
        drav::writePastDueTable(b.files.reportDatabase, build.rows);
        // Only the last iteration's row count is reported as the counter.
        listed = build.rows.size();
    }
    state.counters["listed"] = double(listed);
}
BENCHMARK(PastDueListOfEveryMember)->Unit(benchmark::kMillisecond)->Iterations(3);

void BatchOf500Alerts(benchmark::State& state)
{
    SmsBranch& b = branch();
    Gateway gateway(b.copy.dir.path());
    if (gateway.port <= 0) {
        state.SkipWithError("the loopback gateway did not start");
        return;
    }
    drav::SmsGatewayConfig config;
    config.url = u"http://127.0.0.1:%1/php_api/api.php"_s.arg(gateway.port);
    drav::CurlSmsGateway client(config);
    drav::Settings settings;
    const drav::SystemClock clock;
    drav::SmsAlertPlace place;
    place.files = b.files;
    place.smsDatabase = b.smsDatabase;
    place.counterFile = b.copy.path(u"smscount.txt"_s);
    place.accountCode = u"BENCH"_s;
    place.encoder = u"BENCH"_s;
    place.branch = u"MAIN"_s;
    int sent = 0;
    for (auto _ : state) {
        // The SMS reset, the 500-row list, reading it back and building the dispatch are all
        // excluded, so only sendPastDueAlerts is timed.
        state.PauseTiming();
        b.freshSmsDatabase();
        drav::writePastDueTable(
            b.files.reportDatabase, drav::computePastDues(b.files, b.smsDatabase, Cutoff, 500).rows);
        const QList<drav::PastDueRow> rows = drav::readPastDueTable(b.files.reportDatabase);
        drav::SmsAlertDispatch dispatch(client, settings, clock, place);
        state.ResumeTiming();
        sent = drav::sendPastDueAlerts(dispatch, rows, { Cutoff, true, false }, clock).sent;
    }
    state.counters["sent"] = sent;
    // Fewer than 500 sent marks the run as failed after the counter is recorded.
    if (sent != 500)
        state.SkipWithError("not every alert was sent");
}
BENCHMARK(BatchOf500Alerts)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The runtime folder is chosen before the application object and any benchmark exist.
    drav::paths::usePrivateRuntimeFolder();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
