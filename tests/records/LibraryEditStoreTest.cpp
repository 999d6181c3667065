/*
 * Tests the editing side of the library stores, AreaStore, CodeListStore, ItemStore and
 * TraRangeStore, plus the areaInUse and itemInUse checks, on a fresh fixture database for each
 * test. Each test writes through a store and reads back through the same store. save returns true
 * when it inserts a new code and false when it rewrites an existing one. Update and remove calls
 * return the number of rows they changed, and each listing is checked for its order.
 */
#include "StoreFiles.h"
#include "foundation/Database.h"
#include "records/AreaStore.h"
#include "records/CodeListStore.h"
#include "records/DocumentStore.h"
#include "records/ItemLine.h"
#include "records/ItemStore.h"
#include "records/LibraryCodeUse.h"
#include "records/TraRangeStore.h"
#include "support/QStringPrinter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace drav;

namespace {

// Members are built in the order they are declared: files needs env, and lib opens files.library,
// so reordering them would use a member before it is built.
class LibraryEditStoreTest : public ::testing::Test
{
protected:
    test::TestEnvironment env;
    test::StoreFiles files { env };
    Database lib { files.library };

    // Texts are built from the codes, so desc 02 gives description D02 and type 01 gives T01.
    // Later checks can then tell a copied text from one set by a cascade.
    static ItemRow item(const QString& code, const QString& name, const QString& desc = QStringLiteral("01"),
        const QString& type = QStringLiteral("01"))
    {
        return { code, name, desc, QStringLiteral("D") + desc, type, QStringLiteral("T") + type };
    }
    // Every price gets the description RETAIL; only the code, dates and amount vary.
    static ItemPriceRow price(const QString& code, const QDate& from, const QDate& to, double amount)
    {
        return { code, QStringLiteral("RETAIL"), from, to, Money::fromDouble(amount) };
    }
};

} // namespace

TEST_F(LibraryEditStoreTest, AreasAreAddedRewrittenListedAndRemovedByCode)
{
    AreaStore areas(lib);
    EXPECT_TRUE(
        areas.save({ QStringLiteral("000012"), QStringLiteral("TALISAY"), QStringLiteral("NEGROS") }));
    EXPECT_TRUE(areas.save({ QStringLiteral("000003"), QStringLiteral("BAGO"), QStringLiteral("NEGROS") }));
    // Saving code 000012 a second time rewrites that row instead of adding one, so save returns
    // false and the count stays at two.
    EXPECT_FALSE(
        areas.save({ QStringLiteral("000012"), QStringLiteral("BACOLOD"), QStringLiteral("NEG. OCC.") }));
    // The default order is by description, so BACOLOD comes before BAGO; ordering by Code puts
    // 000003 first.
    QList<AreaRow> rows = areas.all();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].description, QStringLiteral("BACOLOD"));
    EXPECT_EQ(rows[0].description2, QStringLiteral("NEG. OCC."));
    EXPECT_EQ(areas.all(AreaColumn::Code).first().code, QStringLiteral("000003"));

    // setText changes only the named column and returns 1. Aimed at the Code column, it changes
    // nothing and returns 0.
    EXPECT_EQ(areas.setText(QStringLiteral("000003"), AreaColumn::Description2, QStringLiteral("ILOILO")), 1);
    EXPECT_EQ(areas.find(QStringLiteral("000003"))->description2, QStringLiteral("ILOILO"));
    EXPECT_EQ(areas.find(QStringLiteral("000003"))->description, QStringLiteral("BAGO"));
    EXPECT_EQ(areas.setText(QStringLiteral("000003"), AreaColumn::Code, QStringLiteral("000004")), 0);
    EXPECT_EQ(areas.remove(QStringLiteral("000003")), 1);
    EXPECT_FALSE(areas.find(QStringLiteral("000003")).has_value());
    EXPECT_EQ(areas.all().size(), 1);
}

TEST_F(LibraryEditStoreTest, CodeListsKeepDescriptionsAndTypesApart)
{
    // Both stores share one database but keep separate lists. Type 02 is never found, and removing
    // type 01 leaves both descriptions in place.
    CodeListStore descriptions(lib, CodeList::Descriptions);
    CodeListStore types(lib, CodeList::Types);
    EXPECT_TRUE(descriptions.save({ QStringLiteral("02"), QStringLiteral("SOAP") }));
    EXPECT_TRUE(descriptions.save({ QStringLiteral("01"), QStringLiteral("LOTION") }));
    EXPECT_TRUE(types.save({ QStringLiteral("01"), QStringLiteral("COSMETICS") }));
    EXPECT_FALSE(descriptions.save({ QStringLiteral("02"), QStringLiteral("BAR SOAP") }));
    EXPECT_EQ(descriptions.find(QStringLiteral("02"))->text, QStringLiteral("BAR SOAP"));
    EXPECT_EQ(types.find(QStringLiteral("01"))->text, QStringLiteral("COSMETICS"));
    EXPECT_FALSE(types.find(QStringLiteral("02")).has_value());
    // list() orders by text, so BAR SOAP comes before LOTION; list(true) orders by code.
    const QList<CodeListRow> byText = descriptions.list();
    ASSERT_EQ(byText.size(), 2);
    EXPECT_EQ(byText[0].text, QStringLiteral("BAR SOAP"));
    EXPECT_EQ(descriptions.list(true).first().code, QStringLiteral("01"));
    EXPECT_EQ(types.remove(QStringLiteral("01")), 1);
    EXPECT_EQ(descriptions.list().size(), 2);
}

TEST_F(LibraryEditStoreTest, ItemsCarryTheirCopiedTextsAndCascadeOnlyByCode)
{
    ItemStore items(lib);
    EXPECT_TRUE(items.save(item(QStringLiteral("00000001"), QStringLiteral("MAMA'S LOTION"))));
    EXPECT_TRUE(items.save(item(QStringLiteral("00000002"), QStringLiteral("SOAP"), QStringLiteral("02"))));
    EXPECT_FALSE(
        items.save(item(QStringLiteral("00000002"), QStringLiteral("BAR SOAP"), QStringLiteral("02"))));
    EXPECT_EQ(items.find(QStringLiteral("00000002"))->name, QStringLiteral("BAR SOAP"));

    // Only item 1 has description code 01, so one row changes and item 2 keeps D02. Both items
    // have type 01, so cascadeType changes two.
    EXPECT_EQ(items.cascadeDescription(QStringLiteral("01"), QStringLiteral("BODY LOTION")), 1);
    EXPECT_EQ(items.find(QStringLiteral("00000001"))->description, QStringLiteral("BODY LOTION"));
    EXPECT_EQ(items.find(QStringLiteral("00000002"))->description, QStringLiteral("D02"));
    EXPECT_EQ(items.cascadeType(QStringLiteral("01"), QStringLiteral("COSMETICS")), 2);
    EXPECT_TRUE(items.usesDescription(QStringLiteral("02")));
    EXPECT_FALSE(items.usesDescription(QStringLiteral("03")));
    EXPECT_TRUE(items.usesType(QStringLiteral("01")));
    EXPECT_FALSE(items.usesType(QStringLiteral("02")));

    // setDescription and setType change the code and the copied text of one item. Type code 04 is
    // in no list, yet setType still succeeds.
    EXPECT_EQ(items.setDescription(QStringLiteral("00000002"), QStringLiteral("01"), QStringLiteral("X")), 1);
    EXPECT_EQ(items.find(QStringLiteral("00000002"))->descCode, QStringLiteral("01"));
    EXPECT_EQ(items.setType(QStringLiteral("00000002"), QStringLiteral("04"), QStringLiteral("Y")), 1);
    EXPECT_EQ(items.find(QStringLiteral("00000002"))->type, QStringLiteral("Y"));
    EXPECT_EQ(items.setName(QStringLiteral("00000002"), QStringLiteral("O'NEIL'S SOAP")), 1);
    // Returns the number of rows changed: both names held apostrophes, so it returns 2, and every
    // apostrophe is removed.
    EXPECT_EQ(items.stripApostrophes(), 2);
    EXPECT_EQ(items.find(QStringLiteral("00000001"))->name, QStringLiteral("MAMAS LOTION"));
    EXPECT_EQ(items.find(QStringLiteral("00000002"))->name, QStringLiteral("ONEILS SOAP"));
}

TEST_F(LibraryEditStoreTest, PricesAreEditedByRowAndEndDatesMoveForEveryItem)
{
    ItemStore items(lib);
    items.save(item(QStringLiteral("00000001"), QStringLiteral("LOTION")));
    const QDate jan(2026, 1, 1), june(2026, 6, 30), dec(2026, 12, 31);
    // addPrice returns the new row id. Items 00000002 and 00000003, and the blank item code, get
    // price rows without item rows.
    const qint64 a = items.addPrice(QStringLiteral("00000001"), price(QStringLiteral("002"), jan, june, 90));
    items.addPrice(QStringLiteral("00000001"), price(QStringLiteral("001"), jan, june, 100));
    items.addPrice(QStringLiteral("00000002"), price(QStringLiteral("001"), jan, june, 50));
    items.addPrice(QStringLiteral("00000003"), price(QStringLiteral("003"), jan, june, 70));
    items.addPrice(QString(), price(QStringLiteral("001"), jan, june, 1));

    // prices() orders by price code, so 001 comes first and row a is second.
    QList<ItemPriceRow> rows = items.prices(QStringLiteral("00000001"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].code, QStringLiteral("001"));
    EXPECT_EQ(rows[1].rowId, a);

    // updatePrice finds the row by rowId, so the price and end date can both change in one call.
    ItemPriceRow changed = rows[1];
    changed.price = Money::fromDouble(95.5);
    changed.to = dec;
    EXPECT_EQ(items.updatePrice(changed), 1);
    EXPECT_DOUBLE_EQ(items.prices(QStringLiteral("00000001"))[1].price.toDouble(), 95.5);

    // Price code 001 ending in June: both items move, the other code and the blank row do not remain.
    EXPECT_EQ(items.moveEndDates(QStringLiteral("001"), june, dec), 2);
    // Item 2's 001 row moves to December; item 3's row has code 003 and keeps its June end.
    EXPECT_EQ(items.prices(QStringLiteral("00000002"))[0].to, dec);
    EXPECT_EQ(items.prices(QStringLiteral("00000003"))[0].to, june);
    EXPECT_TRUE(items.prices(QString()).isEmpty());

    // removePrice deletes by row id. Removing an item then deletes its remaining price rows, but
    // item 2's row stays.
    EXPECT_EQ(items.removePrice(a), 1);
    EXPECT_EQ(items.prices(QStringLiteral("00000001")).size(), 1);
    items.remove(QStringLiteral("00000001"));
    EXPECT_FALSE(items.find(QStringLiteral("00000001")).has_value());
    EXPECT_TRUE(items.prices(QStringLiteral("00000001")).isEmpty());
    EXPECT_EQ(items.prices(QStringLiteral("00000002")).size(), 1);
}

TEST_F(LibraryEditStoreTest, TraRangesListByTheirFirstNumber)
{
    TraRangeStore ranges(lib);
    // add returns the new row id; the 0 passed as rowId is not used for the lookups below. list()
    // orders by low, so the range starting at 1 comes first.
    const qint64 high = ranges.add({ 0, 5001, 6000, QStringLiteral("000012"), QStringLiteral("NONE") });
    ranges.add({ 0, 1, 5000, QStringLiteral("DEL"), QStringLiteral("09171234567") });
    QList<TraRangeRow> rows = ranges.list();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].areaCode, QStringLiteral("DEL"));
    EXPECT_EQ(rows[1].rowId, high);
    TraRangeRow row = rows[1];
    row.telephone = QStringLiteral("0344331234");
    // update finds the row by rowId, so changing low to 0 moves that row to the front of the list.
    row.low = 0;
    EXPECT_EQ(ranges.update(row), 1);
    rows = ranges.list();
    EXPECT_EQ(rows[0].telephone, QStringLiteral("0344331234"));
    EXPECT_EQ(ranges.remove(high), 1);
    EXPECT_EQ(ranges.list().size(), 1);
}

TEST_F(LibraryEditStoreTest, CodesInUseAreFoundInEveryDocumentKind)
{
    Database korb(files.korb);
    const QString area = QStringLiteral("000012");
    const QString item = QStringLiteral("00000001");
    EXPECT_FALSE(areaInUse(korb, area));
    EXPECT_FALSE(itemInUse(korb, item));

    struct Use
    {
        const char* sql;
        bool area;
    };
    // Each statement uses the area 000012 or the item 00000001 in one table. The loop inserts one
    // statement, checks that only the matching check becomes true and that the other codes stay
    // unused, then empties every table so the next case starts clean.
    const Use uses[] = {
        { "INSERT INTO DR (drno, tocode) VALUES ('1', '000012')", true },
        { "INSERT INTO DR (drno, fromcode) VALUES ('2', '000012')", true },
        { "INSERT INTO TRA (TRANo, OutCode) VALUES ('3', '000012')", true },
        { "INSERT INTO STR (strno, tocode) VALUES ('4', '000012')", true },
        { "INSERT INTO STR (strno, fromcode) VALUES ('5', '000012')", true },
        { "INSERT INTO REP (drno, tocode) VALUES ('6', '000012')", true },
        { "INSERT INTO DRDetails (drno, itemcode) VALUES ('1', '00000001')", false },
        { "INSERT INTO TRADetails (trano, itemcode) VALUES ('1', '00000001')", false },
        { "INSERT INTO STRDetails (strno, itemcode) VALUES ('1', '00000001')", false },
        { "INSERT INTO REPDetails (drno, itemcode) VALUES ('1', '00000001')", false },
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.sql);
        korb.execute(QString::fromUtf8(use.sql));
        EXPECT_EQ(areaInUse(korb, area), use.area);
        EXPECT_EQ(itemInUse(korb, item), !use.area);
        EXPECT_FALSE(areaInUse(korb, QStringLiteral("000013")));
        EXPECT_FALSE(itemInUse(korb, QStringLiteral("00000002")));
        korb.execute(QStringLiteral("DELETE FROM DR; DELETE FROM TRA; DELETE FROM STR; DELETE FROM REP; "
                                    "DELETE FROM DRDetails; DELETE FROM TRADetails; DELETE FROM STRDetails; "
                                    "DELETE FROM REPDetails"));
    }
    // A REP.'s source is a member, not an area.
    korb.execute(QStringLiteral("INSERT INTO REP (drno, fromcode) VALUES ('7', '000012')"));
    // A REP row's fromcode does not count as using an area, unlike fromcode in DR and STR.
    EXPECT_FALSE(areaInUse(korb, area));
}
