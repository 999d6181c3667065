/*
 * Decides which branch a server folder serves by cross-checking three records: the branch name
 * kept in the settings, the first line of the branch file, and the branch folders under the data
 * path. readBranchIdentity gathers and normalises the records, decideBranchIdentity applies the
 * rule alone, and checkBranchIdentity then writes the chosen name back to whichever record
 * disagreed. outletKnown separately looks the name up among the outlets of the server's user
 * database or its seed copy.
 */
#include "launcher/BranchIdentity.h"

#include "agents/HandOverFiles.h"
#include "foundation/DbError.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "records/AreaStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace drav::launcher {

namespace {

// name must already be trimmed and upper-cased. An empty name never counts as listed, so an absent
// record cannot match a folder.
bool folderListed(const QStringList& folders, const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QString& folder : folders) {
        if (folder.trimmed().toUpper() == name)
            return true;
    }
    return false;
}

IdentityDecision inconsistent(const QString& message)
{
    IdentityDecision d;
    d.outcome = IdentityDecision::Outcome::Inconsistent;
    // An inconsistent decision carries the marker as its branch instead of any record's name.
    d.branch = QString::fromLatin1(IdentityMarker);
    d.message = message;
    return d;
}

IdentityDecision branchDecision(const QString& branch)
{
    IdentityDecision d;
    d.outcome = IdentityDecision::Outcome::Branch;
    d.branch = branch;
    return d;
}

QString branchFilePath(const QString& serverFolder)
{
    paths::ServerLayout layout(serverFolder);
    return paths::findEntry(layout.holvardFolder(), paths::text(paths::name::BranchFile));
}

} // namespace

QString identityMessage(const QString& first, const QString& branch, const QString& second)
{
    QStringList parts { QStringLiteral("Warning!!!"), QString(), first, QString() };
    if (!branch.isEmpty())
        parts << branch << QString();
    if (!second.isEmpty())
        parts << second << QString();
    parts << QStringLiteral("Please call the Morvane Technicians for troubleshooting.");
    return parts.join(QLatin1Char('\n'));
}

IdentityDecision decideBranchIdentity(
    const QString& registry, const QString& branchFile, const QStringList& folders)
{
    const QString& r = registry;
    const QString& f = branchFile;
    // The branch file takes priority. Example: registry NORTH, file SOUTH and folders {south} give
    // SOUTH with the settings rewritten. With folders {north} the result is NORTH with the branch
    // file rewritten. With registry and file both SOUTH and no SOUTH folder the result is
    // inconsistent.
    if (!f.isEmpty()) {
        if (folderListed(folders, f)) {
            IdentityDecision d = branchDecision(f);
            d.rewriteSettings = r != f;
            return d;
        }
        if (r == f) {
            return inconsistent(
                identityMessage(QStringLiteral("Registry and Branch File recorded a Branch name of:"), f,
                    QStringLiteral("...but the Database Folder did not match.")));
        }
        if (folderListed(folders, r)) {
            IdentityDecision d = branchDecision(r);
            d.rewriteBranchFile = true;
            return d;
        }
        return inconsistent(identityMessage(
            QStringLiteral("System detected a corruption in the Registry, Branch File and Database Folder."),
            {}, {}));
    }
    // When there is no branch file, the registry alone must name an existing folder, and that name
    // is then written into the branch file.
    if (!r.isEmpty()) {
        if (folderListed(folders, r)) {
            IdentityDecision d = branchDecision(r);
            d.rewriteBranchFile = true;
            return d;
        }
        return inconsistent(identityMessage(QStringLiteral("Registry recorded a Branch name of:"), r,
            QStringLiteral("...but the Branch File and Database Folder did not match.")));
    }
    // Nothing recorded and no branch folders leaves the default outcome, a new installation.
    // Folders without any record are inconsistent.
    if (folders.isEmpty())
        return {};
    return inconsistent(
        identityMessage(QStringLiteral("Database Registry and Branch File could not be found."), {}, {}));
}

QStringList databaseFolders(const QString& serverFolder)
{
    const QString dataPath = paths::ServerLayout(serverFolder).dataPath();
    return QDir(dataPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
}

bool hasDatabaseFolder(const QString& serverFolder, const QString& branch)
{
    return folderListed(databaseFolders(serverFolder), branch.trimmed().toUpper());
}

IdentityDecision readBranchIdentity(const Settings& settings, const QString& serverFolder)
{
    const QString registry = settings.serverBranch().trimmed().toUpper();
    const QString branchFile
        = agents::HandOverFiles::firstLineOf(branchFilePath(serverFolder)).trimmed().toUpper();
    return decideBranchIdentity(registry, branchFile, databaseFolders(serverFolder));
}

IdentityDecision checkBranchIdentity(Settings& settings, const QString& serverFolder)
{
    // The path is taken here so that the rewrite goes to the same file that readBranchIdentity
    // reads.
    const QString fileName = branchFilePath(serverFolder);
    IdentityDecision d = readBranchIdentity(settings, serverFolder);
    if (d.rewriteSettings)
        settings.setServerBranch(d.branch);
    if (d.rewriteBranchFile)
        agents::HandOverFiles::writeLineTo(fileName, d.branch);
    return d;
}

bool outletKnown(const QString& serverFolder, const QString& programFolder, const QString& branch)
{
    const QString name = branch.trimmed().toUpper();
    if (name.isEmpty())
        return false;
    const QStringList candidates {
        paths::ServerLayout(serverFolder).userDatabase(),
        paths::join(paths::join(programFolder, paths::text(paths::name::TempFolder)),
            paths::text(paths::name::UserDatabase)),
    };
    // The server's user database is tried before the seed copy in the program's temp folder. A
    // missing file is skipped, and the first copy that yields an area code for the name decides.
    for (const QString& database : candidates) {
        if (!QFileInfo::exists(database))
            continue;
        try {
            if (branchAreaCode(database, name))
                return true;
        } catch (const DbError&) {
            // An unreadable copy counts as one without the outlet; the seed copy is tried next.
        }
    }
    return false;
}

} // namespace drav::launcher
