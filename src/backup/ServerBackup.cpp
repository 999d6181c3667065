/*
 * Makes a complete backup of a server folder and keeps the record of it. backupServerFolder checks
 * the folder and the maintenance lock, then lists the files with serverFolderFiles and copies each
 * into a .partial folder. Databases go through the engine's online backup with retries and an
 * integrity check; other files are plain copies. Every copy is hashed into the manifest, then the
 * folder is renamed, the last-backup record written and older backups pruned. readLastBackup,
 * backupOverdue and backupReminder read that record back.
 */
#include "backup/ServerBackup.h"

#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/FileModes.h"
#include "foundation/MaintenanceLock.h"
#include "foundation/Paths.h"
#include "foundation/ProgramRegistration.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>
#include <algorithm>

namespace drav::backup {

using namespace Qt::StringLiterals;

namespace {

// A busy database is tried up to five times with half a second between attempts, about two seconds
// of waiting in all.
constexpr int BusyRetries = 5;
constexpr int BusyPauseMs = 500;
// Two days in seconds: 2 × 86,400 = 172,800.
constexpr qint64 OverdueSeconds = 2 * 24 * 60 * 60;

bool leftOut(const QString& relative)
{
    const QString holvard = paths::text(paths::name::Holvard) + u'/';
    // The comparisons ignore case, so the lock, the record and the running folder are left out
    // even when their names differ in case on disk.
    if (relative.compare(holvard + paths::text(maintenance::LockFileName), Qt::CaseInsensitive) == 0
        || relative.compare(holvard + paths::text(LastBackupFileName), Qt::CaseInsensitive) == 0
        || relative.startsWith(
            holvard + paths::text(maintenance::RunningFolderName) + u'/', Qt::CaseInsensitive))
        return true;
    // The engine's side files are skipped because a database copied through the online backup
    // needs none of them.
    for (const char* suffix : { "-journal", "-wal", "-shm" })
        if (relative.endsWith(QLatin1StringView(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

// Copies one database with the engine's online backup, waiting a while for a writer that holds the file.
void copyDatabase(const QString& from, const QString& to)
{
    for (int attempt = 1;; ++attempt) {
        try {
            // The target is removed first so each attempt starts with no file, including anything
            // a busy attempt left behind.
            QFile::remove(to);
            Database source(from, Database::Mode::ReadOnly);
            source.backupTo(to);
            return;
        } catch (const DbError& e) {
            // Any other error, or a busy error on the fifth attempt, is passed up to the caller.
            if (e.kind() != DbError::Kind::Busy || attempt >= BusyRetries)
                throw;
            QThread::msleep(BusyPauseMs);
        }
    }
}

} // namespace

QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + u" bytes"_s;
    if (bytes < 1024 * 1024)
        return QString::number(double(bytes) / 1024.0, 'f', 1) + u" KB"_s;
    // Example: 4,404,019 bytes is below one gigabyte and gives 4,404,019 / 1,048,576 = 4.2 MB.
    if (bytes < 1024LL * 1024 * 1024)
        return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + u" MB"_s;
    return QString::number(double(bytes) / (1024.0 * 1024.0 * 1024.0), 'f', 2) + u" GB"_s;
}

QList<SourceFile> serverFolderFiles(const QString& serverFolder)
{
    QList<SourceFile> files;
    const QDir server(serverFolder);
    for (const char16_t* top : { paths::name::Holvard, paths::name::DataServ }) {
        const QString root = server.filePath(paths::text(top));
        if (!QFileInfo(root).isDir())
            continue;
        // Links are not followed: a backup copies what lies in the server folder, nothing it points to.
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Paths are made relative to the server folder with "/" separators, the form that
            // leftOut and the manifest expect.
            const QString relative = server.relativeFilePath(path);
            if (leftOut(relative))
                continue;
            files.append({ relative, path, isDatabaseFile(path) });
        }
    }
    // Sorting gives the same file order on every run, whatever order the folders are read in.
    std::sort(files.begin(), files.end(),
        [](const SourceFile& a, const SourceFile& b) { return a.relative < b.relative; });
    return files;
}

QString branchOfServerFolder(const QString& serverFolder)
{
    QFile file(paths::ServerLayout(serverFolder).holvardFile(paths::text(paths::name::BranchFile)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the first line counts, without its line end and upper-cased: "main\n" gives "MAIN".
    return QString::fromUtf8(file.readLine()).trimmed().toUpper();
}

QString backupFolderName(const QString& branch, const QDateTime& moment)
{
    return branch + u'-' + moment.toString(u"yyyyMMdd-HHmmss"_s);
}

QStringList backupFolders(const QString& destination, const QString& branch)
{
    // The branch is escaped so its characters match literally. Because the match ignores case,
    // branch MAIN also matches "main-20260310-180000".
    const QRegularExpression pattern(u"^"_s + QRegularExpression::escape(branch) + u"-\\d{8}-\\d{6}$"_s,
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    const QDir dir(destination);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Only folders with a manifest are counted, so an unfinished folder is neither listed nor
        // pruned.
        if (pattern.match(name).hasMatch()
            && QFileInfo::exists(dir.filePath(name) + u'/' + paths::text(ManifestFileName)))
            names << name;
    }
    // The stamp sorts by time; the branch part is the same for all.
    std::sort(names.begin(), names.end(), [&branch](const QString& a, const QString& b) {
        // Comparing from the dash on compares only the stamps, which sort by time as text because
        // each field has a fixed width.
        return a.mid(branch.size()) < b.mid(branch.size());
    });
    return names;
}

QStringList pruneBackups(const QString& destination, const QString& branch, int keep)
{
    QStringList removed;
    QStringList folders = backupFolders(destination, branch);
    // A keep of zero or less is raised to one, so pruning never removes the newest backup.
    keep = std::max(keep, 1);
    while (folders.size() > keep) {
        const QString oldest = folders.takeFirst();
        // A folder that cannot be removed still leaves the list, so the loop ends, but it is not
        // reported as removed.
        if (QDir(QDir(destination).filePath(oldest)).removeRecursively())
            removed << oldest;
    }
    return removed;
}

BackupOutcome backupServerFolder(const BackupRequest& request, const Progress& progress)
{
    BackupOutcome outcome;
    const auto say = [&progress](const QString& line) {
        if (progress)
            progress(line);
    };
    const paths::ServerLayout layout(request.serverFolder);
    // The user database under Holvard marks a server folder; without it nothing is created in the
    // destination.
    if (!QFileInfo::exists(layout.userDatabase())) {
        outcome.error = u"Not a server folder (no "_s + paths::text(paths::name::Holvard) + u'/'
            + paths::text(paths::name::UserDatabase) + u"): "_s + request.serverFolder;
        return outcome;
    }
    // A held maintenance lock refuses the backup before any folder is made.
    if (const auto holder = maintenance::blockingHolder(maintenance::lockFileOf(request.serverFolder))) {
        outcome.error = maintenance::refusalMessage(*holder, false);
        return outcome;
    }
    const QString branch
        = request.branch.isEmpty() ? branchOfServerFolder(request.serverFolder) : request.branch;
    if (branch.isEmpty()) {
        outcome.error = u"The server folder names no branch (Holvard/direct.txt): give the branch."_s;
        return outcome;
    }
    const QDir destination(request.destination);
    if (!QDir().mkpath(request.destination)) {
        outcome.error = u"Cannot make the backup folder "_s + request.destination;
        return outcome;
    }
    const QString name = backupFolderName(branch, request.moment);
    const QString finished = destination.filePath(name);
    const QString partial = finished + u".partial"_s;
    // Two backups in the same second would get the same name, so the second one is refused instead
    // of replacing the first.
    if (QFileInfo::exists(finished)) {
        outcome.error = u"A backup of that moment exists already: "_s + finished;
        return outcome;
    }
    QDir(partial).removeRecursively(); // left by a backup that was cut off
    if (!QDir().mkpath(partial)) {
        outcome.error = u"Cannot make the backup folder "_s + partial;
        return outcome;
    }
    // Every failure after the .partial folder exists goes through fail, which removes that folder
    // so no half backup is left.
    const auto fail = [&](const QString& error) {
        QDir(partial).removeRecursively();
        outcome.error = error;
        return outcome;
    };

    const QList<SourceFile> files = serverFolderFiles(request.serverFolder);
    // The branch recorded is the one that names the folder, whether it was given or read from
    // direct.txt.
    Manifest manifest { branch, request.moment, paths::withTrailingSeparator(request.serverFolder), {} };
    say(u"Backing up "_s + QString::number(files.size()) + u" files of "_s + request.serverFolder
        + u" into "_s + finished);
    int done = 0;
    for (const SourceFile& file : files) {
        // The copy keeps the relative layout under the .partial folder, and its parent folders are
        // made as needed.
        const QString target = partial + u'/' + file.relative;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return fail(u"Cannot make the folder of "_s + target);
        if (file.database) {
            try {
                copyDatabase(file.path, target);
                // The copy is opened read-only for the integrity check; at most three of its
                // problems go into the error.
                Database copy(target, Database::Mode::ReadOnly);
                const QStringList problems = copy.integrityProblems();
                if (!problems.isEmpty())
                    return fail(u"The copy of "_s + file.relative + u" fails its integrity check: "_s
                        + problems.mid(0, 3).join(u"; "_s));
            } catch (const DbError& e) {
                return fail(u"Cannot back up "_s + file.relative + u": "_s + e.message());
            }
        } else {
            // QFile::copy does not overwrite, so an existing target is removed first.
            QFile::remove(target);
            QFile source(file.path);
            if (!source.copy(target))
                return fail(u"Cannot copy "_s + file.relative + u": "_s + source.errorString());
            filemodes::removeOthersAccess(target);
        }
        QString error;
        // The hash and the size come from the copy, not the source, so the manifest describes
        // exactly what the backup holds.
        const QString sha = sha256Of(target, error);
        if (sha.isEmpty())
            return fail(error);
        const qint64 size = QFileInfo(target).size();
        manifest.files.append({ file.relative, size, sha, file.database });
        outcome.bytes += size;
        ++done;
        say(u"["_s + QString::number(done) + u'/' + QString::number(files.size()) + u"] "_s + file.relative
            + u"  "_s + sizeText(size) + (file.database ? u"  checked"_s : QString()));
    }

    // QSaveFile writes to a temporary file and replaces the manifest only on commit, so the
    // manifest is either whole or absent.
    QSaveFile out(partial + u'/' + paths::text(ManifestFileName));
    const QByteArray json = manifestJson(manifest);
    if (!out.open(QIODevice::WriteOnly) || out.write(json) != json.size() || !out.commit())
        return fail(u"Cannot write the manifest: "_s + out.errorString());
    // The rename is the last step; until it happens the folder keeps the .partial name and no
    // listing of backups counts it.
    if (!QDir().rename(partial, finished))
        return fail(u"Cannot rename "_s + partial + u" to "_s + finished);

    outcome.ok = true;
    outcome.folder = finished;
    outcome.files = done;
    // The record is written only for a finished backup, and the outcome does not depend on whether
    // writing it succeeds.
    writeLastBackup(request.serverFolder, { request.moment, finished });
    // Pruning runs after the new folder is finished, so keep counts the new backup among those
    // kept.
    outcome.pruned = pruneBackups(request.destination, branch, request.keep);
    for (const QString& removed : std::as_const(outcome.pruned))
        say(u"Removed the older backup "_s + removed);
    say(u"Backup complete: "_s + QString::number(done) + u" files, "_s + sizeText(outcome.bytes) + u", in "_s
        + finished);
    return outcome;
}

std::optional<LastBackup> readLastBackup(const QString& serverFolder)
{
    QFile file(paths::ServerLayout(serverFolder).holvardFile(paths::text(LastBackupFileName)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The first line is the ISO time; an unreadable time means there is no record at all.
    const QDateTime when = QDateTime::fromString(QString::fromUtf8(file.readLine()).trimmed(), Qt::ISODate);
    if (!when.isValid())
        return std::nullopt;
    // The second line is the backup folder, which is empty when that line is missing.
    return LastBackup { when, QString::fromUtf8(file.readLine()).trimmed() };
}

bool writeLastBackup(const QString& serverFolder, const LastBackup& record)
{
    QSaveFile file(paths::ServerLayout(serverFolder).holvardFile(paths::text(LastBackupFileName)));
    // Two lines, the time and then the folder, in the layout readLastBackup reads; QSaveFile
    // replaces the old record only on commit.
    const QByteArray text = record.when.toString(Qt::ISODate).toUtf8() + '\n' + record.folder.toUtf8() + '\n';
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

bool backupOverdue(const std::optional<LastBackup>& last, const QDateTime& now)
{
    // Example: a backup made on 10 March at 18:00 is overdue from 12 March at 18:00:01 on, once
    // more than 172,800 seconds have passed.
    return !last || last->when.secsTo(now) > OverdueSeconds;
}

BackupReminder backupReminder(const QString& serverFolder, const QDateTime& now)
{
    const std::optional<LastBackup> last = readLastBackup(serverFolder);
    BackupReminder reminder;
    reminder.warning = backupOverdue(last, now);
    // The time is shown in 12-hour form with AM or PM, and the warning wording differs between no
    // record and an old one.
    reminder.text
        = u"Last backup: "_s + (last ? last->when.toString(u"MM/dd/yyyy hh:mm AP"_s) : u"none yet"_s);
    if (reminder.warning)
        reminder.text += last ? u"  - Warning: older than two days. Please make a backup."_s
                              : u"  - Warning: this server folder has no backup. Please make one."_s;
    return reminder;
}

} // namespace drav::backup
