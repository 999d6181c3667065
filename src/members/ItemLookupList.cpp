#include "members/ItemLookupList.h"

#include "foundation/Database.h"

#include <QFileInfo>

namespace drav {

QStringList itemLookupCaptions()
{
    return { QStringLiteral("Item Code"), QStringLiteral(" Item Name"), QStringLiteral(" Item Type") };
}

QList<ItemLookupRow> itemLookupRows(
    const QString& libraryDatabase, const QString& typeCode, int column, bool descending)
{
    QList<ItemLookupRow> rows;
    if (!QFileInfo(libraryDatabase).isFile())
        return rows;
    // Column names are program constants; the type code is bound.
    const char* const fields[] = { "ItemCode", "ItemName", "ItemType" };
    const std::string field = fields[qBound(0, column, 2)];
    std::string sql = "SELECT ItemCode, ItemName, ItemType FROM ITEMS";
    if (!typeCode.isEmpty())
        sql += " WHERE typecode = :type";
    sql += " ORDER BY " + field + (descending ? " DESC" : "") + ", rowid";
    try {
        Database db(libraryDatabase, Database::Mode::ReadOnly);
        Query q(db, sql);
        if (!typeCode.isEmpty())
            q.bind(":type", typeCode);
        while (q.next())
            rows.append({ q.text(0), q.text(1), q.text(2) });
    } catch (const DbError&) {
        rows.clear();
    }
    return rows;
}

} // namespace drav
