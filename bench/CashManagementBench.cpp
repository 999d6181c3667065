// The cash management report of a busy branch year: every receipt, cash sale and outflow of the year summed
// per day into manage (report 18 over the year), and one month as the expenses and deposits screen prints it.
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "records/DepositStore.h"
#include "reports/CashManagement.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// A private copy of the shared branch with two deposits and an expense on every day of its year.
struct CashBranch
{
    CashBranch()
    {
        files.transactionDatabase = dir.filePath(u"KORB.mdb"_s);
        files.reportDatabase = dir.filePath(u"dumrep.mdb"_s);
        drav::Database(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly)
            .backupTo(files.transactionDatabase);
        drav::schema::createDatabaseFile(files.reportDatabase, drav::schema::DbKind::Report);
        drav::Database db(files.transactionDatabase);
        {
            // The earliest payment date picks the year, then it is moved to 1 January, so the
            // inserts below cover that whole calendar year.
            drav::Query q(db, "SELECT min(dates) FROM OFR");
            q.next();
            first = q.date(0);
            first = QDate(first.year(), 1, 1);
        }
        drav::Transaction tx(db);
        drav::DepositStore store(db);
        // One pass per day until the year changes: 365 or 366 days, three rows each, all inside
        // the single transaction.
        for (QDate d = first; d.year() == first.year(); d = d.addDays(1)) {
            // The first deposit varies by day, e.g. 10,001 on 1 January and 10,365 on 31 December
            // of a common year, so the daily sums differ.
            store.insert({ d, u"BDO - SAVINGS"_s, drav::DepositBatch::Am, 10000.0 + d.dayOfYear() });
            store.insert({ d, u"BPI - CURRENT"_s, drav::DepositBatch::Am, 5000 });
            store.insert({ d, u"OFFICE SUPPLIES"_s, drav::DepositBatch::Pm, 250.5 });
        }
        tx.commit();
    }

    QTemporaryDir dir;
    drav::CashManagementFiles files;
    QDate first;
};

CashBranch& branch()
{
    // Built on first use and shared by both benchmarks in this file.
    static CashBranch b;
    return b;
}

// The same three tables over the same inclusive range as the measured report, with the dates bound
// as ISO text.
std::vector<drav::bench::RawStatement> rawRows(const QDate& from, const QDate& to)
{
    const auto range = drav::bench::fixedBinds({ from.toString(Qt::ISODate), to.toString(Qt::ISODate) });
    return { { "SELECT dates, amount, surcharge, charpay FROM OFR WHERE dates >= ? AND dates <= ?", range },
        { "SELECT Dates, nets, recdesc, tratype FROM TRA WHERE Dates >= ? AND Dates <= ?", range },
        { "SELECT dates, bank, amamount, pmamount FROM DEPOSITS WHERE dates >= ? AND dates <= ?", range } };
}

void CashManagementOfAYear(benchmark::State& state)
{
    CashBranch& b = branch();
    const QDate last(b.first.year(), 12, 31);
    drav::bench::RawBaseline raw(state, b.files.transactionDatabase, rawRows(b.first, last));
    for (auto _ : state) {
        // A false result marks the run as failed, but the loop still runs its remaining passes.
        if (!drav::BuildCashManagement(b.files, b.first, last))
            state.SkipWithError("nothing was prepared");
    }
}
BENCHMARK(CashManagementOfAYear)->Unit(benchmark::kMillisecond);

void CashManagementOfAMonth(benchmark::State& state)
{
    CashBranch& b = branch();
    const QDate march(b.first.year(), 3, 1);
    // March 1 to March 31: addMonths(1) gives April 1 and addDays(-1) steps back to the month's
    // last day.
    drav::bench::RawBaseline raw(
        state, b.files.transactionDatabase, rawRows(march, march.addMonths(1).addDays(-1)));
    for (auto _ : state) {
        if (!drav::BuildMonthCashManagement(b.files, march.year(), 3))
            state.SkipWithError("nothing was prepared");
    }
}
BENCHMARK(CashManagementOfAMonth)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
