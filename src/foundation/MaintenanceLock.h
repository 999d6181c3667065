#pragma once

#include "foundation/DbError.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace drav::maintenance {

// While a server folder is being restored its files are swapped under the programs' feet, so the restore
// holds a lock file in the server folder's Holvard folder. Every program looks for it when it starts and
// every connection that may write looks for it when it opens (one stat: the file is absent nearly always);
// while it is there they refuse with a message that names who holds it.
inline constexpr char16_t LockFileName[] = u"maintenance.lock";

// Who holds the lock, as written in the lock file.
struct Holder
{
    QString pc;
    QString user;
    QString program;
    QString purpose; // "restore from <folder>"
    qint64 pid = 0;
    QDateTime since;
};

// The computer and the user this process runs as, as the lock and the registrations record them.
QString thisPc();
QString thisUser();
// Whether a process of this PC still exists. A process of another PC cannot be asked: callers treat it as
// alive.
bool processAlive(qint64 pid);

// The lock file of a server folder: <server>/Holvard/maintenance.lock.
QString lockFileOf(const QString& serverFolder);
// The lock file that guards a database file: the one of the server folder the file lies in (a file of
// Holvard, of a branch folder or of a year folder of DataServ). Empty for files outside a server folder
// (the report databases, private copies).
QString lockFileGuarding(const QString& databasePath);

// The holder written in a lock file; nothing when there is no lock file. An unreadable lock file still
// counts as held (by an unknown holder).
std::optional<Holder> readLock(const QString& lockFile);

// The holder that keeps this process from working on the server folder of lockFile: nothing when there
// is no lock or this process holds it. A lock whose holder process is gone (on this PC) still counts: the
// restore that took it did not finish, and the folder may be half swapped until a restore runs again.
std::optional<Holder> blockingHolder(const QString& lockFile);

// The message a program shows when it is refused.
QString refusalMessage(const Holder& holder, bool stale);

// The message that refuses a program starting on a server folder; empty when the folder is not locked (or
// this process holds the lock).
QString startRefusal(const QString& serverFolder);

// The refusal of a connection while the server folder is locked: a DbError of kind Busy (the folder is in
// use by the restore), shown as any other.
class MaintenanceLocked : public DbError
{
public:
    explicit MaintenanceLocked(const QString& message)
        : DbError(Kind::Busy, message)
    { }
};

// Throws MaintenanceLocked when the server folder holding databasePath is locked by another process.
// Called by every connection that may write and every write transaction.
void checkWritable(const QString& databasePath);

// The lock itself, taken by a restore. Released (the file removed) by release() or the destructor.
class MaintenanceLock
{
public:
    explicit MaintenanceLock(QString serverFolder);
    ~MaintenanceLock();
    MaintenanceLock(const MaintenanceLock&) = delete;
    MaintenanceLock& operator=(const MaintenanceLock&) = delete;

    enum class Outcome {
        Taken,
        Held, // another process holds it; holder() says who
        Failed, // the file could not be written; error() says why
    };
    // Takes the lock. A lock left by a process of this PC that no longer exists is taken over (takenOver()
    // then tells), since only another restore can finish what it left.
    Outcome acquire(const QString& program, const QString& purpose);
    void release();

    bool held() const { return m_held; }
    bool takenOver() const { return m_takenOver; }
    const Holder& holder() const { return m_holder; }
    const QString& error() const { return m_error; }
    QString path() const;
    // The text of the lock file this process writes; written again into a folder that will take the place
    // of Holvard, so the lock stays held across the swap.
    QByteArray content() const;

private:
    QString m_server;
    Holder m_holder;
    QString m_error;
    bool m_held = false;
    bool m_takenOver = false;
};

} // namespace drav::maintenance
