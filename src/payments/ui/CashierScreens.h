#pragma once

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

// Puts the cashier's area on the main window's cashier entry (F3, the icon and the member view's cashier
// option). reportDatabase gives the process's private report database when the screen opens; the reprints
// read their templates from the program folder and go to the preview window or the chosen printer. The
// references must outlive the window.
void attachCashierScreens(MainForm& form, const Session& session, Settings& settings, const Clock& clock,
    Prompter& prompter, QString programFolder, std::function<QString()> reportDatabase);

} // namespace drav::ui
