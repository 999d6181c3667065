#pragma once

#include "launcher/LauncherStartup.h"
#include "launcher/OnlineCheck.h"
#include "launcher/ServiceControls.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace drav {
class Clock;
class Prompter;
class Settings;
} // namespace drav

namespace drav::ui {
class ClickableLabel;
}

namespace drav::launcher {
class ServiceControl;
}

namespace drav::launcher::ui {

class ServiceControlsPanel;

// The launcher window: version, server and role lines, the status area, the four menu buttons, the online
// check and the service controls. It shows and forwards; the rules live in the launcher core.
class LauncherWindow : public QWidget
{
    Q_OBJECT
public:
    // Programs the window starts; the program hands in QProcess::startDetached, tests their recorder.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;

    LauncherWindow(LauncherState state, Settings& settings, Prompter& prompter, ServiceControl& services,
        const Clock& clock, Starter starter, QWidget* parent = nullptr);
    ~LauncherWindow() override;

    // Starts the timers and the first online check (or the client state).
    void begin();

    // Runs the online check now (after the countdown, a forced server, or the button).
    void checkOnline();
    // Shows a message in the status area for the given seconds.
    void showStatus(const QString& text, int seconds);
    QString statusText() const;
    bool statusShowing() const;
    QString buttonCaption(int button) const;
    QString roleLineText() const;
    // The last backup's date, with a warning when it is older than two days.
    QString backupLineText() const;
    bool backupWarningShown() const;
    QString serverLineText() const;
    ServiceControlsPanel* servicePanel() const { return m_services; }
    int connectedServer() const { return m_connected; }
    OnlineChecker& onlineChecker() { return m_checker; }
    // The online servers' accounts are read from the settings unless a test sets them.
    void setOnlineInput(const OnlineCheckInput& input)
    {
        m_onlineInput = input;
        m_fixedInput = true;
    }

    void pressButton(int button);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void tick();
    void hideIdleStatus();
    void onlineFinished(const OnlineCheckResult& result);
    void clientState();
    void updateCaptions();
    void updateRoleLine();
    void updateBackupLine();
    void focusButton(int index);
    void runUpdate();
    void runCompaction();
    void installPressed();
    void startPressed();
    void logoClicked(int logo);
    void chooseColour();
    void showErrorLog();
    void recheckVersions();
    void activated();
    bool checkingMessageShown() const;
    ServiceInputs serviceInputs() const;

    LauncherState m_state;
    Settings& m_settings;
    Prompter& m_prompter;
    ServiceControl& m_serviceManager;
    const Clock& m_clock;
    Starter m_starter;

    QLabel* m_version = nullptr;
    drav::ui::ClickableLabel* m_serverLine = nullptr;
    QLabel* m_title = nullptr;
    drav::ui::ClickableLabel* m_roleLine = nullptr;
    QWidget* m_statusArea = nullptr;
    QLabel* m_statusText = nullptr;
    QLabel* m_statusCountdown = nullptr;
    QPushButton* m_gotIt = nullptr;
    std::array<QToolButton*, 4> m_buttons {};
    std::array<QString, 4> m_captions {};
    QLabel* m_checkCountdown = nullptr;
    QLabel* m_backupLine = nullptr;
    bool m_backupWarning = false;
    std::array<drav::ui::ClickableLabel*, 2> m_logos {};
    QLabel* m_tip = nullptr;
    QPushButton* m_colour = nullptr;
    ServiceControlsPanel* m_services = nullptr;
    QTimer* m_timer = nullptr;
    QTimer* m_serviceTimer = nullptr;
    QTimer* m_hideTimer = nullptr;

    OnlineChecker m_checker;
    OnlineCheckInput m_onlineInput;
    bool m_fixedInput = false;
    int m_forced = 0;
    int m_connected = 0;
    bool m_checked = false; // a check has finished once
    int m_checkCountdownSeconds = 60;
    int m_messageSeconds = 0;
    int m_presses = 0; // presses since the last round of the status-hide timer
    bool m_checkingMessage = false;
    bool m_autoInstallTried = false;
    int m_backColor = 0;
};

} // namespace drav::launcher::ui
