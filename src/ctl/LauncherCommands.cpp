/*
 * Implements the launcher, server, service and maintenance commands of the control tool. Each is a
 * handler that reads its own positional action and options, then calls into the launcher library.
 * The server folder and branch come from --server and --branch, or else from the saved Settings,
 * through serverFolderOf and branchOf. The year comes from the Clock built from the arguments.
 * Errors meant for the user are thrown as UsageError or Refusal; otherwise each handler returns
 * its exit code and writes results either as JSON through outJson or as text lines through out.
 */
#include "agents/HandOverFiles.h"
#include "ctl/CtlCommand.h"
#include "ctl/CtlPrompter.h"
#include "foundation/Clock.h"
#include "foundation/DatabasePaths.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "launcher/BranchIdentity.h"
#include "launcher/FolderSharing.h"
#include "launcher/Maintenance.h"
#include "launcher/ServerSetup.h"
#include "launcher/ServiceControl.h"
#include "launcher/ServiceControls.h"
#include "launcher/StartupSteps.h"

#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>

// `dravctl launcher status`, `dravctl server setup`, `dravctl service ...` and `dravctl maintenance ...`:
// what the branch launcher does on the data server, without its window.
namespace drav::ctl {

namespace {

using namespace Qt::StringLiterals;
using namespace launcher;

// Each usage text is both the help line registered with its command and the message of the
// UsageError thrown on a wrong call. Continuation lines are indented so that the descriptions line
// up.
const QString LauncherUsage
    = u"launcher status [--json]          role, branch identity, server folder, database "
      u"version and online state"_s;
const QString ServerUsage = u"server setup --folder DIR --branch B [--no-share]\n"
                            u"                                   build, seed and share a new server folder"_s;
const QString ServiceUsage
    = u"service install|uninstall|start|stop|status [--interval MIN] [--account USER]\n"
      u"                                   the two transfer services (exit 3 without a "
      u"service manager)"_s;
const QString MaintenanceUsage
    = u"maintenance compact | repair FILE | convert YEAR [--yes]\n"
      u"                                   compact, repair or convert the branch's "
      u"transaction databases"_s;

// Returned by `service` when systemd is not running. It differs from the 1 used when an action
// fails, so a caller can tell the two cases apart.
constexpr int NoServiceManagerExit = 3;

// --no-share: the branch's group gets its access, the network share is left to the administrator.
class GroupAccessOnly : public SambaFolderSharing
{
public:
    // Reports false without sharing anything, so setUpServer's result says not shared while the
    // rest of the SambaFolderSharing behaviour is kept.
    bool share(const QString&) override { return false; }
};

QString installRoot()
{
    // The installation root is where the hand-over files are read from, and it is passed on to
    // server setup and to the service inputs.
    return ctlProgramFolders().installRoot;
}

// --server wins over the saved setting, and having neither is a usage error. The result ends in a
// separator, e.g. /srv/drav becomes /srv/drav/, so file names can be appended.
QString serverFolderOf(const Arguments& args, const Settings& settings)
{
    QString server = args.value("--server");
    if (server.isEmpty())
        server = settings.serverPath();
    if (server.isEmpty())
        throw UsageError(u"no server folder: give --server DIR or run `dravctl server setup` first"_s);
    return paths::withTrailingSeparator(server);
}

// Resolved the same way as the server folder, trimmed and upper-cased on both paths, so ` ab `
// given or `Ab` saved both give `AB`.
QString branchOf(const Arguments& args, const Settings& settings)
{
    QString branch = args.value("--branch").trimmed().toUpper();
    if (branch.isEmpty())
        branch = settings.serverBranch().trimmed().toUpper();
    if (branch.isEmpty())
        throw UsageError(u"no branch: give --branch NAME"_s);
    return branch;
}

QString outcomeWord(IdentityDecision::Outcome outcome)
{
    switch (outcome) {
    case IdentityDecision::Outcome::Branch:
        return u"branch"_s;
    case IdentityDecision::Outcome::NewInstallation:
        return u"new installation"_s;
    case IdentityDecision::Outcome::Inconsistent:
        return u"inconsistent"_s;
    }
    // Reached only for a value outside the three enumerators, and gives an empty word.
    return {};
}

// Prints what the launcher window would show, always under the server role. Unlike serverFolderOf,
// a missing server folder is not an error here: readBranchIdentity is skipped, the identity stays
// default-constructed and the folder shows as not set.
int commandLauncher(const Arguments& args)
{
    if (args.positional.value(1) != u"status"_s)
        throw UsageError(LauncherUsage);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    QString server = args.value("--server");
    if (server.isEmpty())
        server = settings.serverPath();
    // Normalised only when set, so an empty folder stays empty and the identity lookup below is
    // skipped.
    server = server.isEmpty() ? QString() : paths::withTrailingSeparator(server);
    const IdentityDecision identity
        = server.isEmpty() ? IdentityDecision {} : readBranchIdentity(settings, server);
    const paths::ServerLayout layout(server);
    // Defaults to the oldest known version. It is read from the current year's transaction
    // database only when the identity names a branch and that file exists; e.g. branch ABC in 2024
    // reads ABC's 2024 database.
    QString version = QString::fromLatin1(OldestVersionText);
    if (identity.outcome == IdentityDecision::Outcome::Branch) {
        const QString korb
            = layout.transactionDatabase(identity.branch, QString::number(clock->today().year()));
        if (QFileInfo::exists(korb))
            version = databaseVersion(korb);
    }
    const agents::HandOverFiles files(installRoot());
    // The online server is the first line of a hand-over file under the install root. Two values
    // map to names, and any other text reads `none`.
    const QString online = files.firstLine(QString::fromUtf16(agents::HandOverFiles::FtpPathFile)).trimmed();
    const QString onlineText = online == u"1"_s ? u"SINGAPORE"_s : online == u"2"_s ? u"PLDT"_s : u"none"_s;
    // Ready means a server folder is set and its user database exists.
    const bool ready = !server.isEmpty() && QFileInfo::exists(layout.userDatabase());
    if (args.json()) {
        outJson({ { u"role"_s, u"server"_s }, { u"serverFolder"_s, server }, { u"serverReady"_s, ready },
            { u"identity"_s, outcomeWord(identity.outcome) }, { u"branch"_s, identity.branch },
            { u"message"_s, identity.message }, { u"databaseVersion"_s, version },
            { u"launcherVersion"_s, launcherVersion() }, { u"online"_s, onlineText } });
        // An inconsistent identity exits 1 in both JSON and text output; the branch and
        // new-installation outcomes exit 0.
        return identity.outcome == IdentityDecision::Outcome::Inconsistent ? 1 : 0;
    }
    out(u"Role: server"_s);
    out(u"Server folder: "_s + (server.isEmpty() ? u"(not set)"_s : server)
        + (ready ? QString() : u" (not ready)"_s));
    out(u"Branch identity: "_s + outcomeWord(identity.outcome)
        + (identity.outcome == IdentityDecision::Outcome::Branch ? u" "_s + identity.branch : QString()));
    if (!identity.message.isEmpty())
        out(identity.message);
    out(u"Database version: "_s + version + u" (launcher "_s + launcherVersion() + u")"_s);
    out(u"Online server: "_s + onlineText);
    return identity.outcome == IdentityDecision::Outcome::Inconsistent ? 1 : 0;
}

// The folder must be given and absolute. The branch is trimmed and upper-cased but, unlike
// branchOf, is never taken from settings. Both sharing objects live on the stack for the whole
// call, so the chosen reference stays valid through setUpServer and howToShare.
int commandServer(const Arguments& args)
{
    if (args.positional.value(1) != u"setup"_s)
        throw UsageError(ServerUsage);
    const QString folder = args.value("--folder");
    const QString branch = args.value("--branch").trimmed().toUpper();
    if (folder.isEmpty() || branch.isEmpty())
        throw UsageError(ServerUsage);
    if (!QFileInfo(folder).isAbsolute())
        throw UsageError(u"give the server folder as an absolute path"_s);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    SambaFolderSharing samba;
    GroupAccessOnly noShare;
    FolderSharing& sharing = args.flag("--no-share") ? static_cast<FolderSharing&>(noShare) : samba;
    const SetupResult result
        = setUpServer(installRoot(), folder, branch, clock->today().year(), settings, sharing);
    const QString server = paths::withTrailingSeparator(folder);
    if (args.json()) {
        outJson({ { u"serverFolder"_s, server }, { u"branch"_s, branch }, { u"ok"_s, result.ok },
            { u"shared"_s, result.shared }, { u"failures"_s, QJsonArray::fromStringList(result.failures) } });
    } else {
        out(u"Server folder %1 set up for branch %2."_s.arg(server, branch));
        // Share instructions are printed only when sharing was wanted and did not happen; with
        // --no-share the folder is unshared by choice.
        if (!result.shared && !args.flag("--no-share"))
            out(sharing.howToShare(server));
        for (const QString& failure : result.failures)
            err(u"Not done: "_s + failure);
    }
    // Listed failures alone do not fail the command. Only a result without ok throws, and it does
    // so after the result has been written, so the user still sees which steps were not done.
    if (!result.ok)
        throw Refusal(u"The server folder has no user database; see the steps above."_s);
    return 0;
}

QString stateWord(ServiceState state)
{
    switch (state) {
    case ServiceState::NotInstalled:
        return u"not installed"_s;
    case ServiceState::Stopped:
        return u"stopped"_s;
    case ServiceState::Running:
        return u"running"_s;
    case ServiceState::Other:
        return u"changing"_s;
    }
    return {};
}

// Each change is allowed only from the matching state of the main service; the chat service's
// state is only reported.
int commandService(const Arguments& args)
{
    const QString action = args.positional.value(1);
    static const QStringList actions { u"install"_s, u"uninstall"_s, u"start"_s, u"stop"_s, u"status"_s };
    if (!actions.contains(action))
        throw UsageError(ServiceUsage);
    Settings settings;
    // The interval is kept as a position in serviceIntervals(), and a given --interval must be one
    // of those minute counts. For example, a non-number leaves ok false and gives position -1,
    // which raises a usage error that lists the allowed values.
    int position = settings.serviceIntervalPosition();
    if (args.has("--interval")) {
        bool ok = false;
        const int minutes = args.value("--interval").toInt(&ok);
        position = ok ? int(serviceIntervals().indexOf(minutes)) : -1;
        if (position < 0) {
            QStringList list;
            for (int m : serviceIntervals())
                list << QString::number(m);
            throw UsageError(u"the interval is one of "_s + list.join(u", "_s) + u" minutes"_s);
        }
    }
    // The interval is checked before the service manager, so a bad --interval is a usage error
    // even where systemd is not running.
    SystemdServiceControl manager;
    ServiceControls controls(manager);
    if (!manager.available()) {
        err(u"No service manager runs on this computer (systemd is not running), so the transfer services "
            u"cannot "
            u"be installed or started here."_s);
        return NoServiceManagerExit;
    }
    if (action == u"status"_s) {
        if (args.json()) {
            outJson({ { u"MorvaneService"_s, stateWord(controls.mainState()) },
                { u"MorvChatService"_s, stateWord(controls.chatState()) },
                { u"intervalMinutes"_s, intervalMinutes(position) },
                { u"systemUnits"_s, manager.systemScope() } });
        } else {
            out(u"MorvaneService: "_s + stateWord(controls.mainState()));
            out(u"MorvChatService: "_s + stateWord(controls.chatState()));
            out(u"Interval: %1 minute(s)"_s.arg(intervalMinutes(position)));
        }
        return 0;
    }
    // Status needs no server folder or branch. The other actions resolve both here and stop with a
    // usage error when neither the option nor the setting supplies one.
    const ServiceInputs inputs { installRoot(), serverFolderOf(args, settings), branchOf(args, settings),
        position, args.value("--account").trimmed() };
    const ServiceState main = controls.mainState();
    bool done = false;
    if (action == u"install"_s) {
        if (main != ServiceState::NotInstalled)
            throw Refusal(u"The services are installed already."_s);
        done = controls.install(inputs);
    } else if (action == u"uninstall"_s) {
        if (main == ServiceState::NotInstalled)
            throw Refusal(u"The services are not installed."_s);
        if (main == ServiceState::Running)
            controls.startOrStop(inputs);
        done = controls.install(inputs);
    } else if (action == u"start"_s) {
        if (main != ServiceState::Stopped)
            throw Refusal(u"The main service is %1."_s.arg(stateWord(main)));
        done = controls.startOrStop(inputs);
    } else {
        if (main != ServiceState::Running)
            throw Refusal(u"The main service is %1."_s.arg(stateWord(main)));
        done = controls.startOrStop(inputs);
    }
    // Only start and stop save the interval, so install passes a given --interval to the services
    // without changing the stored choice.
    if (action == u"start"_s || action == u"stop"_s)
        settings.setServiceIntervalPosition(position);
    // The states are read again after the action, so the printout shows the outcome rather than
    // the state before it.
    out(u"MorvaneService: "_s + stateWord(controls.mainState()));
    out(u"MorvChatService: "_s + stateWord(controls.chatState()));
    // Exits 1 when the controls report the action as not done, even though the new states are
    // still printed.
    return done ? 0 : 1;
}

// --yes lets the prompter answer the questions. Compact and convert resolve the server and branch,
// while repair takes only a FILE argument.
int commandMaintenance(const Arguments& args)
{
    const QString action = args.positional.value(1);
    CtlPrompter prompter(args.flag("--yes"));
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    if (action == u"compact"_s) {
        const QString server = serverFolderOf(args, settings);
        const QString branch = branchOf(args, settings);
        // Each database the compaction handles goes through compactWithRepairOffer with this
        // prompter.
        const QStringList report = CompactServerData(server, branch, clock->today().year(),
            [&](const QString& database) { return compactWithRepairOffer(database, prompter); });
        for (const QString& line : report)
            out(line);
        // Failure is detected only from the report text. A line ending in ` data compacting
        // failed.` gives exit 1, so a change to that wording in the report would turn failures
        // into exit 0.
        const bool failed = std::any_of(report.begin(), report.end(),
            [](const QString& line) { return line.endsWith(u" data compacting failed."_s); });
        return failed ? 1 : 0;
    }
    if (action == u"repair"_s) {
        const QString file = args.positional.value(2);
        if (file.isEmpty())
            throw UsageError(MaintenanceUsage);
        const RepairResult result = RepairMyFile(file);
        if (!result.ok)
            throw Refusal(result.message);
        out(result.message);
        return 0;
    }
    if (action == u"convert"_s) {
        bool ok = false;
        const int year = args.positional.value(2).toInt(&ok);
        // The year must parse as a whole number no lower than FirstMaintainedYear; anything else
        // shows the usage.
        if (!ok || year < FirstMaintainedYear)
            throw UsageError(MaintenanceUsage);
        const QString server = serverFolderOf(args, settings);
        const QString branch = branchOf(args, settings);
        const paths::ServerLayout layout(server);
        const QString database = layout.transactionDatabase(branch, QString::number(year));
        if (!QFileInfo::exists(database))
            throw Refusal(
                u"Database in "_s + layout.yearFolder(branch, QString::number(year)) + u" not found."_s);
        const QString version = databaseVersion(database);
        const QString question
            = conversionQuestion(branch, QString::number(year), version, launcherVersion());
        // The question names the branch, the year and both versions. A no answer stops with the
        // prompter's unchanged message before UpdateDatabase is called.
        if (!prompter.messageBox(Prompter::Icon::Question, question, true, false))
            throw Refusal(prompter.unchangedText());
        // The new database is built from the conversion template in the program's dummy folder.
        const QString templateDatabase
            = paths::join(ctlProgramFolders().dummyFolder(), paths::text(paths::name::ConversionTemplate));
        const ConversionResult result = UpdateDatabase(
            layout.yearFolder(branch, QString::number(year)), templateDatabase, launcherVersion(), &prompter);
        if (!result.ok)
            throw Refusal(result.message);
        // On success only the file name of result.backup is printed, not its full path.
        out(u"%1 %2 converted to %3; the old database was kept as %4."_s.arg(
            branch, QString::number(year), launcherVersion(), QFileInfo(result.backup).fileName()));
        return 0;
    }
    throw UsageError(MaintenanceUsage);
}

} // namespace

// The first option list holds options that take a value and the second the bare flags, as
// `--folder` and `--no-share` show.
void addLauncherCommands(QList<Command>& commands)
{
    commands << Command { u"launcher"_s, LauncherUsage, {}, {}, commandLauncher };
    commands << Command { u"server"_s, ServerUsage, { u"--folder"_s }, { u"--no-share"_s }, commandServer };
    commands << Command { u"service"_s, ServiceUsage, { u"--interval"_s, u"--account"_s }, {},
        commandService };
    commands << Command { u"maintenance"_s, MaintenanceUsage, {}, {}, commandMaintenance };
}

} // namespace drav::ctl
