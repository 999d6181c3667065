/*
 * Runs the document screen's item trace and previews tracer through MainPrintMe with the two
 * formulas built from the trace's result.
 */
#include "reports/ItemTracePrint.h"

#include "foundation/DbError.h"
#include "foundation/Prompter.h"

namespace drav {

TraceResult printItemTrace(const PrintContext& context, const TraceFiles& files, const QString& areaCode,
    const QString& itemCode, const QDate& today)
{
    TraceResult trace;
    try {
        trace = PutInventoryTraceMe(files, areaCode, itemCode, today);
    } catch (const DbError& error) {
        if (context.prompter)
            context.prompter->messageBox(Prompter::Icon::Warning, error.message());
        // On a DbError the default TraceResult comes back: rows 0 and null dates, the same as an
        // empty trace.
        return trace;
    }
    if (trace.rows == 0) {
        if (context.prompter)
            context.prompter->messageBox(Prompter::Icon::Information, nothingToPrintMessage());
        return trace;
    }
    MainPrintMe(context, 4, 0, traceMeFormula0(trace), traceMeFormula1());
    return trace;
}

} // namespace drav
