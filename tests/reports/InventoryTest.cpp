/*
 * Exercises the inventory build and the grid and texts built on it. Each test fills the fixture's
 * transaction tables with D.R., REP., S.T.R. and T.R.A. documents through stock(), tra() and
 * addLine(), then calls build(). It reads the result either as grid rows for an outlet name
 * through inventoryRows(), or with counting queries on the report's inventory table. Dates are
 * chosen against the built period: In lies inside it, Before lies ahead of it and so feeds the
 * beginning balance, and After lies past it. Later tests cover item filtering, reuse of the last
 * build, progress and stopping, a missing library, grid sorting, and the quantity texts and
 * captions.
 */
#include "InventoryFixture.h"
#include "foundation/Formats.h"

#include <array>
#include <cmath>
#include <functional>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

const QString Item = u"10000011"_s; // LIPSTICK ROSE RED (REGULAR)
const QString Other = u"10000028"_s; // COLOGNE 100ML (REGULAR)
// The branch's own outlet code; its rows appear in the grid under the outlet name "MAIN", as the
// area text check further down shows.
const QString Here = u"900001"_s;
const QString Qc = u"130001"_s;
const QString Makati = u"130002"_s;
// The cases pin the built period to March 2026: a delivery on March 31 counts as received, one on
// April 2 is left out, and a release on February 28 goes into the beginning balance.
const QDate Before { 2026, 2, 14 };
const QDate In { 2026, 3, 5 };
const QDate After { 2026, 4, 2 };

class InventoryTest : public test::InventoryFixture
{
protected:
    // The grid row of the item at the branch's outlet "MAIN"; a row of zeros when the item has none.
    InventoryRow row(const QString& item)
    {
        // A linear scan of the grid for "MAIN"; the item-name sort only fixes the order scanned,
        // and the first row carrying the code is returned.
        for (const InventoryRow& r :
            inventoryRows(files.reportDatabase, u"MAIN"_s, InventorySort::ItemName, false))
            if (r.itemCode == item)
                return r;
        return {};
    }
};

// One row of the movement table: a name for SCOPED_TRACE, a function that writes the case's
// documents through the fixture, and the six figures expected for Item.
struct Case
{
    const char* name;
    std::function<void(InventoryTest&)> fill;
    // Beginning balance, D.R./S.T.R., REP., S.T.R. sent, T.R.A., balance of Item at "MAIN".
    std::array<double, 6> expected;
};

} // namespace

// Each case fills the branch with a few documents and reads the item's six figures off the grid.
TEST_F(InventoryTest, EachMovementLandsInItsColumn)
{
    // tra() lines with a positive quantity are releases and lines with a negative one are returns;
    // a return lands in the received column as a positive figure, so the return of -2 gives
    // received 2 and balance 2.
    const Case cases[] = {
        { "delivery received", [](InventoryTest& t) { t.stock("DR", u"000001"_s, Here, Qc, In, Item, 3); },
            { 0, 3, 0, 0, 0, 3 } },
        { "delivery to another outlet",
            [](InventoryTest& t) { t.stock("DR", u"000001"_s, Makati, Qc, In, Item, 3); },
            { 0, 0, 0, 0, 0, 0 } },
        { "unsubmitted delivery",
            [](InventoryTest& t) { t.stock("DR", u"000001"_s, Here, Qc, In, Item, 40, false); },
            { 0, 0, 0, 0, 0, 0 } },
        { "delivery after the period",
            [](InventoryTest& t) { t.stock("DR", u"000001"_s, Here, Qc, After, Item, 4); },
            { 0, 0, 0, 0, 0, 0 } },
        { "delivery on the last day",
            [](InventoryTest& t) { t.stock("DR", u"000001"_s, Here, Qc, QDate(2026, 3, 31), Item, 4); },
            { 0, 4, 0, 0, 0, 4 } },
        { "a release and a return on the first day and the day before",
            [](InventoryTest& t) {
                // Worked: February 28 releases 5 and takes back 2, so the beginning is -5 + 2 =
                // -3; March 1 adds 1 received and 3 released, giving a balance of -3 + 1 - 3 = -5.
                t.tra(u"000001"_s, QDate(2026, 3, 1), { { Item, 3 }, { Item, -1 } });
                t.tra(u"000002"_s, QDate(2026, 2, 28), { { Item, 5 }, { Item, -2 } });
            },
            { -3, 1, 0, 0, 3, -5 } },
        { "replacement received",
            [](InventoryTest& t) { t.stock("REP", u"000001"_s, Here, u"000002"_s, In, Item, 2); },
            { 0, 0, 2, 0, 0, 2 } },
        { "transfer received", [](InventoryTest& t) { t.stock("STR", u"000001"_s, Here, Qc, In, Item, 6); },
            { 0, 6, 0, 0, 0, 6 } },
        { "transfer sent", [](InventoryTest& t) { t.stock("STR", u"000001"_s, Qc, Here, In, Item, 5); },
            { 0, 0, 0, 5, 0, -5 } },
        { "T.R.A. release",
            [](InventoryTest& t) {
                t.tra(u"000001"_s, In, { { Item, 2.5 } });
            },
            { 0, 0, 0, 0, 2.5, -2.5 } },
        { "T.R.A. return of -2",
            [](InventoryTest& t) {
                t.tra(u"000001"_s, In, { { Item, -2 } });
            },
            { 0, 2, 0, 0, 0, 2 } },
        { "unsubmitted T.R.A.",
            [](InventoryTest& t) {
                t.tra(u"000001"_s, In, { { Item, 7 } }, false);
            },
            { 0, 0, 0, 0, 0, 0 } },
        { "T.R.A. return of -2 before the period",
            [](InventoryTest& t) {
                t.tra(u"000001"_s, Before, { { Item, -2 } });
            },
            { 2, 0, 0, 0, 0, 2 } },
        { "every document before the period",
            [](InventoryTest& t) {
                // stock() takes the receiving outlet before the sending one, so 000004, sent from
                // Here to Qc, is subtracted: 10 delivered + 1 replaced + 4 transferred in - 3 sent
                // - 6 released = 6.
                t.stock("DR", u"000001"_s, Here, Qc, Before, Item, 10);
                t.stock("REP", u"000002"_s, Here, u"000002"_s, Before, Item, 1);
                t.stock("STR", u"000003"_s, Here, Qc, Before, Item, 4);
                t.stock("STR", u"000004"_s, Qc, Here, Before, Item, 3);
                t.tra(u"000005"_s, Before, { { Item, 6 } });
                // Neither an unsubmitted document nor another outlet's.
                t.stock("DR", u"000006"_s, Here, Qc, Before, Item, 50, false);
                t.stock("DR", u"000007"_s, Makati, Qc, Before, Item, 70);
            },
            { 10 + 1 + 4 - 3 - 6, 0, 0, 0, 0, 6 } },
        { "a whole month",
            [](InventoryTest& t) {
                // Worked: beginning 5; received 12 + 1 transferred in + 1 returned = 14;
                // replacements 2; sent 4; released 3; balance 5 + 14 + 2 - 4 - 3 = 14. The T.R.A.
                // line for Other stays out of Item's row.
                t.stock("DR", u"000001"_s, Here, Qc, Before, Item, 5);
                t.stock("DR", u"000002"_s, Here, Qc, In, Item, 12);
                t.stock("STR", u"000003"_s, Here, Qc, In, Item, 1);
                t.stock("REP", u"000004"_s, Here, u"000002"_s, In, Item, 2);
                t.stock("STR", u"000005"_s, Qc, Here, In, Item, 4);
                t.tra(u"000006"_s, In, { { Item, 3 }, { Item, -1 }, { Other, 9 } });
            },
            { 5, 12 + 1 + 1, 2, 4, 3, 5 + 14 + 2 - 4 - 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Empties the eight document tables before each case, so one case's documents never
            // add to the next; the library is left as it is.
            Database db(files.transactionDatabase);
            for (const char* table :
                { "DR", "DRDetails", "REP", "REPDetails", "STR", "STRDetails", "TRA", "TRADetails" })
                db.exec(std::string("DELETE FROM ") + table);
        }
        c.fill(*this);
        build();
        const InventoryRow r = row(Item);
        const std::array<double, 6> got { r.beginning, r.received, r.replacements, r.transfersSent,
            r.traReleases, r.balance };
        // Compares all six figures at once, then checks that column(1) to column(6) give the same
        // figures in the same order, with column n holding expected[n - 1].
        EXPECT_EQ(got, c.expected);
        for (int column = 1; column <= 6; ++column)
            EXPECT_EQ(r.column(column), c.expected[column - 1]) << column;
    }
}

// Codes 99999995 and 99999999 lie above 99999994 and are left out, while 99999994 itself is
// counted; the zero-quantity Item lines add no row and do not change the delivered 3.
TEST_F(InventoryTest, LinesOfZeroAndCodesAboveTheStockRangeAreNotCounted)
{
    {
        // The charges and rebates above 99999994 are items of the library too.
        Database lib(files.libraryDatabase);
        for (const char* code : { "99999994", "99999995", "99999999" })
            lib.exec("INSERT INTO ITEMS (itemcode, itemname, typecode, itemtype) VALUES (?, 'CHARGE', '90', "
                     "'DISCOUNT')",
                code);
    }
    stock("DR", u"000001"_s, Here, Qc, In, Item, 3);
    addLine("DRDetails", "drno", u"000001"_s, Item, 0);
    addLine("DRDetails", "drno", u"000001"_s, u"99999995"_s, 8);
    addLine("DRDetails", "drno", u"000001"_s, u"99999994"_s, 1);
    tra(u"000001"_s, Before, { { Item, 0 }, { u"99999999"_s, -3 }, { u"99999994"_s, 2 } });

    const InventoryResult result = build();
    // Worked: the Item delivery of 3, the 99999994 delivery line of 1, and the 99999994 T.R.A.
    // line of 2 dated before the period make 3 rows.
    EXPECT_EQ(result.rows, 3);
    // Comparing codes as text orders them as numbers here, because every code has eight digits.
    EXPECT_EQ(reportCount("SELECT count(*) FROM inventory WHERE itemcode > '99999994'"), 0);
    EXPECT_EQ(reportCount("SELECT count(*) FROM inventory WHERE itemcode = '99999994'"), 2);
    EXPECT_EQ(reportCount("SELECT count(*) FROM inventory WHERE itemcode = '10000011' AND drqty = 3"), 1);
    // The line rows carry the library's item data and the outlet as the document wrote it.
    EXPECT_EQ(
        text(files.reportDatabase,
            "SELECT areacode || '|' || areadesc || '|' || itemdesc || '|' || typecode || '|' || typetype "
            "FROM inventory WHERE itemcode = '10000011'"),
        u"900001|MAIN|LIPSTICK ROSE RED|01|REGULAR"_s);
}

// Outlet names are taken per document. Both deliveries go to code Here, but the second is renamed
// 'MAIN BRANCH', so detectedAreas() lists two (name, code) pairs and each name's row carries only
// its own delivery, 3 or 4. When a name has no row, .value(0) yields a default row, which fails
// the check with received 0.
TEST_F(InventoryTest, TwoNamesOfOneOutletAreTwoDetectedAreas)
{
    stock("DR", u"000001"_s, Here, Qc, In, Item, 3);
    stock("DR", u"000002"_s, Here, Qc, In, Item, 4);
    {
        Database db(files.transactionDatabase);
        db.exec("UPDATE DR SET todesc = 'MAIN BRANCH' WHERE drno = '000002'");
    }
    build();
    const QList<DetectedArea> areas = detectedAreas(files.reportDatabase);
    EXPECT_EQ(areas, (QList<DetectedArea> { { u"MAIN"_s, Here }, { u"MAIN BRANCH"_s, Here } }));
    EXPECT_EQ(row(Item).received, 3);
    EXPECT_EQ(inventoryRows(files.reportDatabase, u"MAIN BRANCH"_s, InventorySort::ItemName, false)
                  .value(0)
                  .received,
        4);
}

TEST_F(InventoryTest, TheBranchOutletIsPreferredInTheAreaList)
{
    const QList<DetectedArea> areas { { u"ANNEX"_s, u"900002"_s }, { u"MAIN"_s, Here } };
    // preferredArea() gives the index of the area whose code is the branch's, 0 when no code
    // matches, and -1 for an empty list.
    EXPECT_EQ(preferredArea(areas, Here), 1);
    EXPECT_EQ(preferredArea(areas, u"777777"_s), 0);
    EXPECT_EQ(preferredArea({}, Here), -1);
}

TEST_F(InventoryTest, AnItemCodeRestrictsEveryStatement)
{
    stock("DR", u"000001"_s, Here, Qc, Before, Item, 5);
    stock("DR", u"000002"_s, Here, Qc, In, Other, 7);
    tra(u"000003"_s, In, { { Item, 1 }, { Other, 2 }, { Other, -1 } });
    // Worked: filtered to Other, its delivery of 7, its release of 2 and its return of 1 make 3
    // rows, the return being a row apart from the delivery; unfiltered, Item adds its earlier
    // delivery and its release, giving 5.
    EXPECT_EQ(build(Other).rows, 3);
    EXPECT_EQ(reportCount("SELECT count(*) FROM inventory WHERE itemcode <> '10000028'"), 0);
    EXPECT_EQ(build().rows, 5);
}

TEST_F(InventoryTest, ReuseCountsTheLastBuildAndARebuildSeesNewDocuments)
{
    stock("DR", u"000001"_s, Here, Qc, In, Item, 3);
    EXPECT_EQ(build().rows, 1);
    stock("DR", u"000002"_s, Here, Qc, In, Item, 4);
    stock("DR", u"000003"_s, Here, Qc, In, Other, 5);
    // With the second argument true, the build reports the last build's rows and figures instead
    // of reading the two new deliveries: still 1 row and received 3.
    EXPECT_EQ(build({}, true).rows, 1);
    EXPECT_EQ(row(Item).received, 3);
    // The lines of one movement, outlet name and item are one row.
    EXPECT_EQ(build().rows, 2);
    // Item's two deliveries, 3 and 4, merge into one row of 7.
    EXPECT_EQ(row(Item).received, 7);
    EXPECT_EQ(row(Other).received, 5);
}

// The callback receives done and total and returns whether to go on. One delivery before the
// period and one inside it make the two rows of the full build.
TEST_F(InventoryTest, ProgressHearsOfElevenStatementsAndAStopLeavesNothing)
{
    stock("DR", u"000001"_s, Here, Qc, Before, Item, 5);
    stock("DR", u"000002"_s, Here, Qc, In, Item, 3);
    QList<int> steps;
    const InventoryResult full = build({}, false, [&](int done, int total) {
        EXPECT_EQ(total, 11);
        steps << done;
        return true;
    });
    EXPECT_EQ(steps, (QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
    EXPECT_FALSE(full.stopped);
    EXPECT_EQ(full.rows, 2);

    // Stopped after the first statement: the delivery it copied is rolled back, and the last build is gone.
    steps.clear();
    const InventoryResult stopped = build({}, false, [&](int done, int) {
        steps << done;
        return false;
    });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.rows, 0);
    EXPECT_EQ(steps, QList<int> { 1 });
    EXPECT_EQ(reportCount("SELECT count(*) FROM inventory"), 0);
}

TEST_F(InventoryTest, WithoutTheLibraryNothingIsCounted)
{
    stock("DR", u"000001"_s, Here, Qc, In, Item, 3);
    build();
    // Points the library at a path with no file; the build then flags libraryMissing and empties
    // the inventory table that the previous build had filled.
    files.libraryDatabase = env.path(u"nowhere/holvard.mdb"_s);
    const InventoryResult result = build();
    EXPECT_TRUE(result.libraryMissing);
    EXPECT_EQ(result.rows, 0);
    EXPECT_EQ(reportCount("SELECT count(*) FROM inventory"), 0);
}

TEST_F(InventoryTest, TheGridSortsByTheChosenColumnEitherWay)
{
    // Figures for MAIN: Item received 3, balance 3; Other received 9, released 8, balance 1;
    // 10000158 received 1, balance 1.
    stock("DR", u"000001"_s, Here, Qc, In, Item, 3);
    stock("DR", u"000002"_s, Here, Qc, In, Other, 9);
    stock("DR", u"000003"_s, Here, Qc, In, u"10000158"_s, 1);
    tra(u"000004"_s, In, { { Other, 8 } });
    build();
    // Lists the grid's item codes for one sort column and direction.
    auto order = [&](InventorySort sort, bool descending) {
        QStringList codes;
        for (const InventoryRow& r : inventoryRows(files.reportDatabase, u"MAIN"_s, sort, descending))
            codes << r.itemCode;
        return codes;
    };
    // COLOGNE 100ML (REGULAR), LIPSTICK ROSE RED (REGULAR), MULTIVITAMINS (HEALTH).
    EXPECT_EQ(order(InventorySort::ItemName, false), (QStringList { Other, Item, u"10000158"_s }));
    EXPECT_EQ(order(InventorySort::ItemName, true), (QStringList { u"10000158"_s, Item, Other }));
    EXPECT_EQ(order(InventorySort::Received, true), (QStringList { Other, Item, u"10000158"_s }));
    // Balances 3, 1, 1: equal balances follow the item code.
    EXPECT_EQ(order(InventorySort::Balance, false), (QStringList { Other, u"10000158"_s, Item }));
    // Only Other has a release, so it leads the descending release sort.
    EXPECT_EQ(order(InventorySort::TraReleases, true).value(0), Other);
    const QList<InventoryRow> rows
        = inventoryRows(files.reportDatabase, u"MAIN"_s, InventorySort::ItemName, false);
    // itemz joins the item name with its type in parentheses.
    EXPECT_EQ(rows.value(0).itemz, u"COLOGNE 100ML (REGULAR)"_s);
    EXPECT_EQ(rows.value(2).itemz, u"MULTIVITAMINS (HEALTH)"_s);
}

TEST(InventoryTexts, QuantitiesShowParenthesesAndBlanks)
{
    struct Row
    {
        double value;
        int decimals;
        QString text;
    };
    // Negatives are shown in parentheses and zero as an empty text, and halves round away from
    // zero: 3.5 and -3.5 at no decimals give 4 and (4). 0.1 + 0.2 - 0.3 is not exactly 0 in binary
    // floating point, yet at two decimals it still shows blank.
    const Row rows[] = {
        { 3.5, 1, u"3.5"_s }, { -3.5, 1, u"(3.5)"_s }, { -3.5, 0, u"(4)"_s }, { 3.5, 0, u"4"_s },
        { 0, 1, QString() }, { 0.1 + 0.2 - 0.3, 2, QString() }, { 1234.5, 2, u"1,234.50"_s },
        { -1234567.125, 3, u"(1,234,567.125)"_s }, { 12, 3, u"12.000"_s },
        { 7.25, 9, u"7.250"_s }, // more than three decimals is three
    };
    // The second loop skips zeros and the nine-decimal row, which is shown with three decimals;
    // the zero case of the pattern is checked on its own afterwards.
    for (const Row& r : rows)
        EXPECT_EQ(inventoryQuantityText(r.value, r.decimals), r.text) << r.value << " " << r.decimals;
    // The printed report's pattern gives the same texts.
    for (const Row& r : rows)
        if (r.decimals <= 3 && std::fabs(r.value) > 1e-9)
            EXPECT_EQ(formatNumber(r.value, inventoryQuantityPattern(r.decimals)), r.text) << r.value;
    EXPECT_EQ(formatNumber(0, inventoryQuantityPattern(1)), QString());
    // The pattern has positive, negative and zero sections separated by semicolons; the zero
    // section is an empty quoted text, which is what blanks a 0.
    EXPECT_EQ(inventoryQuantityPattern(2), u"#,###,##0.00;(#,###,##0.00);\"\""_s);
}

TEST(InventoryTexts, CaptionsLabelsAndWarnings)
{
    // With the item-name sort the caption names no column; the other sorts insert "@" and the
    // column's caption.
    EXPECT_EQ(inventorySortCaption(InventorySort::ItemName, false), u"Sorted: ASCENDING"_s);
    EXPECT_EQ(inventorySortCaption(InventorySort::Replacements, true), u"Sorted @REP. QTY: DESCENDING"_s);
    EXPECT_EQ(inventorySortCaption(InventorySort::Balance, false), u"Sorted @Total QTY: ASCENDING"_s);
    EXPECT_EQ(traceColumnLabel(TraceMovement::TransfersSent), u" (Stock Transfers)"_s);
    // The balance has an empty label, while each movement's label is a leading space and a name in
    // parentheses.
    EXPECT_EQ(traceColumnLabel(TraceMovement::Balance), QString());
    EXPECT_EQ(
        traceNothingFound(TraceMovement::Balance, u"LIPSTICK ROSE RED (REGULAR)"_s, u"On March 1, 2026"_s),
        u"There's No Forwarded Beginning Balance for: \n\nLIPSTICK ROSE RED (REGULAR)\n\n...On March 1, 2026."_s);
    EXPECT_TRUE(traceNothingFound(TraceMovement::Replacements, u"X"_s, u"P"_s)
                    .startsWith(u"There's No Replacement for: "_s));
    // inventoryFormula1 puts the period and the column label, its leading space included, inside
    // one quoted value of aaNax.
    EXPECT_EQ(inventoryFormula1(
                  u"From March 1, 2026 To March 31, 2026"_s, traceColumnLabel(TraceMovement::Received)),
        u"aaNax='From March 1, 2026 To March 31, 2026 (Delivery Receipts)'"_s);
    EXPECT_EQ(inventoryFormula2(2), u"aaNax2='2'"_s);
}
