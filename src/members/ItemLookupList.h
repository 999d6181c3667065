#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace drav {

// The item list of the item editor: a type-ahead grid over the library's items in three columns.
struct ItemLookupRow
{
    QString code;
    QString name;
    QString type;
};

// "Item Code", " Item Name", " Item Type".
QStringList itemLookupCaptions();

// The items ordered by a column (0 code, 1 name, 2 type), ascending or descending. typeCode keeps the
// items of one type (the editor's type filter; a heading click sorts within it); empty for every item
// (F3 and F4 sort over all items whatever the filter). Empty when the library is missing.
QList<ItemLookupRow> itemLookupRows(
    const QString& libraryDatabase, const QString& typeCode, int column, bool descending = false);

} // namespace drav
