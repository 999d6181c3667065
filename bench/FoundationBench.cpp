// Benchmarks of the foundation's look-ups on a busy branch year. Targets: a member look-up and the
// in-use check stay well under a millisecond each, so screens that call them per keystroke stay instant.
#include "SyntheticBranch.h"
#include "foundation/Compaction.h"
#include "foundation/Lookups.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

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

void MemberStatCode(benchmark::State& state)
{
    const QString path = branchFile();
    int i = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("%1").arg(1 + (i++ % 5000), 6, 10, QLatin1Char('0'));
        benchmark::DoNotOptimize(drav::memberStatCode(path, code));
    }
}
BENCHMARK(MemberStatCode);

void MemberInUseWithoutRecords(benchmark::State& state)
{
    const QString path = branchFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(drav::memberInUse(path, QStringLiteral("000010")));
}
BENCHMARK(MemberInUseWithoutRecords);

void CompactBranchYear(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString copy = dir.path() + QStringLiteral("/KORB.mdb");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(branchFile(), copy);
        state.ResumeTiming();
        benchmark::DoNotOptimize(drav::CompactMyFile(copy).ok);
    }
}
BENCHMARK(CompactBranchYear)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
