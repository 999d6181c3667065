#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace drav::maintenance {

// The programs working on a server folder, so that a restore can say who would lose their work. Each
// program writes a small file into <server>/Holvard/Running/ when it starts on the folder (its PC, user and
// process) and removes it when it ends. A file whose process is gone on this PC is left by a program that
// crashed: it is ignored (and removed).
inline constexpr char16_t RunningFolderName[] = u"Running";

struct RunningProgram
{
    QString program;
    QString pc;
    QString user;
    qint64 pid = 0;
    QDateTime since;
    QString file; // the registration file
};

// The folder of the registrations: <server>/Holvard/Running.
QString runningFolderOf(const QString& serverFolder);

// The programs registered on a server folder, except this process; stale registrations of this PC are
// removed on the way.
QList<RunningProgram> runningPrograms(const QString& serverFolder);

// One line per program for a message: "Dravenle on PC1 (user ann, process 4711) since 12/13/2026 08:02 AM".
QString describe(const RunningProgram& program);

// The registration of this process, removed by the destructor. A folder that cannot be written leaves the
// program unregistered: the registration is a courtesy to a later restore, never a reason not to start.
class ProgramRegistration
{
public:
    ProgramRegistration() = default;
    ProgramRegistration(const QString& serverFolder, const QString& program);
    ~ProgramRegistration();
    ProgramRegistration(const ProgramRegistration&) = delete;
    ProgramRegistration& operator=(const ProgramRegistration&) = delete;

    // Registers on another server folder (the previous registration is removed). An empty folder only
    // removes.
    void registerOn(const QString& serverFolder, const QString& program);
    void remove();
    const QString& file() const { return m_file; }

private:
    QString m_file;
};

} // namespace drav::maintenance
