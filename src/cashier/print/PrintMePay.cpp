/*
 * Chooses the report template for a cashier print, then builds and runs the report job.
 * payTemplateName maps the print kind, screen type and paper options to a file name. payPrintJob
 * finds that file under the program's dummy folder and sets the data file, formulas, buttons and
 * destination. PrintMePay runs the job and shows any error text it returns.
 */
#include "cashier/print/PrintMePay.h"

#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/report/ReportRunner.h"

namespace drav {

using namespace Qt::StringLiterals;

QString payTemplateName(const PrintContext& context, int kind, int screenType, bool blank)
{
    // A blank T.R.A. is always printed on plain paper.
    const bool prePrinted = context.prePrintedTra && !blank;
    auto pick = [&](const QString& plain, const QString& pre) { return prePrinted ? pre : plain; };
    switch (kind) {
    case pay_print::Statement:
        // Checked before the full-page case, so a cash receipt on separate paper always uses
        // traor.rpt, whatever the pre-printed option.
        if (screenType == pay_screen::CashReceipt && context.separateReceiptPaper)
            return u"traor.rpt"_s;
        if ((screenType == pay_screen::TrustReceipt || screenType == pay_screen::BlankTra)
            && context.fullPageTra)
            return pick(u"trafull.rpt"_s, u"trafullprint.rpt"_s);
        return pick(u"tra.rpt"_s, u"traprint.rpt"_s);
    case pay_print::SeparateReceipt:
        // This kind ignores blank and reads the pre-printed option directly.
        return context.prePrintedTra ? u"traorprint.rpt"_s : u"traor.rpt"_s;
    case pay_print::IndividualLedger:
        return u"indledge.rpt"_s;
    case pay_print::MonthToDate:
        return u"CBFDOTC.rpt"_s;
    default:
        return {};
    }
}

report::ReportJob payPrintJob(const PrintContext& context, int kind, int screenType, bool blank,
    int destination, const QString& formula1, const QString& formula2)
{
    report::ReportJob job;
    job.title = previewTitle(context.versionText);
    job.showClose = true;
    job.showNavigation = true;
    job.showPrint = !context.printingDisabled;
    job.showExport = !context.printingDisabled;
    const QString name = payTemplateName(context, kind, screenType, blank);
    // An unknown kind gets no template path or data file, but the job is still built and run.
    if (!name.isEmpty()) {
        const QString dummy
            = paths::findEntry(context.programFolder, QString::fromUtf16(paths::name::DummyFolder));
        job.templatePath = paths::findEntry(dummy, name);
        job.dataFiles[0] = context.reportDatabase;
    }
    job.formulas
        = { formula1, kind == pay_print::MonthToDate ? u"aaNax2 = 'INDIVIDUAL REPORT'"_s : formula2 };
    job.headerFolder = context.headerFolder;
    job.destination = report::ReportJob::destinationFrom(destination);
    // A disabled print goes to the preview even when the printer was asked for, and its print and
    // export buttons are hidden.
    if (context.printingDisabled)
        job.destination = report::ReportJob::Destination::Preview;
    return job;
}

void PrintMePay(const PrintContext& context, int kind, int screenType, bool blank, int destination,
    const QString& formula1, const QString& formula2)
{
    const report::ReportJob job
        = payPrintJob(context, kind, screenType, blank, destination, formula1, formula2);
    std::optional<QString> error;
    // A missing runner is reported the same way as an engine error.
    if (!context.runner)
        error = u"No report engine is available."_s;
    else
        error = context.runner->run(job);
    if (error && context.prompter)
        context.prompter->messageBox(Prompter::Icon::Information, *error);
}

} // namespace drav
