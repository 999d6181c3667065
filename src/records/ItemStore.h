#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace drav {

class Database;

// The column names of the library's items and their prices.
namespace items_table {
inline constexpr char Table[] = "ITEMS";
inline constexpr char Code[] = "itemcode";
inline constexpr char Name[] = "itemname";
inline constexpr char DescCode[] = "desccode";
inline constexpr char Description[] = "itemdesc";
inline constexpr char TypeCode[] = "typecode";
inline constexpr char Type[] = "itemtype";
} // namespace items_table

namespace item_prices_table {
inline constexpr char Table[] = "ITEMPRICES";
inline constexpr char ItemCode[] = "itemcode";
inline constexpr char Code[] = "pricecode";
inline constexpr char Description[] = "pricedesc";
inline constexpr char From[] = "date1";
inline constexpr char To[] = "date2";
inline constexpr char Price[] = "price";
} // namespace item_prices_table

struct ItemRow
{
    QString code;
    QString name;
    QString descCode;
    QString description;
    QString typeCode;
    QString type;
};

struct ItemPriceRow
{
    QString code;
    QString description;
    QDate from;
    QDate to;
    double price = 0;
};

// The columns an item list can be ordered by.
enum class ItemOrder { Code, Name, Type };

// The library's items and prices. Works on an open connection; schema names the alias the library is
// attached under, empty when it is the connection's main file. Engine faults come out as DbError.
class ItemStore
{
public:
    explicit ItemStore(Database& db, QString schema = {});

    // The first item stored under the code; nothing when there is none.
    std::optional<ItemRow> find(const QString& code) const;
    // The items of one type code (every item when typeCode is empty), ordered by a column, ties in stored
    // order.
    QList<ItemRow> list(const QString& typeCode, ItemOrder order, bool descending) const;
    // The prices of an item valid on a date (date1 <= date <= date2), in stored order.
    QList<ItemPriceRow> pricesOn(const QString& itemCode, const QDate& date) const;

private:
    Database& m_db;
    QString m_schema;
};

// The item's type description; nothing when the item or the library is missing. A file that is there but
// cannot be read throws DbError.
std::optional<QString> itemType(const QString& libraryDatabase, const QString& itemCode);

} // namespace drav
