#pragma once

#include <QString>
#include <QStringList>

namespace drav::paths {

// Every file and folder of the server folder and the program folder has exactly one spelling, given here.
// Where people may have made an entry by hand with another case, findEntry() looks it up case-insensitively.
namespace name {
inline constexpr char16_t Holvard[] = u"Holvard";
inline constexpr char16_t HolvardUpdate[] = u"HolvardUpdate";
inline constexpr char16_t DataServ[] = u"DataServ";
inline constexpr char16_t Pictures[] = u"Pictures";
inline constexpr char16_t UserDatabase[] = u"holvard.mdb";
inline constexpr char16_t ChatDatabase[] = u"chatter.mdb";
inline constexpr char16_t LibraryDatabase[] = u"KORBLIB.mdb";
inline constexpr char16_t TransactionDatabase[] = u"KORB.mdb";
inline constexpr char16_t SmsDatabase[] = u"KORBSMS.mdb";
inline constexpr char16_t CompanionDatabase[] = u"KORBTMP.mdb";
inline constexpr char16_t BranchFile[] = u"direct.txt";
inline constexpr char16_t VersionsFile[] = u"versions.txt";
inline constexpr char16_t AdText[] = u"adtext.txt";
inline constexpr char16_t AdLogo[] = u"adlogo.gif";
inline constexpr char16_t MissionVision[] = u"misvismorvane.txt";
inline constexpr char16_t AdminText[] = u"textmorvane.txt";
inline constexpr char16_t SmsCount[] = u"smscount.txt";
inline constexpr char16_t DeletionLog[] = u"indirect.tmp";

inline constexpr char16_t SystemsFolder[] = u"Systems";
inline constexpr char16_t DummyFolder[] = u"dummy";
inline constexpr char16_t TempFolder[] = u"temp";
inline constexpr char16_t InitDataFolder[] = u"initdata";
inline constexpr char16_t InitDataYearFolder[] = u"year";
inline constexpr char16_t HelpFolder[] = u"help";
inline constexpr char16_t ReportDatabase[] = u"dumrep.mdb";
inline constexpr char16_t DownlineDatabase[] = u"dummy.mdb";
inline constexpr char16_t RankingsDatabase[] = u"dummy5.mdb";
inline constexpr char16_t Headers1Database[] = u"temp1.mdb";
inline constexpr char16_t Headers2Database[] = u"temp2.mdb";
inline constexpr char16_t StrPortDatabase[] = u"strport.mdb";
inline constexpr char16_t ExportDatabase[] = u"export.mdb";
inline constexpr char16_t ConversionTemplate[] = u"check.tmp";
} // namespace name

// One of the names above as a QString.
inline QString text(const char16_t* name)
{
    return QString::fromUtf16(name);
}

// Adds the platform's separator when the path does not end with one.
QString withTrailingSeparator(const QString& path);
// Joins a folder (with or without a trailing separator) and a relative name.
QString join(const QString& folder, const QString& name);

// The entry of folder named name without regard to case: the existing spelling when one exists,
// otherwise folder/name with the given spelling.
QString findEntry(const QString& folder, const QString& name);

// Puts the file from in the place of to (replacing it) with one atomic rename, so a reader never sees a
// half-written file. Across volumes the file is first copied beside the target and then renamed. On failure
// to is unchanged, error says why and false is returned.
bool replaceFile(const QString& from, const QString& to, QString& error);

// The installation root and the program folder (root/Systems). DRAVENLE_INSTALL_ROOT overrides the
// location derived from the running program, so tests and scripts can run against a private tree.
struct ProgramFolders
{
    QString installRoot; // ends with a separator
    QString programFolder; // ends with a separator
    QString dummyFolder() const;
    QString reportDatabase() const;
};
// programDir is the folder of the running executable; isInProgramFolder tells whether that executable
// lives in Systems/ (the main program) or in the installation root (launcher, agents, dravctl).
ProgramFolders programFolders(const QString& programDir, bool isInProgramFolder);

// The layout of a server folder.
class ServerLayout
{
public:
    explicit ServerLayout(QString serverFolder);

    const QString& serverFolder() const { return m_server; }
    QString holvardFolder() const;
    QString userDatabase() const;
    QString chatDatabase() const;
    QString libraryDatabase() const;
    QString holvardFile(const QString& fileName) const;
    QString deletionLog() const;
    // DataServ/, ending with a separator: the session's data path.
    QString dataPath() const;
    QString branchFolder(const QString& branch) const;
    QString yearFolder(const QString& branch, const QString& year) const;
    QString transactionDatabase(const QString& branch, const QString& year) const;
    QString smsDatabase(const QString& branch, const QString& year) const;
    QString companionDatabase(const QString& branch, const QString& year) const;
    QString picturesFolder(const QString& branch) const;

private:
    QString m_server;
};

// The branch folders of a data path: every sub-folder except "TEMP" and "QORINDATA" (any case, trimmed),
// in the order the file system lists them. Empty when there is none.
QStringList branchFolders(const QString& dataPath);
// The same list for a pick list: the single entry "NONE" when there is no branch.
QStringList branchFolderChoices(const QString& dataPath);

// Makes XDG_RUNTIME_DIR name a folder that only this user can enter, before any Qt application object exists.
// Runs without a login session (cron, ssh, CI) have none, and Qt would then warn on every start and pick a
// folder of its own. A folder already named is kept when it is the user's own; otherwise
// <temp>/dravenle-runtime-<uid> is made (mode 0700), refusing a link or a folder of another user in its
// place (a unique folder is made instead). Returns the folder in use, empty when none could be made.
QString usePrivateRuntimeFolder();
// The folder usePrivateRuntimeFolder() makes when none is named: in tempFolder, named after the user.
QString privateRuntimeFolderIn(const QString& tempFolder);

} // namespace drav::paths
