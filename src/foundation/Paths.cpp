/*
 * Builds the paths of the installation and of a server folder from the fixed names in the header.
 * Most lookups go through findEntry, so an entry made by hand with another case is still found.
 * ProgramFolders and ServerLayout keep only their root folder and work out every path again on
 * each call, so a rename on disk shows at the next call. replaceFile moves a file into place, and
 * usePrivateRuntimeFolder points XDG_RUNTIME_DIR at a folder that only this user can enter.
 */
#include "foundation/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace drav::paths {

QString withTrailingSeparator(const QString& path)
{
    // An empty path stays empty instead of becoming "/", which would name the root. A path ending
    // in either '/' or the native separator is left alone, so it never gets a second separator.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator()))
        return path;
    return path + QLatin1Char('/');
}

QString join(const QString& folder, const QString& name)
{
    return withTrailingSeparator(folder) + name;
}

bool replaceFile(const QString& from, const QString& to, QString& error)
{
    const auto fsPath = [](const QString& path) { return std::filesystem::path(path.toStdU16String()); };
    std::error_code ec;
    // Any failure of the rename, not only a cross-volume one, falls through to the copy below.
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (!ec)
        return true;
    // Another volume: copy beside the target first, so the target is never a half-written file.
    const QString partial = to + QStringLiteral(".part");
    // A leftover .part from an earlier failed attempt is removed first, because copy_file with
    // default options fails when its target exists. copy_file then overwrites any error from this
    // removal.
    std::filesystem::remove(fsPath(partial), ec);
    std::filesystem::copy_file(fsPath(from), fsPath(partial), ec);
    if (!ec)
        std::filesystem::rename(fsPath(partial), fsPath(to), ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(fsPath(partial), ignored);
        error = QString::fromStdString(ec.message());
        return false;
    }
    // The source is removed only once the target is in place, and the result of this removal is
    // not checked.
    QFile::remove(from);
    return true;
}

QString findEntry(const QString& folder, const QString& name)
{
    const QString exact = join(folder, name);
    // The exact spelling is tried first, so the common case needs no directory listing.
    if (QFileInfo::exists(exact))
        return exact;
    const QDir dir(folder);
    if (dir.exists()) {
        // Hidden entries are listed too. When several spellings exist, such as "Holvard" and
        // "HOLVARD", the first match in listing order wins.
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString& entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return join(folder, entry);
        }
    }
    // With no match, the requested spelling is returned so that callers can create the entry under
    // that name.
    return exact;
}

QString ProgramFolders::dummyFolder() const
{
    return findEntry(programFolder, text(name::DummyFolder));
}

QString ProgramFolders::reportDatabase() const
{
    return join(dummyFolder(), text(name::ReportDatabase));
}

ProgramFolders programFolders(const QString& programDir, bool isInProgramFolder)
{
    ProgramFolders folders;
    const QString overrideRoot = qEnvironmentVariable("DRAVENLE_INSTALL_ROOT");
    // The override wins over programDir. With DRAVENLE_INSTALL_ROOT=/srv/drav, installRoot is
    // "/srv/drav/" and programFolder is "/srv/drav/Systems/".
    if (!overrideRoot.isEmpty()) {
        folders.installRoot = withTrailingSeparator(QDir::cleanPath(overrideRoot));
        folders.programFolder = withTrailingSeparator(join(folders.installRoot, text(name::SystemsFolder)));
        return folders;
    }
    const QString dir = QDir::cleanPath(programDir);
    // For example, "/opt/drav/Systems/" with isInProgramFolder gives programFolder
    // "/opt/drav/Systems/" and installRoot "/opt/drav/". cleanPath drops the trailing separator
    // first, so absolutePath yields the parent rather than the folder itself.
    if (isInProgramFolder) {
        folders.programFolder = withTrailingSeparator(dir);
        // The installation root is the program folder's parent.
        folders.installRoot = withTrailingSeparator(QFileInfo(dir).absolutePath());
    } else {
        folders.installRoot = withTrailingSeparator(dir);
        folders.programFolder = withTrailingSeparator(join(folders.installRoot, text(name::SystemsFolder)));
    }
    return folders;
}

ServerLayout::ServerLayout(QString serverFolder)
    : m_server(withTrailingSeparator(serverFolder))
{ }

QString ServerLayout::holvardFolder() const
{
    return findEntry(m_server, text(name::Holvard));
}

QString ServerLayout::holvardFile(const QString& fileName) const
{
    return findEntry(holvardFolder(), fileName);
}

QString ServerLayout::userDatabase() const
{
    return holvardFile(text(name::UserDatabase));
}

QString ServerLayout::chatDatabase() const
{
    return holvardFile(text(name::ChatDatabase));
}

QString ServerLayout::libraryDatabase() const
{
    return holvardFile(text(name::LibraryDatabase));
}

QString ServerLayout::deletionLog() const
{
    return holvardFile(text(name::DeletionLog));
}

QString ServerLayout::dataPath() const
{
    // Unlike the other folders, the data path always ends with a separator.
    return withTrailingSeparator(findEntry(m_server, text(name::DataServ)));
}

QString ServerLayout::branchFolder(const QString& branch) const
{
    return findEntry(dataPath(), branch);
}

QString ServerLayout::yearFolder(const QString& branch, const QString& year) const
{
    // The year is joined with its given spelling and is not looked up; the databases inside it are
    // then found case-insensitively.
    return join(branchFolder(branch), year);
}

QString ServerLayout::transactionDatabase(const QString& branch, const QString& year) const
{
    return findEntry(yearFolder(branch, year), text(name::TransactionDatabase));
}

QString ServerLayout::smsDatabase(const QString& branch, const QString& year) const
{
    return findEntry(yearFolder(branch, year), text(name::SmsDatabase));
}

QString ServerLayout::companionDatabase(const QString& branch, const QString& year) const
{
    return findEntry(yearFolder(branch, year), text(name::CompanionDatabase));
}

QString ServerLayout::picturesFolder(const QString& branch) const
{
    return findEntry(branchFolder(branch), text(name::Pictures));
}

QStringList branchFolders(const QString& dataPath)
{
    QStringList result;
    QDirIterator it(dataPath, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString folder = it.fileName();
        // Names are compared trimmed and upper-cased, so " temp" or "QorinData" are skipped too,
        // but a kept folder is added with its name as listed.
        const QString key = folder.trimmed().toUpper();
        if (key == QLatin1String("TEMP") || key == QLatin1String("QORINDATA"))
            continue;
        result << folder;
    }
    return result;
}

QStringList branchFolderChoices(const QString& dataPath)
{
    QStringList result = branchFolders(dataPath);
    if (result.isEmpty())
        result << QStringLiteral("NONE");
    return result;
}

namespace {

// Read, write and search for the owner only, which is 0700.
constexpr mode_t OwnerOnly = S_IRWXU;

// A real folder (not a link to one) of this user that nobody else can enter; made so when only its mode
// is wrong.
bool isOwnPrivateFolder(const QByteArray& path)
{
    struct stat st
    {
    };
    // lstat is used, so a symbolic link to a folder is refused instead of followed.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // Only the permission bits are compared, which leaves out the file-type bits of st_mode.
    if ((st.st_mode & 07777) == OwnerOnly)
        return true;
    return ::chmod(path.constData(), OwnerOnly) == 0;
}

} // namespace

QString privateRuntimeFolderIn(const QString& tempFolder)
{
    // For uid 1000 and temp "/tmp/", this gives "/tmp/dravenle-runtime-1000".
    return join(QDir::cleanPath(tempFolder), QStringLiteral("dravenle-runtime-%1").arg(::geteuid()));
}

QString usePrivateRuntimeFolder()
{
    const QByteArray named = qgetenv("XDG_RUNTIME_DIR");
    if (!named.isEmpty() && isOwnPrivateFolder(named))
        return QString::fromLocal8Bit(named);

    const QString temp = QDir::tempPath();
    QByteArray folder = QFile::encodeName(privateRuntimeFolderIn(temp));
    // EEXIST is accepted because an earlier run may have left the folder; the check below decides
    // whether it can be reused.
    if (::mkdir(folder.constData(), OwnerOnly) != 0 && errno != EEXIST)
        return {};
    if (!isOwnPrivateFolder(folder)) {
        // Someone else holds the name: a folder of this run alone, which they cannot have prepared.
        QByteArray unique = folder + "-XXXXXX";
        // mkdtemp replaces the X's in unique's buffer in place and creates the folder with mode
        // 0700.
        if (!::mkdtemp(unique.data()))
            return {};
        folder = unique;
    }
    // From here on, this process and the children it starts see the chosen folder.
    qputenv("XDG_RUNTIME_DIR", folder);
    return QFile::decodeName(folder);
}

} // namespace drav::paths
