#pragma once

#include "reports/ReportBuilders.h"
#include "reports/ReportCatalogue.h"

#include <QString>
#include <functional>

namespace drav {

class Prompter;
class Settings;

namespace report {
class ReportRunner;
}

// The pieces other screens own: the inventory build (reports 0 and 1, then the inventory screen for 1), the
// sales ranking screen (4 and 5) and the cash management build (18). The program sets them; a report whose
// piece is not set prepares nothing.
//
// For the inventory reports the panel's buttons are "GET New = F5" and "Load OLD = F6": reuse is set for F6,
// which shows the inventory built before instead of building it again; both preview.
struct ReportHooks
{
    std::function<BuildResult(
        int report, const ReportDates& dates, bool reuse, const BuildProgress& progress)>
        prepare;
    std::function<void(int report)> openScreen;
};

// What a catalogue run needs from the program around it.
struct CatalogueContext
{
    ReportFiles files;
    QString dummyFolder; // where the templates are read
    QString headerFolder; // temp1.mdb and temp2.mdb; empty: the dummy folder
    QString areaCode; // the branch's outlet code
    QString versionText; // for the preview's title
    QString webAddress; // for the missing-library warning
    bool printingDisabled = false;
    Prompter* prompter = nullptr;
    report::ReportRunner* runner = nullptr;
    Settings* settings = nullptr; // the panel's stored dates; none: nothing stored
    ReportHooks hooks;
};

// How a catalogue run ended.
enum class RunOutcome {
    Shown, // handed to the engine, which ran it
    ScreenOpened, // 4, 5 (and 1 after its build): another screen took over
    Refused, // the dates were refused, or the library is missing
    NothingToPrint, // nothing was prepared ("There's nothing to print as of this moment.")
    Stopped, // the preparation was stopped: nothing shown
    EngineFailed, // the engine's error (or the missing template's warning) was shown
};

struct RunResult
{
    RunOutcome outcome = RunOutcome::Refused;
    QString message; // the text shown for Refused, NothingToPrint and EngineFailed
};

// Prepares a report's data for the dates (and status code of 2 and 3) without calling the engine.
BuildResult prepareReportData(const CatalogueContext& context, int report, const ReportDates& dates,
    const QString& statusCode, const BuildProgress& progress = {}, bool reuse = false);

// The whole run of F5 (preview) or F6 (printer) on the date panel, or of choosing 21 to 23: library check,
// date check, dates stored, preparation, the question of 20 and 22, the template check and the engine call.
// Every message goes through the prompter.
RunResult runCatalogueReport(const CatalogueContext& context, int report, const ReportDates& dates,
    const StatusChoice& status, int destination, const BuildProgress& progress = {});

// The library's statuses as the status list of reports 2 and 3 shows them, "<ALL STATUS> - X" first.
QList<StatusChoice> statusChoices(const QString& libraryDatabase);

} // namespace drav
