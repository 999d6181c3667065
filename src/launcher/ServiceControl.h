#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace drav::launcher {

enum class ServiceState {
    NotInstalled,
    Stopped,
    Running,
    Other, // starting, stopping, reloading: any state on its way somewhere
};

// One transfer service as the launcher installs it.
struct ServiceDefinition
{
    QString name; // unit name without ".service": "MorvaneService"
    QString displayName; // "Morvane Service"
    QString description; // the long text
    QString program; // the service program, an absolute path
    QString workingDirectory; // the installation root
    QString account; // empty: the system account (or the user's own for user services)
};

// The two services of a branch server, running the programs of the installation root.
ServiceDefinition mainServiceDefinition(const QString& installRoot, const QString& account);
ServiceDefinition chatServiceDefinition(const QString& installRoot, const QString& account);

// The operating system's service manager. Every operation returns 0 on success or an error number.
class ServiceControl
{
public:
    virtual ~ServiceControl() = default;
    // False when no service manager runs on this machine: every operation then fails.
    virtual bool available() const = 0;
    virtual ServiceState state(const QString& name) = 0;
    virtual int create(const ServiceDefinition& service) = 0;
    virtual int start(const QString& name) = 0;
    virtual int stop(const QString& name) = 0;
    // Stops the service (result ignored) and removes it.
    virtual int remove(const QString& name) = 0;
};

// The text of a systemd unit for a service. systemScope: a system unit (User= names the account when one
// is given); otherwise a user unit of the account running the launcher.
QString unitFileText(const ServiceDefinition& service, bool systemScope);

// systemd through the systemctl program (never a shell). Run as root it manages system units in
// /etc/systemd/system; otherwise user units in the user's ~/.config/systemd/user, with lingering enabled so
// that they start with the system.
class SystemdServiceControl : public ServiceControl
{
public:
    // systemScope defaults to whether the process runs as root; unitFolder to the scope's folder.
    SystemdServiceControl();
    SystemdServiceControl(bool systemScope, QString unitFolder);

    bool available() const override;
    ServiceState state(const QString& name) override;
    int create(const ServiceDefinition& service) override;
    int start(const QString& name) override;
    int stop(const QString& name) override;
    int remove(const QString& name) override;

    bool systemScope() const { return m_system; }
    QString unitFolder() const { return m_unitFolder; }
    QString unitFile(const QString& name) const;
    // Checks a unit file with systemd-analyze verify. True when the program is missing (nothing to check
    // with); problems gets its complaints.
    static bool verifyUnitFile(const QString& unitFile, QString& problems);

private:
    int systemctl(const QStringList& arguments, QString* output = nullptr) const;

    bool m_system = false;
    QString m_unitFolder;
};

// A service manager in memory that records every call: for the tests and for dry runs.
class RecordingServiceControl : public ServiceControl
{
public:
    bool available() const override { return managerRuns; }
    ServiceState state(const QString& name) override;
    int create(const ServiceDefinition& service) override;
    int start(const QString& name) override;
    int stop(const QString& name) override;
    int remove(const QString& name) override;

    void setState(const QString& name, ServiceState state) { states[name] = state; }

    bool managerRuns = true;
    QStringList calls; // "create MorvaneService", "start MorvChatService", ...
    QList<ServiceDefinition> created;
    QMap<QString, ServiceState> states;
    // Names whose next start fails (each entry is used up by one failure).
    QStringList failingStarts;
};

} // namespace drav::launcher
