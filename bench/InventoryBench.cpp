// The inventory of a branch year: PutInventory over every document of the year at the branch's outlet, and
// one item's trace of the balance column (every movement and the forwarded balance). Targets: under 1 s and
// under 200 ms on the large branch year (DRAV_BENCH_FULL=1).
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "foundation/Schema.h"
#include "reports/Inventory.h"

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
    }
    QTemporaryDir dir;
    drav::TraceFiles files;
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

} // namespace
