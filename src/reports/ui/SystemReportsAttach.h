#pragma once

#include "reports/ReportCatalogueRun.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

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
// process's private copy; the downline and rankings databases are made beside it) and runs the reports to the
// preview window or the printer. Reports 0 and 1 build the inventory (1 then opens the inventory screen), 4
// and 5 open the sales ranking screen and 18 builds the cash management; hooks given here replace those (the
// tests). Returns an opener that shows the catalogue with the given reports available whatever the level (the
// cashier's other reports). The references must outlive the window.
using ReportCatalogueOpener = std::function<void(const QList<int>& available)>;
ReportCatalogueOpener attachReportScreens(MainForm& form, const Session& session, Settings& settings,
    const Clock& clock, Prompter& prompter, QString programFolder, std::function<QString()> reportDatabase,
    std::optional<ReportHooks> hooks = std::nullopt);

} // namespace drav::ui
