/*
 * Maps the main window's keys to actions or menu entries, given what the screen shows. It also
 * finds the handler registered for an entry and builds the captions and status lines of menu
 * entries. It decides whether the library setup may open, filters the report catalogue by level
 * and option, and supplies the shortcut help and the icons window lines. Every function here is
 * stateless: it reads only its arguments and the menu entry table.
 */
#include "session/MenuDispatch.h"

#include "foundation/Lookups.h"
#include "records/AccessLevel.h"
#include "session/MenuEntries.h"
#include "session/Session.h"

namespace drav {

namespace {

MainKey entryKey(int entry)
{
    return MainKey { MainKeyAction::OpenEntry, entry };
}

// An entry of -1 marks a key that names no menu entry.
MainKey action(MainKeyAction a)
{
    return MainKey { a, -1 };
}

// The search bar takes Ctrl with 5–9 or F5–F9, Shift with F2–F5, or a plain Delete. The ranges
// rely on Qt's digit and function-key codes being consecutive.
bool isSearchBarKey(int key, bool ctrl, bool shift)
{
    if (ctrl && !shift)
        return (key >= Qt::Key_5 && key <= Qt::Key_9) || (key >= Qt::Key_F5 && key <= Qt::Key_F9);
    if (shift && !ctrl)
        return key >= Qt::Key_F2 && key <= Qt::Key_F5;
    return !ctrl && !shift && key == Qt::Key_Delete;
}

} // namespace

MainKey mainKeyAction(int key, Qt::KeyboardModifiers modifiers, const MainScreenState& state)
{
    // The keypad modifier is dropped, so Ctrl with keypad 5 counts the same as Ctrl-5.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    // Any combination with Alt is ignored here.
    if (alt)
        return action(MainKeyAction::None);
    // While the login panel shows, only a plain or Alt-free F5 does anything, and it logs in.
    if (state.loginPanelShown) {
        if (key == Qt::Key_F5 && !ctrl && !shift)
            return action(MainKeyAction::Login);
        return action(MainKeyAction::None);
    }
    const bool document = state.documentScreenShown;

    // The order of tests matters. F1 with Ctrl still means help. Shift-F5 and Ctrl-F5 reach the
    // search bar before the Shift and Ctrl branches below, which therefore never see them.
    if (key == Qt::Key_F1 && !shift)
        return action(MainKeyAction::Help);
    if (isSearchBarKey(key, ctrl, shift))
        return action(MainKeyAction::SearchBar);
    if (shift && !ctrl) {
        if (key == Qt::Key_F8)
            return action(MainKeyAction::Minimize);
        // Shift-F9 toggles the info area only outside the document screen.
        if (key == Qt::Key_F9 && !document)
            return action(MainKeyAction::ToggleInfoArea);
        return action(MainKeyAction::None);
    }
    if (ctrl && !shift) {
        switch (key) {
        case Qt::Key_F3:
            return entryKey(menuentry::PasswordEditor);
        case Qt::Key_F10:
            return entryKey(menuentry::PrinterSetup);
        case Qt::Key_F4:
            return state.chatOpen ? action(MainKeyAction::LeaveChat) : entryKey(menuentry::Messenger);
        default:
            return action(MainKeyAction::None);
        }
    }
    // Ctrl and Shift together map to nothing.
    if (ctrl || shift)
        return action(MainKeyAction::None);

    // F10–F12 open their entries even over the document screen.
    switch (key) {
    case Qt::Key_F10:
        return entryKey(menuentry::Expenses);
    case Qt::Key_F11:
        return entryKey(menuentry::SystemOptions);
    case Qt::Key_F12:
        return entryKey(menuentry::UserAdministration);
    default:
        break;
    }
    if (document) {
        // F3 falls back to the cashier when the document screen has no look-up list open.
        if (key == Qt::Key_F3)
            return MainKey { MainKeyAction::DocumentScreen, 0 };
        // These keys go to the document screen with entry -1, unlike F3's 0. The range also covers
        // F5, which does nothing on the plain main screen.
        if ((key >= Qt::Key_F2 && key <= Qt::Key_F9) || key == Qt::Key_Escape)
            return action(MainKeyAction::DocumentScreen);
        return action(MainKeyAction::None);
    }
    switch (key) {
    case Qt::Key_F2:
        return action(MainKeyAction::IconsWindow);
    case Qt::Key_F3:
        return entryKey(menuentry::Cashier);
    case Qt::Key_F4:
        return entryKey(menuentry::Messenger);
    case Qt::Key_F6:
        return entryKey(menuentry::PastDues);
    case Qt::Key_F7:
        return entryKey(menuentry::Reports);
    case Qt::Key_F8:
        return entryKey(menuentry::CreditManagement);
    case Qt::Key_F9:
        return entryKey(menuentry::LibrarySetup);
    case Qt::Key_Escape:
        return action(MainKeyAction::Escape);
    default:
        return action(MainKeyAction::None);
    }
}

// A linear search that returns the first handler with the entry, or null when none matches. The
// pointer points into the table and is valid only while the table lives.
const MenuHandler* findMenuHandler(const MenuHandlerTable& table, int entry)
{
    for (const MenuHandler& handler : table) {
        if (handler.entry == entry)
            return &handler;
    }
    return nullptr;
}

QString iconCaption(int entry, const QString& activeBranch, const std::optional<PrinterChoice>& printer)
{
    // The branch is cut to 12 characters. For example, the branch "NORTHGATE" gives "- NORTHGATE
    // -" above the past-dues caption.
    if (entry == menuentry::PastDues)
        return QStringLiteral("- ") + activeBranch.left(12) + QStringLiteral(" -\n")
            + menuCaption(menuentry::PastDues);
    return modalCaption(entry, printer);
}

QString modalCaption(int entry, const std::optional<PrinterChoice>& printer)
{
    // Once a printer is chosen, the printer setup caption shows its device and port on two lines
    // instead of the entry's caption.
    if (entry == menuentry::PrinterSetup && printer)
        return printer->device + QStringLiteral("\nat: ") + printer->port;
    return menuCaption(entry);
}

QString oneLineCaption(int entry, const std::optional<PrinterChoice>& printer)
{
    if (entry == menuentry::PrinterSetup && printer)
        return printer->device + QStringLiteral(" at: ") + printer->port;
    const MenuEntry* e = menuEntry(entry);
    // An entry unknown to the table gives an empty caption.
    return e ? e->oneLineCaption : QString();
}

QStringList modalStatusLines(int entry, const std::optional<PrinterChoice>& printer)
{
    return { QStringLiteral("Status: On Modal"), modalCaption(entry, printer), QStringLiteral("Window"),
        QStringLiteral("  Active => "), QStringLiteral("Current") };
}

std::optional<QString> menuEntryRefusal(
    int entry, const Session& session, bool libraryExists, const QString& webAddress)
{
    if (entry != menuentry::LibrarySetup)
        return std::nullopt;
    // Only the library setup can be refused. The Developer level is exempt from the online rule,
    // but not from the library file check that follows.
    if (!session.accessLevel().is(AccessLevel::Developer) && !session.online)
        return QStringLiteral("Only Online Users can access the Library Setup.");
    if (!libraryExists)
        return libraryNotFoundMessage(webAddress);
    return std::nullopt;
}

QList<int> availableReports(int level, bool option12On)
{
    QList<int> reports;
    // Supervisors and above, or anyone while option 12 is off, get all 24 reports (0–23). Others
    // get 0, 1, 7–13 and 17–23, which is 16 reports.
    const bool all = AccessLevel(level).atLeast(AccessLevel::Supervisor) || !option12On;
    for (int report = 0; report < 24; ++report) {
        if (all || report <= 1 || (report >= 7 && report <= 13) || report >= 17)
            reports << report;
    }
    return reports;
}

QStringList shortcutListLines()
{
    // The empty strings separate the plain, Ctrl, Shift and other groups.
    return {
        QStringLiteral("List of Available Main Screen Keyboard Shortcuts:"),
        QStringLiteral("F1 = Display HELP"),
        QStringLiteral("F2 = Display All Icons and Hidden Keyboard Shortcuts"),
        QStringLiteral("F3 = Display Cashier's Module"),
        QStringLiteral("F4 = Show/Hide Morvane Messenger"),
        QStringLiteral("F6 = Display Member's Past Dues"),
        QStringLiteral("F7 = Display System Reports"),
        QStringLiteral("F8 = Display Approval Printing Screen"),
        QStringLiteral("F9 = Display System Data Library Setup"),
        QStringLiteral("F10 = Display Expenses and Deposits Screen"),
        QStringLiteral("F11 = Display System Options"),
        QStringLiteral("F12 = Display User Administration"),
        QString(),
        QStringLiteral("Ctrl-F3 = Display Password Editor"),
        QStringLiteral("Ctrl-F5 = Display Member's ADDING Screen"),
        QStringLiteral("Ctrl-5 = Search Member's Records"),
        QStringLiteral("Ctrl-F6 = Display T.R.A. ADDING Screen"),
        QStringLiteral("Ctrl-6 = Search T.R.A. Numbers"),
        QStringLiteral("Ctrl-F7 = Display D.R. ADDING Screen"),
        QStringLiteral("Ctrl-7 = Search D.R. Numbers"),
        QStringLiteral("Ctrl-F8 = Display S.T.R. ADDING Screen"),
        QStringLiteral("Ctrl-8 = Search S.T.R. Numbers"),
        QStringLiteral("Ctrl-F9 = Display Replacement ADDING Screen"),
        QStringLiteral("Ctrl-9 = Search Replacement Numbers"),
        QStringLiteral("Ctrl-F10 = Printer Setup (Print Properties)"),
        QString(),
        QStringLiteral("Shift-F2 = Display Member's ADDING Screen"),
        QStringLiteral("Shift-F3 = Display Member's EDITING Screes"),
        QStringLiteral("Shift-F4 = Open Cashier Module with Selected Member"),
        QStringLiteral("Shift-F8 = Minimize Main Screen"),
        QStringLiteral("Shift-F9 = Show/Hide Mission and Vision"),
        QStringLiteral("Shift-F10 = Right-Click For All Text Fields"),
        QString(),
        QStringLiteral("Alt-F4= Close a Report Screen"),
        QStringLiteral("ESC = Close Any Current Window/Screen"),
    };
}

QString iconsWindowLine(int entry, const std::optional<PrinterChoice>& printer)
{
    const MenuEntry* e = menuEntry(entry);
    // Unknown entries give an empty line.
    if (!e)
        return {};
    return e->keyLabel + QStringLiteral(" = ") + oneLineCaption(entry, printer);
}

int iconsWindowEntryForKey(int key)
{
    // F3 to F12 map to 0–9 by distance from F3, with F5 excluded. So F4 gives 1, F6 gives 3 and
    // F12 gives 9, while index 2 is never returned.
    if (key < Qt::Key_F3 || key > Qt::Key_F12 || key == Qt::Key_F5)
        return -1;
    return key - Qt::Key_F3;
}

} // namespace drav
