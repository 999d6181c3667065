// Document numbering and stock figures of a busy branch year. Targets: a fresh number is taken in well under
// a millisecond (it runs inside the saving transaction, which holds the database), and the four stock
// figures of an item, computed each time an item code is left, take under a few milliseconds.
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "documents/DocumentNumbering.h"
#include "documents/StockQuantities.h"
#include "foundation/Database.h"

#include <benchmark/benchmark.h>

namespace {

void NextTraNumber(benchmark::State& state)
{
    drav::Database db(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly);
    drav::bench::RawBaseline raw(
        state, drav::bench::sharedSyntheticBranch(), { drav::bench::rawHighestNumber("TRA", "TRANo", 6) });
    for (auto _ : state)
        benchmark::DoNotOptimize(drav::NextDocumentNumber(db, drav::RecordKind::Tra));
}
BENCHMARK(NextTraNumber);

void NextCashNumber(benchmark::State& state)
{
    drav::Database db(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly);
    drav::bench::RawBaseline raw(state, drav::bench::sharedSyntheticBranch(),
        { drav::bench::rawHighestNumber("TRA", "nameadd", 8, "tratype = 'CSH'") });
    for (auto _ : state)
        benchmark::DoNotOptimize(drav::NextCashNumber(db));
}
BENCHMARK(NextCashNumber);

// The other kinds share the numbering; REP. numbers live in the same column name as D.R.s.
void NextNumberOfEachKind(benchmark::State& state)
{
    drav::Database db(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly);
    const drav::RecordKind kinds[] = { drav::RecordKind::Dr, drav::RecordKind::Str, drav::RecordKind::Rep };
    drav::bench::RawBaseline raw(state, drav::bench::sharedSyntheticBranch(),
        { drav::bench::rawHighestNumber("DR", "drno", 6), drav::bench::rawHighestNumber("STR", "strno", 6),
            drav::bench::rawHighestNumber("REP", "drno", 6) },
        drav::bench::RawPass::OneInTurn);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(drav::NextDocumentNumber(db, kinds[i++ % 3]));
}
BENCHMARK(NextNumberOfEachKind);

void StockFiguresOfAnItem(benchmark::State& state)
{
    drav::Database db(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly);
    const QString outlet = QString::fromLatin1(drav::bench::BranchOutlet);
    const auto itemCode
        = [](int i) { return QStringLiteral("%1").arg(10000000 + (i % 200), 8, 10, QLatin1Char('0')); };
    // The same sums of the four figures (received by D.R. and S.T.R., returned, sent by S.T.R., sold),
    // without the submitted mark.
    const auto binds = [outlet, itemCode](int pass) { return QVariantList { itemCode(pass), outlet }; };
    drav::bench::RawBaseline raw(state, drav::bench::sharedSyntheticBranch(),
        { { "SELECT sum(d.qty) FROM DRDetails d JOIN DR h ON h.drno = d.drno WHERE d.itemcode = ?1 AND "
            "h.tocode = ?2",
              binds },
            { "SELECT sum(d.qty) FROM STRDetails d JOIN STR h ON h.strno = d.strno WHERE d.itemcode = ?1 AND "
              "h.tocode = ?2",
                binds },
            { "SELECT sum(d.qty) FROM REPDetails d JOIN REP h ON h.drno = d.drno WHERE d.itemcode = ?1 AND "
              "h.tocode = ?2",
                binds },
            { "SELECT sum(d.qty) FROM STRDetails d JOIN STR h ON h.strno = d.strno WHERE d.itemcode = ?1 AND "
              "h.fromcode = ?2",
                binds },
            { "SELECT sum(d.qty) FROM TRADetails d JOIN TRA h ON h.TRANo = d.trano WHERE d.itemcode = ?1 AND "
              "h.OutCode = ?2",
                binds } });
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(drav::stockFigures(db, outlet, itemCode(i++)).available());
}
BENCHMARK(StockFiguresOfAnItem)->Unit(benchmark::kMillisecond);

} // namespace
