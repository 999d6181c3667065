// Benchmarks of the foundation's look-ups on a busy branch year. Targets: a member look-up and the
// in-use check stay well under a millisecond each, so screens that call them per keystroke stay instant.
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "foundation/Compaction.h"
#include "foundation/Database.h"
#include "records/MemberStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Writes a default-size synthetic branch the first time it is called, into a temporary directory
// that lives as long as the program. Every later call returns the same path without writing again.
const QString& branchFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.path() + QStringLiteral("/KORB.mdb");
        drav::bench::writeSyntheticBranch(p, drav::bench::BranchSize {});
        return p;
    }();
    return path;
}

QString memberCode(int i)
{
    // Member codes cycle through six-digit numbers: i = 0 gives "000001", i = 4999 gives "005000",
    // and i = 5000 wraps back to "000001".
    return QStringLiteral("%1").arg(1 + (i % 5000), 6, 10, QLatin1Char('0'));
}

void MemberStatCode(benchmark::State& state)
{
    const QString path = branchFile();
    // The raw baseline binds the same member code for a given pass number that the timed loop asks
    // for.
    drav::bench::RawBaseline raw(state, path,
        { { "SELECT statcode FROM MEMBERS WHERE IDNo = ?",
            [](int pass) { return QVariantList { memberCode(pass) }; } } });
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(drav::memberStatCode(path, memberCode(i++)));
}
BENCHMARK(MemberStatCode);

void MemberInUseWithoutRecords(benchmark::State& state)
{
    const QString path = branchFile();
    // A single fixed member code is bound into all four ledger probes, one probe per table the
    // in-use check reads.
    const auto member = drav::bench::fixedBinds({ QStringLiteral("000010") });
    drav::bench::RawBaseline raw(state, path,
        { { "SELECT 1 FROM TRA WHERE NameCode = ? LIMIT 1", member },
            { "SELECT 1 FROM OFR WHERE paycode = ? LIMIT 1", member },
            { "SELECT 1 FROM REP WHERE fromcode = ? LIMIT 1", member },
            { "SELECT 1 FROM Rebates WHERE fdcode = ? LIMIT 1", member } });
    for (auto _ : state) {
        // The database is opened read-only inside the loop, so the open itself is part of each
        // timed pass.
        drav::Database db(path, drav::Database::Mode::ReadOnly);
        benchmark::DoNotOptimize(drav::MemberStore(db).hasLedgerRecords(QStringLiteral("000010")));
    }
}
BENCHMARK(MemberInUseWithoutRecords);

// The raw form of a compaction: the engine's own VACUUM INTO a fresh file.
void CompactBranchYear(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString copy = dir.path() + QStringLiteral("/KORB.mdb");
    const QString vacuumed = dir.path() + QStringLiteral("/vacuumed.mdb");
    // Before each raw pass the baseline's bind deletes the previous output, because SQLite's
    // VACUUM INTO refuses a target file that already exists and is not empty.
    drav::bench::RawBaseline raw(state, branchFile(), { { "VACUUM INTO ?", [vacuumed](int) {
                                                             QFile::remove(vacuumed);
                                                             return QVariantList { vacuumed };
                                                         } } });
    double compacting = 0;
    for (auto _ : state) {
        // Replacing the working copy with a fresh copy of the branch happens with timing paused,
        // so each compaction starts from the uncompacted file.
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(branchFile(), copy);
        state.ResumeTiming();
        // A steady-clock measure of the compaction alone is summed here. It is averaged over the
        // iterations below and handed to the baseline as this code's own time per pass.
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(drav::CompactMyFile(copy).ok);
        compacting += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    raw.setOwnTimePerIteration(compacting / double(state.iterations()));
}
// The benchmark runs exactly three iterations, each of which copies and compacts the whole branch
// year.
BENCHMARK(CompactBranchYear)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
