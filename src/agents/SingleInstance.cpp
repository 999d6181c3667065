/*
 * Takes a lock file named after the program in the given folder without waiting, and releases it
 * on destruction only when it was taken.
 */
#include "agents/SingleInstance.h"

#include "foundation/Paths.h"

namespace drav::agents {

SingleInstance::SingleInstance(const QString& folder, const QString& programName)
    : m_lock(paths::join(folder, programName + QStringLiteral(".lock")))
{
    // A stale time of 0 turns off expiry by age.
    m_lock.setStaleLockTime(0);
    m_acquired = m_lock.tryLock(0);
}

SingleInstance::~SingleInstance()
{
    if (m_acquired)
        m_lock.unlock();
}

} // namespace drav::agents
