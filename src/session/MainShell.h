#pragma once

#include "foundation/LockDate.h"
#include "session/AssignAccess.h"
#include "session/MenuDispatch.h"
#include "session/Session.h"
#include "session/StartupSequence.h"

#include <QString>
#include <functional>
#include <optional>

namespace drav {

class BranchChooser;
class Clock;
class Prompter;
class Settings;
class Voice;

// The rules behind the main window: the login (checking the account, choosing the branch and year, the
// version check, opening the session), the grants of the menu, quitting and switching user, the
// change-branch button, and every text the status bar and the user line show. MainForm only shows this
// state and forwards keys and clicks.
class MainShell
{
public:
    // Starts a program without waiting for it; false when it could not be started.
    using ProgramStarter = std::function<bool(const QString& program, const QString& workingFolder)>;
    static ProgramStarter detachedStarter();

    MainShell(Settings& settings, Prompter& prompter, const Clock& clock, Voice& voice, StartupState startup,
        Roller roll, ProgramStarter starter = detachedStarter());

    const Session& session() const { return m_session; }
    Session& session() { return m_session; }
    const StartupState& startup() const { return m_startup; }
    bool online() const { return m_session.online; }
    bool firstLoginOfRun() const { return m_firstLoginOfRun; }
    bool loggedIn() const { return m_session.loggedIn; }

    // The first activation of the main window: the greeting, once per run while nobody has logged in.
    void firstActivation();

    struct LoginOutcome
    {
        bool loggedIn = false;
        bool clearPassword
            = false; // the password box is emptied (after a login, or when no branch was chosen)
    };
    // The login of the login panel (F5): every refusal has shown its message when this returns.
    LoginOutcome login(const QString& typedUser, const QString& password, BranchChooser& chooser);

    enum class CloseAction {
        Quit, // the program ends (after starting the launcher)
        SwitchUser, // back to the login panel; switchUser() has run
        Stay, // nothing happens
    };
    // Closing the main window: asks what the state requires and returns what to do.
    CloseAction requestClose();
    // Back to the logged-out state, as "I want to Switch User." does.
    void switchUser();
    // The change-branch button's first steps: the logged-out state with the "Current Database:" status;
    // returns the password accepted at the last login, for the login that follows.
    QString prepareChangeBranch();

    // Starts the launcher dravmenu of the installation root; a missing launcher is skipped.
    bool startLauncher();
    QString launcherPath() const;

    const MenuGrants& grants() const { return m_grants; }
    QString statusTitle() const { return m_statusTitle; }
    QString statusLine() const { return m_statusLine; }
    // "User: <user> (<real name>), Access: Level <n>"; empty while logged out.
    QString userLine() const;
    bool cashMonitorVisible() const { return m_session.loggedIn && m_cashMonitorVisible; }
    QString cashMonitorValue() const { return m_cashMonitorValue; }
    // Recomputes the cash sales monitor (at login, after System Options, on a click).
    void refreshCashMonitor();
    bool changeBranchVisible() const { return m_session.loggedIn; }
    // The branch's lock date as the status bar shows it: "Lock Date: mm/dd/yyyy", or empty while logged
    // out or when locking is off. Read again at login and after the user administration.
    QString lockDateText() const;
    const LockDate& lockDate() const { return m_lockDate; }
    void refreshLockDate();
    // A lock date just set with the user administration: the session keeps the date and setter as typed.
    void setLockDate(const LockDate& lock);
    // The printer chosen with the printer setup entry during this run (none until one is chosen).
    const std::optional<PrinterChoice>& printer() const { return m_printer; }
    void setPrinter(const PrinterChoice& printer) { m_printer = printer; }
    // The warning that keeps a granted entry closed (entry 6 on a branch below level 5, or without the
    // library); empty when the entry may open.
    std::optional<QString> entryRefusal(int entry) const;
    // The reports the catalogue offers this user (System Option 12).
    QList<int> availableReports() const;
    QString windowCaption() const;

private:
    // The outlet list refresh offered to the master account at login ("Do you want to Update Area List?").
    void offerOutletListRefresh(const DatabasePaths& paths);
    void toLoggedOut();
    QString loggedOutTitle() const;

    Settings& m_settings;
    Prompter& m_prompter;
    const Clock& m_clock;
    Voice& m_voice;
    StartupState m_startup;
    Roller m_roll;
    ProgramStarter m_starter;

    Session m_session;
    bool m_firstLoginOfRun = true;
    MenuGrants m_grants;
    QString m_statusTitle;
    QString m_statusLine;
    bool m_cashMonitorVisible = false;
    QString m_cashMonitorValue = QStringLiteral("P0.00");
    LockDate m_lockDate = systemLockDate();
    std::optional<PrinterChoice> m_printer;
    // Kept in memory only for the change-branch button, which logs the same user in again.
    QString m_lastPassword;
};

} // namespace drav
