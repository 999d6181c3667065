#pragma once

#include "payments/ui/PayForm.h"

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

// Puts the cashier's area on the main window's cashier entry (F3 and the icon). reportDatabase gives the
// process's private report database when the screen opens; the reprints read their templates from the
// program folder and go to the preview window or the chosen printer. The references must outlive the window.
//
// Returns the opener of the member view's cashier option: it opens the entry as F3 does (the supervisor check
// and refusals included) with that member selected and displayed.
using CashierOpener = std::function<void(const QString& memberCode)>;
CashierOpener attachCashierScreens(MainForm& form, const Session& session, Settings& settings,
    const Clock& clock, Prompter& prompter, QString programFolder, std::function<QString()> reportDatabase,
    CashierHooks hooks = {});

// Puts approval printing on the main window's credit management entry (F8 and the icon). shownMember gives
// the code of the member the member view shows (empty when none): the screen then opens for that member only.
void attachApprovalScreen(MainForm& form, const Session& session, Settings& settings, const Clock& clock,
    Prompter& prompter, QString programFolder, std::function<QString()> reportDatabase,
    std::function<QString()> shownMember);

} // namespace drav::ui
