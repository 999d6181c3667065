#pragma once

#include "reports/ReportCatalogueRun.h"

#include <QString>
#include <functional>

namespace drav {
class Clock;
class Prompter;
class Settings;
struct Session;
} // namespace drav

namespace drav::ui {

class MainForm;

// Puts the "System Reports Area  " screen on the main window's reports entry (F7 and the icon). Each opening
// reads the session of the moment (level, branch, files), takes the report database from reportDatabase (the
// process's private copy; the downline database is made beside it) and runs the reports to the preview
// window or the printer. hooks reach the inventory, rankings and cash management screens once the program
// sets them. The references must outlive the window.
void attachReportScreens(MainForm& form, const Session& session, Settings& settings, const Clock& clock,
    Prompter& prompter, QString dummyFolder, std::function<QString()> reportDatabase, ReportHooks hooks = {});

} // namespace drav::ui
