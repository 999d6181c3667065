/*
 * Tests ItemStore and the free function itemType against a library database that StoreFiles
 * creates in a test environment. Rows go in through raw SQL with Database::exec and come back out
 * through the store, so each check covers both the query and how columns map to row fields. The
 * tests cover lookup by code, listing by a chosen column with an optional type filter, and price
 * rows valid on a given date. They also check that a damaged table raises a DbError rather than
 * looking like a missing item.
 */
#include "records/ItemStore.h"

#include "StoreFiles.h"
#include "foundation/Database.h"
#include "support/FileFaults.h"

#include <gtest/gtest.h>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

// Description code and text are fixed at D1 and DESC, so callers vary only code, name and type;
// the four placeholders bind in that order.
void addItem(Database& lib, const char* code, const char* name, const char* typeCode, const char* type)
{
    lib.exec("INSERT INTO ITEMS (itemcode, itemname, desccode, itemdesc, typecode, itemtype) VALUES (?, ?, "
             "'D1', 'DESC', ?, ?)",
        code, name, typeCode, type);
}

// Keeps the codes in the order the store returned them, so comparing the lists checks ordering as
// well as membership.
QStringList codes(const QList<ItemRow>& rows)
{
    QStringList list;
    for (const ItemRow& r : rows)
        list << r.code;
    return list;
}

} // namespace

TEST(ItemStore, FindsAnItemByCodeWithEveryColumn)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database lib(f.library);
    addItem(lib, "10000011", "LIPSTICK", "01", "REGULAR");
    const auto item = ItemStore(lib).find(u"10000011"_s);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->code, u"10000011"_s);
    EXPECT_EQ(item->name, u"LIPSTICK"_s);
    EXPECT_EQ(item->descCode, u"D1"_s);
    EXPECT_EQ(item->description, u"DESC"_s);
    EXPECT_EQ(item->typeCode, u"01"_s);
    EXPECT_EQ(item->type, u"REGULAR"_s);
    // An unknown code gives nullopt, not an empty row.
    EXPECT_EQ(ItemStore(lib).find(u"99999999"_s), std::nullopt);

    EXPECT_EQ(itemType(f.library, u"10000011"_s), u"REGULAR"_s);
    EXPECT_EQ(itemType(f.library, u"99999999"_s), std::nullopt);
    // A file that does not exist also gives nullopt, unlike the damaged file in the last test,
    // which raises an error.
    EXPECT_EQ(itemType(env.path(u"nowhere/KORBLIB.mdb"_s), u"10000011"_s), std::nullopt);
}

TEST(ItemStore, ListsByColumnWithinATypeTiesInStoredOrder)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database lib(f.library);
    addItem(lib, "30", "BLUSH", "01", "REGULAR");
    addItem(lib, "10", "ACNE GEL", "02", "DISCOUNT");
    addItem(lib, "20", "BLUSH", "01", "REGULAR");
    const ItemStore items(lib);
    // Rows go in as 30, 10, 20, and both BLUSH rows share type REGULAR. Sorting by Name gives ACNE
    // GEL (10), then the tied BLUSH rows in stored order, 30 before 20. Sorting by Type descending
    // puts REGULAR before DISCOUNT and still keeps 30 before 20. An empty type lists every item,
    // and type 03 matches nothing.
    const struct
    {
        const char* type;
        ItemOrder order;
        bool descending;
        QStringList expected;
    } cases[] = {
        { "", ItemOrder::Code, false, { u"10"_s, u"20"_s, u"30"_s } },
        { "", ItemOrder::Code, true, { u"30"_s, u"20"_s, u"10"_s } },
        { "", ItemOrder::Name, false, { u"10"_s, u"30"_s, u"20"_s } },
        { "", ItemOrder::Type, true, { u"30"_s, u"20"_s, u"10"_s } },
        { "01", ItemOrder::Name, true, { u"30"_s, u"20"_s } },
        { "03", ItemOrder::Code, false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ' ' << int(c.order) << ' ' << c.descending);
        EXPECT_EQ(codes(items.list(QString::fromLatin1(c.type), c.order, c.descending)), c.expected);
    }
}

TEST(ItemStore, PricesValidOnADateInStoredOrder)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database lib(f.library);
    // Every price row belongs to item 10; the first argument is the price code, not the item code.
    const auto price = [&](const char* code, const char* from, const char* to, double amount) {
        lib.exec(
            "INSERT INTO ITEMPRICES (itemcode, pricecode, pricedesc, date1, date2, price) VALUES ('10', ?, "
            "'RETAIL', ?, ?, ?)",
            code, from, to, amount);
    };
    // Rows go in as 002, 001, 003. Both end dates count as valid: 001 is returned on both
    // 2026-06-01 and 2026-06-30 but not on 2026-07-01. Results keep stored order, so 002 comes
    // before 001.
    price("002", "2026-01-01", "2026-12-31", 120.5);
    price("001", "2026-06-01", "2026-06-30", 99.0);
    price("003", "2025-01-01", "2025-12-31", 80.0);
    const ItemStore items(lib);
    const struct
    {
        QDate date;
        QStringList expected;
    } cases[] = {
        { QDate(2026, 6, 1), { u"002"_s, u"001"_s } },
        { QDate(2026, 6, 30), { u"002"_s, u"001"_s } },
        { QDate(2026, 7, 1), { u"002"_s } },
        { QDate(2025, 12, 31), { u"003"_s } },
        { QDate(2024, 1, 1), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        QStringList got;
        for (const ItemPriceRow& row : items.pricesOn(u"10"_s, c.date))
            got << row.code;
        EXPECT_EQ(got, c.expected);
    }
    const QList<ItemPriceRow> rows = items.pricesOn(u"10"_s, QDate(2026, 7, 1));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].description, u"RETAIL"_s);
    EXPECT_EQ(rows[0].from, QDate(2026, 1, 1));
    EXPECT_EQ(rows[0].to, QDate(2026, 12, 31));
    EXPECT_DOUBLE_EQ(rows[0].price.toDouble(), 120.5);
    // An item with no price rows gives an empty list.
    EXPECT_TRUE(items.pricesOn(u"11"_s, QDate(2026, 7, 1)).isEmpty());
}

TEST(ItemStore, ADamagedTableIsNeverReportedAsNotFound)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    test::spoilTable(f.library, u"ITEMS"_s);
    // Starting kind at Other shows that dbErrorOf really wrote NotADatabase back.
    DbError::Kind kind = DbError::Kind::Other;
    EXPECT_EQ(test::dbErrorOf([&] { itemType(f.library, u"10000011"_s); }, &kind),
        u"KORBLIB.mdb is damaged: database disk image is malformed."_s);
    EXPECT_EQ(kind, DbError::Kind::NotADatabase);
}
