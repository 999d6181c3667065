// The backup of a server folder holding a busy branch year (the large one with DRAV_BENCH_FULL=1) and its
// restore into a folder of its own: each database copied with the engine's online backup, checked with
// integrity_check and summed with SHA-256; the restore checks every file again and copies it.
#include "SyntheticBranch.h"
#include "backup/ServerBackup.h"
#include "backup/ServerRestore.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// A server folder with the shared synthetic year, its library and a fresh user and chat database.
struct BenchServer
{
    BenchServer()
    {
        server = dir.filePath(u"MORDRAVEN"_s);
        const QString holvard = server + u"/Holvard"_s;
        const QString year = server + u"/DataServ/SYN/2026"_s;
        QDir().mkpath(holvard);
        QDir().mkpath(year);
        QFile::copy(drav::bench::sharedSyntheticLibrary(), holvard + u"/KORBLIB.mdb"_s);
        drav::schema::createDatabaseFile(holvard + u"/holvard.mdb"_s, drav::schema::DbKind::Users);
        drav::schema::createDatabaseFile(holvard + u"/chatter.mdb"_s, drav::schema::DbKind::Chat);
        drav::schema::createDatabaseFile(year + u"/KORBSMS.mdb"_s, drav::schema::DbKind::Sms);
        drav::Database(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly)
            .backupTo(year + u"/KORB.mdb"_s);
        QFile direct(holvard + u"/direct.txt"_s);
        direct.open(QIODevice::WriteOnly);
        direct.write("SYN\n");
    }

    QTemporaryDir dir;
    QString server;
    int runs = 0;
};

BenchServer& benchServer()
{
    static BenchServer s;
    return s;
}

drav::backup::BackupOutcome backupOnce(BenchServer& s)
{
    drav::backup::BackupRequest request;
    request.serverFolder = s.server;
    request.destination = s.dir.filePath(u"backups"_s);
    request.moment = QDateTime(QDate(2026, 3, 10), QTime(18, 0)).addSecs(++s.runs);
    request.keep = 1;
    return drav::backup::backupServerFolder(request);
}

void BackupOfTheBranchYear(benchmark::State& state)
{
    BenchServer& s = benchServer();
    qint64 bytes = 0;
    for (auto _ : state) {
        const drav::backup::BackupOutcome outcome = backupOnce(s);
        if (!outcome.ok)
            state.SkipWithError(outcome.error.toStdString().c_str());
        bytes = outcome.bytes;
    }
    state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BackupOfTheBranchYear)->Unit(benchmark::kMillisecond)->Iterations(3);

void RestoreOfTheBranchYear(benchmark::State& state)
{
    BenchServer& s = benchServer();
    const drav::backup::BackupOutcome made = backupOnce(s);
    if (!made.ok) {
        state.SkipWithError(made.error.toStdString().c_str());
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const QString target = s.dir.filePath(u"restored-"_s + QString::number(++n));
        const drav::backup::RestoreOutcome outcome = drav::backup::restoreCopy(made.folder, target);
        if (!outcome.ok)
            state.SkipWithError(outcome.error.toStdString().c_str());
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(made.bytes) / (1024.0 * 1024.0);
}
BENCHMARK(RestoreOfTheBranchYear)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
