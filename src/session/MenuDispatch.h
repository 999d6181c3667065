#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <optional>

namespace drav {

struct Session;

// What a key press on the main screen does. The main window previews every key and asks this table; the
// screens it forwards to (the document screen, the search bar) own their own keys.
enum class MainKeyAction {
    None,
    Login, // F5 on the login panel
    Help, // F1, Ctrl-F1
    IconsWindow, // F2: the "All Icons and Shortcuts" window
    OpenEntry, // a menu entry (entry holds its number)
    LeaveChat, // Ctrl-F4 while the chat is open
    Minimize, // Shift-F8
    ToggleInfoArea, // Shift-F9
    SearchBar, // Ctrl-5..9, Ctrl-F5..F9, Shift-F2..F5, Delete: the search bar's keys
    DocumentScreen, // a key the document screen owns while it is shown
    Escape, // the innermost open element, finally the quit question
};

struct MainKey
{
    MainKeyAction action = MainKeyAction::None;
    int entry = -1;
};

struct MainScreenState
{
    bool loginPanelShown = false;
    bool documentScreenShown = false;
    bool chatOpen = false;
};

// The main screen's key table. Entry keys name their entry whether or not it is shown: the dispatcher
// ignores an entry whose icon is not on the screen.
MainKey mainKeyAction(int key, Qt::KeyboardModifiers modifiers, const MainScreenState& state);

// How a menu entry opens: most open a modal screen (behind the supervisor check when not granted); the
// messenger is a panel of the main screen and opens at once.
enum class MenuOpening {
    Screen,
    Panel,
};

// One row of the main window's menu table: the entry and what opening it does.
struct MenuHandler
{
    int entry = -1;
    MenuOpening opening = MenuOpening::Screen;
    std::function<void()> open;
};
using MenuHandlerTable = QList<MenuHandler>;

// The row of that entry, or nullptr when the table has none.
const MenuHandler* findMenuHandler(const MenuHandlerTable& table, int entry);

// The printer chosen with the printer setup entry (11), once one is known.
struct PrinterChoice
{
    QString device;
    QString port;
    QString outputFile; // a PDF file chosen in place of a printer (then device and port name it)
};

// The caption beside an entry's icon: the multi-line caption, for entry 3 preceded by "- " and the first 12
// characters of the active branch and " -", for entry 11 the chosen printer ("<device>\nat: <port>").
QString iconCaption(int entry, const QString& activeBranch, const std::optional<PrinterChoice>& printer);
// The one-line caption of the caption panel (entry 11: "<device> at: <port>" once a printer is known).
QString oneLineCaption(int entry, const std::optional<PrinterChoice>& printer);
// The multi-line caption that the modal status and the supervisor check quote.
QString modalCaption(int entry, const std::optional<PrinterChoice>& printer);

// The lines of the modal status while an entry's screen is open: "Status: On Modal", the entry's caption,
// "Window", "  Active => " and "Current".
QStringList modalStatusLines(int entry, const std::optional<PrinterChoice>& printer);

// The warning that keeps an entry closed although it was granted: entry 6 (library setup) is for level 5 or
// the "ONLINE" mode only, and needs the library file. Nothing for every other entry.
std::optional<QString> menuEntryRefusal(
    int entry, const Session& session, bool libraryExists, const QString& webAddress);

// The report catalogue's available reports: all 24 for levels 4 and 5 or with System Option 12 off,
// otherwise 0, 1, 7 to 13 and 17 to 23.
QList<int> availableReports(int level, bool option12On);

// "List of Available Main Screen Keyboard Shortcuts:" and its lines, with the blank lines that group them.
QStringList shortcutListLines();

// The "All Icons and Shortcuts" window: the line under the icons for an entry ("F3 = Cashier's ...").
QString iconsWindowLine(int entry, const std::optional<PrinterChoice>& printer);
// The entry an F-key chooses in that window: F3 to F12 choose entries 0 to 9; -1 for any other key.
int iconsWindowEntryForKey(int key);

} // namespace drav
