#include "foundation/ProcessFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#include <unistd.h>
#endif

namespace drav::processfolders {

namespace {

using namespace Qt::StringLiterals;

// The host name as one piece of a file name: letters, digits and points; anything else becomes "_".
QString hostPart()
{
    QString host = QSysInfo::machineHostName();
    for (QChar& c : host) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.')
            c = u'_';
    }
    return host.isEmpty() ? u"localhost"_s : host;
}

bool processIsGone(qint64 pid)
{
#ifdef Q_OS_UNIX
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    // EPERM: a process of another user holds the number; it is not known to be gone.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#else
    Q_UNUSED(pid);
    return false;
#endif
}

bool ownedByThisUser(const QFileInfo& info)
{
#ifdef Q_OS_UNIX
    return info.ownerId() == uint(::geteuid());
#else
    Q_UNUSED(info);
    return true;
#endif
}

} // namespace

QString folderTemplate(const QString& base, const QString& prefix)
{
    return QDir(base).filePath(prefix + u'-' + hostPart() + u'-'
        + QString::number(QCoreApplication::applicationPid()) + u"-XXXXXX"_s);
}

bool isStale(const QString& name, const QString& prefix)
{
    const QString head = prefix + u'-' + hostPart() + u'-';
    if (!name.startsWith(head))
        return false;
    // What follows is PID-XXXXXX; the random part never holds a "-".
    const QStringList rest = name.mid(head.size()).split(u'-');
    if (rest.size() != 2 || rest[1].isEmpty())
        return false;
    bool isNumber = false;
    const qint64 pid = rest[0].toLongLong(&isNumber);
    return isNumber && processIsGone(pid);
}

QStringList sweepStale(const QString& base, const QString& prefix)
{
    QStringList removed;
    const QDir dir(base);
    if (base.isEmpty() || !dir.exists())
        return removed;
    const QFileInfoList entries = dir.entryInfoList(
        { prefix + u"-*"_s }, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !ownedByThisUser(entry) || !isStale(entry.fileName(), prefix))
            continue;
        if (QDir(entry.filePath()).removeRecursively())
            removed.append(entry.fileName());
    }
    return removed;
}

} // namespace drav::processfolders
