/*
 * Provides the small SQL-building helpers the stores share: a schema-qualified table name,
 * comma-joined column lists, placeholder lists, a dump of a row by column name, and two
 * number-allocation queries. Table names, column names, valueExpr and where are joined into the
 * statement as text; in the allocation queries, only top is bound as a parameter.
 */
#include "records/StoreTable.h"

#include "foundation/Database.h"

namespace drav {

StoreTable::StoreTable(const char* table, const QString& schema)
    : m_name(schema.isEmpty() ? std::string(table) : schema.toStdString() + "." + table)
{ }

std::string columnList(std::initializer_list<const char*> columns)
{
    std::string list;
    // A separator goes before every column but the first, and an empty list gives an empty string.
    for (const char* column : columns) {
        if (!list.empty())
            list += ", ";
        list += column;
    }
    return list;
}

std::string placeholders(int count)
{
    std::string list;
    // A count of 0 or less gives an empty string; 3 gives "?, ?, ?".
    for (int i = 0; i < count; ++i)
        list += i == 0 ? "?" : ", ?";
    return list;
}

QVariantMap rowValues(const Query& row)
{
    QVariantMap values;
    // A repeated column name keeps only the last column's value, because insert replaces the
    // earlier entry.
    for (int c = 0; c < row.columnCount(); ++c)
        values.insert(row.columnName(c), row.value(c));
    return values;
}

std::optional<qint64> highestValue(
    Database& db, const std::string& valueExpr, const StoreTable& table, const std::string& where)
{
    const std::string filter = where.empty() ? std::string() : " WHERE " + where;
    Query q(db, "SELECT " + valueExpr + table.from() + filter + " ORDER BY " + valueExpr + " DESC LIMIT 1");
    // No rows, or a NULL top value, gives nothing.
    if (!q.next() || q.isNull(0))
        return std::nullopt;
    return q.integer(0);
}

std::optional<qint64> highestFreeValueBelow(
    Database& db, const std::string& valueExpr, const StoreTable& table, const std::string& where, qint64 top)
{
    // The condition ends in WHERE or AND, so valueExpr can follow it directly in both the inner
    // and the outer query.
    const std::string condition = where.empty() ? std::string(" WHERE ") : " WHERE " + where + " AND ";
    // Takes every used value from 2 to top, keeps those whose predecessor is unused, and returns
    // the largest predecessor. Values below 2 are excluded, so the result is never below 1. With
    // 3, 4 and 7 in use and top 7, the candidates are 6 and 2, so this gives 6.
    Query q(db,
        "SELECT v - 1 FROM (SELECT " + valueExpr + " AS v" + table.from() + condition + valueExpr
            + " BETWEEN 2 AND ?1) AS used WHERE NOT EXISTS (SELECT 1" + table.from() + condition + valueExpr
            + " = used.v - 1) ORDER BY v DESC LIMIT 1",
        top);
    if (!q.next() || q.isNull(0))
        return std::nullopt;
    return q.integer(0);
}

} // namespace drav
