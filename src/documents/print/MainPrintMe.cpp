/*
 * Turns a numbered print kind and a PrintContext into a report job and runs it. templateFile and
 * dataFile map kinds 1 to 15 to a template name and a data file. mainPrintJob builds the job from
 * them with the title, buttons, formulas and destination, and MainPrintMe hands that job to the
 * context's runner and shows any error through the prompter. printStockDocument first fills the
 * report tables for a D.R., S.T.R. or REP. and then prints with the kind and formula that
 * documentPrintKind and documentPrintFormula pick; a DbError from the fill stops it before any
 * printing.
 */
#include "documents/print/MainPrintMe.h"

#include "foundation/DbError.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/report/ReportRunner.h"

#include <QDir>
#include <QFileInfo>

namespace drav {

using namespace Qt::StringLiterals;

namespace {

// Kind 1 picks one of four T.R.A. templates from two flags: prePrintedTra false with fullPageTra
// true gives trafull.rpt, and both true gives trafullprint.rpt. Kinds 5 to 15 share the chat log
// template, and any other kind gives an empty name, which mainPrintJob reads as "no template".
QString templateFile(int kind, const PrintContext& context)
{
    switch (kind) {
    case 1:
        if (!context.prePrintedTra)
            return context.fullPageTra ? u"trafull.rpt"_s : u"tra.rpt"_s;
        return context.fullPageTra ? u"trafullprint.rpt"_s : u"traprint.rpt"_s;
    case 2:
        return u"drsum.rpt"_s;
    case 3:
        return u"strsum.rpt"_s;
    case 4:
        return u"tracing.rpt"_s;
    default:
        return (kind >= 5 && kind <= 15) ? u"chatlog.rpt"_s : QString();
    }
}

// Kinds 1 to 4 read the report database, kind 5 the live chat database and kinds 6 to 15 an
// archive; any other kind gives an empty path.
QString dataFile(int kind, const PrintContext& context)
{
    if (kind >= 1 && kind <= 4)
        return context.reportDatabase;
    if (kind == 5)
        return context.chatDatabase;
    if (kind >= 6 && kind <= 15) {
        // The archives sit in ChatBack beside the chat database: chatter01.mdb for kind 6 ... chatter10.mdb.
        const QString folder = QFileInfo(context.chatDatabase).absolutePath();
        // Kind 12, for example, gives number 7, padded to "07", so the path is <chat
        // folder>/ChatBack/chatter07.mdb.
        return QDir(folder).filePath(
            u"ChatBack/chatter"_s + QString::number(kind - 5).rightJustified(2, u'0') + u".mdb"_s);
    }
    return {};
}

} // namespace

QString previewTitle(const QString& versionText)
{
    return u"Morvane Direct Selling System "_s + versionText + u" Previewer     Alt-F4 to exit window..."_s;
}

report::ReportJob mainPrintJob(
    const PrintContext& context, int kind, int destination, const QString& formula0, const QString& formula1)
{
    report::ReportJob job;
    job.title = previewTitle(context.versionText);
    job.showClose = true;
    job.showNavigation = true;
    // Hiding print and export is not enough on its own; the destination is also forced to preview
    // below, so a printer destination cannot slip through.
    job.showPrint = !context.printingDisabled;
    job.showExport = !context.printingDisabled;
    const QString name = templateFile(kind, context);
    // For a kind without a template, the template path and data file stay at the job's defaults
    // and the engine is left to report the failure.
    if (!name.isEmpty()) {
        // The template is found in two steps: first the dummy folder inside the program folder,
        // then the template's file inside it.
        const QString dummy
            = paths::findEntry(context.programFolder, QString::fromUtf16(paths::name::DummyFolder));
        job.templatePath = paths::findEntry(dummy, name);
        job.dataFiles[0] = dataFile(kind, context);
    }
    job.formulas = { formula0, formula1 };
    job.headerFolder = context.headerFolder;
    job.destination = report::ReportJob::destinationFrom(destination);
    // A held T.R.A. is only ever previewed.
    if (context.printingDisabled)
        job.destination = report::ReportJob::Destination::Preview;
    return job;
}

void MainPrintMe(
    const PrintContext& context, int kind, int destination, const QString& formula0, const QString& formula1)
{
    const report::ReportJob job = mainPrintJob(context, kind, destination, formula0, formula1);
    std::optional<QString> error;
    if (!context.runner)
        error = u"No report engine is available."_s;
    else
        error = context.runner->run(job);
    // With no prompter set, an error is not shown anywhere.
    if (error && context.prompter)
        context.prompter->messageBox(Prompter::Icon::Information, *error);
}

int documentPrintKind(PrintDocument kind)
{
    // Only an S.T.R. uses kind 3. A D.R. and a REP. both print with kind 2 and differ only in the
    // formula.
    return kind == PrintDocument::Str ? 3 : 2;
}

QString documentPrintFormula(PrintDocument kind)
{
    // Only a REP. selects '2'; a D.R. and an S.T.R. both select '1'.
    return kind == PrintDocument::Rep ? u"Aanax='2'"_s : u"Aanax='1'"_s;
}

void printStockDocument(const PrintContext& context, PrintDocument kind, const QString& transactionDatabase,
    const QString& number, int destination)
{
    // The fill has to succeed first, because kinds 2 and 3 print whatever the report tables hold,
    // and a stale fill would print the previous document.
    try {
        fillDocumentPrintTables(transactionDatabase, context.reportDatabase, kind, number);
    } catch (const DbError& e) {
        if (context.prompter)
            context.prompter->messageBox(Prompter::Icon::Information, e.message());
        return;
    }
    // The second formula is left empty for these documents.
    MainPrintMe(context, documentPrintKind(kind), destination, documentPrintFormula(kind), QString());
}

} // namespace drav
