/*
 * Tests the report builders, which fill the tables of a report database (or the downline database)
 * from the branch's documents for one report number and date range. Each test starts from the
 * fixture's branch with a fresh report database and a PENALTY item in the library. The `tra` and
 * `receipt` helpers write T.R.A. and receipt rows, and `addStockDocument`, `addLine` and
 * `addMember` write the other documents the builders read. A test runs a builder, then checks its
 * `produced` and `stopped` flags. It also reads the resulting tables back through `rows` or
 * `report`, where every column comes back as text and the row order is pinned by the query.
 */
#include "reports/ReportBuilders.h"

#include "BranchFixture.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "reports/ReportCatalogue.h"

#include <QDir>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

// Appended to a receiver's name, this marks a document as submitted; `tra` adds it when
// `submitted` is true, and the tests use it the same way with `addStockDocument`.
const QString Sub = u"\u00BA"_s;

// The branch of the fixture with the report databases of one run, and helpers that write documents with
// the columns the reports read.
class ReportBuildersTest : public test::BranchFixture
{
protected:
    // Every test builds its own fixture, so each one gets an empty report database and a downline
    // database inside the fixture's work folder.
    ReportBuildersTest()
    {
        files.transactionDatabase = session.paths.transactionDatabase;
        files.libraryDatabase = session.paths.libraryDatabase;
        files.reportDatabase = env.path(u"work/dumrep.mdb"_s);
        schema::createDatabaseFile(files.reportDatabase, schema::DbKind::Report);
        files.downlineDatabase = downlineDatabaseIn(env.path(u"work"_s));
        Database lib(files.libraryDatabase);
        // Item 99999995 is the penalty charge that the sales-per-status test puts on T.R.A. lines;
        // those lines only ever appear in the forwarded balance.
        lib.exec("INSERT INTO ITEMS (itemcode, itemname, typecode, itemtype) VALUES ('99999995', 'PENALTY', "
                 "'01', 'REGULAR')");
    }

    // Unless `due` is given, the due date is 30 days after `date`; the receiver description
    // carries `Sub` only when `submitted` is true.
    void tra(const QString& number, const QString& member, const QDate& date, double nets,
        bool submitted = true, const QString& type = u"OTC"_s, const QString& status = u"2"_s,
        double discount = 0, const QDate& due = {}, const QString& outlet = u"900001"_s,
        const QString& name = u"SANTOS, MARIA C."_s, const QString& time = u"10:00:00"_s)
    {
        Database db(files.transactionDatabase);
        db.exec(
            "INSERT INTO TRA (TRANo, Dates, times, OutCode, outdesc, NameCode, namedesc, reccode, recdesc, "
            "StatCode, tratype, discount, duedate, nets) VALUES (?1, ?2, ?3, ?4, 'MAIN', ?5, ?6, '000001', "
            "?7, "
            "?8, ?9, ?10, ?11, ?12)",
            number, date, time, outlet, member, name, submitted ? u"ANNA"_s + Sub : u"ANNA"_s, status, type,
            discount, due.isValid() ? due : date.addDays(30), nets);
    }
    // `kind` goes to tradesc, which the payment reports split on; `due` is stored as passed, so by
    // default it is an invalid date.
    void receipt(const QString& number, const QDate& date, const QString& member, double amount,
        const QString& kind = u"TRA"_s, double surcharge = 0, const QDate& due = {},
        const QString& area = u"900001"_s)
    {
        Database db(files.transactionDatabase);
        db.exec(
            "INSERT INTO OFR (orno, dates, tracode, tradesc, paycode, paydesc, amount, surcharge, reccode, "
            "recdesc, remarks, areacode, areadesc, charpay, duedate, times) VALUES (?1, ?2, '000001', ?3, "
            "?4, "
            "'SANTOS, MARIA C.', ?5, ?6, '000001', 'ANNA', 'CASH', ?7, 'MAIN', 'CASH', ?8, '09:00:00')",
            number, date, kind, member, amount, surcharge, area, due);
    }
    // Opens the database read-only and returns each row as text in the query's column order; a
    // query that matches nothing returns an empty list.
    QList<QStringList> rows(const QString& path, const std::string& sql)
    {
        Database db(path, Database::Mode::ReadOnly);
        Query q(db, sql);
        QList<QStringList> result;
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.columnCount(); ++c)
                row << q.text(c);
            result << row;
        }
        return result;
    }
    QList<QStringList> report(const std::string& sql) { return rows(files.reportDatabase, sql); }

    ReportFiles files;
    // Most tests run over March 1 to 10, 2026; documents dated outside that range act as the
    // controls.
    const QDate Mar1 { 2026, 3, 1 };
    const QDate Mar10 { 2026, 3, 10 };
};

// ---- Copy reports -----------------------------------------------------------------------------------

// The D.R. summary copies the D.R.s of the range in file order and then their lines by number; the T.R.A.
// and replacement summaries land in the same tables with the T.R.A.'s columns in the D.R. places.
TEST_F(ReportBuildersTest, CopySummariesFillTheDeliveryTables)
{
    // 000003 has no `Sub`, yet it is still copied, and 000001 falls before the range.
    addStockDocument("DR", "drno", u"000007"_s, u"900001"_s, u"130001"_s, u"ANNA"_s + Sub, QDate(2026, 3, 2));
    addStockDocument("DR", "drno", u"000003"_s, u"900001"_s, u"130001"_s, u"ANNA"_s, QDate(2026, 3, 5));
    addStockDocument(
        "DR", "drno", u"000001"_s, u"900001"_s, u"130001"_s, u"ANNA"_s + Sub, QDate(2026, 2, 27));
    addLine("DRDetails", "drno", u"000007"_s, u"10000011"_s, 2);
    addLine("DRDetails", "drno", u"000003"_s, u"10000028"_s, 1);
    addLine("DRDetails", "drno", u"000003"_s, u"10000011"_s, 4);
    addLine("DRDetails", "drno", u"000001"_s, u"10000011"_s, 9);

    // Report 9 is the D.R. summary.
    const BuildResult built = copyReportDocuments(files, 9, Mar1, Mar10);
    EXPECT_TRUE(built.produced);
    // The D.R.s come out in the order they were inserted (7, then 3), not sorted by number.
    EXPECT_EQ(report("SELECT drno, dates FROM DR ORDER BY rowid"),
        (QList<QStringList> { { u"000007"_s, u"2026-03-02"_s }, { u"000003"_s, u"2026-03-05"_s } }));
    // The lines, by contrast, are grouped by number: 000003's two lines come first, in the order
    // they were inserted, and then 000007's line.
    EXPECT_EQ(report("SELECT drno, itemcode, qty FROM DRDetails ORDER BY rowid"),
        (QList<QStringList> { { u"000003"_s, u"10000028"_s, u"1"_s }, { u"000003"_s, u"10000011"_s, u"4"_s },
            { u"000007"_s, u"10000011"_s, u"2"_s } }));

    tra(u"000020"_s, u"000002"_s, QDate(2026, 3, 4), 300, true, u"CSH"_s);
    addLine("TRADetails", "trano", u"000020"_s, u"10000158"_s, 3);
    // Report 10 replaces the previous run's rows, so only 000020 is left in DR.
    EXPECT_TRUE(copyReportDocuments(files, 10, Mar1, Mar10).produced);
    // In the T.R.A. mapping, the outlet goes to tocode, the member to fromcode, the member name to
    // fromdesc and the type to remarks, while sino stays empty.
    EXPECT_EQ(report("SELECT drno, sino, tocode, todesc, fromcode, fromdesc, remarks FROM DR"),
        (QList<QStringList> {
            { u"000020"_s, u""_s, u"900001"_s, u"MAIN"_s, u"000002"_s, u"SANTOS, MARIA C."_s, u"CSH"_s } }));
    EXPECT_EQ(report("SELECT drno, itemcode FROM DRDetails"),
        (QList<QStringList> { { u"000020"_s, u"10000158"_s } }));

    addStockDocument("REP", "drno", u"000004"_s, u"900001"_s, u"000002"_s, u"ANNA"_s + Sub, Mar10);
    addLine("REPDetails", "drno", u"000004"_s, u"10000028"_s, 1);
    // Report 12, the replacement summary, uses the REP document's receiver in fromcode.
    EXPECT_TRUE(copyReportDocuments(files, 12, Mar10, Mar10).produced);
    EXPECT_EQ(report("SELECT drno, fromcode FROM DR"), (QList<QStringList> { { u"000004"_s, u"000002"_s } }));
}

TEST_F(ReportBuildersTest, AnEmptyRangeProducesNothingAndEmptiesTheTables)
{
    addStockDocument("STR", "strno", u"000001"_s, u"130001"_s, u"900001"_s, u"ANNA"_s + Sub, Mar1);
    addLine("STRDetails", "strno", u"000001"_s, u"10000011"_s, 2);
    ASSERT_TRUE(copyReportDocuments(files, 11, Mar1, Mar1).produced);
    // With no S.T.R. on March 10, the run is neither produced nor stopped, and the earlier March 1
    // rows are gone.
    const BuildResult none = copyReportDocuments(files, 11, Mar10, Mar10);
    EXPECT_FALSE(none.produced);
    EXPECT_FALSE(none.stopped);
    EXPECT_TRUE(report("SELECT * FROM STR").isEmpty());
    EXPECT_TRUE(report("SELECT * FROM STRDetails").isEmpty());
    // Report 13 finds nothing in this branch, so it is not produced.
    EXPECT_FALSE(copyReportDocuments(files, 13, Mar1, Mar10).produced);
}

// The used T.R.A. numbers take every T.R.A. of the range; the listing only the submitted ones.
TEST_F(ReportBuildersTest, TraListingsTakeAllOrOnlySubmittedTras)
{
    tra(u"000011"_s, u"000002"_s, QDate(2026, 3, 3), 100, true);
    tra(u"000012"_s, u"000002"_s, QDate(2026, 3, 4), 200, false);
    addLine("TRADetails", "trano", u"000011"_s, u"10000011"_s, 1);
    addLine("TRADetails", "trano", u"000012"_s, u"10000028"_s, 2);

    // Report 17, the used T.R.A. numbers, includes the unsubmitted 000012.
    ASSERT_TRUE(copyReportDocuments(files, 17, Mar1, Mar10).produced);
    EXPECT_EQ(report("SELECT TRANo, nets FROM TRA ORDER BY rowid"),
        (QList<QStringList> { { u"000011"_s, u"100"_s }, { u"000012"_s, u"200"_s } }));
    EXPECT_EQ(report("SELECT trano FROM TRADetails ORDER BY rowid"),
        (QList<QStringList> { { u"000011"_s }, { u"000012"_s } }));

    // Report 20, the listing, keeps only 000011, which carries `Sub`.
    ASSERT_TRUE(copyReportDocuments(files, 20, Mar1, Mar10).produced);
    EXPECT_EQ(report("SELECT TRANo FROM TRA"), (QList<QStringList> { { u"000011"_s } }));
    EXPECT_EQ(report("SELECT trano FROM TRADetails"), (QList<QStringList> { { u"000011"_s } }));
}

// A stop between the statements leaves the tables as they were and shows nothing.
TEST_F(ReportBuildersTest, AStoppedCopyLeavesTheReportDatabaseAsItWas)
{
    addStockDocument("DR", "drno", u"000001"_s, u"900001"_s, u"130001"_s, u"ANNA"_s + Sub, Mar1);
    addLine("DRDetails", "drno", u"000001"_s, u"10000011"_s, 2);
    // This first run puts one D.R. in the tables; each stopped run below must leave exactly that
    // state.
    ASSERT_TRUE(copyReportDocuments(files, 9, Mar1, Mar1).produced);
    addStockDocument("DR", "drno", u"000002"_s, u"900001"_s, u"130001"_s, u"ANNA"_s + Sub, Mar10);
    addLine("DRDetails", "drno", u"000002"_s, u"10000011"_s, 5);

    // The callback gets the number of statements done out of 3 and stops the run by returning
    // false. With `done < stopAt` it fails on call `stopAt`, so stopAt 1 sees calls 0 and 1, which
    // is 2 calls.
    for (int stopAt = 0; stopAt < 3; ++stopAt) {
        QList<int> seen;
        const BuildResult built = copyReportDocuments(files, 9, Mar1, Mar10, [&](int done, int total) {
            seen << done;
            EXPECT_EQ(total, 3);
            return done < stopAt;
        });
        EXPECT_TRUE(built.stopped) << stopAt;
        EXPECT_FALSE(built.produced) << stopAt;
        EXPECT_EQ(seen.size(), stopAt + 1) << stopAt;
        EXPECT_EQ(report("SELECT drno FROM DR"), (QList<QStringList> { { u"000001"_s } })) << stopAt;
        EXPECT_EQ(report("SELECT drno, qty FROM DRDetails"), (QList<QStringList> { { u"000001"_s, u"2"_s } }))
            << stopAt;
    }
    QList<int> seen;
    // A run that finishes calls the callback four times, once before each of the three statements
    // and once after the last.
    EXPECT_TRUE(copyReportDocuments(files, 9, Mar1, Mar10, [&](int done, int) {
        seen << done;
        return true;
    }).produced);
    EXPECT_EQ(seen, (QList<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(report("SELECT count(*) FROM DRDetails"), (QList<QStringList> { { u"2"_s } }));
}

// ---- Payments and unsubmitted documents ------------------------------------------------------------

TEST_F(ReportBuildersTest, PaymentReportsSplitTheReceiptsAndCarryTheRangeText)
{
    receipt(u"000101"_s, QDate(2026, 3, 2), u"000002"_s, 500);
    receipt(u"000102"_s, QDate(2026, 3, 3), u"000002"_s, 80, u"bal"_s);
    receipt(u"000103"_s, QDate(2026, 2, 3), u"000002"_s, 70);
    tra(u"000031"_s, u"000002"_s, QDate(2026, 3, 4), 250, true, u"CSH"_s);
    tra(u"000032"_s, u"000002"_s, QDate(2026, 3, 4), 260, false, u"CSH"_s);
    tra(u"000033"_s, u"000002"_s, QDate(2026, 3, 4), 270, true, u"OTC"_s);

    // Report 14 takes only receipts whose kind is TRA: 000102 has kind bal and 000103 is dated
    // February. The range text goes in recdesc.
    EXPECT_TRUE(buildPaymentReport(files, 14, Mar1, Mar10).produced);
    EXPECT_EQ(report("SELECT orno, recdesc FROM OFR"),
        (QList<QStringList> { { u"000101"_s, u"Range: From March 1, 2026 to March 10, 2026"_s } }));
    // Report 15 takes the bal receipts, and for a single day the text reads "Date:" instead of
    // "Range:".
    EXPECT_TRUE(buildPaymentReport(files, 15, QDate(2026, 3, 3), QDate(2026, 3, 3)).produced);
    EXPECT_EQ(report("SELECT orno, recdesc FROM OFR"),
        (QList<QStringList> { { u"000102"_s, u"Date: March 3, 2026"_s } }));
    // Report 16 keeps submitted CSH T.R.A.s, so 000032 (unsubmitted) and 000033 (OTC) are dropped.
    EXPECT_TRUE(buildPaymentReport(files, 16, Mar1, Mar10).produced);
    EXPECT_EQ(report("SELECT TRANo, nets FROM TRA"), (QList<QStringList> { { u"000031"_s, u"250"_s } }));
    // Report 15 on March 10 finds no bal receipt, so it produces nothing.
    EXPECT_FALSE(buildPaymentReport(files, 15, Mar10, Mar10).produced);
}

// The documents not yet submitted, T.R.A.s first, each number with its kind's prefix.
TEST_F(ReportBuildersTest, UnsubmittedDocumentsCarryTheirPrefixes)
{
    tra(u"000041"_s, u"000002"_s, QDate(2026, 3, 2), 150, false);
    tra(u"000042"_s, u"000002"_s, QDate(2026, 3, 2), 150, true);
    addStockDocument("DR", "drno", u"000051"_s, u"900001"_s, u"130001"_s, u"ANNA"_s, QDate(2026, 3, 3));
    addStockDocument("STR", "strno", u"000061"_s, u"130001"_s, u"900001"_s, u"ANNA"_s, QDate(2026, 3, 4));
    addStockDocument("REP", "drno", u"000071"_s, u"900001"_s, u"000002"_s, u"ANNA"_s, QDate(2026, 3, 5));
    // 000072 carries `Sub`, and 468 falls after the range, so neither one is listed.
    addStockDocument(
        "REP", "drno", u"000072"_s, u"900001"_s, u"000002"_s, u"ANNA"_s + Sub, QDate(2026, 3, 5));
    addStockDocument("DR", "drno", u"000052"_s, u"900001"_s, u"130001"_s, u"ANNA"_s, QDate(2026, 3, 11));

    EXPECT_TRUE(buildUnsubmittedDocuments(files, Mar1, Mar10).produced);
    const QString range = u"Range: From March 1, 2026 to March 10, 2026"_s;
    // Each number gets a prefix for its kind (TR, DR, ST, RE). Stock documents show FROM or TO in
    // namedesc and leave nets empty, and every row carries the range text in nameadd.
    EXPECT_EQ(report("SELECT TRANo, namedesc, recdesc, nets, nameadd FROM TRA ORDER BY rowid"),
        (QList<QStringList> { { u"TR000041"_s, u"SANTOS, MARIA C."_s, u"T.R.A."_s, u"150"_s, range },
            { u"DR000051"_s, u"FROM"_s, u"D.R."_s, u""_s, range },
            { u"ST000061"_s, u"TO"_s, u"S.T.R."_s, u""_s, range },
            { u"RE000071"_s, u"FROM"_s, u"REP."_s, u""_s, range } }));
    // March 6 to 9 holds none of the unsubmitted documents.
    EXPECT_FALSE(buildUnsubmittedDocuments(files, QDate(2026, 3, 6), QDate(2026, 3, 9)).produced);
}

// ---- Sales per member status -------------------------------------------------------------------------

TEST_F(ReportBuildersTest, SalesPerStatusWithBalancesForwarded)
{
    // In the range: a discounted sale with a penalty line; a dealer's sale; an unsubmitted and a cash one.
    tra(u"000081"_s, u"000002"_s, QDate(2026, 3, 2), 0, true, u"OTC"_s, u"2"_s, 10);
    // 2 × 100 = 200, and 000081's 10% discount makes that 180, as the expected rows show.
    addLine("TRADetails", "trano", u"000081"_s, u"10000011"_s, 2, 100); // 200 less 10%
    addLine("TRADetails", "trano", u"000081"_s, u"99999995"_s, 1, 50); // a charge: forwarded only
    // Member 000003 has status 1, and its sale is listed under typecode 02, HEALTH.
    tra(u"000082"_s, u"000003"_s, QDate(2026, 3, 3), 0, true, u"OTC"_s, u"1"_s);
    addLine("TRADetails", "trano", u"000082"_s, u"10000158"_s, 1, 300);
    // The unsubmitted 000083 and the CSH 000084 appear in no expected row.
    tra(u"000083"_s, u"000002"_s, QDate(2026, 3, 4), 0, false);
    addLine("TRADetails", "trano", u"000083"_s, u"10000011"_s, 1, 999);
    tra(u"000084"_s, u"000002"_s, QDate(2026, 3, 4), 0, true, u"CSH"_s);
    addLine("TRADetails", "trano", u"000084"_s, u"10000011"_s, 1, 888);
    // Before the range: forwarded; after it: nowhere, not even a charge.
    tra(u"000080"_s, u"000002"_s, QDate(2026, 2, 20), 0, true);
    addLine("TRADetails", "trano", u"000080"_s, u"10000028"_s, 1, 120);
    // 000085 is dated March 12, after the range, so even its penalty line is left out.
    tra(u"000085"_s, u"000002"_s, QDate(2026, 3, 12), 0, true);
    addLine("TRADetails", "trano", u"000085"_s, u"99999995"_s, 1, 40);
    addMember(u"000002"_s, u"SANTOS"_s, u"MARIA"_s, u"CRUZ"_s, u"2"_s);
    addMember(u"000003"_s, u"REYES"_s, u"JOSE"_s, u"LIM"_s, u"1"_s);
    // Surcharges travel with their payments: 100 with 5 in the range, and 60 with 2 forwarded from
    // February 25.
    receipt(u"000201"_s, QDate(2026, 3, 5), u"000002"_s, 100, u"TRA"_s, 5);
    receipt(u"000200"_s, QDate(2026, 2, 25), u"000002"_s, 60, u"TRA"_s, 2);
    // Member 999999 has no MEMBERS row, and its receipt produces no row.
    receipt(u"000202"_s, QDate(2026, 3, 5), u"999999"_s, 100); // no such member

    // Status X lists members of both statuses, 1 and 2, and area 900001 turns on the forwarded
    // balances.
    ASSERT_TRUE(buildSalesPerStatus(files, Mar1, Mar10, u"900001"_s, u"X"_s).produced);
    const std::string sql
        = "SELECT fdcode, trano, dates, typecode, typename, round(discamount, 2), payment, surcharge "
          "FROM otc ORDER BY fdcode, dates, trano, rowid";
    // The forwarded rows are dated February 28, the day before the range. The 165 is the February
    // sale's 120 plus 000081's 50 penalty line less its 10% discount, 45; the receipt forwards 60
    // with surcharge 2.
    EXPECT_EQ(report(sql),
        (QList<QStringList> {
            { u"000002"_s, u" Balance Forwarded"_s, u"2026-02-28"_s, u""_s, u""_s, u"165"_s, u""_s, u""_s },
            { u"000002"_s, u" Balance Forwarded"_s, u"2026-02-28"_s, u""_s, u""_s, u"0"_s, u"60"_s, u"2"_s },
            { u"000002"_s, u"000081"_s, u"2026-03-02"_s, u"01"_s, u"REGULAR"_s, u"180"_s, u""_s, u""_s },
            { u"000002"_s, u"000201"_s, u"2026-03-05"_s, u"000001"_s, u"TRA (CASH)"_s, u"0"_s, u"100"_s,
                u"5"_s },
            { u"000003"_s, u"000082"_s, u"2026-03-03"_s, u"02"_s, u"HEALTH"_s, u"300"_s, u""_s, u""_s } }));

    // One status only; without an area no balances are forwarded.
    ASSERT_TRUE(buildSalesPerStatus(files, Mar1, Mar10, QString(), u"1"_s).produced);
    EXPECT_EQ(report("SELECT fdcode, trano FROM otc"), (QList<QStringList> { { u"000003"_s, u"000082"_s } }));
    // No member has status 6, so nothing is produced.
    EXPECT_FALSE(buildSalesPerStatus(files, Mar1, Mar10, u"900001"_s, u"6"_s).produced);
}

// ---- Percent to downline -----------------------------------------------------------------------------

TEST_F(ReportBuildersTest, PercentToDownlineListsOnlyMembersWithAPercentage)
{
    addMember(u"000005"_s, u"CRUZ"_s, u"PEDRO"_s, u"DIAZ"_s);
    // Both members name 000005 as their upline; percentdown is set afterwards, because `addMember`
    // takes no percentage.
    addMember(u"000002"_s, u"SANTOS"_s, u"MARIA"_s, u"CRUZ"_s, u"2"_s, u"YES"_s, u"000005"_s);
    addMember(u"000003"_s, u"REYES"_s, u"JOSE"_s, u"LIM"_s, u"2"_s, u"YES"_s, u"000005"_s);
    {
        Database db(files.transactionDatabase);
        db.exec("UPDATE MEMBERS SET percentdown = 5 WHERE IDNo = '000002'");
        db.exec("UPDATE MEMBERS SET percentdown = 0 WHERE IDNo = '000003'");
    }
    receipt(u"000301"_s, QDate(2026, 3, 2), u"000002"_s, 400);
    receipt(u"000302"_s, QDate(2026, 3, 2), u"000002"_s, 100);
    receipt(u"000303"_s, QDate(2026, 3, 3), u"000003"_s, 900);
    tra(u"000091"_s, u"000002"_s, QDate(2026, 3, 4), 250, true, u"CSH"_s);
    tra(u"000092"_s, u"000003"_s, QDate(2026, 3, 4), 350, true, u"CSH"_s);

    // 000002 (5%) is listed under its upline, while 000003 (0%) is left out despite its 900
    // receipt and its sale.
    ASSERT_TRUE(buildPercentDownline(files, Mar1, Mar10).produced);
    const QList<QStringList> listed = rows(files.downlineDatabase,
        "SELECT code, name, code2, name2, amount, [percent], range1, range2 FROM downline ORDER BY rowid");
    ASSERT_EQ(listed.size(), 2);
    // The first row sums 000002's receipts, 400 + 100 = 500, and gives the upline's name as last,
    // first and, in brackets, middle name. The range dates are in range1 and range2.
    EXPECT_EQ(listed[0],
        (QStringList { u"000005"_s, u"CRUZ, PEDRO (DIAZ)"_s, u"000002"_s, u"SANTOS, MARIA C."_s, u"500"_s,
            u"5"_s, u"2026-03-01"_s, u"2026-03-10"_s }));
    EXPECT_EQ(listed[1][2], u"000002"_s);
    // The second row carries 000002's CSH T.R.A. 000091 at 250.
    EXPECT_EQ(listed[1][4], u"250"_s);
    // A member with percentdown 0 alone produces nothing.
    EXPECT_FALSE(buildPercentDownline(files, QDate(2026, 3, 3), QDate(2026, 3, 3)).produced);
}

// Bracketed tags such as (SPONSOR) or (IN-ACTIVE) are removed, and a trailing initial is kept.
TEST(ReportMemberName, CutLikeOneLineFieldsWithTheInitialKept)
{
    EXPECT_EQ(reportMemberName(u"SANTOS, MARIA C."_s), u"SANTOS, MARIA C."_s);
    EXPECT_EQ(reportMemberName(u"SANTOS, MARIA (SPONSOR) C."_s), u"SANTOS, MARIA C."_s);
    EXPECT_EQ(reportMemberName(u"SANTOS, MARIA (IN-ACTIVE)"_s), u"SANTOS, MARIA"_s);
}

} // namespace
