/*
 * Describes the two transfer services, writes each as a systemd unit file and drives systemctl to
 * install, query, start, stop and remove them. `create` writes the unit through a temporary file,
 * reloads systemd, enables lingering in user scope and then enables the unit; it does not start
 * it. Every operation checks `available` first and returns `NoManager` when systemd is absent. The
 * private `systemctl` helper runs the program directly, adding `--user` outside system scope, and
 * turns timeouts and crashes into `NoManager`. `RecordingServiceControl` keeps the same contract
 * in memory, logging each call before it acts.
 */
#include "launcher/ServiceControl.h"

#include "foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <unistd.h>

namespace drav::launcher {

namespace {

// Also returned for every local failure: systemctl missing, timed out or crashed, or the unit
// folder or file not written. Callers see these as the same number as a systemctl exit code of 1.
constexpr int NoManager = 1; // error number when no service manager runs
// Only the recording manager returns this, when start, stop or remove names a service it does not
// hold.
constexpr int NotInstalledError = 2;

// A value of a unit file: quoted, with systemd's specifiers and escapes kept literal.
QString unitValue(const QString& value)
{
    // Backslashes are doubled first so the ones added before quotes are not doubled again; a\"b%c
    // becomes a\\"b%c, then a\\\"b%c, then a\\\"b%%c, then "a\\\"b%%c".
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// For settings whose value is the rest of the line: percent signs are doubled so systemd expands
// no specifier, and newlines become spaces so a value cannot start a line of its own in the unit.
QString unitLine(const QString& value)
{
    QString line = value;
    line.replace(QLatin1Char('%'), QStringLiteral("%%"));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

QString currentUser()
{
    // Falls back to LOGNAME when USER is unset; empty when neither is set.
    return qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
}

} // namespace

// Only the name, display name and description are fixed; the program is the installation root
// joined with the program's file name, and the root itself becomes the working directory.
ServiceDefinition mainServiceDefinition(const QString& installRoot, const QString& account)
{
    return { QStringLiteral("MorvaneService"), QStringLiteral("Morvane Service"),
        QStringLiteral(
            "Morvane Corporation Service for downloading database from its Online Servers down to one of "
            "their designated Offline Servers."),
        paths::join(installRoot, QStringLiteral("MorvaneServ")), installRoot, account };
}

ServiceDefinition chatServiceDefinition(const QString& installRoot, const QString& account)
{
    return { QStringLiteral("MorvChatService"), QStringLiteral("MorvChat Service"),
        QStringLiteral(
            "Morvane Corporation Chat Service for downloading chat log from its Online Servers down to one "
            "of their designated Offline Servers."),
        paths::join(installRoot, QStringLiteral("MorvChatServ")), installRoot, account };
}

QString unitFileText(const ServiceDefinition& service, bool systemScope)
{
    QStringList lines;
    // The long description goes into a comment line above [Unit].
    lines << QStringLiteral("# %1").arg(unitLine(service.description));
    lines << QStringLiteral("[Unit]");
    lines << QStringLiteral("Description=%1").arg(unitLine(service.displayName));
    lines << QStringLiteral("Wants=network-online.target") << QStringLiteral("After=network-online.target");
    lines << QString() << QStringLiteral("[Service]") << QStringLiteral("Type=simple");
    lines << QStringLiteral("ExecStart=%1").arg(unitValue(service.program));
    // A path setting takes the rest of its line as it stands: no quotes, only the specifiers escaped.
    QString folder = service.workingDirectory;
    // Trailing slashes are stripped but a lone "/" is kept; "/opt/app//" becomes "/opt/app".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    lines << QStringLiteral("WorkingDirectory=%1").arg(unitLine(folder));
    // A user unit always runs as the user who owns it, so User= is written only for system units
    // with a named account.
    if (systemScope && !service.account.isEmpty())
        lines << QStringLiteral("User=%1").arg(unitLine(service.account));
    // Files the services write stay readable and writable for the branch's group, never for others.
    lines << QStringLiteral("UMask=0007");
    // Restarts only after the program fails, and waits 30 seconds between tries.
    lines << QStringLiteral("Restart=on-failure") << QStringLiteral("RestartSec=30");
    lines << QString() << QStringLiteral("[Install]");
    // System units start at boot with multi-user.target; user units start with the user's own
    // manager through default.target.
    lines << QStringLiteral("WantedBy=%1")
                 .arg(systemScope ? QStringLiteral("multi-user.target") : QStringLiteral("default.target"));
    // Lines are joined with newlines, and the text ends with one.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// geteuid() of 0 selects system scope; the empty folder lets the other constructor pick the folder
// for that scope.
SystemdServiceControl::SystemdServiceControl()
    : SystemdServiceControl(::geteuid() == 0, {})
{ }

SystemdServiceControl::SystemdServiceControl(bool systemScope, QString unitFolder)
    : m_system(systemScope)
    , m_unitFolder(std::move(unitFolder))
{
    if (m_unitFolder.isEmpty()) {
        m_unitFolder = m_system
            ? QStringLiteral("/etc/systemd/system")
            : paths::join(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                QStringLiteral("systemd/user"));
    }
}

// systemd creates /run/systemd/system only when it booted the machine. systemctl must also be
// found on PATH, so both checks must pass.
bool SystemdServiceControl::available() const
{
    return QFileInfo(QStringLiteral("/run/systemd/system")).isDir()
        && !QStandardPaths::findExecutable(QStringLiteral("systemctl")).isEmpty();
}

QString SystemdServiceControl::unitFile(const QString& name) const
{
    return paths::join(m_unitFolder, name + QStringLiteral(".service"));
}

// Returns systemctl's exit code. `NoManager` stands in when the program is missing, when it is
// still running after 30 seconds and gets killed, or when it exits abnormally. Standard output is
// captured only when `output` is given.
int SystemdServiceControl::systemctl(const QStringList& arguments, QString* output) const
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (program.isEmpty())
        return NoManager;
    QStringList all;
    if (!m_system)
        all << QStringLiteral("--user");
    all << arguments;
    QProcess process;
    process.start(program, all);
    if (!process.waitForFinished(30000)) {
        process.kill();
        // Waits after the kill so the process is reaped before `QProcess` goes out of scope.
        process.waitForFinished();
        return NoManager;
    }
    if (output != nullptr)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit)
        return NoManager;
    return process.exitCode();
}

// Parses the key=value lines of `systemctl show`. For example, LoadState=not-found gives
// NotInstalled, and loaded with ActiveState=activating gives Other. A failing call also reads as
// NotInstalled.
ServiceState SystemdServiceControl::state(const QString& name)
{
    if (!available())
        return ServiceState::NotInstalled;
    QString out;
    if (systemctl({ QStringLiteral("show"), QStringLiteral("--property=LoadState,ActiveState"),
                      name + QStringLiteral(".service") },
            &out)
        != 0)
        return ServiceState::NotInstalled;
    QString load;
    QString active;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("LoadState=")))
            load = line.mid(10).trimmed();
        else if (line.startsWith(QStringLiteral("ActiveState=")))
            active = line.mid(12).trimmed();
    }
    if (load != QLatin1String("loaded"))
        return ServiceState::NotInstalled;
    if (active == QLatin1String("active"))
        return ServiceState::Running;
    // A failed unit counts as Stopped, so the start button can try it again.
    if (active == QLatin1String("inactive") || active == QLatin1String("failed"))
        return ServiceState::Stopped;
    return ServiceState::Other;
}

// The order matters: `daemon-reload` must see the new file before `enable` can find the unit. Any
// failure before the reload returns `NoManager`; after that the systemctl exit code is returned.
int SystemdServiceControl::create(const ServiceDefinition& service)
{
    if (!available())
        return NoManager;
    if (!QDir().mkpath(m_unitFolder))
        return NoManager;
    // `QSaveFile` writes to a temporary file and replaces the unit only on commit, so a failed
    // write leaves an earlier unit as it was.
    QSaveFile file(unitFile(service.name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return NoManager;
    file.write(unitFileText(service, m_system).toUtf8());
    if (!file.commit())
        return NoManager;
    if (const int rc = systemctl({ QStringLiteral("daemon-reload") }))
        return rc;
    if (!m_system) {
        // User services start with the system only when the user lingers.
        const QString loginctl = QStandardPaths::findExecutable(QStringLiteral("loginctl"));
        if (!loginctl.isEmpty()) {
            QProcess linger;
            linger.start(loginctl, { QStringLiteral("enable-linger"), currentUser() });
            // The linger result is not checked; `enable` runs either way.
            linger.waitForFinished(30000);
        }
    }
    return systemctl({ QStringLiteral("enable"), service.name + QStringLiteral(".service") });
}

int SystemdServiceControl::start(const QString& name)
{
    if (!available())
        return NoManager;
    // `--no-block` returns once the job is queued, so a state read straight afterwards may still
    // be Other.
    return systemctl(
        { QStringLiteral("start"), QStringLiteral("--no-block"), name + QStringLiteral(".service") });
}

int SystemdServiceControl::stop(const QString& name)
{
    if (!available())
        return NoManager;
    return systemctl(
        { QStringLiteral("stop"), QStringLiteral("--no-block"), name + QStringLiteral(".service") });
}

int SystemdServiceControl::remove(const QString& name)
{
    if (!available())
        return NoManager;
    // Stop and disable results are ignored, so removal goes on for a unit that is already stopped
    // or disabled. This stop blocks, unlike the one in `stop`.
    systemctl({ QStringLiteral("stop"), name + QStringLiteral(".service") });
    systemctl({ QStringLiteral("disable"), name + QStringLiteral(".service") });
    // A unit file that is already gone is not an error; the reload then drops the unit from
    // systemd.
    if (QFileInfo::exists(unitFile(name)) && !QFile::remove(unitFile(name)))
        return NoManager;
    return systemctl({ QStringLiteral("daemon-reload") });
}

// Returns true when systemd-analyze is not installed. A timeout after 60 seconds gives false with
// a fixed message. Otherwise `problems` gets the trimmed standard error, which may hold warnings
// even when the result is true.
bool SystemdServiceControl::verifyUnitFile(const QString& unitFile, QString& problems)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (program.isEmpty())
        return true;
    QProcess process;
    process.start(program, { QStringLiteral("verify"), unitFile });
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        problems = QStringLiteral("systemd-analyze did not finish.");
        return false;
    }
    problems = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

ServiceState RecordingServiceControl::state(const QString& name)
{
    // Names never created or set read as NotInstalled.
    return states.value(name, ServiceState::NotInstalled);
}

int RecordingServiceControl::create(const ServiceDefinition& service)
{
    // Each call is logged before any check, so failed calls appear in `calls` too.
    calls << QStringLiteral("create ") + service.name;
    if (!managerRuns)
        return NoManager;
    // Creating a name that is already held fails with 1073 and leaves its state alone.
    if (state(service.name) != ServiceState::NotInstalled)
        return 1073; // already there
    created << service;
    states[service.name] = ServiceState::Stopped;
    return 0;
}

int RecordingServiceControl::start(const QString& name)
{
    calls << QStringLiteral("start ") + name;
    if (!managerRuns)
        return NoManager;
    if (state(name) == ServiceState::NotInstalled)
        return NotInstalledError;
    // `removeOne` uses up one entry, so only the next start fails; the state stays as it was.
    if (failingStarts.removeOne(name))
        return 1053;
    states[name] = ServiceState::Running;
    return 0;
}

int RecordingServiceControl::stop(const QString& name)
{
    calls << QStringLiteral("stop ") + name;
    if (!managerRuns)
        return NoManager;
    if (state(name) == ServiceState::NotInstalled)
        return NotInstalledError;
    states[name] = ServiceState::Stopped;
    return 0;
}

int RecordingServiceControl::remove(const QString& name)
{
    calls << QStringLiteral("remove ") + name;
    if (!managerRuns)
        return NoManager;
    if (state(name) == ServiceState::NotInstalled)
        return NotInstalledError;
    // The name is dropped from the map, so it reads as NotInstalled afterwards.
    states.remove(name);
    return 0;
}

} // namespace drav::launcher
