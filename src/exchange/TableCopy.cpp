#include "exchange/TableCopy.h"

#include "foundation/Database.h"

#include <QStringList>

namespace drav::exchange {

using namespace Qt::StringLiterals;

QString columnList(const schema::Table& table)
{
    QStringList names;
    for (const schema::Column& column : table.columns)
        names << u'"' + column.name + u'"';
    return names.join(u", "_s);
}

void replaceTable(
    Database& db, const schema::Table& table, const QString& fromSchema, const QString& toSchema)
{
    // Table, column and schema names come from the program's layout, never from a file.
    const QString columns = columnList(table);
    db.execute(u"DELETE FROM \"%1\".\"%2\""_s.arg(toSchema, table.name));
    db.execute(u"INSERT INTO \"%1\".\"%2\" (%3) SELECT %3 FROM \"%4\".\"%2\""_s.arg(
        toSchema, table.name, columns, fromSchema));
}

} // namespace drav::exchange
