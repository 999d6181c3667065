/*
 * Runs the launcher's start-up for a server or a client installation, asking the user through a
 * Prompter and reaching windows or the desktop only through the StartupHooks callbacks. runStartup
 * fills a LauncherState step by step: server folder, branch identity, branch confirmation or
 * entry, server setup or the client's server lookup, server name, first-run preparation, the check
 * file and the database version. A step that ends start-up returns early with proceed still false;
 * only a run that reaches the last step sets it. Settings are written back as soon as each value
 * is settled.
 */
#include "launcher/LauncherStartup.h"

#include "agents/HandOverFiles.h"
#include "foundation/Clock.h"
#include "foundation/DatabasePaths.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "launcher/BranchIdentity.h"
#include "launcher/FolderSharing.h"
#include "launcher/Maintenance.h"
#include "launcher/ServerSetup.h"

#include <QFile>
#include <QFileInfo>

namespace drav::launcher {

namespace {

// Confirmed keeps the branch, Ask makes runStartup ask the user for a branch name, and Quit ends
// start-up.
enum class Confirmation { Confirmed, Ask, Quit };

QString branchFileQuestion(const QString& webAddress)
{
    return QStringLiteral(
        " Branch File is Invalid!!!\nPlease Select an Option:\n   Yes = Download Latest Branch File "
        "from\n%1\n   No = Open the Latest Downloaded Branch File")
        .arg(webAddress);
}

// The server's confirmation of a known branch name.
Confirmation confirmBranch(const QString& branch, const QString& serverFolder, const QString& programFolder,
    Settings& settings, Prompter& prompter, const StartupHooks& hooks)
{
    // A branch listed among the outlets is confirmed only if its database folder exists too.
    // Otherwise the name is asked for again.
    if (outletKnown(serverFolder, programFolder, branch))
        return hasDatabaseFolder(serverFolder, branch) ? Confirmation::Confirmed : Confirmation::Ask;
    Prompter::Message question;
    question.text = branchFileQuestion(settings.companyWebAddress());
    question.buttons = 3;
    question.caption1 = QStringLiteral("&Yes");
    question.caption2 = QStringLiteral("&No");
    question.caption3 = QStringLiteral("&Cancel");
    const int answer = prompter.showMessage(question);
    // Answer 1 is Yes: the download address is opened and start-up ends. Any answer other than 2
    // (No) ends start-up as well.
    if (answer == 1) {
        if (hooks.openAddress)
            hooks.openAddress(settings.branchFileAddress());
        return Confirmation::Quit;
    }
    if (answer != 2)
        return Confirmation::Quit;
    const std::optional<QString> chosen = hooks.chooseBranchFile ? hooks.chooseBranchFile() : std::nullopt;
    if (!chosen || chosen->isEmpty())
        return Confirmation::Quit;
    // The chosen file replaces the server's user database. It is first copied beside the database
    // as a .part file and then moved into place with replaceFile. The .part file is removed when
    // that move fails.
    const QString target = paths::ServerLayout(serverFolder).userDatabase();
    QString error;
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (QFile::copy(*chosen, part) && !paths::replaceFile(part, target, error))
        QFile::remove(part);
    // The outlet test is repeated on the replaced database. If the branch is still not listed, it
    // is taken as confirmed.
    if (outletKnown(serverFolder, programFolder, branch))
        return hasDatabaseFolder(serverFolder, branch) ? Confirmation::Confirmed : Confirmation::Ask;
    return Confirmation::Confirmed;
}

QString askBranchName(Prompter& prompter)
{
    const std::optional<QString> typed = prompter.inputBox(
        QStringLiteral("Please enter the Branch name this Server serves\n(one of the outlets' names)."),
        QStringLiteral("Branch Name"), QString());
    // Cancelling, entering a blank name, or answering No to the check all return an empty name,
    // which runStartup treats as the end of start-up.
    if (!typed)
        return {};
    const QString name = typed->trimmed().toUpper();
    if (name.isEmpty())
        return {};
    if (!prompter.messageBox(Prompter::Icon::Question,
            QStringLiteral("Is %1 the Branch name of this Server?").arg(name), true))
        return {};
    return name;
}

} // namespace

QString clientServerPrompt()
{
    return QStringLiteral(
        "Please enter the Server name of the OFFLINE Server.\n\nIt is usually the Cashier's PC, so please "
        "ask the "
        "Cashier.\n\nTip: Run the Cashier's Offline Main Menu and look at the upper right side of the "
        "screen. Server "
        "name is usually displayed there. Below is a sample of that display:\n\nServer Name: CASHIERPC");
}

QString currentUserName()
{
    // USER is read first and LOGNAME is the fallback. NUL characters are removed before trimming.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    return user.remove(QChar(0)).trimmed();
}

StartupOutcome runStartup(Role role, const QString& installRoot, Settings& settings, Prompter& prompter,
    FolderSharing& sharing, const Clock& clock, const StartupHooks& hooks)
{
    StartupOutcome outcome;
    LauncherState& state = outcome.state;
    state.role = role;
    state.installRoot = paths::withTrailingSeparator(installRoot);
    state.userName = currentUserName();
    state.launcherVersion = launcherVersion();
    // The oldest version text stays in the state unless the version step at the end replaces it.
    state.databaseVersion = QString::fromLatin1(OldestVersionText);
    const QString programFolder
        = paths::findEntry(state.installRoot, paths::text(paths::name::SystemsFolder));
    const agents::HandOverFiles files(state.installRoot);

    // The server folder, from the settings or check.txt.
    state.serverFolder = recoverServerPath(settings, state.installRoot);

    // The branch identity.
    if (!state.serverFolder.isEmpty()) {
        // With a server folder, the three branch records are checked and any record that disagrees
        // is rewritten before the name is used. An inconsistent result ends start-up after its
        // warning is shown.
        const IdentityDecision identity = checkBranchIdentity(settings, state.serverFolder);
        if (identity.outcome == IdentityDecision::Outcome::Inconsistent) {
            prompter.messageBox(Prompter::Icon::Warning, identity.message);
            return outcome;
        }
        state.branch = identity.branch;
    } else {
        // Without a server folder only the settings copy is available, and it is normalised the
        // same way as in the identity check.
        state.branch = settings.serverBranch().trimmed().toUpper();
    }

    if (role == Role::Server) {
        bool ask = state.branch.isEmpty();
        // The branch is confirmed only when a server folder is already known. A new server goes
        // straight to its setup with the recorded name.
        if (!ask && !state.serverFolder.isEmpty()) {
            switch (
                confirmBranch(state.branch, state.serverFolder, programFolder, settings, prompter, hooks)) {
            case Confirmation::Confirmed:
                break;
            case Confirmation::Ask:
                ask = true;
                break;
            case Confirmation::Quit:
                return outcome;
            }
        }
        if (ask) {
            state.branch = askBranchName(prompter);
            // Entered names are upper-cased, so typing error in any case also ends start-up here.
            if (state.branch.isEmpty() || state.branch == QLatin1String("ERROR"))
                return outcome;
        }
    } else if (state.branch.isEmpty()) {
        prompter.messageBox(Prompter::Icon::Warning, QString::fromLatin1(NoServerMessage));
        return outcome;
    }

    // No server folder yet: the server setup, or the client's server prompt.
    bool nameKnown = false;
    if (state.serverFolder.isEmpty()) {
        if (role == Role::Server) {
            const std::optional<QString> folder
                = hooks.serverSetup ? hooks.serverSetup(state.branch) : std::nullopt;
            if (!folder || folder->isEmpty())
                return outcome;
            state.serverFolder = paths::withTrailingSeparator(*folder);
            // The new folder is opened to the access group before the rest of start-up uses it.
            sharing.grantAccess(state.serverFolder);
            state.serverName = computerName();
            settings.setServerName(state.serverName);
            nameKnown = true;
        } else {
            // Loops until the typed name leads to a folder that holds the user database. A blank
            // or cancelled entry ends start-up, and an unknown name shows a warning and asks
            // again.
            for (;;) {
                const std::optional<QString> typed
                    = prompter.inputBox(clientServerPrompt(), QStringLiteral("Server Name"), QString());
                const QString name = typed ? typed->trimmed() : QString();
                if (name.isEmpty()) {
                    prompter.messageBox(Prompter::Icon::Warning, QString::fromLatin1(NoServerNameMessage));
                    return outcome;
                }
                const QString folder = clientServerFolder(name);
                if (QFileInfo::exists(paths::ServerLayout(folder).userDatabase())) {
                    state.serverFolder = folder;
                    settings.setServerPath(folder);
                    settings.setServerName(name);
                    // The found folder is recorded in the settings and in the check file straight
                    // away, before any later step runs.
                    files.writeLine(QString::fromUtf16(agents::HandOverFiles::CheckFile), folder);
                    break;
                }
                prompter.messageBox(Prompter::Icon::Warning,
                    QStringLiteral("Sorry, %1 is an invalid Server name.").arg(name));
            }
        }
    }

    // The server name.
    if (!nameKnown) {
        // When the name came from neither the server setup nor the client prompt, the settings
        // copy is used. If it is empty, a server takes this computer's name and a client derives
        // the name from the server folder.
        state.serverName = settings.serverName();
        if (state.serverName.isEmpty()) {
            if (role == Role::Server) {
                state.serverName = computerName();
                settings.setServerName(state.serverName);
            } else {
                state.serverName = serverNameFromFolder(state.serverFolder);
            }
        }
    }

    // First-run preparation.
    const PreparationResult prepared = prepareFirstRun(
        { role, state.installRoot, state.serverFolder, state.branch, clock.today().year() }, sharing);
    // The title line is filled only when first-run preparation reports that the folder is ready.
    if (prepared.titleSet)
        state.title = QString::fromLatin1(ReadyTitle);

    // check.txt and the database version.
    files.writeLine(QString::fromUtf16(agents::HandOverFiles::CheckFile), state.serverFolder);
    // The versions file in the holvard folder passes the database version from the server, which
    // writes it, to clients, which only read its first line.
    const paths::ServerLayout layout(state.serverFolder);
    const QString versions = paths::findEntry(layout.holvardFolder(), paths::text(paths::name::VersionsFile));
    // Only the server checks, and may convert, the yearly databases. An empty versions file leaves
    // a client at the oldest version text.
    if (role == Role::Server) {
        const QString templateDatabase
            = paths::join(paths::findEntry(programFolder, paths::text(paths::name::DummyFolder)),
                paths::text(paths::name::ConversionTemplate));
        state.databaseVersion = CheckDatabaseVersions(state.serverFolder, state.branch, clock.today().year(),
            templateDatabase, state.launcherVersion, prompter)
                                    .shownVersion;
        agents::HandOverFiles::writeLineTo(versions, state.databaseVersion);
    } else {
        const QString version = agents::HandOverFiles::firstLineOf(versions).trimmed();
        state.databaseVersion = version.isEmpty() ? QString::fromLatin1(OldestVersionText) : version;
    }
    outcome.proceed = true;
    return outcome;
}

} // namespace drav::launcher
