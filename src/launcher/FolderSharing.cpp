/*
 * Shares the server folder through Samba's user shares by running the net program, and opens the
 * folder tree to one access group through ownership and permission bits. grantAccess walks the
 * tree and applies giveToGroup to each entry. share and grantAccess are independent calls, and
 * either may fail on its own.
 */
#include "launcher/FolderSharing.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drav::launcher {

namespace {

QString withoutTrailingSeparator(QString folder)
{
    // Strips every trailing slash but keeps a lone root, so /srv/data// becomes /srv/data.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

bool giveToGroup(const QString& path, gid_t group, bool isFolder)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    // The lstat and symlink test keep chown and chmod from acting on whatever a link points to.
    if (::lstat(native.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return false;
    // A user id of -1 leaves the owner unchanged and sets only the group.
    bool ok = ::lchown(native.constData(), static_cast<uid_t>(-1), group) == 0;
    // The existing bits are kept and group read and write are added. Folders also get group search
    // and setgid, and every bit for others is removed. A folder at 0755 becomes 02770, and a file
    // at 0644 becomes 0660.
    mode_t mode = st.st_mode & 07777;
    mode |= S_IRGRP | S_IWGRP;
    if (isFolder)
        mode |= S_IXGRP | S_ISGID;
    mode &= ~static_cast<mode_t>(S_IROTH | S_IWOTH | S_IXOTH);
    ok = ::chmod(native.constData(), mode) == 0 && ok;
    return ok;
}

} // namespace

QString FolderSharing::howToShare(const QString& folder) const
{
    return QStringLiteral(
        "The server folder could not be shared.\nShare %1 as %2 (Samba) for the group %3\nso "
        "that the branch's client PCs can reach it.")
        .arg(withoutTrailingSeparator(folder), QString::fromLatin1(ShareName),
            QString::fromLatin1(AccessGroup));
}

bool SambaFolderSharing::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("net")).isEmpty();
}

bool SambaFolderSharing::share(const QString& folder)
{
    const QString net = QStandardPaths::findExecutable(QStringLiteral("net"));
    if (net.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    QProcess process;
    // The share's own list lets everyone in; the folder's group decides who may actually read and write.
    process.start(net,
        { QStringLiteral("usershare"), QStringLiteral("add"), QString::fromLatin1(ShareName),
            withoutTrailingSeparator(folder), QString::fromLatin1(ShareRemark), QStringLiteral("Everyone:F"),
            QStringLiteral("guest_ok=n") });
    // Waits at most 30 seconds. On timeout the process is killed and reaped before failure is
    // reported.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool SambaFolderSharing::grantAccess(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    const struct group* entry = ::getgrnam(AccessGroup);
    if (entry == nullptr)
        return false;
    const gid_t group = entry->gr_gid;
    // The top folder is handled first, then every entry below it, hidden ones included. A failure
    // does not stop the walk but makes the result false.
    bool ok = giveToGroup(withoutTrailingSeparator(folder), group, true);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue;
        ok = giveToGroup(info.filePath(), group, info.isDir()) && ok;
    }
    return ok;
}

} // namespace drav::launcher
