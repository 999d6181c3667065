#pragma once

#include "launcher/StartupSteps.h"

#include <QString>
#include <functional>
#include <optional>

namespace drav {
class Clock;
class Prompter;
class Settings;
} // namespace drav

namespace drav::launcher {

class FolderSharing;

// What the launcher window shows once start-up went through.
struct LauncherState
{
    Role role = Role::Server;
    QString installRoot; // ends with a separator
    QString serverFolder; // ends with a separator
    QString serverName;
    QString branch;
    QString userName;
    QString launcherVersion;
    QString databaseVersion; // the role line's version
    QString title; // the title line; empty until the folder is ready
};

// The messages that end the launcher.
inline constexpr char NoServerMessage[] = "No Server Found or Not Yet Installed!!!\n\nYou must Install the "
                                          "Data Server first\nbefore you can run a "
                                          "Client Application.";
inline constexpr char NoServerNameMessage[] = "You should enter a valid Server name for this system to run.";

// The parts of start-up that need a window or the desktop, handed in by the program.
struct StartupHooks
{
    // The server setup window for the branch: the server folder it set, nothing when cancelled.
    std::function<std::optional<QString>(const QString& branch)> serverSetup;
    // The file chooser for a downloaded branch file: the chosen file, nothing when cancelled.
    std::function<std::optional<QString>()> chooseBranchFile;
    // Opens an address in the web browser.
    std::function<void(const QString& address)> openAddress;
};

struct StartupOutcome
{
    bool proceed = false; // false: the launcher ends (after the message, when there is one)
    LauncherState state;
};

// Start-up from the server folder's recovery to the role line: the branch identity and its confirmation,
// the server setup or the client's server prompt, the server name, first-run preparation, check.txt and the
// database version. The online check is left to the window.
StartupOutcome runStartup(Role role, const QString& installRoot, Settings& settings, Prompter& prompter,
    FolderSharing& sharing, const Clock& clock, const StartupHooks& hooks);

// The client's server prompt text.
QString clientServerPrompt();

// The logged-on user's name.
QString currentUserName();

} // namespace drav::launcher
