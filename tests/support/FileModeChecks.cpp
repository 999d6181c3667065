/*
 * Test helpers about file rights and process folders. A guard swaps the process umask for one
 * scope. Mode bits are read with lstat. A recursive scan lists what others can reach. A
 * short-lived child gives a process id that no longer exists. A folder name is built the way
 * ProcessFolders would make it for a given process id.
 */
#include "support/FileModeChecks.h"

#include "foundation/ProcessFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sys/stat.h>
#include <sys/types.h>

namespace drav::test {

// umask returns the mask it replaces; that value is stored so the destructor can put it back.
ScopedUmask::ScopedUmask(unsigned mask)
    : m_old(unsigned(::umask(mode_t(mask))))
{ }

ScopedUmask::~ScopedUmask()
{
    ::umask(mode_t(m_old));
}

unsigned modeOf(const QString& path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    // The mask keeps the permission bits plus setuid, setgid and sticky, and drops the file type.
    // A path that exists with no bits set also gives 0.
    return unsigned(status.st_mode & 07777);
}

QStringList openToOthers(const QString& root)
{
    QStringList open;
    const auto check = [&open](const QString& path, const QString& shown) {
        const unsigned mode = modeOf(path);
        // S_IRWXO are the bits for others. A file with mode 0644 is listed as, for example,
        // "notes.txt 644"; one with 0600 is not listed.
        if (mode & S_IRWXO)
            open.append(shown + QStringLiteral(" ") + QString::number(mode, 8));
    };
    check(root, QStringLiteral("."));
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        check(path, base.relativeFilePath(path));
    }
    return open;
}

qint64 pidOfEndedProcess()
{
    QProcess process;
    // /bin/true ends at once. After waitForFinished the child has been reaped, so its id belongs
    // to no live process; -1 means it never started.
    process.start(QStringLiteral("/bin/true"), {});
    if (!process.waitForStarted())
        return -1;
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

QString processFolderName(const QString& prefix, qint64 pid, const QString& suffix)
{
    // The template of this process, with another process id and a fixed random part.
    QString name = QFileInfo(processfolders::folderTemplate(QStringLiteral("/"), prefix)).fileName();
    const QString own
        = QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX");
    // chop assumes the template ends in exactly "-<own pid>-XXXXXX". With pid 4321 and suffix
    // "Abcdef", that tail is replaced by "-4321-Abcdef".
    name.chop(own.size());
    return name + QLatin1Char('-') + QString::number(pid) + QLatin1Char('-') + suffix;
}

} // namespace drav::test
