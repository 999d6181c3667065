// The inventory of a branch year: PutInventory over every document of the year at the branch's outlet, and
// one item's trace of the balance column (every movement and the forwarded balance); the year's sales
// rankings per product and based on payment. Targets on the large branch year (DRAV_BENCH_FULL=1): under
// 1 s, under 200 ms and under 2 s each.
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "foundation/Schema.h"
#include "reports/Inventory.h"
#include "reports/SalesRanking.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <tuple>

namespace {

using namespace Qt::StringLiterals;

// The busiest item: the first code of the synthetic items.
const QString BusyItem = u"10000000"_s;

struct Files
{
    Files()
    {
        files.transactionDatabase = drav::bench::sharedSyntheticBranch();
        files.libraryDatabase = drav::bench::sharedSyntheticLibrary();
        files.reportDatabase = dir.filePath(u"dumrep.mdb"_s);
        drav::schema::createDatabaseFile(files.reportDatabase, drav::schema::DbKind::Report);
        ranking = { files.transactionDatabase, files.libraryDatabase, files.reportDatabase,
            dir.filePath(u"dummy5.mdb"_s) };
        drav::schema::createDatabaseFile(ranking.rankingDatabase, drav::schema::DbKind::Rankings);
    }
    QTemporaryDir dir;
    drav::TraceFiles files;
    drav::RankingFiles ranking;
};

Files& files()
{
    static Files f;
    return f;
}

// The rows the inventory reads, straight from SQLite: every stock line of the outlet's documents.
std::vector<drav::bench::RawStatement> rawScan(const QString& item = {})
{
    const QString outlet = QString::fromLatin1(drav::bench::BranchOutlet);
    const std::string itemTest = item.isEmpty() ? "" : " AND d.itemcode = ?";
    auto binds
        = item.isEmpty() ? drav::bench::fixedBinds({ outlet }) : drav::bench::fixedBinds({ outlet, item });
    std::vector<drav::bench::RawStatement> statements;
    for (const auto& [header, lines, number, outletColumn] :
        { std::tuple { "DR", "DRDetails", "drno", "tocode" }, { "REP", "REPDetails", "drno", "tocode" },
            { "STR", "STRDetails", "strno", "fromcode" }, { "STR", "STRDetails", "strno", "tocode" },
            { "TRA", "TRADetails", "trano", "OutCode" } })
        statements.push_back(
            { std::string("SELECT h.dates, d.itemcode, d.qty FROM ") + header + " h JOIN " + lines
                    + " d ON d." + number + " = h." + number + " WHERE h." + outletColumn + " = ?" + itemTest,
                binds });
    return statements;
}

void InventoryOfTheYear(benchmark::State& state)
{
    Files& f = files();
    drav::bench::RawBaseline baseline(state, f.files.transactionDatabase, rawScan());
    int rows = 0;
    for (auto _ : state)
        rows = drav::PutInventory(f.files, QString::fromLatin1(drav::bench::BranchOutlet), QDate(2026, 1, 1),
            QDate(2026, 12, 31), {}, false)
                   .rows;
    if (rows == 0)
        state.SkipWithError("the inventory found nothing");
    state.counters["rows"] = rows;
}
BENCHMARK(InventoryOfTheYear)->Unit(benchmark::kMillisecond);

void TraceOfTheBalanceColumn(benchmark::State& state)
{
    Files& f = files();
    drav::bench::RawBaseline baseline(state, f.files.transactionDatabase, rawScan(BusyItem));
    int rows = 0;
    for (auto _ : state)
        rows = drav::PutInventoryTrace(f.files, QDate(2026, 4, 1), QDate(2026, 9, 30),
            QString::fromLatin1(drav::bench::BranchOutlet), BusyItem, drav::TraceMovement::Balance)
                   .rows;
    if (rows == 0)
        state.SkipWithError("the trace found nothing");
    state.counters["rows"] = rows;
}
BENCHMARK(TraceOfTheBalanceColumn)->Unit(benchmark::kMillisecond);

// The documents a ranking reads, straight from SQLite: the year's T.R.A.s and payments.
std::vector<drav::bench::RawStatement> rawRankingScan()
{
    const auto year = drav::bench::fixedBinds({ u"2026-01-01"_s, u"2026-12-31"_s });
    return { { "SELECT NameCode, Nets FROM TRA WHERE Dates >= ? AND Dates <= ?", year },
        { "SELECT PayCode, Amount, DueDate FROM OFR WHERE Dates >= ? AND Dates <= ?", year } };
}

// The year's ranking of every member, per product (arg 0) or based on payment (arg 1).
void SalesRankingOfTheYear(benchmark::State& state)
{
    Files& f = files();
    drav::bench::RawBaseline baseline(state, f.ranking.transactionDatabase, rawRankingScan());
    drav::RankingRequest request;
    request.mode = state.range(0) == 0 ? drav::RankingMode::PerProduct : drav::RankingMode::BasedOnPayment;
    request.first = QDate(2026, 1, 1);
    request.last = QDate(2026, 12, 31);
    request.top = 0;
    int names = 0;
    for (auto _ : state)
        names = drav::GetSales(f.ranking, request).names;
    if (names == 0)
        state.SkipWithError("the ranking found nothing");
    state.counters["names"] = names;
}
BENCHMARK(SalesRankingOfTheYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
