// The synthetic branch of the benchmarks: a tiny branch holds exactly the rows its size asks for.
#include "SyntheticBranch.h"
#include "foundation/Database.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace drav;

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
    bench::writeSyntheticBranch(path, size);

    Database db(path, Database::Mode::ReadOnly);
    const auto count = [&](const char* sql) {
        Query q(db, sql);
        return q.next() ? q.number(0) : -1.0;
    };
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
