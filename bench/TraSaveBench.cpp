// Saving a T.R.A. header with its due date, as the document screen's save does: a fresh number taken inside
// the saving transaction, the member's status and upline, the due date from the schedules, the cash number
// of a cash sale. Target: under 20 ms per save on a large branch year.
//
// The server folder is a demo branch whose transaction database is replaced by a synthetic year (the default
// size, or BranchSize::fullYear() with DRAV_BENCH_FULL=1).
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "ctl/CtlCommand.h"
#include "ctl/CtlPrompter.h"
#include "ctl/CtlSession.h"
#include "ctl/ServerInit.h"
#include "documents/DocumentHeaders.h"
#include "foundation/Clock.h"
#include "foundation/Settings.h"
#include "members/RecordingAlertSender.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// Only for the throw-away server of this run.
const QString BenchPassword = u"bench-only-Secret1"_s;

struct Branch
{
    QTemporaryDir dir;
    QString server;
    QString error;
};

Branch& branch()
{
    static Branch b = [] {
        Branch made;
        made.server = made.dir.filePath(u"server"_s);
        const drav::FixedClock clock(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        drav::ctl::InitOptions options;
        options.serverFolder = made.server;
        options.branch = u"MAIN"_s;
        options.year = 2026;
        options.demo = true;
        options.supervisorPassword = BenchPassword;
        const drav::ctl::InitResult init = drav::ctl::initServerFolder(options, clock);
        if (!init.ok) {
            made.error = init.error;
            return made;
        }
        const QString korb = made.server + u"/DataServ/MAIN/2026/KORB.mdb"_s;
        QFile::remove(korb);
        drav::bench::BranchSize size = qEnvironmentVariableIntValue("DRAV_BENCH_FULL") == 1
            ? drav::bench::BranchSize::fullYear()
            : drav::bench::BranchSize {};
        size.versionText = drav::ctl::databaseVersionText();
        drav::bench::writeSyntheticBranch(korb, size);
        return made;
    }();
    return b;
}

void SaveTraHeaderWithDueDate(benchmark::State& state)
{
    Branch& b = branch();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    qputenv("DRAVCTL_PASSWORD", BenchPassword.toUtf8());
    drav::ctl::Arguments args;
    args.values[u"--server"_s] = QStringList { b.server };
    args.values[u"--user"_s] = QStringList { u"SUPERVISOR"_s };
    args.values[u"--branch"_s] = QStringList { u"MAIN"_s };
    args.values[u"--year"_s] = QStringList { u"2026"_s };
    const drav::FixedClock clock(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    drav::Settings settings;
    const drav::Session session = drav::ctl::openSession(args, clock, settings, true);
    drav::ctl::CtlPrompter prompter(true);
    drav::RecordingAlertSender alerts;
    drav::DocumentHeaders headers(session, settings, clock, prompter, alerts);
    const char* const types[] = { "OTC", "IOU", "CSH" };
    const auto party = [](int i) { return u"%1"_s.arg(11 + (i * 7) % 1000, 6, 10, QLatin1Char('0')); };
    // The raw save: in one write transaction the member, the upline and the highest number read, and the
    // header written (the due date's schedule lives in the library, another file, and is left out).
    const auto member = [party](int pass) { return QVariantList { party(pass) }; };
    drav::bench::RawBaseline raw(state, b.server + u"/DataServ/MAIN/2026/KORB.mdb"_s,
        { { "BEGIN IMMEDIATE", {} },
            { "SELECT statcode, lastname, firstname, middlename, address, actives FROM MEMBERS "
              "WHERE IDNo = ?1",
                member },
            { "SELECT IDNo2, lastname, firstname, middlename FROM xUplines WHERE IDNo = ?1 ORDER BY lastname",
                member },
            drav::bench::rawHighestNumber("TRA", "TRANo", 6),
            { "INSERT INTO TRA (TRANo, Dates, times, OutCode, outdesc, NameCode, namedesc, nameadd, reccode, "
              "recdesc, StatCode, tratype, duedate) VALUES (?1, '2026-06-15', '10:00:00', ?2, 'MAIN', ?3, "
              "'RAW, BASELINE', 'SOMEWHERE', '000001', 'SUPERVISOR', '1', 'OTC', '2026-07-30')",
                [party](int pass) {
                    return QVariantList { u"R%1"_s.arg(pass, 5, 10, QLatin1Char('0')),
                        QString::fromLatin1(drav::bench::BranchOutlet), party(pass) };
                } },
            { "COMMIT", {} } });
    int i = 0;
    for (auto _ : state) {
        drav::DocumentEntry entry;
        entry.kind = drav::RecordKind::Tra;
        entry.date = u"06/15/2026"_s;
        entry.outletCode = QString::fromLatin1(drav::bench::BranchOutlet);
        entry.partyCode = party(i);
        entry.traType = QString::fromLatin1(types[i % 3]);
        ++i;
        const drav::DocumentOutcome outcome = headers.save(entry);
        if (!outcome.done()) {
            state.SkipWithError(outcome.message.toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(SaveTraHeaderWithDueDate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Keep the run's settings away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
