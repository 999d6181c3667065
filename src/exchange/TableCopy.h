#pragma once

#include "foundation/Schema.h"

#include <QString>

namespace drav {
class Database;
}

namespace drav::exchange {

// The table's columns, quoted and separated by commas, for statements that copy rows between files by name.
QString columnList(const schema::Table& table);

// Replaces every row of toSchema.table with the rows of fromSchema.table, column by column. The caller holds
// the transaction.
void replaceTable(
    Database& db, const schema::Table& table, const QString& fromSchema, const QString& toSchema);

} // namespace drav::exchange
