#pragma once

#include <QLockFile>
#include <QString>

namespace drav::agents {

// Each program runs once per installation: a second copy ends at once. The lock is a file beside the
// program's hand-over files (the installation root), held for the whole run. A lock left by a copy that
// died is taken over, since the system checks whether its process still exists; a long run never loses the
// lock to age.
class SingleInstance
{
public:
    SingleInstance(const QString& folder, const QString& programName);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this copy holds the lock.
    bool acquired() const { return m_acquired; }

private:
    QLockFile m_lock;
    bool m_acquired = false;
};

} // namespace drav::agents
