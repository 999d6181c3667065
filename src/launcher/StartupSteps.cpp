/*
 * Prepares a computer for its first run. It recovers the server folder from the settings or
 * check.txt, and converts between a server folder and the server's name and share path. It can
 * also build the server's folder tree with its seed copies. `prepareFirstRun` returns at once when
 * the user database exists. Otherwise a server builds and shares its tree and a client copies the
 * seed files. It then checks for the main program and, on the first pass only, fetches the program
 * files from the server's update folder and looks again. Every copy goes to a ".part" file first
 * and then replaces the target.
 */
#include "launcher/StartupSteps.h"

#include "agents/HandOverFiles.h"
#include "foundation/DatabasePaths.h"
#include "foundation/FileModes.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "launcher/FolderSharing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace drav::launcher {

namespace name = paths::name;

namespace {

// A missing source fails without touching the target. A stale ".part" file is removed first
// because `QFile::copy` does not overwrite an existing file, and a failed replace removes the part
// file again.
bool copyReplacing(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isFile())
        return false;
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(from, part))
        return false;
    QString error;
    if (!paths::replaceFile(part, to, error)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// Copies every file (not folder) of from into to, replacing. Returns the names that failed.
QStringList copyFiles(const QString& from, const QString& to)
{
    // A missing source folder gives an empty list, not a failure. Hidden files are copied and
    // subfolders skipped, and failures are reported by target path.
    QStringList failed;
    const QDir source(from);
    if (!source.exists())
        return failed;
    const QStringList files = source.entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : files) {
        if (!copyReplacing(source.filePath(file), paths::join(to, file)))
            failed << paths::join(to, file);
    }
    return failed;
}

QString systemsFolder(const QString& installRoot)
{
    return paths::findEntry(installRoot, paths::text(name::SystemsFolder));
}

QString seedFolder(const QString& installRoot)
{
    return paths::findEntry(systemsFolder(installRoot), paths::text(name::TempFolder));
}

// All four seed files are attempted even after a failure; each failure is recorded by its target
// path in the holvard folder.
QStringList copySeedFiles(const QString& installRoot, const QString& serverFolder)
{
    QStringList failed;
    const paths::ServerLayout layout(serverFolder);
    const QString seed = seedFolder(installRoot);
    for (const char16_t* file :
        { name::UserDatabase, name::LibraryDatabase, name::ChatDatabase, name::MissionVision }) {
        const QString source = paths::findEntry(seed, paths::text(file));
        const QString target = paths::findEntry(layout.holvardFolder(), paths::text(file));
        if (!copyReplacing(source, target))
            failed << target;
    }
    return failed;
}

void makeFolder(const QString& folder, QStringList& failed)
{
    if (!filemodes::makeFolders(folder))
        failed << folder;
}

} // namespace

// A stored setting wins. Otherwise the first line of check.txt is used if it names an existing
// folder; it is saved with a trailing separator and returned. Without either, the result is empty
// and the settings stay as they were.
QString recoverServerPath(Settings& settings, const QString& installRoot)
{
    const QString stored = settings.serverPath();
    if (!stored.isEmpty())
        return stored;
    const QString line
        = agents::HandOverFiles::firstLineOf(paths::join(installRoot, QStringLiteral("check.txt"))).trimmed();
    if (line.isEmpty() || !QFileInfo(line).isDir())
        return {};
    const QString folder = paths::withTrailingSeparator(line);
    settings.setServerPath(folder);
    return folder;
}

QString serverNameFromFolder(const QString& serverFolder)
{
    QString folder = serverFolder;
    // Backslashes become slashes first, so "\\host\..." is handled like "//host/...".
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString shareEnding
        = QStringLiteral("/") + QString::fromLatin1(FolderSharing::ShareName) + QStringLiteral("/");
    const bool unc = folder.startsWith(QStringLiteral("//"));
    // The share ending is matched case-insensitively. "//host/<share>/" gives "host", and a UNC
    // path with another ending gives everything after the "//". A local path without the share
    // ending gives an empty name.
    if (folder.endsWith(shareEnding, Qt::CaseInsensitive)) {
        folder.chop(shareEnding.size());
        if (unc)
            folder.remove(0, 2);
        return folder;
    }
    if (unc)
        return folder.mid(2);
    return {};
}

// Builds the share path from a name: "host" gives "//host/<share>/".
QString clientServerFolder(const QString& serverName)
{
    return QStringLiteral("//") + serverName + QStringLiteral("/")
        + QString::fromLatin1(FolderSharing::ShareName) + QStringLiteral("/");
}

// Every folder is attempted even after a failure, and each one that cannot be made is listed. Then
// the seed files, the initial data and the program files are copied. The returned list holds every
// folder and copy target that failed.
QStringList buildServerTree(
    const QString& installRoot, const QString& serverFolder, const QString& branch, int year)
{
    QStringList failed;
    const paths::ServerLayout layout(serverFolder);
    // Padded to four digits; 987 becomes "0987" and 2024 stays as it is.
    const QString yearText = QString::number(year).rightJustified(4, QLatin1Char('0'));
    const QString update = paths::join(serverFolder, paths::text(name::HolvardUpdate));
    const QString updateDummy = paths::join(update, QStringLiteral("Dummy"));
    makeFolder(serverFolder, failed);
    makeFolder(layout.dataPath(), failed);
    makeFolder(layout.branchFolder(branch), failed);
    makeFolder(layout.yearFolder(branch, yearText), failed);
    makeFolder(layout.picturesFolder(branch), failed);
    makeFolder(layout.holvardFolder(), failed);
    makeFolder(update, failed);
    makeFolder(updateDummy, failed);

    failed << copySeedFiles(installRoot, serverFolder);
    const QString initData = paths::findEntry(systemsFolder(installRoot), paths::text(name::InitDataFolder));
    failed << copyFiles(initData, layout.branchFolder(branch));
    failed << copyFiles(paths::findEntry(initData, paths::text(name::InitDataYearFolder)),
        layout.yearFolder(branch, yearText));
    // Only the files of the systems folder, not its subfolders, go into the update folder. This is
    // the copy that `prepareFirstRun` fetches on other machines.
    failed << copyFiles(systemsFolder(installRoot), update);
    failed << copyFiles(
        paths::findEntry(systemsFolder(installRoot), paths::text(name::DummyFolder)), updateDummy);
    return failed;
}

// Runs at most two passes. A pass ends the run with titleSet when the user database exists or when
// the main program is present. The first pass fetches the program from the server's update folder
// when it is missing. A role other than Server or Client only runs the checks.
PreparationResult prepareFirstRun(const PreparationInput& input, FolderSharing& sharing)
{
    PreparationResult result;
    for (int pass = 1; pass <= 2; ++pass) {
        result.passes = pass;
        const paths::ServerLayout layout(input.serverFolder);
        const bool ready = !input.serverFolder.isEmpty() && QFileInfo::exists(layout.userDatabase());
        if (ready) {
            result.titleSet = true;
            return result;
        }
        if (input.role == Role::Server && !input.serverFolder.isEmpty()) {
            result.failures << buildServerTree(
                input.installRoot, input.serverFolder, input.branch, input.year);
            // The share and access results are not checked; only the tree's failures are
            // collected.
            sharing.share(input.serverFolder);
            sharing.grantAccess(input.serverFolder);
            result.prepared = true;
        } else if (input.role == Role::Client && !input.serverFolder.isEmpty()) {
            result.failures << copySeedFiles(input.installRoot, input.serverFolder);
            result.prepared = true;
        }
        const QString systems = systemsFolder(input.installRoot);
        if (QFileInfo(paths::join(systems, QString::fromLatin1(MainProgramName))).isFile()) {
            result.titleSet = true;
            return result;
        }
        // The fetch is tried only once, and never without a server folder.
        if (pass == 2 || input.serverFolder.isEmpty())
            break;
        // The program folder lacks the main program: fetch the copy the server keeps, then look again.
        const QString dummy = paths::findEntry(systems, paths::text(name::DummyFolder));
        filemodes::makeFolders(dummy);
        const QString update = paths::join(input.serverFolder, paths::text(name::HolvardUpdate));
        result.failures << copyFiles(update, systems);
        result.failures << copyFiles(paths::join(update, QStringLiteral("Dummy")), dummy);
        const QString program = paths::join(systems, QString::fromLatin1(MainProgramName));
        // The owner and group execute bits are added so the fetched program can run.
        if (QFileInfo(program).isFile())
            QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner | QFile::ExeGroup);
    }
    return result;
}

QString launcherVersion()
{
    return programVersionText();
}

} // namespace drav::launcher
