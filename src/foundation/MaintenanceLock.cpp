/*
 * Guards a server folder during a restore with a lock file of key=value lines under its Holvard
 * folder. A restore takes the lock through MaintenanceLock::acquire, which writes the file with
 * content() and removes it on release() or destruction. Other processes read the file with
 * readLock, and startRefusal and checkWritable turn a lock held by anybody else into a refusal
 * message or a MaintenanceLocked throw. Locks are told apart by PC name (compared
 * case-insensitively) and process id. A lock whose process is gone on this PC counts as stale:
 * acquire takes it over, and refusals report it as an unfinished restore.
 */
#include "foundation/MaintenanceLock.h"

#include "foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace drav::maintenance {

using namespace Qt::StringLiterals;

namespace {

QString value(const QList<QByteArray>& lines, const char* key)
{
    // The '=' is part of the prefix so that a key never matches a longer key starting with the
    // same letters. The first matching line wins, and trimming drops the carriage return of
    // Windows line ends.
    const QByteArray prefix = QByteArray(key) + '=';
    for (const QByteArray& line : lines)
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.mid(prefix.size())).trimmed();
    return {};
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString thisPc()
{
    const QString name = QSysInfo::machineHostName();
    // Never empty, so a lock with no PC recorded never compares equal to this PC.
    return name.isEmpty() ? u"(unknown PC)"_s : name;
}

QString thisUser()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return user.isEmpty() ? u"(unknown user)"_s : user;
}

bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
#ifdef Q_OS_UNIX
    // Signal 0 only asks: EPERM means the process exists under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#else
    // Off Unix every positive id counts as alive, so no lock is ever judged stale there.
    return true;
#endif
}

QString lockFileOf(const QString& serverFolder)
{
    return paths::join(
        paths::join(serverFolder, paths::text(paths::name::Holvard)), paths::text(LockFileName));
}

QString lockFileGuarding(const QString& databasePath)
{
    // An empty path or a resource path lies in no server folder.
    if (databasePath.isEmpty() || databasePath.startsWith(u':'))
        return {};
    // Only names are compared here: no file is touched until the one stat of the caller.
    const QString folder = QDir::cleanPath(QFileInfo(databasePath).absolutePath());
    const QStringList parts = folder.split(u'/');
    if (sameName(parts.last(), paths::text(paths::name::Holvard)))
        return folder + u'/' + paths::text(LockFileName);
    // DataServ/<branch>/file or DataServ/<branch>/<year>/file.
    for (int up = 1; up <= 2; ++up) {
        // With /srv/DataServ/B1/Y1/data.db the parts are "", srv, DataServ, B1, Y1. With up=1 the
        // code looks at B1; with up=2 it finds DataServ at index 2, so the server folder is /srv.
        // The check at >= 1 keeps the server folder from being empty.
        const qsizetype at = parts.size() - 1 - up;
        if (at >= 1 && sameName(parts.at(at), paths::text(paths::name::DataServ)))
            return lockFileOf(parts.mid(0, at).join(u'/'));
    }
    return {};
}

std::optional<Holder> readLock(const QString& lockFile)
{
    QFile file(lockFile);
    if (!file.exists())
        return std::nullopt;
    Holder holder;
    if (!file.open(QIODevice::ReadOnly)) {
        holder.program = u"(unreadable lock file)"_s;
        return holder;
    }
    // A missing key reads as empty, and a missing or bad pid reads as 0. A bad since reads as an
    // invalid date-time, which refusalMessage then leaves out.
    const QList<QByteArray> lines = file.readAll().split('\n');
    holder.pc = value(lines, "pc");
    holder.user = value(lines, "user");
    holder.program = value(lines, "program");
    holder.purpose = value(lines, "purpose");
    holder.pid = value(lines, "pid").toLongLong();
    holder.since = QDateTime::fromString(value(lines, "since"), Qt::ISODate);
    return holder;
}

std::optional<Holder> blockingHolder(const QString& lockFile)
{
    if (lockFile.isEmpty() || !QFileInfo::exists(lockFile))
        return std::nullopt;
    std::optional<Holder> holder = readLock(lockFile);
    // Own locks are recognised by PC name together with process id, not by pid alone.
    if (holder && sameName(holder->pc, thisPc()) && holder->pid == QCoreApplication::applicationPid())
        return std::nullopt;
    return holder;
}

QString refusalMessage(const Holder& holder, bool stale)
{
    const QString who = (holder.program.isEmpty() ? u"a program"_s : holder.program) + u" on "_s
        + (holder.pc.isEmpty() ? u"an unknown PC"_s : holder.pc)
        + (holder.user.isEmpty() ? QString() : u" (user "_s + holder.user + u")"_s);
    const QString since
        = holder.since.isValid() ? u" since "_s + holder.since.toString(u"MM/dd/yyyy hh:mm AP"_s) : QString();
    if (stale)
        return u"The server folder was locked for maintenance by "_s + who + since
            + u" and that program is no longer running: the restore did not finish. Run the restore again "
              u"before working on this server folder."_s;
    return u"The server folder is locked for maintenance by "_s + who + since
        + (holder.purpose.isEmpty() ? QString() : u" ("_s + holder.purpose + u")"_s)
        + u". Please wait until it is finished and try again."_s;
}

namespace {

QString refusalFor(const QString& lockFile)
{
    const std::optional<Holder> holder = blockingHolder(lockFile);
    if (!holder)
        return {};
    // Only a holder on this PC can be found dead; a holder on another PC always gets the plain
    // "please wait" message.
    const bool stale = sameName(holder->pc, thisPc()) && !processAlive(holder->pid);
    return refusalMessage(*holder, stale);
}

} // namespace

QString startRefusal(const QString& serverFolder)
{
    return serverFolder.isEmpty() ? QString() : refusalFor(lockFileOf(serverFolder));
}

void checkWritable(const QString& databasePath)
{
    // A path outside any server folder gives an empty lock file, which blockingHolder treats as no
    // lock, so nothing is thrown.
    const QString refusal = refusalFor(lockFileGuarding(databasePath));
    if (!refusal.isEmpty())
        throw MaintenanceLocked(refusal);
}

// --- MaintenanceLock ---------------------------------------------------------------------------------

MaintenanceLock::MaintenanceLock(QString serverFolder)
    : m_server(std::move(serverFolder))
{ }

MaintenanceLock::~MaintenanceLock()
{
    release();
}

QString MaintenanceLock::path() const
{
    return lockFileOf(m_server);
}

QByteArray MaintenanceLock::content() const
{
    QByteArray text;
    // These are the keys readLock looks for; their order does not matter, since value() searches
    // every line.
    text += "pc=" + m_holder.pc.toUtf8() + '\n';
    text += "user=" + m_holder.user.toUtf8() + '\n';
    text += "program=" + m_holder.program.toUtf8() + '\n';
    text += "pid=" + QByteArray::number(m_holder.pid) + '\n';
    text += "since=" + m_holder.since.toString(Qt::ISODate).toUtf8() + '\n';
    text += "purpose=" + m_holder.purpose.toUtf8() + '\n';
    return text;
}

MaintenanceLock::Outcome MaintenanceLock::acquire(const QString& program, const QString& purpose)
{
    // Calling acquire again while holding the lock changes nothing and reports Taken.
    if (m_held)
        return Outcome::Taken;
    const QString file = path();
    if (const std::optional<Holder> other = readLock(file)) {
        const bool stale = sameName(other->pc, thisPc()) && !processAlive(other->pid);
        if (!stale) {
            m_holder = *other;
            return Outcome::Held;
        }
        // The stale file is removed first, so the NewOnly open below can create it afresh.
        if (!QFile::remove(file)) {
            m_error = u"Cannot remove the lock left by a restore that did not finish: "_s + file;
            return Outcome::Failed;
        }
        m_takenOver = true;
    }
    // Whole seconds: the file and the message show no more.
    m_holder = Holder { thisPc(), thisUser(), program, purpose, QCoreApplication::applicationPid(),
        QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch()) };
    QFile out(file);
    // NewOnly: of two restores starting together only one creates the file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // If a lock file now exists, another process won the race and is reported as Held;
        // otherwise the folder could not be written.
        if (const std::optional<Holder> other = readLock(file)) {
            m_holder = *other;
            return Outcome::Held;
        }
        m_error = u"Cannot write the maintenance lock "_s + file + u": "_s + out.errorString();
        return Outcome::Failed;
    }
    const QByteArray text = content();
    if (out.write(text) != text.size() || !out.flush()) {
        m_error = u"Cannot write the maintenance lock "_s + file + u": "_s + out.errorString();
        out.close();
        // A half-written lock file would block everybody, so it is removed.
        QFile::remove(file);
        return Outcome::Failed;
    }
    out.close();
    m_held = true;
    return Outcome::Taken;
}

void MaintenanceLock::release()
{
    if (!m_held)
        return;
    // Cleared first, so the destructor does not repeat a release that already ran.
    m_held = false;
    // Only our own lock: a file another process wrote meanwhile is not ours to remove.
    const std::optional<Holder> now = readLock(path());
    if (now && now->pid == m_holder.pid && sameName(now->pc, m_holder.pc))
        QFile::remove(path());
}

} // namespace drav::maintenance
