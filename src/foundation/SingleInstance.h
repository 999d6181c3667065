#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace drav {

// One running copy of a program: the first copy holds a lock file; a second copy cannot take it and ends at
// once. A lock left by a copy that crashed is taken over, since its process no longer exists; a long run
// never loses the lock to age.
class SingleInstance
{
public:
    // Once per user and PC (the main program): the lock is named after the program and the user, in the
    // temporary folder.
    explicit SingleInstance(const QString& programName);
    // Once per installation (the agents and service programs): the lock is "<programName>.lock" in folder,
    // beside the program's hand-over files.
    SingleInstance(const QString& folder, const QString& programName);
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
