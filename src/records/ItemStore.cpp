#include "records/ItemStore.h"

#include "foundation/Database.h"
#include "records/StoreTable.h"

#include <QFileInfo>

namespace drav {

namespace {

std::string itemColumns()
{
    return std::string(items_table::Code) + ", " + items_table::Name + ", " + items_table::DescCode + ", "
        + items_table::Description + ", " + items_table::TypeCode + ", " + items_table::Type;
}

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
    const char* column = order == ItemOrder::Code ? items_table::Code
        : order == ItemOrder::Name                ? items_table::Name
                                                  : items_table::Type;
    std::string sql = "SELECT " + itemColumns() + " FROM " + qualifiedTable(m_schema, items_table::Table);
    if (!typeCode.isEmpty())
        sql += std::string(" WHERE ") + items_table::TypeCode + " = :type";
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
    Query q(m_db,
        std::string("SELECT ") + item_prices_table::Code + ", " + item_prices_table::Description + ", "
            + item_prices_table::From + ", " + item_prices_table::To + ", " + item_prices_table::Price
            + " FROM " + qualifiedTable(m_schema, item_prices_table::Table) + " WHERE "
            + item_prices_table::ItemCode + " = ?1 AND " + item_prices_table::From + " <= ?2 AND "
            + item_prices_table::To + " >= ?2 ORDER BY rowid",
        itemCode, date);
    QList<ItemPriceRow> prices;
    while (q.next())
        prices.append({ q.text(item_prices_table::Code), q.text(item_prices_table::Description),
            q.date(item_prices_table::From), q.date(item_prices_table::To),
            q.number(item_prices_table::Price) });
    return prices;
}

std::optional<QString> itemType(const QString& libraryDatabase, const QString& itemCode)
{
    if (!QFileInfo(libraryDatabase).isFile())
        return std::nullopt;
    Database db(libraryDatabase, Database::Mode::ReadOnly);
    const auto found = ItemStore(db).find(itemCode);
    if (!found)
        return std::nullopt;
    return found->type;
}

} // namespace drav
