/*
 * Turns the inventory screen's print and trace buttons into report jobs. The grid print reuses the
 * trace's print setup and swaps in the invent.rpt template. A trace first refills tracer through
 * PutInventoryTrace and previews only when rows came back. Each failure, whether from the engine
 * or the database, ends in a message box when a prompter is present and is dropped otherwise.
 */
#include "reports/InventoryPrint.h"

#include "foundation/DbError.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/report/ReportRunner.h"

namespace drav {

namespace {

// The item trace's print kind of the document screen's print routine (tracing.rpt on the report database).
constexpr int TracePrintKind = 4;

void run(const PrintContext& context, const report::ReportJob& job)
{
    // An empty optional means the job ran. Without a runner the job is not attempted, and the
    // fixed text is shown as the error, the same way an engine error is.
    std::optional<QString> error;
    if (!context.runner)
        error = QStringLiteral("No report engine is available.");
    else
        error = context.runner->run(job);
    if (error && context.prompter)
        context.prompter->messageBox(Prompter::Icon::Information, *error);
}

} // namespace

report::ReportJob inventoryPrintJob(const PrintContext& context, const QString& periodText, int decimals)
{
    // The same preview, data file and header as the trace's print, with the inventory's own template.
    report::ReportJob job = mainPrintJob(
        context, TracePrintKind, 0, inventoryFormula1(periodText), inventoryFormula2(decimals));
    const QString dummy
        = paths::findEntry(context.programFolder, QString::fromUtf16(paths::name::DummyFolder));
    job.templatePath = paths::findEntry(dummy, QStringLiteral("invent.rpt"));
    job.destination = report::ReportJob::Destination::Preview;
    return job;
}

void printInventory(const PrintContext& context, const QString& periodText, int decimals)
{
    run(context, inventoryPrintJob(context, periodText, decimals));
}

int printInventoryTrace(const PrintContext& context, const TraceFiles& files,
    const InventoryTraceRequest& request, const StatementProgress& progress)
{
    InventoryTraceResult trace;
    try {
        trace = PutInventoryTrace(files, request.first, request.last, request.areaCode, request.itemCode,
            request.movement, progress);
    } catch (const DbError& error) {
        if (context.prompter)
            context.prompter->messageBox(Prompter::Icon::Warning, error.message());
        return 0;
    }
    // A stopped trace has already emptied tracer, and the stop came from the progress callback, so
    // no message is shown.
    if (trace.stopped)
        return 0;
    if (trace.rows == 0) {
        if (context.prompter)
            context.prompter->messageBox(Prompter::Icon::Warning,
                traceNothingFound(request.movement, request.itemName, request.periodText));
        return 0;
    }
    // No templatePath is set here, so the print kind's own template is used, unlike the grid print
    // above.
    report::ReportJob job = mainPrintJob(context, TracePrintKind, 0,
        inventoryFormula1(request.periodText, traceColumnLabel(request.movement)),
        inventoryFormula2(request.decimals));
    job.destination = report::ReportJob::Destination::Preview;
    run(context, job);
    return trace.rows;
}

} // namespace drav
