#include "records/StoreTable.h"

#include "foundation/Database.h"

namespace drav {

StoreTable::StoreTable(const char* table, const QString& schema)
    : m_name(schema.isEmpty() ? std::string(table) : schema.toStdString() + "." + table)
{ }

std::string columnList(std::initializer_list<const char*> columns)
{
    std::string list;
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
    for (int i = 0; i < count; ++i)
        list += i == 0 ? "?" : ", ?";
    return list;
}

QVariantMap rowValues(const Query& row)
{
    QVariantMap values;
    for (int c = 0; c < row.columnCount(); ++c)
        values.insert(row.columnName(c), row.value(c));
    return values;
}

} // namespace drav
