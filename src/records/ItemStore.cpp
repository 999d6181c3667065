/*
 * Reads and edits the library's items and their prices with SQL built from the column-name
 * constants. Each table name is qualified with the schema given at construction, so the same code
 * works on a main file or on an attached library. Reads fill ItemRow or ItemPriceRow values, and
 * edits that return int return the engine's count of changed rows. Price rows have no key of their
 * own, so prices() reads each rowid into rowId, and updatePrice and removePrice find rows by it.
 */
#include "records/ItemStore.h"

#include "foundation/Database.h"
#include "records/StoreTable.h"

#include <QFileInfo>

namespace drav {

namespace {

// The six item columns in ItemRow's field order; save's INSERT lists its values in this same
// order.
std::string itemColumns()
{
    return std::string(items_table::Code) + ", " + items_table::Name + ", " + items_table::DescCode + ", "
        + items_table::Description + ", " + items_table::TypeCode + ", " + items_table::Type;
}

// Reads by column name, so it works for any query that selects the six item columns, in whatever
// position.
ItemRow itemOf(const Query& q)
{
    return { q.text(items_table::Code), q.text(items_table::Name), q.text(items_table::DescCode),
        q.text(items_table::Description), q.text(items_table::TypeCode), q.text(items_table::Type) };
}

} // namespace

ItemStore::ItemStore(Database& db, QString schema)
    : m_db(db)
    , m_schema(std::move(schema))
{ }

std::optional<ItemRow> ItemStore::find(const QString& code) const
{
    // Should a code be stored more than once, ORDER BY rowid with LIMIT 1 returns the earliest
    // stored row.
    Query q(m_db,
        "SELECT " + itemColumns() + " FROM " + qualifiedTable(m_schema, items_table::Table) + " WHERE "
            + items_table::Code + " = ? ORDER BY rowid LIMIT 1",
        code);
    if (!q.next())
        return std::nullopt;
    return itemOf(q);
}

QList<ItemRow> ItemStore::list(const QString& typeCode, ItemOrder order, bool descending) const
{
    // Any order other than Code or Name sorts by the type text, not by the type code.
    const char* column = order == ItemOrder::Code ? items_table::Code
        : order == ItemOrder::Name                ? items_table::Name
                                                  : items_table::Type;
    std::string sql = "SELECT " + itemColumns() + " FROM " + qualifiedTable(m_schema, items_table::Table);
    // The bind below uses the same emptiness test, so :type is bound only when the SQL names it;
    // an empty typeCode lists every item.
    if (!typeCode.isEmpty())
        sql += std::string(" WHERE ") + items_table::TypeCode + " = :type";
    // DESC applies only to the chosen column, and rowid as the second key keeps ties in stored
    // order either way, e.g. "ORDER BY itemname DESC, rowid".
    sql += std::string(" ORDER BY ") + column + (descending ? " DESC" : "") + ", rowid";
    Query q(m_db, sql);
    if (!typeCode.isEmpty())
        q.bind(":type", typeCode);
    QList<ItemRow> rows;
    while (q.next())
        rows.append(itemOf(q));
    return rows;
}

QList<ItemPriceRow> ItemStore::pricesOn(const QString& itemCode, const QDate& date) const
{
    // ?2 appears twice but is bound once, so the one date is checked against both ends, and both
    // ends count as inside.
    Query q(m_db,
        std::string("SELECT ") + item_prices_table::Code + ", " + item_prices_table::Description + ", "
            + item_prices_table::From + ", " + item_prices_table::To + ", " + item_prices_table::Price
            + " FROM " + qualifiedTable(m_schema, item_prices_table::Table) + " WHERE "
            + item_prices_table::ItemCode + " = ?1 AND " + item_prices_table::From + " <= ?2 AND "
            + item_prices_table::To + " >= ?2 ORDER BY rowid",
        itemCode, date);
    QList<ItemPriceRow> prices;
    // rowid is not selected, so rowId keeps its default of 0 in these rows.
    while (q.next())
        prices.append({ q.text(item_prices_table::Code), q.text(item_prices_table::Description),
            q.date(item_prices_table::From), q.date(item_prices_table::To),
            q.money(item_prices_table::Price) });
    return prices;
}

bool ItemStore::save(const ItemRow& row)
{
    using namespace items_table;
    const std::string table = qualifiedTable(m_schema, Table);
    // Update first. A positive count means the code was already stored, every row with it has been
    // rewritten, and no INSERT follows. Only a count of 0 falls through.
    if (m_db.exec("UPDATE " + table + " SET " + Name + " = ?, " + DescCode + " = ?, " + Description + " = ?, "
                + TypeCode + " = ?, " + Type + " = ? WHERE " + Code + " = ?",
            row.name, row.descCode, row.description, row.typeCode, row.type, row.code)
        > 0)
        return false;
    m_db.exec("INSERT INTO " + table + " (" + itemColumns() + ") VALUES (?, ?, ?, ?, ?, ?)", row.code,
        row.name, row.descCode, row.description, row.typeCode, row.type);
    return true;
}

int ItemStore::setName(const QString& code, const QString& name)
{
    using namespace items_table;
    // Each setter below returns the rows changed, which is 0 when no item has the code.
    return m_db.exec(
        "UPDATE " + qualifiedTable(m_schema, Table) + " SET " + Name + " = ? WHERE " + Code + " = ?", name,
        code);
}

int ItemStore::setDescription(const QString& code, const QString& descCode, const QString& description)
{
    using namespace items_table;
    // The code and its text are written in one statement, so the two columns change together.
    return m_db.exec("UPDATE " + qualifiedTable(m_schema, Table) + " SET " + DescCode + " = ?, " + Description
            + " = ? WHERE " + Code + " = ?",
        descCode, description, code);
}

int ItemStore::setType(const QString& code, const QString& typeCode, const QString& type)
{
    using namespace items_table;
    return m_db.exec("UPDATE " + qualifiedTable(m_schema, Table) + " SET " + TypeCode + " = ?, " + Type
            + " = ? WHERE " + Code + " = ?",
        typeCode, type, code);
}

void ItemStore::remove(const QString& code)
{
    // Prices are deleted before the item, both by the same code; every row with that code goes.
    m_db.exec("DELETE FROM " + qualifiedTable(m_schema, item_prices_table::Table) + " WHERE "
            + item_prices_table::ItemCode + " = ?",
        code);
    m_db.exec("DELETE FROM " + qualifiedTable(m_schema, items_table::Table) + " WHERE " + items_table::Code
            + " = ?",
        code);
}

int ItemStore::cascadeDescription(const QString& descCode, const QString& description)
{
    using namespace items_table;
    // Matches on the description code, not on the item code, so one call reaches every item that
    // carries it.
    return m_db.exec("UPDATE " + qualifiedTable(m_schema, Table) + " SET " + Description + " = ? WHERE "
            + DescCode + " = ?",
        description, descCode);
}

int ItemStore::cascadeType(const QString& typeCode, const QString& type)
{
    using namespace items_table;
    return m_db.exec(
        "UPDATE " + qualifiedTable(m_schema, Table) + " SET " + Type + " = ? WHERE " + TypeCode + " = ?",
        type, typeCode);
}

bool ItemStore::usesDescription(const QString& descCode) const
{
    // LIMIT 1 stops at the first match, because only the existence of a row matters.
    Query q(m_db,
        "SELECT 1 FROM " + qualifiedTable(m_schema, items_table::Table) + " WHERE " + items_table::DescCode
            + " = ? LIMIT 1",
        descCode);
    return q.next();
}

bool ItemStore::usesType(const QString& typeCode) const
{
    Query q(m_db,
        "SELECT 1 FROM " + qualifiedTable(m_schema, items_table::Table) + " WHERE " + items_table::TypeCode
            + " = ? LIMIT 1",
        typeCode);
    return q.next();
}

int ItemStore::stripApostrophes()
{
    using namespace items_table;
    // '''' is the SQL literal for one apostrophe. The instr test limits the update to names that
    // contain one, so the count covers only names that change: A'B becomes AB, and AB is not
    // counted.
    return m_db.exec("UPDATE " + qualifiedTable(m_schema, Table) + " SET " + Name + " = replace(" + Name
        + ", '''', '') WHERE instr(" + Name + ", '''') > 0");
}

QList<ItemPriceRow> ItemStore::prices(const QString& itemCode) const
{
    using namespace item_prices_table;
    // Ordered by price code, then rowid. rowid is selected sixth and read by position into rowId.
    Query q(m_db,
        std::string("SELECT ") + Code + ", " + Description + ", " + From + ", " + To + ", " + Price
            + ", rowid FROM " + qualifiedTable(m_schema, Table) + " WHERE " + ItemCode + " = ? ORDER BY "
            + Code + ", rowid",
        itemCode);
    QList<ItemPriceRow> rows;
    while (q.next())
        rows.append({ q.text(0), q.text(1), q.date(2), q.date(3), q.money(4), q.integer(5) });
    return rows;
}

qint64 ItemStore::addPrice(const QString& itemCode, const ItemPriceRow& price)
{
    using namespace item_prices_table;
    // The item code comes from the argument, not from price. lastInsertId is the new row's rowid,
    // the key that updatePrice and removePrice take.
    m_db.exec("INSERT INTO " + qualifiedTable(m_schema, Table) + " (" + ItemCode + ", " + Code + ", "
            + Description + ", " + From + ", " + To + ", " + Price + ") VALUES (?, ?, ?, ?, ?, ?)",
        itemCode, price.code, price.description, price.from, price.to, price.price);
    return m_db.lastInsertId();
}

int ItemStore::updatePrice(const ItemPriceRow& price)
{
    using namespace item_prices_table;
    // Rewrites every column except the item code. The row is picked by price.rowId, and the result
    // is 0 when no row has it.
    return m_db.exec("UPDATE " + qualifiedTable(m_schema, Table) + " SET " + Code + " = ?, " + Description
            + " = ?, " + From + " = ?, " + To + " = ?, " + Price + " = ? WHERE rowid = ?",
        price.code, price.description, price.from, price.to, price.price, price.rowId);
}

int ItemStore::removePrice(qint64 rowId)
{
    return m_db.exec(
        "DELETE FROM " + qualifiedTable(m_schema, item_prices_table::Table) + " WHERE rowid = ?", rowId);
}

int ItemStore::moveEndDates(const QString& priceCode, const QDate& from, const QDate& to)
{
    using namespace item_prices_table;
    const std::string table = qualifiedTable(m_schema, Table);
    // trim with ifnull treats NULL, empty and blank item codes alike.
    m_db.exec("DELETE FROM " + table + " WHERE trim(ifnull(" + ItemCode + ", '')) = ''");
    // Values bind in the order to, priceCode, from; rows of the code that end on any other date
    // are left alone.
    return m_db.exec("UPDATE " + table + " SET " + To + " = ? WHERE " + Code + " = ? AND " + To + " = ?", to,
        priceCode, from);
}

std::optional<QString> itemType(const QString& libraryDatabase, const QString& itemCode)
{
    // isFile is false for a missing path or a directory, so both give nothing before any
    // connection is opened.
    if (!QFileInfo(libraryDatabase).isFile())
        return std::nullopt;
    Database db(libraryDatabase, Database::Mode::ReadOnly);
    const auto found = ItemStore(db).find(itemCode);
    if (!found)
        return std::nullopt;
    return found->type;
}

} // namespace drav
