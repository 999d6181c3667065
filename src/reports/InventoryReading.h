#pragma once

#include "reports/Inventory.h"

// How the inventory reads the lines of its documents (internal to the reports library; the tests compare the
// two ways on a generated branch).
namespace drav::inventory_sql {

enum class InventoryReading {
    // SQLite joins every line to its document and sums them per outlet name and item (a sort of every line).
    Grouped,
    // The documents in a hash map, the lines read in their stored order and summed in the program.
    Streamed,
};

// PutInventory with the reading chosen; the same figures, rows and order either way.
InventoryResult putInventory(const TraceFiles& files, const QString& areaCode, const QDate& first,
    const QDate& last, const QString& itemCode, bool reuse, const StatementProgress& progress,
    InventoryReading reading);

} // namespace drav::inventory_sql
