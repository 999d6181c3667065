/*
 * Builds a lock-file path, either per user in the temporary folder or in a given folder, and wraps
 * a QLockFile on it. acquire tries the lock once without waiting, and the destructor releases it
 * only if this object took it.
 */
#include "foundation/SingleInstance.h"

#include "foundation/Paths.h"

#include <QDir>
#include <QLockFile>

namespace drav {

namespace {

// Every character other than a letter, digit, '-' or '_' becomes '_', so "my app" becomes "my_app"
// and a name cannot add path separators.
QString safeName(QString text)
{
    for (QChar& c : text) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    return text;
}

QString currentUser()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return user;
}

} // namespace

QString SingleInstance::lockPathFor(const QString& programName)
{
    return QDir(QDir::tempPath())
        .filePath(
            safeName(programName) + QLatin1Char('-') + safeName(currentUser()) + QStringLiteral(".lock"));
}

SingleInstance::SingleInstance(const QString& programName)
    : m_path(lockPathFor(programName))
    , m_lock(std::make_unique<QLockFile>(m_path))
{
    // Only a lock whose process is gone is stale; a running copy keeps its lock however long it runs.
    m_lock->setStaleLockTime(0);
}

SingleInstance::SingleInstance(const QString& folder, const QString& programName)
    : m_path(paths::join(folder, programName + QStringLiteral(".lock")))
    , m_lock(std::make_unique<QLockFile>(m_path))
{
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_held)
        m_lock->unlock();
}

bool SingleInstance::acquire()
{
    // tryLock(0) returns at once rather than waiting; once held, further calls do not lock again.
    if (!m_held)
        m_held = m_lock->tryLock(0);
    return m_held;
}

} // namespace drav
