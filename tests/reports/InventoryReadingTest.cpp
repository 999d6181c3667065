// The inventory's two ways of reading the lines, grouped by SQLite or streamed and summed in the program,
// give the same table on a generated branch made untidy on purpose.
#include "reports/InventoryReading.h"

#include "SyntheticBranch.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "support/TestEnvironment.h"

#include <QVariant>
#include <gtest/gtest.h>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

struct ReadingCase
{
    const char* name;
    QDate first;
    QDate last;
    const char* area;
    const char* item; // "" for every item
};

void PrintTo(const ReadingCase& c, std::ostream* out)
{
    *out << c.name;
}

class InventoryReadingTest : public ::testing::TestWithParam<ReadingCase>
{
protected:
    static void SetUpTestSuite()
    {
        s_env = new test::TestEnvironment;
        bench::BranchSize size;
        size.members = 60;
        size.documents = 900;
        size.linesPerDocument = 3;
        size.payments = 10;
        size.deliveries = 40;
        size.transfers = 40;
        size.returns = 30;
        size.items = 25;
        size.areas = 3;
        bench::writeSyntheticBranch(korb(), size);
        bench::writeSyntheticLibrary(lib(), size);
        // What a generated year lacks and a real one has: outlet names, one outlet written with two names
        // and some without any, documents not yet submitted, returns on T.R.A.s, quarter quantities, lines
        // of 0, charges above the stock range and codes that are not numbers. The fractions are binary ones,
        // so sums in any order are exact.
        Database db(korb());
        db.exec("UPDATE TRA SET outdesc = CASE rowid % 4 WHEN 0 THEN 'MAIN' WHEN 1 THEN 'MAIN BRANCH' "
                "WHEN 2 THEN NULL ELSE '' END");
        db.exec("UPDATE TRA SET recdesc = 'ENCODER1' WHERE rowid % 9 = 0");
        db.exec("UPDATE TRADetails SET qty = CASE WHEN rowid % 7 = 0 THEN -2 WHEN rowid % 11 = 0 THEN qty + "
                "0.25 WHEN rowid % 13 = 0 THEN 0 ELSE qty END");
        db.exec("UPDATE TRADetails SET itemcode = CASE rowid % 5 WHEN 0 THEN '99999995' ELSE 'A1000001' END "
                "WHERE rowid % 23 IN (0, 5)");
        for (const char* table : { "DR", "REP" })
            db.exec(std::string("UPDATE ") + table
                + " SET todesc = CASE rowid % 3 WHEN 0 THEN 'MAIN' WHEN 1 THEN NULL ELSE 'MAIN BRANCH' END, "
                  "recdesc = CASE WHEN rowid % 8 = 0 THEN 'ENCODER1' ELSE recdesc END");
        db.exec(
            "UPDATE STR SET fromdesc = CASE rowid % 2 WHEN 0 THEN 'MAIN' ELSE NULL END, "
            "todesc = 'OUTLET ' || tocode, tocode = CASE WHEN rowid % 10 = 0 THEN fromcode ELSE tocode END");
        for (const char* lines : { "DRDetails", "REPDetails", "STRDetails" })
            db.exec(std::string("UPDATE ") + lines
                + " SET qty = CASE WHEN rowid % 6 = 0 THEN qty + 0.5 WHEN rowid % 9 = 0 THEN 0 ELSE qty END");
    }
    static void TearDownTestSuite()
    {
        delete s_env;
        s_env = nullptr;
    }
    static QString korb() { return s_env->path(u"branch/KORB.mdb"_s); }
    static QString lib() { return s_env->path(u"branch/KORBLIB.mdb"_s); }

    // The inventory table as one reading leaves it: every column of every row, in the rows' order.
    static QList<QVariantList> build(const ReadingCase& c, inventory_sql::InventoryReading reading, int& rows)
    {
        const QString report = s_env->path(u"work%1/dumrep.mdb"_s.arg(++s_run));
        schema::createDatabaseFile(report, schema::DbKind::Report);
        rows = inventory_sql::putInventory({ korb(), lib(), report }, QString::fromLatin1(c.area), c.first,
            c.last, QString::fromLatin1(c.item), false, {}, reading)
                   .rows;
        Database db(report, Database::Mode::ReadOnly);
        Query q(db, "SELECT * FROM inventory ORDER BY rowid");
        QList<QVariantList> table;
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.columnCount(); ++i)
                row << q.value(i);
            table << row;
        }
        return table;
    }

    static test::TestEnvironment* s_env;
    static int s_run;
};

test::TestEnvironment* InventoryReadingTest::s_env = nullptr;
int InventoryReadingTest::s_run = 0;

TEST_P(InventoryReadingTest, StreamedLinesGiveTheGroupedTable)
{
    const ReadingCase& c = GetParam();
    int groupedRows = 0;
    int streamedRows = 0;
    const QList<QVariantList> grouped = build(c, inventory_sql::InventoryReading::Grouped, groupedRows);
    const QList<QVariantList> streamed = build(c, inventory_sql::InventoryReading::Streamed, streamedRows);
    ASSERT_GT(grouped.size(), 0) << "the case counts nothing: it compares nothing";
    EXPECT_EQ(streamedRows, groupedRows);
    ASSERT_EQ(streamed.size(), grouped.size());
    for (qsizetype i = 0; i < grouped.size(); ++i)
        EXPECT_EQ(streamed[i], grouped[i]) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(Periods, InventoryReadingTest,
    ::testing::Values(ReadingCase { "WholeYear", { 2026, 1, 1 }, { 2026, 12, 31 }, "900001", "" },
        ReadingCase { "OneMonthAfterAnEarlierHalf", { 2026, 7, 1 }, { 2026, 7, 31 }, "900001", "" },
        ReadingCase { "AfterEveryDocument", { 2027, 2, 1 }, { 2027, 2, 28 }, "900001", "" },
        ReadingCase { "AnOutletReceivingTransfers", { 2026, 4, 1 }, { 2026, 9, 30 }, "130001", "" },
        ReadingCase { "OneItem", { 2026, 5, 1 }, { 2026, 8, 31 }, "900001", "10000003" }),
    [](const ::testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

// The untidy branch gives every movement and kind of outlet name, so the comparison above covers them all.
TEST_F(InventoryReadingTest, TheGeneratedBranchGivesEveryFigure)
{
    int rows = 0;
    build({ "Cover", { 2026, 7, 1 }, { 2026, 7, 31 }, "900001", "" },
        inventory_sql::InventoryReading::Streamed, rows);
    Database db(s_env->path(u"work%1/dumrep.mdb"_s.arg(s_run)), Database::Mode::ReadOnly);
    for (const char* test : { "begbal > 0", "begbal < 0", "drqty > 0", "repqty <> 0", "strtraqty <> 0",
             "traqty <> 0", "areadesc IS NULL", "areadesc = ''", "areadesc = 'MAIN'",
             "areadesc = 'MAIN BRANCH'", "traqty <> CAST(traqty AS INTEGER)" }) {
        Query q(db, std::string("SELECT count(*) FROM inventory WHERE ") + test);
        ASSERT_TRUE(q.next());
        EXPECT_GT(q.integer(0), 0) << test;
    }
}

} // namespace
