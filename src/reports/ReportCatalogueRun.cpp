/*
 * Runs one report of the catalogue from the date panel or the report list. runCatalogueReport
 * checks the library and the dates and stores the dates. It then calls prepareReportData to fill
 * the report's tables, asks the question of the reports that have two templates, finds the
 * template and hands a job to the report runner. prepareReportData picks a builder by the entry's
 * preparation kind, and passes the program-owned preparations to the context's hooks. Every
 * message a run produces is returned in the result and, when a prompter is set, also shown through
 * it.
 */
#include "reports/ReportCatalogueRun.h"

#include "documents/print/MainPrintMe.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/report/ReportRunner.h"
#include "records/StatusStore.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace drav {

namespace {

// With no prompter the message is not shown here, but callers still get it from RunResult.message.
void tell(const CatalogueContext& context, Prompter::Icon icon, const QString& text)
{
    if (context.prompter)
        context.prompter->messageBox(icon, text);
}

// Maps an entry's data file kind to a path held in the context; None gives an empty path, which
// the job then carries as its first data file.
QString dataFilePath(const CatalogueContext& context, ReportDataFile file)
{
    switch (file) {
    case ReportDataFile::Report:
        return context.files.reportDatabase;
    case ReportDataFile::Downline:
        return context.files.downlineDatabase;
    case ReportDataFile::Transaction:
        return context.files.transactionDatabase;
    case ReportDataFile::Library:
        return context.files.libraryDatabase;
    case ReportDataFile::None:
        break;
    }
    return {};
}

} // namespace

BuildResult prepareReportData(const CatalogueContext& context, int report, const ReportDates& dates,
    const QString& statusCode, const BuildProgress& progress, bool reuse)
{
    const CatalogueEntry* entry = catalogueEntry(report);
    // An index outside the catalogue returns a default result without calling any builder.
    if (!entry)
        return {};
    const ReportFiles& files = context.files;
    switch (entry->preparation) {
    case ReportPreparation::Inventory:
    case ReportPreparation::CashManagement:
        // Inventory and cash management are built by the program's hook; with no hook set, the
        // default result is returned and nothing is prepared.
        if (context.hooks.prepare)
            return context.hooks.prepare(report, dates, reuse, progress);
        return {};
    case ReportPreparation::SalesPerStatus:
        return buildSalesPerStatus(files, dates.start, dates.end, context.areaCode, statusCode, progress);
    case ReportPreparation::PercentDown:
        return buildPercentDownline(files, dates.start, dates.end, progress);
    case ReportPreparation::PastDue:
        return buildDues(files, DuesKind::Past, dates.range, dates.start, dates.end, progress);
    case ReportPreparation::CurrentDue:
        return buildDues(files, DuesKind::Current, dates.range, dates.start, dates.end, progress);
    case ReportPreparation::CopyDeliveries:
    case ReportPreparation::CopyTras:
    case ReportPreparation::CopyTransfers:
    case ReportPreparation::CopyReplacements:
    case ReportPreparation::CopyReceipts:
    case ReportPreparation::CopyUsedTras:
    case ReportPreparation::CopySubmittedTras:
        // All copy preparations share one builder, which gets the report number to choose what it
        // copies.
        return copyReportDocuments(files, report, dates.start, dates.end, progress);
    case ReportPreparation::PaymentsWithTra:
    case ReportPreparation::PaymentsNonTra:
    case ReportPreparation::PaymentsCash:
        return buildPaymentReport(files, report, dates.start, dates.end, progress);
    case ReportPreparation::Unsubmitted:
        return buildUnsubmittedDocuments(files, dates.start, dates.end, progress);
    case ReportPreparation::RankingScreen:
        return {};
    // Reports whose templates read the files as stored are marked produced, so the run goes on to
    // the engine with no build.
    case ReportPreparation::Nothing: {
        BuildResult result;
        result.produced = true;
        return result;
    }
    }
    return {};
}

RunResult runCatalogueReport(const CatalogueContext& context, int report, const ReportDates& requested,
    const StatusChoice& status, int destination, const BuildProgress& progress)
{
    RunResult result;
    const CatalogueEntry* entry = catalogueEntry(report);
    if (!entry)
        return result;

    // The library is checked before the ranking screen and the date panel, so reports 4 and 5
    // never open without it; reports that don't warn return silently with outcome Refused and an
    // empty message.
    if (needsLibrary(report) && !QFileInfo(context.files.libraryDatabase).isFile()) {
        if (warnsWithoutLibrary(report)) {
            result.message = libraryNotFoundMessage(context.webAddress);
            tell(context, Prompter::Icon::Warning, result.message);
        }
        return result;
    }
    if (entry->preparation == ReportPreparation::RankingScreen) {
        // Report 4 turns the stored range mode on and report 5 turns it off, before the ranking
        // screen opens.
        if (context.settings)
            context.settings->setRangeDate(report == 4);
        if (context.hooks.openScreen)
            context.hooks.openScreen(report);
        result.outcome = RunOutcome::ScreenOpened;
        return result;
    }

    ReportDates dates = requested;
    // One-date mode forces the end to the start, so a leftover end date never reaches the check,
    // the stored dates or the formulas.
    if (!dates.range)
        dates.end = dates.start;
    if (usesDatePanel(report)) {
        // Refused dates end the run before anything is stored; accepted dates are stored before
        // preparation, so they are kept even when the build then fails or finds nothing.
        if (const std::optional<QString> refusal = checkReportDates(dates)) {
            result.message = *refusal;
            tell(context, Prompter::Icon::Warning, result.message);
            return result;
        }
        if (context.settings)
            storeReportDates(*context.settings, dates);
    }

    BuildResult built;
    try {
        // The inventory's second button loads the last build instead of printing.
        const bool inventory = entry->preparation == ReportPreparation::Inventory;
        // An empty status code becomes "X", the all-status code of the status list's first line;
        // reuse is true only for the inventory's second button, destination 1.
        built = prepareReportData(context, report, dates, status.code.isEmpty() ? u"X"_s : status.code,
            progress, inventory && destination == 1);
        // After the inventory build the destination is reset to 0, so both inventory buttons reach
        // the engine the same way.
        if (inventory)
            destination = 0;
    } catch (const DbError& error) {
        result.outcome = RunOutcome::EngineFailed;
        result.message = error.message();
        tell(context, Prompter::Icon::Warning, result.message);
        return result;
    }
    if (built.stopped) {
        result.outcome = RunOutcome::Stopped;
        return result;
    }
    if (!built.produced) {
        result.outcome = RunOutcome::NothingToPrint;
        result.message = nothingToPrintText();
        tell(context, Prompter::Icon::Information, result.message);
        return result;
    }
    // Report 1 hands over to its screen after a successful build instead of going to the engine;
    // without the hook it goes on like any other report.
    if (report == 1 && context.hooks.openScreen) {
        context.hooks.openScreen(report);
        result.outcome = RunOutcome::ScreenOpened;
        return result;
    }

    QString templateName = entry->templateName;
    if (const std::optional<QString> question = reportQuestion(report)) {
        // Without a prompter the question counts as answered Yes, which keeps the entry's own
        // template.
        const bool yes = context.prompter
            ? context.prompter->messageBox(Prompter::Icon::Question, *question, true)
            : true;
        if (!yes)
            templateName = entry->otherTemplate;
    }

    const QString templatePath = paths::findEntry(context.dummyFolder, templateName);
    // A template missing from the dummy folder is reported with the report's own warning before
    // any engine call.
    if (!QFileInfo(templatePath).isFile()) {
        result.outcome = RunOutcome::EngineFailed;
        result.message = missingTemplateWarning(report);
        tell(context, Prompter::Icon::Warning, result.message);
        return result;
    }

    report::ReportJob job;
    job.templatePath = templatePath;
    job.formulas = reportFormulas(report, dates, status);
    job.dataFiles[0] = dataFilePath(context, entry->dataFile);
    job.title = previewTitle(context.versionText);
    job.showClose = true;
    job.showNavigation = true;
    job.showPrint = !context.printingDisabled;
    job.showExport = !context.printingDisabled;
    job.headerFolder = context.headerFolder;
    job.destination = report::ReportJob::destinationFrom(destination);
    std::optional<QString> error;
    // With no runner set, the run fails with a fixed message that is shown as information, like an
    // engine error.
    if (!context.runner)
        error = u"No report engine is available."_s;
    else
        error = context.runner->run(job);
    if (error) {
        result.outcome = RunOutcome::EngineFailed;
        result.message = *error;
        tell(context, Prompter::Icon::Information, result.message);
        return result;
    }
    result.outcome = RunOutcome::Shown;
    return result;
}

QList<StatusChoice> statusChoices(const QString& libraryDatabase)
{
    // The all-status line always comes first; a missing library file yields that line alone,
    // otherwise the statuses follow in ascending code order.
    QList<StatusChoice> choices { { u"X"_s, {} } };
    if (!QFileInfo(libraryDatabase).isFile())
        return choices;
    Database db(libraryDatabase, Database::Mode::ReadOnly);
    StatusStore store(db);
    for (const NamedCode& status : store.lookupList(LookupListOrder::CodeAscending))
        choices.append({ status.code, status.name });
    return choices;
}

} // namespace drav
