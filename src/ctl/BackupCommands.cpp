/*
 * Turns the backup and restore command lines into requests for the backup module and prints the
 * outcomes. Each command resolves its folders to absolute paths and takes its moment from the
 * command's clock. Progress lines go to stdout only without --json. A failed outcome becomes a
 * Refusal carrying the module's own error text.
 */
#include "backup/ServerBackup.h"
#include "backup/ServerRestore.h"
#include "ctl/CtlCommand.h"
#include "foundation/Clock.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

// `dravctl backup` and `dravctl restore`: the backup of a server folder and its way back.
namespace drav::ctl {

namespace {

using namespace Qt::StringLiterals;

// The --server option wins over the settings' server path. When both are empty it is a usage
// error, so the command stops before any backup or restore work starts.
QString serverFolderOf(const Arguments& args)
{
    QString server = args.value("--server");
    if (server.isEmpty())
        server = Settings().serverPath();
    if (server.isEmpty())
        throw UsageError(u"no server folder: give --server DIR"_s);
    return QDir(server).absolutePath();
}

// Drops the milliseconds so the moment has the seconds resolution of the YYYYMMDD-HHMMSS stamp
// named in the usage.
QDateTime wholeSeconds(const QDateTime& moment)
{
    return QDateTime(
        moment.date(), QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));
}

// An empty Progress under --json keeps progress lines off stdout, where outJson writes the one
// result object.
backup::Progress progressFor(const Arguments& args)
{
    if (args.json())
        return {};
    return [](const QString& line) { out(line); };
}

int commandBackup(const Arguments& args)
{
    const QString to = args.value("--to");
    if (to.isEmpty())
        throw UsageError(u"backup needs --to DIR"_s);
    const Settings settings;
    backup::BackupRequest request;
    request.serverFolder = serverFolderOf(args);
    request.destination = QDir(to).absolutePath();
    // Surrounding blanks are cut and the name is upper-cased, so " north " is passed as "NORTH".
    request.branch = args.value("--branch").trimmed().toUpper();
    request.moment = wholeSeconds(makeClock(args)->now());
    // The setting is only the default. A --keep given on the command line replaces it after
    // validation.
    request.keep = settings.readNumber(u"Backup"_s, u"Keep"_s, backup::DefaultKeep);
    if (args.has("--keep")) {
        bool ok = false;
        request.keep = args.value("--keep").toInt(&ok);
        // "abc" fails the conversion and "0" passes it but falls below 1, so both are usage
        // errors.
        if (!ok || request.keep < 1)
            throw UsageError(u"--keep needs a number of 1 or more"_s);
    }
    // Without --json the progress lines are the only output of a successful backup.
    const backup::BackupOutcome outcome = backup::backupServerFolder(request, progressFor(args));
    if (!outcome.ok)
        throw Refusal(outcome.error);
    if (args.json())
        outJson({ { u"folder"_s, outcome.folder }, { u"files"_s, outcome.files },
            { u"bytes"_s, outcome.bytes }, { u"pruned"_s, QJsonArray::fromStringList(outcome.pruned) } });
    return 0;
}

int commandRestore(const Arguments& args)
{
    // positional[0] is the command word "restore", so the backup folder is positional[1]. A third
    // word is refused.
    const QString from = args.positional.value(1);
    if (from.isEmpty() || args.positional.size() > 2)
        throw UsageError(u"restore takes one backup folder"_s);
    const QString backupFolder = QDir(from).absolutePath();
    if (!QFileInfo(backupFolder).isDir())
        throw Refusal(u"No backup folder "_s + backupFolder);
    backup::RestoreOutcome outcome;
    // With --to the backup is only copied into that folder. serverFolderOf is not called, so no
    // server folder needs to be known.
    if (args.has("--to")) {
        outcome
            = backup::restoreCopy(backupFolder, QDir(args.value("--to")).absolutePath(), progressFor(args));
    } else {
        backup::ServerRestoreRequest request;
        request.backupFolder = backupFolder;
        request.serverFolder = serverFolderOf(args);
        request.moment = wholeSeconds(makeClock(args)->now());
        request.program = u"dravctl restore"_s;
        // The global --yes flag becomes the permission to restore while programs are still
        // registered on the server folder.
        request.proceedWithRunning = args.flag("--yes");
        outcome = backup::restoreServerFolder(request, progressFor(args));
    }
    // The programs are listed either way: on stdout as information after a restore, on stderr
    // before the refusal when the restore was stopped.
    for (const maintenance::RunningProgram& program : std::as_const(outcome.running)) {
        if (outcome.ok)
            out(u"Was running: "_s + maintenance::describe(program));
        else
            err(u"running: "_s + maintenance::describe(program));
    }
    if (!outcome.ok) {
        for (const QString& problem : std::as_const(outcome.problems))
            err(problem);
        throw Refusal(outcome.error);
    }
    if (args.json())
        outJson({ { u"target"_s, outcome.target }, { u"files"_s, outcome.files },
            { u"replaced"_s, outcome.replaced } });
    return 0;
}

} // namespace

// --branch and --yes are global options, so each command here lists only its own value options and
// no flags.
void addBackupCommands(QList<Command>& commands)
{
    commands << Command { u"backup"_s,
        u"backup --to DIR [--keep N] [--branch NAME]\n"
        u"    back up every database and picture of the server folder into DIR/<branch>-YYYYMMDD-HHMMSS,\n"
        u"    each copy checked, with manifest.json; keeps the last N (setting Backup/Keep, default 14)"_s,
        { u"--to"_s, u"--keep"_s }, {}, commandBackup };
    commands << Command { u"restore"_s,
        u"restore FROM [--to DIR] [--yes]\n"
        u"    verify a backup folder and restore it: into DIR for inspection, or over the server folder\n"
        u"    (under the maintenance lock; --yes restores although programs are running on it; the\n"
        u"    replaced folders are kept in <server>/Replaced-YYYYMMDD-HHMMSS)"_s,
        { u"--to"_s }, {}, commandRestore };
}

} // namespace drav::ctl
