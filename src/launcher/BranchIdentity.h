#pragma once

#include <QString>
#include <QStringList>

namespace drav {
class Settings;
}

namespace drav::launcher {

// The marker the identity check gives when the three records of the branch disagree.
inline constexpr char IdentityMarker[] = "-SOMETHINGISWRONGHERE-";

// Which branch this installation serves, decided from three records that must agree: the settings copy
// (ServerBranch), the branch file (Holvard/direct.txt) and the branch folders under DataServ/.
struct IdentityDecision
{
    enum class Outcome {
        Branch, // branch names the branch
        NewInstallation, // no record at all: the branch is asked for
        Inconsistent, // the records disagree; message says how, and the launcher ends
    };
    Outcome outcome = Outcome::NewInstallation;
    QString branch; // the branch name, or the marker when inconsistent
    QString message;
    bool rewriteSettings = false; // the settings copy is to be replaced by branch
    bool rewriteBranchFile = false; // the branch file is to be replaced by branch
};

// The rule alone: registry and branchFile are upper-cased and trimmed by the caller; folders are the
// names of the branch folders as found (compared trimmed and upper-cased).
IdentityDecision decideBranchIdentity(
    const QString& registry, const QString& branchFile, const QStringList& folders);

// A warning of the identity check: "Warning!!!", the first text, the branch (when quoted), the second text
// and the call for the technicians, each separated by a blank line.
QString identityMessage(const QString& first, const QString& branch, const QString& second);

// The decision for a server folder, without writing anything back.
IdentityDecision readBranchIdentity(const Settings& settings, const QString& serverFolder);

// The check on a server folder: reads the three records, decides, and writes back the settings copy or the
// branch file where the decision says so.
IdentityDecision checkBranchIdentity(Settings& settings, const QString& serverFolder);

// The sub-folders of DataServ/ ("." and ".." aside), as the file system lists them.
QStringList databaseFolders(const QString& serverFolder);

// The folder test: a database folder of that name exists (names compared trimmed and upper-cased).
bool hasDatabaseFolder(const QString& serverFolder, const QString& branch);

// The outlet test: the user database of the server folder, or else the seed copy in the program folder's
// temp/, lists an outlet whose description or address is the branch name (without regard to case).
bool outletKnown(const QString& serverFolder, const QString& programFolder, const QString& branch);

} // namespace drav::launcher
