/*
 * Prints the monthly cash management report. printMonthCashManagement first fills the report
 * database's work tables with BuildMonthCashManagement. Only when rows were written does it build
 * a ReportJob for the month template and pass it to the context's runner. Each failure is shown
 * through the prompter, when one is set, and returns false.
 */
#include "reports/CashManagementPrint.h"

#include "foundation/DbError.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/report/ReportRunner.h"
#include "reports/InventoryTrace.h"

using namespace Qt::StringLiterals;

namespace drav {

QString cashManagementMonthTemplate()
{
    return u"manage.rpt"_s;
}

QString cashManagementRangeTemplate()
{
    return u"sysrep18.rpt"_s;
}

report::ReportJob cashManagementJob(const PrintContext& context, const QString& templateName, int destination)
{
    report::ReportJob job;
    job.title = previewTitle(context.versionText);
    job.showPrint = true;
    job.showExport = true;
    job.showClose = true;
    job.showNavigation = true;
    // The template is found in the dummy folder under the program folder. The report reads the
    // filled work tables from context.reportDatabase as its first data file.
    const QString dummy
        = paths::findEntry(context.programFolder, QString::fromUtf16(paths::name::DummyFolder));
    job.templatePath = paths::findEntry(dummy, templateName);
    job.dataFiles[0] = context.reportDatabase;
    job.headerFolder = context.headerFolder;
    job.destination = report::ReportJob::destinationFrom(destination);
    return job;
}

bool printMonthCashManagement(
    const PrintContext& context, const QString& transactionDatabase, int year, int month, int destination)
{
    auto inform = [&context](const QString& text) {
        if (context.prompter)
            context.prompter->messageBox(Prompter::Icon::Information, text);
    };
    try {
        if (!BuildMonthCashManagement({ transactionDatabase, context.reportDatabase }, year, month)) {
            inform(nothingToPrintMessage());
            return false;
        }
    } catch (const DbError& e) {
        inform(e.message());
        return false;
    }
    // The work tables are already filled at this point, and they are left as written when no
    // runner exists.
    if (!context.runner) {
        inform(u"No report engine is available."_s);
        return false;
    }
    // run gives back an error text on failure and nothing on success.
    if (const std::optional<QString> error
        = context.runner->run(cashManagementJob(context, cashManagementMonthTemplate(), destination))) {
        inform(*error);
        return false;
    }
    return true;
}

} // namespace drav
