#pragma once

#include "launcher/ServiceControl.h"

#include <QList>
#include <QString>

namespace drav::launcher {

// The service interval list, in minutes; the settings keep the position in this list.
const QList<int>& serviceIntervals();
// The minutes of a list position; a position outside the list reads as the default (5 minutes).
int intervalMinutes(int position);
inline constexpr int DefaultIntervalPosition = 1;
// The install button's caption where no service manager runs.
inline constexpr char NoServiceManagerCaption[]
    = "Offline Service not available\n(no service manager runs\non this computer)";

// How the service controls of the launcher look for the main service's state.
struct ServiceControlsView
{
    QString installCaption;
    bool installEnabled = false;
    bool installFullWidth = false; // the start button is not shown beside it
    QString startCaption;
    bool startEnabled = false;
    bool startFullWidth = false; // the install button is not shown beside it
    bool intervalVisible = false;
    bool accountEnabled = false; // account and password boxes and the system account box
};

// The view for a state. previousIntervalVisible is kept in the states that leave the list as it is.
ServiceControlsView serviceControlsView(ServiceState main, int minutes, bool previousIntervalVisible);

// What the buttons hand the services.
struct ServiceInputs
{
    QString installRoot; // ends with a separator
    QString serverFolder; // ends with a separator
    QString branch;
    int intervalPosition = DefaultIntervalPosition;
    QString account; // empty: the system account
};

// The install, start and update steps over a service manager: which services are created, removed, started
// and stopped, and the hand-over files written before.
class ServiceControls
{
public:
    explicit ServiceControls(ServiceControl& manager);

    // Reads both states again and recomputes the view.
    void refresh();
    ServiceState mainState() const { return m_main; }
    ServiceState chatState() const { return m_chat; }
    const ServiceControlsView& view() const { return m_view; }
    bool managerRuns() const { return m_manager.available(); }

    // The install button: installs and starts both services, or removes them when installed. False when the
    // button was not enabled.
    bool install(const ServiceInputs& inputs);
    // The start button: stops running services, starts stopped ones (re-creating a service that fails to
    // start once). False when the button was not enabled.
    bool startOrStop(const ServiceInputs& inputs);
    // Before the update button's agents run: installs the main service when missing and starts it when it
    // is stopped; running services are left alone.
    void prepareUpdate(const ServiceInputs& inputs);

    // param.txt (interval and branch) and servpath.txt (server folder) in the installation root.
    static bool writeHandOverFiles(const ServiceInputs& inputs);

private:
    void startWithRetry(const ServiceDefinition& service);

    ServiceControl& m_manager;
    ServiceState m_main = ServiceState::NotInstalled;
    ServiceState m_chat = ServiceState::NotInstalled;
    int m_minutes = 5;
    ServiceControlsView m_view;
};

} // namespace drav::launcher
