/*
 * Builds the item editor's look-up rows by opening the library read-only and copying each listed
 * item's code, name and type.
 */
#include "members/ItemLookupList.h"

#include "foundation/Database.h"
#include "records/ItemStore.h"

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
    // Indexed by column, which qBound clamps: 5 sorts by type and -1 by code.
    const ItemOrder orders[] = { ItemOrder::Code, ItemOrder::Name, ItemOrder::Type };
    try {
        Database db(libraryDatabase, Database::Mode::ReadOnly);
        for (const ItemRow& item : ItemStore(db).list(typeCode, orders[qBound(0, column, 2)], descending))
            rows.append({ item.code, item.name, item.type });
    } catch (const DbError&) {
        // A database error gives an empty list, the same as a missing library, so callers cannot
        // tell the two apart.
        rows.clear();
    }
    return rows;
}

} // namespace drav
