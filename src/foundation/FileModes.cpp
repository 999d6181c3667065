/*
 * Makes folders and trims permission bits so that, on Unix, others get no access. The folder
 * functions note which folders are missing before creating the path and restrict only those,
 * leaving existing ones alone. changeMode works on raw mode bits through lstat and chmod.
 * Elsewhere the functions fall back to existence checks or Qt's permission calls.
 */
#include "foundation/FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/types.h>
#endif

namespace drav::filemodes {

namespace {

// The folders of path that do not exist yet, outermost first.
QStringList missingFolders(const QString& path)
{
    QStringList missing;
    QString current = QDir::cleanPath(QDir(path).absolutePath());
    // Walks up to the nearest existing ancestor; at the root path() returns the same text, which
    // ends the loop.
    while (!QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    return missing;
}

bool makeFoldersWith(const QString& path, const std::function<bool(const QString&)>& restrict)
{
    const QStringList missing = missingFolders(path);
    // The missing list is taken before mkpath, because afterwards every folder exists.
    if (!QDir().mkpath(path))
        return false;
    // A file system without modes (a FAT stick) refuses the change; the folder is still there to use.
    for (const QString& folder : missing)
        restrict(folder);
    return true;
}

#ifdef Q_OS_UNIX
// chmod through the system call: Qt's setPermissions would drop the set-group-id bit of a share's folders.
bool changeMode(const QString& path, const std::function<mode_t(mode_t)>& change)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status;
    // lstat rather than stat, so a symbolic link is refused instead of having its target changed.
    if (::lstat(native.constData(), &status) != 0 || S_ISLNK(status.st_mode))
        return false;
    // 07777 keeps the permission, set-id and sticky bits and drops the file type bits.
    const mode_t now = status.st_mode & 07777;
    const mode_t wanted = change(now);
    // When the mode is already right no chmod is made and the result is true.
    return wanted == now || ::chmod(native.constData(), wanted) == 0;
}
#endif

} // namespace

unsigned restrictNewFiles()
{
#ifdef Q_OS_UNIX
    // umask can only be read by setting it, so it is set to 0 and then restored with the others
    // bits added (022 becomes 027); the old mask is returned.
    const mode_t before = ::umask(0);
    ::umask(before | S_IRWXO);
    return unsigned(before);
#else
    return 0;
#endif
}

bool removeOthersAccess(const QString& path)
{
#ifdef Q_OS_UNIX
    return changeMode(path, [](mode_t mode) { return mode_t(mode & ~mode_t(S_IRWXO)); });
#else
    return QFileInfo::exists(path);
#endif
}

bool takeRightsOf(const QString& model, const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(model).constData(), &status) != 0)
        return false;
    // The model's bits less the others bits: a model with 0775 gives 0770.
    const mode_t wanted = status.st_mode & 07777 & ~mode_t(S_IRWXO);
    return changeMode(path, [wanted](mode_t) { return wanted; });
#else
    return QFile::setPermissions(path, QFile::permissions(model));
#endif
}

bool makeFolders(const QString& path)
{
    return makeFoldersWith(path, removeOthersAccess);
}

bool makePrivateFolders(const QString& path)
{
#ifdef Q_OS_UNIX
    return makeFoldersWith(path,
        [](const QString& folder) { return changeMode(folder, [](mode_t) { return mode_t(S_IRWXU); }); });
#else
    return QDir().mkpath(path);
#endif
}

} // namespace drav::filemodes
