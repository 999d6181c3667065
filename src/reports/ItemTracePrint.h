#pragma once

#include "documents/print/MainPrintMe.h"
#include "reports/InventoryTrace.h"

namespace drav {

// The document screen's item trace (double-click on a line's quantity): fills tracer for the item at the
// outlet and previews it with tracing.rpt as print kind 4, or warns "There's nothing to print as of this
// moment.". A file that cannot be read is shown with its message. Returns what the trace found.
TraceResult printItemTrace(const PrintContext& context, const TraceFiles& files, const QString& areaCode,
    const QString& itemCode, const QDate& today);

} // namespace drav
