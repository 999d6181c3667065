#pragma once

#include <QString>
#include <QStringList>

namespace drav {
class Settings;
}

namespace drav::launcher {

class FolderSharing;

enum class Role { Server, Client };

// The name of the main program in the program folder.
inline constexpr char MainProgramName[] = "Dravenle";
// The title line once the server folder is ready.
inline constexpr char ReadyTitle[] = "Dravenle Marketing Direct Selling System.";

// The server folder when the setting is empty: the first line of check.txt in the installation root,
// trimmed, with a separator added. It is saved as the setting and returned only when it names an existing
// folder (the file system tells paths apart by case, so the text is kept as written). Otherwise the
// setting stays empty and an empty text is returned. A setting that is already there is returned as it is.
QString recoverServerPath(Settings& settings, const QString& installRoot);

// The client's server name when the setting is empty, derived from the server folder: "//NAME/MORVANE$/"
// (or with back-slashes) gives NAME, any other folder beginning with two slashes loses them, any other
// folder gives nothing.
QString serverNameFromFolder(const QString& serverFolder);

// The server folder a client reaches a server of that name through.
QString clientServerFolder(const QString& serverName);

// Builds the server folder tree of a branch, as server setup and first-run preparation both do: the
// folders (existing ones kept), the seed copies of the shared files into Holvard/ (replacing), the seed
// files of a new branch and year, and the program files into HolvardUpdate/. Each step is tried on its own;
// what failed is returned (empty when everything went through).
QStringList buildServerTree(
    const QString& installRoot, const QString& serverFolder, const QString& branch, int year);

struct PreparationInput
{
    Role role = Role::Server;
    QString installRoot; // ends with a separator
    QString serverFolder; // ends with a separator; may be empty
    QString branch;
    int year = 0;
};

struct PreparationResult
{
    bool titleSet = false; // the title line reads ReadyTitle
    int passes = 0; // 1 or 2
    bool prepared = false; // a folder tree or seed copies were made
    QStringList failures; // steps that did not go through
};

// First-run preparation, at most two passes: a server folder without its user database gets its tree (on a
// server, with the share and the group's access) or the seed copies (on a client); a program folder without
// the main program is filled from the server folder's HolvardUpdate/ once.
PreparationResult prepareFirstRun(const PreparationInput& input, FolderSharing& sharing);

// The launcher's version: "v" major "." minor, "." revision only when not 0.
QString launcherVersion();

} // namespace drav::launcher
