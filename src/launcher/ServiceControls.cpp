/*
 * Turns the main service's state into the look of the launcher's install and start buttons, and
 * runs the button actions against a `ServiceControl`. `refresh` reads both services' states and
 * rebuilds the view. Each action refreshes first and refuses when its button is off, then calls
 * the manager and refreshes again. The manager's return codes are ignored throughout; the outcome
 * shows in the states read afterwards. The hand-over files carry the interval in milliseconds, the
 * upper-cased branch and the server folder.
 */
#include "launcher/ServiceControls.h"

#include "agents/HandOverFiles.h"

namespace drav::launcher {

const QList<int>& serviceIntervals()
{
    // The position is what the settings store; position 1, the default, is 5 minutes.
    static const QList<int> minutes { 3, 5, 7, 10, 12, 15, 17, 20, 25, 30, 35, 40, 45, 50, 55, 60 };
    return minutes;
}

int intervalMinutes(int position)
{
    const QList<int>& list = serviceIntervals();
    // A position outside 0..15, such as -1 or 16, falls back to position 1, which gives 5.
    if (position < 0 || position >= list.size())
        position = DefaultIntervalPosition;
    return list.at(position);
}

// Only the main service's state shapes the view. In the Other state both buttons stay off and the
// interval list keeps its previous visibility.
ServiceControlsView serviceControlsView(ServiceState main, int minutes, bool previousIntervalVisible)
{
    ServiceControlsView v;
    switch (main) {
    case ServiceState::NotInstalled:
        v.installCaption = QStringLiteral(
            "&Install Offline Service\n(This will allow us to download\ndatabase from Online Servers)");
        v.installEnabled = true;
        v.installFullWidth = true;
        v.startCaption = QStringLiteral("&Start Service");
        v.intervalVisible = false;
        v.accountEnabled = true;
        break;
    case ServiceState::Stopped:
        v.installCaption = QStringLiteral("&Uninstall Offline Service");
        v.installEnabled = true;
        v.startCaption
            = QStringLiteral("&Start Service\n(This will start downloading\ndatabase every %1 minute(s).)")
                  .arg(minutes);
        v.startEnabled = true;
        v.intervalVisible = true;
        break;
    case ServiceState::Running:
        v.installCaption = QStringLiteral("&Uninstall Offline Service");
        v.startCaption = QStringLiteral("&Stop Service");
        v.startEnabled = true;
        v.startFullWidth = true;
        v.intervalVisible = false;
        break;
    case ServiceState::Other:
        v.installCaption = QStringLiteral("&Uninstall Offline Service");
        v.startCaption = QStringLiteral("&Stop Service");
        v.intervalVisible = previousIntervalVisible;
        break;
    }
    return v;
}

ServiceControls::ServiceControls(ServiceControl& manager)
    : m_manager(manager)
{
    refresh();
}

void ServiceControls::refresh()
{
    // Only the unit names are needed, so an empty root and account are enough here.
    m_main = m_manager.state(mainServiceDefinition({}, {}).name);
    m_chat = m_manager.state(chatServiceDefinition({}, {}).name);
    // The old `intervalVisible` is passed in so that the Other state can keep it.
    m_view = serviceControlsView(m_main, m_minutes, m_view.intervalVisible);
    // Applied after the state's view so it overrides whatever that view enabled.
    if (!m_manager.available()) {
        // Nothing can be installed where no service manager runs; the buttons say so and stay off.
        m_view.installCaption = QString::fromLatin1(NoServiceManagerCaption);
        m_view.installEnabled = false;
        m_view.startEnabled = false;
        m_view.intervalVisible = false;
    }
}

bool ServiceControls::writeHandOverFiles(const ServiceInputs& inputs)
{
    const agents::HandOverFiles files(inputs.installRoot);
    const bool params = files.writeServiceParameters(
        { intervalMinutes(inputs.intervalPosition) * 60'000, inputs.branch.toUpper() });
    const bool folder = files.writeServerFolder(inputs.serverFolder);
    // Both files are always attempted; the result is false if either write failed.
    return params && folder;
}

bool ServiceControls::install(const ServiceInputs& inputs)
{
    // Toggles the installation. When the main service is installed, both are removed, the chat
    // service only if present. Otherwise the main service is created, plus the chat service when
    // it is missing. After the files are written, the start step runs as if pressed: new services
    // read Stopped and get started. After a removal the main service reads NotInstalled, so that
    // step does nothing.
    m_minutes = intervalMinutes(inputs.intervalPosition);
    refresh();
    if (!m_view.installEnabled)
        return false;
    // Cleared while the call works; the refreshes below set it again.
    m_view.installEnabled = false;
    const ServiceDefinition main = mainServiceDefinition(inputs.installRoot, inputs.account);
    const ServiceDefinition chat = chatServiceDefinition(inputs.installRoot, inputs.account);
    if (m_main != ServiceState::NotInstalled) {
        m_manager.remove(main.name);
        if (m_chat != ServiceState::NotInstalled)
            m_manager.remove(chat.name);
    } else {
        m_manager.create(main);
        if (m_chat == ServiceState::NotInstalled)
            m_manager.create(chat);
    }
    writeHandOverFiles(inputs);
    refresh();
    if (m_view.startEnabled) {
        m_view.startEnabled = false;
        // Reached only when the removal above left the main service running.
        if (m_main == ServiceState::Running) {
            m_manager.stop(main.name);
            if (m_chat == ServiceState::Running)
                m_manager.stop(chat.name);
        } else if (m_main == ServiceState::Stopped) {
            m_manager.start(main.name);
            if (m_chat == ServiceState::Stopped)
                m_manager.start(chat.name);
        }
    }
    refresh();
    return true;
}

void ServiceControls::startWithRetry(const ServiceDefinition& service)
{
    // A failed start gets one retry: the service is removed if the manager still holds it, created
    // again, and started only if it then reads Stopped. A second failure is not retried.
    if (m_manager.start(service.name) == 0)
        return;
    // A service that fails to start is made again once and started again.
    if (m_manager.state(service.name) != ServiceState::NotInstalled)
        m_manager.remove(service.name);
    m_manager.create(service);
    if (m_manager.state(service.name) == ServiceState::Stopped)
        m_manager.start(service.name);
}

bool ServiceControls::startOrStop(const ServiceInputs& inputs)
{
    m_minutes = intervalMinutes(inputs.intervalPosition);
    // The files are written before the button check, so they are updated even when the call
    // returns false.
    writeHandOverFiles(inputs);
    refresh();
    if (!m_view.startEnabled)
        return false;
    m_view.startEnabled = false;
    const ServiceDefinition main = mainServiceDefinition(inputs.installRoot, inputs.account);
    const ServiceDefinition chat = chatServiceDefinition(inputs.installRoot, inputs.account);
    if (m_main == ServiceState::Running) {
        m_manager.stop(main.name);
        if (m_chat == ServiceState::Running)
            m_manager.stop(chat.name);
    } else if (m_main == ServiceState::Stopped) {
        startWithRetry(main);
        // The chat state is read from the manager after the main service's start, not from
        // `m_chat`.
        if (m_manager.state(chat.name) == ServiceState::Stopped)
            startWithRetry(chat);
    }
    refresh();
    return true;
}

// Acts only when the main service is missing. `install` creates and starts both services;
// `startOrStop` then runs only if the main service still reads Stopped, for example after a failed
// start, and goes through the retry. Installed services are left alone, and only the files are
// written.
void ServiceControls::prepareUpdate(const ServiceInputs& inputs)
{
    refresh();
    if (m_main == ServiceState::NotInstalled) {
        install(inputs);
        refresh();
        if (m_main == ServiceState::Stopped)
            startOrStop(inputs);
    }
    writeHandOverFiles(inputs);
}

} // namespace drav::launcher
