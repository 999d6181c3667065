#pragma once

#include <QString>
#include <string>

namespace drav {

// "alias.TABLE" for a table reached through an attached file, "TABLE" in the connection's main file. The
// alias is a program constant, never a typed value.
inline std::string qualifiedTable(const QString& schema, const char* table)
{
    return schema.isEmpty() ? std::string(table) : schema.toStdString() + '.' + table;
}

} // namespace drav
