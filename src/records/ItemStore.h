#pragma once

#include "foundation/Formats.h"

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
    Money price;
    qint64 rowId = 0; // the engine's row id, for the price editor: the table has no key of its own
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

    // --- The library setup's edits ---
    // Adds the item, or rewrites the other columns of the item with that code. True when a row was added.
    bool save(const ItemRow& row);
    int setName(const QString& code, const QString& name);
    // Sets a code and the copy of its text together.
    int setDescription(const QString& code, const QString& descCode, const QString& description);
    int setType(const QString& code, const QString& typeCode, const QString& type);
    // The item and its prices.
    void remove(const QString& code);
    // Copies a renamed description or type into every item that carries its code; returns the items changed.
    int cascadeDescription(const QString& descCode, const QString& description);
    int cascadeType(const QString& typeCode, const QString& type);
    bool usesDescription(const QString& descCode) const;
    bool usesType(const QString& typeCode) const;
    // Removes every apostrophe from the item names; returns the items changed.
    int stripApostrophes();

    // Every price of an item by price code (ties in stored order), with row ids.
    QList<ItemPriceRow> prices(const QString& itemCode) const;
    qint64 addPrice(const QString& itemCode, const ItemPriceRow& price);
    // Rewrites the price row with price.rowId.
    int updatePrice(const ItemPriceRow& price);
    int removePrice(qint64 rowId);
    // Moves every end date equal to from of the price code, for every item, to to; first drops the price
    // rows without an item code. Returns the rows moved.
    int moveEndDates(const QString& priceCode, const QDate& from, const QDate& to);

private:
    Database& m_db;
    QString m_schema;
};

// The item's type description; nothing when the item or the library is missing. A file that is there but
// cannot be read throws DbError.
std::optional<QString> itemType(const QString& libraryDatabase, const QString& itemCode);

} // namespace drav
