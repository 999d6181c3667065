// Document numbering and stock figures of a busy branch year. Targets: a fresh number is taken in well under
// a millisecond (it runs inside the saving transaction, which holds the database), and the four stock
// figures of an item, computed each time an item code is left, take under a few milliseconds.
#include "SyntheticBranch.h"
#include "documents/DocumentNumbering.h"
#include "documents/StockQuantities.h"
#include "foundation/Database.h"

#include <benchmark/benchmark.h>

namespace {

void NextTraNumber(benchmark::State& state)
{
    drav::Database db(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(drav::NextDocumentNumber(db, drav::RecordKind::Tra));
}
BENCHMARK(NextTraNumber);

void NextCashNumber(benchmark::State& state)
{
    drav::Database db(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(drav::NextCashNumber(db));
}
BENCHMARK(NextCashNumber);

// The other kinds share the numbering; REP. numbers live in the same column name as D.R.s.
void NextNumberOfEachKind(benchmark::State& state)
{
    drav::Database db(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly);
    const drav::RecordKind kinds[] = { drav::RecordKind::Dr, drav::RecordKind::Str, drav::RecordKind::Rep };
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(drav::NextDocumentNumber(db, kinds[i++ % 3]));
}
BENCHMARK(NextNumberOfEachKind);

void StockFiguresOfAnItem(benchmark::State& state)
{
    drav::Database db(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly);
    const QString outlet = QString::fromLatin1(drav::bench::BranchOutlet);
    int i = 0;
    for (auto _ : state) {
        const QString item = QStringLiteral("%1").arg(10000000 + (i++ % 200), 8, 10, QLatin1Char('0'));
        benchmark::DoNotOptimize(drav::stockFigures(db, outlet, item).available());
    }
}
BENCHMARK(StockFiguresOfAnItem)->Unit(benchmark::kMillisecond);

} // namespace
