#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace drav {

// Each program runs once per user and PC: the first copy holds a lock file named after the program and the
// user in the temporary folder; a second copy cannot take it and ends at once. A lock left by a copy that
// crashed is taken over, since its process no longer exists.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& programName);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this copy now holds the lock (also when it already did).
    bool acquire();
    QString lockPath() const { return m_path; }

    static QString lockPathFor(const QString& programName);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace drav
