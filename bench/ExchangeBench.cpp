// The library import of a company-size library: 5,000 items and 50,000 prices replacing the branch's own, the
// file checked first (quick check, layout and values) and the old library kept beside. Target: under 2 s.
#include "RawBaseline.h"
#include "exchange/LibraryExchange.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace drav;
using namespace Qt::StringLiterals;

// Creates a library file and fills it with `items` items, each with `pricesPerItem` prices, all
// under one description and type code; (5000, 10) gives 5,000 items and 50,000 prices, and (100,
// 2) gives 100 items and 200 prices.
void fillLibrary(const QString& path, int items, int pricesPerItem)
{
    schema::createDatabaseFile(path, schema::DbKind::Library);
    Database db(path);
    // All the inserts share this one transaction, so the whole fill is committed once by the
    // commit at the end.
    Transaction transaction(db);
    db.exec("INSERT INTO DESCZ (desccode, descdesc) VALUES ('01', 'LOTION')");
    db.exec("INSERT INTO TYPEZ (typecode, typedesc) VALUES ('01', 'COSMETICS')");
    Query item(db,
        "INSERT INTO ITEMS (itemcode, itemname, desccode, itemdesc, typecode, itemtype) "
        "VALUES (?, ?, '01', 'LOTION', '01', 'COSMETICS')");
    Query price(db,
        "INSERT INTO ITEMPRICES (itemcode, pricecode, pricedesc, date1, date2, price) "
        "VALUES (?, ?, 'PRICE', '2026-01-01', '2026-12-31', ?)");
    for (int i = 0; i < items; ++i) {
        // Item codes count up from 10000000, so item 0 is "10000000" and item 4999 is "10004999",
        // eight digits each.
        const QString code = u"%1"_s.arg(10000000 + i);
        item.bind(1, code).bind(2, u"ITEM NUMBER %1"_s.arg(i));
        item.exec();
        // Resetting after each run lets the same prepared statement be bound again for the next
        // item.
        item.reset();
        for (int p = 0; p < pricesPerItem; ++p) {
            // The price code is the 1-based price index padded to three digits, and the price is
            // 100 plus the 0-based index: p = 0 gives "001" at 100.0, and p = 9 gives "010" at
            // 109.0.
            price.bind(1, code).bind(2, u"%1"_s.arg(p + 1, 3, 10, QLatin1Char('0'))).bind(3, 100.0 + p);
            price.exec();
            price.reset();
        }
    }
    transaction.commit();
}

void BM_LibraryImport(benchmark::State& state)
{
    QTemporaryDir dir;
    // Points the config folder variable at this run's temporary directory.
    qputenv("DRAVENLE_CONFIG_DIR", dir.path().toUtf8());
    const QString incoming = dir.filePath(u"morvlib.exe"_s);
    fillLibrary(incoming, 5000, 10);
    const QString library = dir.filePath(u"KORBLIB.mdb"_s);
    // The branch's own library is small: 100 items with 2 prices each. The import replaces it with
    // the 5,000-item file.
    fillLibrary(library, 100, 2);
    // With a fixed clock, every pass of the import sees the same moment.
    FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 15)));
    {
        // The plain reads of both incoming tables take no binds. They are set up outside the timed
        // loop.
        bench::RawBaseline raw(
            state, incoming, { { "SELECT * FROM ITEMS", {} }, { "SELECT * FROM ITEMPRICES", {} } });
        for (auto _ : state) {
            const exchange::ExchangeOutcome outcome = exchange::importLibrary(incoming, library, clock);
            if (!outcome.done)
                state.SkipWithError(outcome.message.toStdString().c_str());
            // Deletes the copy of the old library that each pass keeps, so copies do not pile up
            // in the directory between passes.
            QFile::remove(outcome.keptCopy);
        }
    }
}
BENCHMARK(BM_LibraryImport)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
