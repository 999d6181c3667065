#pragma once

#include <QString>
#include <QVariantMap>
#include <initializer_list>
#include <optional>
#include <string>

namespace drav {

class Database;
class Query;

// The name a store writes into its statements for one table: the bare table name, or alias.table when the
// table is reached through an attached database.
class StoreTable
{
public:
    StoreTable(const char* table, const QString& schema);

    // "OFR" or "korb.OFR".
    const std::string& name() const { return m_name; }
    // "FROM OFR", with the schema when one was given.
    std::string from() const { return " FROM " + m_name; }

private:
    std::string m_name;
};

// "a, b, c" from column constants, for the column list of a statement.
std::string columnList(std::initializer_list<const char*> columns);
// "?, ?, ?": one placeholder per column.
std::string placeholders(int count);

// Every column of the current row by its name, as the engine returned it (for dumps such as dravctl --json).
QVariantMap rowValues(const Query& row);

// The highest value of valueExpr over the table's rows (those matching where, when given), and the highest
// free value below top: one below a value in use whose predecessor is free. valueExpr and where are written
// exactly as the expression index they are to use.
std::optional<qint64> highestValue(
    Database& db, const std::string& valueExpr, const StoreTable& table, const std::string& where = {});
std::optional<qint64> highestFreeValueBelow(Database& db, const std::string& valueExpr,
    const StoreTable& table, const std::string& where, qint64 top);

// "alias.TABLE" for a table reached through an attached file, "TABLE" in the connection's main file. The
// alias is a program constant, never a typed value.
inline std::string qualifiedTable(const QString& schema, const char* table)
{
    return schema.isEmpty() ? std::string(table) : schema.toStdString() + '.' + table;
}

} // namespace drav
