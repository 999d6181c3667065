#pragma once

#include "documents/print/MainPrintMe.h"
#include "reports/Inventory.h"

namespace drav {

// The engine call of the inventory screen's F5: invent.rpt of the dummy folder on the report database, to
// the preview, with aaNax = the period text and aaNax2 = the decimals shown.
report::ReportJob inventoryPrintJob(const PrintContext& context, const QString& periodText, int decimals);

// Runs that job; an engine error is shown in an information box with its text.
void printInventory(const PrintContext& context, const QString& periodText, int decimals);

// What a trace button asks for: the item of the current row at the selected outlet, the column traced.
struct InventoryTraceRequest
{
    QDate first;
    QDate last;
    QString periodText;
    QString areaCode;
    QString itemCode;
    QString itemName; // the grid's first column, for the warning
    TraceMovement movement = TraceMovement::Balance;
    int decimals = 1;
};

// A trace button: fills tracer (PutInventoryTrace) and previews it with tracing.rpt, aaNax = the period text
// and the column's label; when nothing was found, the column's warning instead. A file that cannot be read
// is shown with its message. Returns the rows traced (0 also when stopped or failed).
int printInventoryTrace(const PrintContext& context, const TraceFiles& files,
    const InventoryTraceRequest& request, const StatementProgress& progress = {});

} // namespace drav
