/*
 * Verifies a backup folder against its manifest and restores it either into a new folder or over a
 * live server folder. verifyBackup reads the manifest and checks each listed file's presence, size
 * and SHA-256, and runs an integrity check on each database entry. Both restore paths call
 * verifyBackup first and refuse on any problem. copyFiles copies each file and checks the copy's
 * checksum; restoreCopy uses it directly and restoreServerFolder uses it for staging.
 * restoreServerFolder holds the maintenance lock from before staging until after the renames that
 * swap Holvard and DataServ, and copies the folder's lock, registrations and last-backup record
 * into the staged Holvard first.
 */
#include "backup/ServerRestore.h"

#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/FileModes.h"
#include "foundation/MaintenanceLock.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace drav::backup {

using namespace Qt::StringLiterals;

namespace {

// An empty Progress is allowed, since every function defaults it to {}; every report goes through
// this check.
void tell(const Progress& progress, const QString& line)
{
    if (progress)
        progress(line);
}

// Copies the manifest's files from a backup into target and checks each copy's checksum. Empty on success.
QString copyFiles(
    const Manifest& manifest, const QString& backupFolder, const QString& target, const Progress& progress)
{
    // Counts only copies that passed their checksum, so a "[3/10]" line means the third file was
    // copied and confirmed.
    int done = 0;
    for (const ManifestEntry& entry : manifest.files) {
        const QString from = backupFolder + u'/' + entry.path;
        const QString to = target + u'/' + entry.path;
        if (!QDir().mkpath(QFileInfo(to).absolutePath()))
            return u"Cannot make the folder of "_s + to;
        // QFile::copy refuses to overwrite an existing destination, so any file already at that
        // path is removed first.
        QFile::remove(to);
        QFile source(from);
        if (!source.copy(to))
            return u"Cannot copy "_s + entry.path + u": "_s + source.errorString();
        filemodes::removeOthersAccess(to);
        QString error;
        const QString sha = sha256Of(to, error);
        // A read failure fills error and is reported as it is; an empty error with a mismatch
        // means the copy was read but its digest differs from the manifest's.
        if (sha != entry.sha256)
            return error.isEmpty() ? u"The copy of "_s + entry.path + u" differs from the backup."_s : error;
        ++done;
        tell(progress,
            u"["_s + QString::number(done) + u'/' + QString::number(manifest.files.size()) + u"] "_s
                + entry.path + u"  restored"_s);
    }
    // Empty means success. The first failure stops the loop and leaves the earlier copies in
    // target; the caller decides whether to remove them.
    return {};
}

bool emptyOrMissing(const QString& folder)
{
    const QDir dir(folder);
    // Hidden entries count, so a folder holding only a dotfile is not empty; a missing folder also
    // qualifies because restoreCopy creates it.
    return !dir.exists() || dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Copies the files of one folder (not its sub-folders) into another.
void carryFiles(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!source.exists())
        return;
    QDir().mkpath(to);
    // Copy failures are ignored, and a name already present in to keeps its content because
    // QFile::copy does not overwrite.
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden))
        QFile::copy(source.filePath(name), to + u'/' + name);
}

} // namespace

VerifyOutcome verifyBackup(const QString& backupFolder, const Progress& progress)
{
    VerifyOutcome outcome;
    QString error;
    const std::optional<Manifest> manifest
        = readManifest(backupFolder + u'/' + paths::text(ManifestFileName), error);
    // An unreadable manifest gives one problem line, and ok stays false.
    if (!manifest) {
        outcome.problems << error;
        return outcome;
    }
    outcome.manifest = *manifest;
    int done = 0;
    for (const ManifestEntry& entry : manifest->files) {
        const QString file = backupFolder + u'/' + entry.path;
        const QFileInfo info(file);
        // The counter advances before the checks, so failed entries still use up a number: if
        // entry 2 is missing, entry 3 reports "[3/n]".
        ++done;
        if (!info.isFile()) {
            outcome.problems << entry.path + u": missing from the backup"_s;
            continue;
        }
        // Size is compared before hashing, so a file of the wrong size is reported without being
        // read.
        if (info.size() != entry.size) {
            outcome.problems << entry.path + u": "_s + QString::number(info.size())
                    + u" bytes where the manifest says "_s + QString::number(entry.size);
            continue;
        }
        QString readError;
        const QString sha = sha256Of(file, readError);
        if (sha != entry.sha256) {
            outcome.problems << entry.path + u": "_s
                    + (readError.isEmpty() ? u"the checksum differs from the manifest's"_s : readError);
            continue;
        }
        if (entry.database) {
            try {
                // The database is opened read-only only after its checksum matched. A DbError from
                // opening or checking becomes this file's problem line and does not end the
                // verification.
                Database db(file, Database::Mode::ReadOnly);
                const QStringList problems = db.integrityProblems();
                if (!problems.isEmpty()) {
                    outcome.problems << entry.path + u": fails its integrity check: "_s
                            + problems.mid(0, 3).join(u"; "_s);
                    continue;
                }
            } catch (const DbError& e) {
                outcome.problems << entry.path + u": "_s + e.message();
                continue;
            }
        }
        tell(progress,
            u"["_s + QString::number(done) + u'/' + QString::number(manifest->files.size()) + u"] "_s
                + entry.path + u"  verified"_s);
    }
    // Each failure branch adds exactly one line and moves on, so ok means every entry passed.
    outcome.ok = outcome.problems.isEmpty();
    return outcome;
}

RestoreOutcome restoreCopy(const QString& backupFolder, const QString& target, const Progress& progress)
{
    RestoreOutcome outcome;
    outcome.target = target;
    const VerifyOutcome verified = verifyBackup(backupFolder, progress);
    if (!verified.ok) {
        outcome.error = u"The backup "_s + backupFolder + u" is damaged; nothing was restored."_s;
        outcome.problems = verified.problems;
        return outcome;
    }
    if (!emptyOrMissing(target)) {
        outcome.error = u"The folder "_s + target + u" is not empty; restore into a new or empty folder."_s;
        return outcome;
    }
    if (!QDir().mkpath(target)) {
        outcome.error = u"Cannot make the folder "_s + target;
        return outcome;
    }
    outcome.error = copyFiles(verified.manifest, backupFolder, target, progress);
    outcome.ok = outcome.error.isEmpty();
    // files stays 0 after a failed copy; the partly filled target is left in place.
    outcome.files = outcome.ok ? int(verified.manifest.files.size()) : 0;
    return outcome;
}

RestoreOutcome restoreServerFolder(const ServerRestoreRequest& request, const Progress& progress)
{
    RestoreOutcome outcome;
    // An absolute path makes the staging folder, the Replaced folder and the messages name the
    // same place whatever the working directory.
    const QString server = QDir(request.serverFolder).absolutePath();
    outcome.target = server;
    // A Holvard directory is the only test that this is a server folder.
    if (!QFileInfo(server + u'/' + paths::text(paths::name::Holvard)).isDir()) {
        outcome.error = u"Not a server folder (no Holvard folder): "_s + server;
        return outcome;
    }
    const VerifyOutcome verified = verifyBackup(request.backupFolder, progress);
    if (!verified.ok) {
        outcome.error = u"The backup "_s + request.backupFolder + u" is damaged; nothing was restored."_s;
        outcome.problems = verified.problems;
        return outcome;
    }

    // The lock is taken only after verification succeeded, so a damaged backup never takes the
    // lock.
    maintenance::MaintenanceLock lock(server);
    // Held means another process has the lock and gets its refusal text, Failed passes on the
    // lock's own error, and Taken continues.
    switch (lock.acquire(request.program, u"restore from "_s + QFileInfo(request.backupFolder).fileName())) {
    case maintenance::MaintenanceLock::Outcome::Held:
        outcome.error = maintenance::refusalMessage(lock.holder(), false);
        return outcome;
    case maintenance::MaintenanceLock::Outcome::Failed:
        outcome.error = lock.error();
        return outcome;
    case maintenance::MaintenanceLock::Outcome::Taken:
        break;
    }
    if (lock.takenOver())
        tell(progress, u"Took over the lock of a restore that did not finish."_s);

    // The running list is kept in the outcome even when the restore proceeds, so the caller can
    // name the programs that lose their work.
    outcome.running = maintenance::runningPrograms(server);
    if (!outcome.running.isEmpty() && !request.proceedWithRunning) {
        outcome.error = u"Programs are working on the server folder; close them first, or give --yes to "
                        u"restore anyway (they will lose their work)."_s;
        return outcome;
    }

    // The stamp has one-second resolution, so a second request for the same moment finds existing
    // folders and is refused below.
    const QString stamp = request.moment.toString(u"yyyyMMdd-HHmmss"_s);
    const QString staging = server + u"/RestoreStaging-"_s + stamp;
    const QString replaced = server + u"/Replaced-"_s + stamp;
    if (QFileInfo::exists(staging) || QFileInfo::exists(replaced)) {
        outcome.error = u"A restore of that moment was made already: "_s + replaced;
        return outcome;
    }
    tell(progress, u"Restoring into "_s + staging);
    if (!QDir().mkpath(staging)) {
        outcome.error = u"Cannot make the folder "_s + staging;
        return outcome;
    }
    if (const QString error = copyFiles(verified.manifest, request.backupFolder, staging, progress);
        !error.isEmpty()) {
        // Staging is removed on failure so no partial copy is left beside the server folder.
        QDir(staging).removeRecursively();
        outcome.error = error + u" Nothing was replaced."_s;
        return outcome;
    }

    // What belongs to the folder rather than to the backup stays: the lock (still held during the swap),
    // the registrations and the record of the last backup.
    const QString holvard = paths::text(paths::name::Holvard);
    const QString stagedHolvard = staging + u'/' + holvard;
    QDir().mkpath(stagedHolvard);
    {
        // QSaveFile makes the file appear only on commit, so a failed write leaves no truncated
        // lock in the staged Holvard. That staged lock is what the server holds once the swap is
        // done.
        QSaveFile lockCopy(stagedHolvard + u'/' + paths::text(maintenance::LockFileName));
        const QByteArray text = lock.content();
        if (!lockCopy.open(QIODevice::WriteOnly) || lockCopy.write(text) != text.size()
            || !lockCopy.commit()) {
            QDir(staging).removeRecursively();
            outcome.error
                = u"Cannot write the maintenance lock into "_s + stagedHolvard + u"; nothing was replaced."_s;
            return outcome;
        }
    }
    const QString runningName = paths::text(maintenance::RunningFolderName);
    // Registrations carry over, so programs registered as running stay listed after the swap.
    carryFiles(server + u'/' + holvard + u'/' + runningName, stagedHolvard + u'/' + runningName);
    const QString lastBackup = server + u'/' + holvard + u'/' + paths::text(LastBackupFileName);
    if (QFileInfo::exists(lastBackup))
        QFile::copy(lastBackup, stagedHolvard + u'/' + paths::text(LastBackupFileName));

    // The swap: one rename per folder out of the way and one into its place.
    if (!QDir().mkpath(replaced)) {
        QDir(staging).removeRecursively();
        outcome.error = u"Cannot make the folder "_s + replaced + u"; nothing was replaced."_s;
        return outcome;
    }
    struct Move
    {
        QString from, to;
    };
    // Records each completed rename in order. undo reverses them newest first, so a staged folder
    // moves back out before the old one returns to its name.
    QList<Move> done;
    const auto undo = [&done]() {
        for (auto it = done.crbegin(); it != done.crend(); ++it)
            QDir().rename(it->to, it->from);
    };
    // Only these two top folders are swapped; everything else in the server folder stays as it is.
    for (const char16_t* top : { paths::name::Holvard, paths::name::DataServ }) {
        const QString name = paths::text(top);
        const QString current = server + u'/' + name;
        const QString staged = staging + u'/' + name;
        // A top folder the backup lacks is skipped, leaving the current one in place.
        if (!QFileInfo::exists(staged))
            continue;
        // When there is no current folder, nothing is moved aside and only the move into place is
        // recorded.
        if (QFileInfo::exists(current)) {
            if (!QDir().rename(current, replaced + u'/' + name)) {
                undo();
                outcome.error = u"Cannot move "_s + current + u" aside; nothing was replaced."_s;
                return outcome;
            }
            done.append({ current, replaced + u'/' + name });
        }
        if (!QDir().rename(staged, current)) {
            undo();
            outcome.error = u"Cannot move the restored "_s + name + u" into place; nothing was replaced."_s;
            return outcome;
        }
        done.append({ staged, current });
    }
    // Whatever the backup held outside Holvard and DataServ is deleted with staging.
    QDir(staging).removeRecursively();
    // The lock moved aside with the old Holvard is no longer anyone's.
    QFile::remove(replaced + u'/' + holvard + u'/' + paths::text(maintenance::LockFileName));
    // Released only after both renames, so the whole swap happens under the lock.
    lock.release();

    outcome.ok = true;
    outcome.replaced = replaced;
    // Counts every manifest file, including any deleted with staging.
    outcome.files = int(verified.manifest.files.size());
    tell(progress,
        u"Restored "_s + QString::number(outcome.files) + u" files into "_s + server
            + u"; the replaced folders are in "_s + replaced);
    return outcome;
}

} // namespace drav::backup
