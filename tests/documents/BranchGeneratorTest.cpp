// The synthetic branch of the benchmarks: a tiny branch holds exactly the rows its size asks for.
#include "SyntheticBranch.h"
#include "foundation/Database.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace drav;

// Every count follows from the size: 12 documents of 3 lines give 36 T.R.A. lines, 4 deliveries of
// 5 lines give 20, and the 3 transfers and 2 returns carry 3 lines each, giving 9 and 6.
TEST(BranchGenerator, WritesTheRowsItsSizeAsksFor)
{
    test::TestEnvironment env;
    bench::BranchSize size;
    size.members = 30;
    size.documents = 12;
    size.linesPerDocument = 3;
    size.payments = 17;
    size.deliveries = 4;
    size.linesPerDelivery = 5;
    size.transfers = 3;
    size.returns = 2;
    size.items = 7;
    size.areas = 3;
    const QString path = env.path(QStringLiteral("KORB.mdb"));
    // The file is written first and then reopened read-only, so the counts see only what the
    // generator wrote.
    bench::writeSyntheticBranch(path, size);

    Database db(path, Database::Mode::ReadOnly);
    // A query that returns no row yields -1, which no expected count equals, so an empty result
    // fails rather than passing as zero.
    const auto count = [&](const char* sql) {
        Query q(db, sql);
        return q.next() ? q.number(0) : -1.0;
    };
    // Of the 12 T.R.A.s exactly one is a cash sale, the items used stay within the 7 asked for,
    // and every transfer goes to one of the outlets 130001 to 130003.
    const struct
    {
        const char* sql;
        double expected;
    } cases[] = {
        { "SELECT COUNT(*) FROM MEMBERS", 30 },
        { "SELECT COUNT(*) FROM TRA", 12 },
        { "SELECT COUNT(*) FROM TRADetails", 36 },
        { "SELECT COUNT(*) FROM TRA WHERE tratype = 'CSH'", 1 },
        { "SELECT COUNT(*) FROM DR", 4 },
        { "SELECT COUNT(*) FROM DRDetails", 20 },
        { "SELECT COUNT(*) FROM STR", 3 },
        { "SELECT COUNT(*) FROM STRDetails", 9 },
        { "SELECT COUNT(*) FROM REP", 2 },
        { "SELECT COUNT(*) FROM REPDetails", 6 },
        { "SELECT COUNT(*) FROM OFR", 17 },
        { "SELECT COUNT(DISTINCT itemcode) <= 7 FROM TRADetails", 1 },
        { "SELECT COUNT(*) FROM STR WHERE tocode NOT IN ('130001', '130002', '130003')", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(count(c.sql), c.expected);
    }
}

// The library beside it knows every item and outlet the branch's documents name, with a price and a type.
TEST(BranchGenerator, WritesALibraryForItsItemsAndOutlets)
{
    // With no payments asked for, the branch and its library are written as two files and checked
    // together.
    test::TestEnvironment env;
    bench::BranchSize size;
    size.members = 20;
    size.documents = 10;
    size.payments = 0;
    size.items = 9;
    size.areas = 4;
    const QString korb = env.path(QStringLiteral("KORB.mdb"));
    const QString library = env.path(QStringLiteral("KORBLIB.mdb"));
    bench::writeSyntheticBranch(korb, size);
    bench::writeSyntheticLibrary(library, size);

    Database db(korb, Database::Mode::ReadOnly);
    // Attaching the library as lib lets one query join the branch's tables with lib.ITEMS,
    // lib.AREA and the rest.
    db.attach(library, QStringLiteral("lib"));
    const auto count = [&](const char* sql) {
        Query q(db, sql);
        return q.next() ? q.number(0) : -1.0;
    };
    // Each item has a known type and a price under code 001 valid for all of 2026, every item and
    // transfer outlet the branch names is in the library, and outlet 900001 is there too.
    const struct
    {
        const char* sql;
        double expected;
    } cases[] = {
        { "SELECT COUNT(*) FROM lib.ITEMS", 9 },
        { "SELECT COUNT(*) FROM lib.ITEMS WHERE typecode NOT IN (SELECT typecode FROM lib.TYPEZ)", 0 },
        { "SELECT COUNT(*) FROM lib.ITEMPRICES WHERE pricecode = '001' AND date1 <= '2026-01-01' "
          "AND date2 >= '2026-12-31'",
            9 },
        { "SELECT COUNT(*) FROM TRADetails WHERE itemcode NOT IN (SELECT itemcode FROM lib.ITEMS)", 0 },
        { "SELECT COUNT(*) FROM STR WHERE tocode NOT IN (SELECT codes FROM lib.AREA)", 0 },
        { "SELECT COUNT(*) FROM lib.AREA WHERE codes = '900001'", 1 },
        { "SELECT COUNT(*) > 0 FROM lib.DISCOUNT", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(count(c.sql), c.expected);
    }
}
