/*
 * Exercises LauncherWindow and ServerSetupWindow under QtTest with a fixed clock, a scripted
 * prompter, a recording service control, and a starter that records the programs asked for instead
 * of launching them. init builds a fresh installation root and a set-up NORTH server before every
 * test slot, and cleanup drops the test environment afterwards. Most tests stop the window's
 * timers and fire them by hand, so countdowns and hide rounds advance one step at a time. The
 * online-check tests pair a running FTP test server with a refusing port and wait for
 * OnlineChecker::finished. Several tests save window grabs as PNG files under DRAV_SCREENS_DIR so
 * the layout can be looked at.
 */
#include "launcher/ui/LauncherWindow.h"

#include "LauncherFixtures.h"
#include "agents/FtpTestServer.h"
#include "agents/RecordingFirewall.h"
#include "agents/ReservedPort.h"
#include "backup/ServerBackup.h"
#include "foundation/Clock.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "launcher/FolderSharing.h"
#include "launcher/ServerSetup.h"
#include "launcher/ServiceControl.h"
#include "launcher/ui/ServerSetupWindow.h"
#include "launcher/ui/ServiceControlsPanel.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace drav;
using namespace drav::launcher;

namespace {

// Where the screens are written for a look at their layout.
QString screenFile(const char* name)
{
    // The folder is made on every call, so the first save finds it; the name "launcher-server"
    // becomes DRAV_SCREENS_DIR/launcher-server.png.
    QDir().mkpath(QStringLiteral(DRAV_SCREENS_DIR));
    return QStringLiteral(DRAV_SCREENS_DIR "/") + QString::fromLatin1(name) + QStringLiteral(".png");
}

// Records each start request as the program and its arguments joined by spaces, for example
// ".../MorvaneFTP NORTH". Every request returns succeed, so a test can make starts fail.
struct Started
{
    QStringList programs;
    bool succeed = true;
    launcher::ui::LauncherWindow::Starter starter()
    {
        // The lambda captures this, so the Started object must outlive the window that holds the
        // starter. Each test declares it before the window, so it is destroyed after the window.
        return [this](const QString& program, const QStringList& arguments) {
            programs << (QStringList { program } + arguments).join(QLatin1Char(' '));
            return succeed;
        };
    }
};

// A prompter whose colour chooser gives a set answer.
struct ColourPrompter : test::ScriptedPrompter
{
    // Left empty, it acts as a cancelled chooser. offered records the current colour passed in
    // each time the chooser opens.
    std::optional<int> colour;
    QList<int> offered;
    std::optional<int> chooseColor(int current) override
    {
        offered << current;
        return colour;
    }
};

// The window's timers are stopped and driven by hand, one round per call.
void fire(QWidget& window, const char* timer, int rounds = 1)
{
    // Timers are found by object name, and a missing name fails the check with that name as the
    // message.
    auto* t = window.findChild<QTimer*>(QString::fromLatin1(timer));
    QVERIFY2(t, timer);
    // Stopped first so that only the rounds fired here count, and none arrive from the event loop.
    t->stop();
    for (int i = 0; i < rounds; ++i)
        QVERIFY(QMetaObject::invokeMethod(t, "timeout"));
}

void stopTimers(QWidget& window)
{
    // Stops every QTimer child, so nothing advances between steps unless a test fires it.
    for (QTimer* t : window.findChildren<QTimer*>())
        t->stop();
}

QString countdownText(int seconds)
{
    // The singular form is used only for 1; for example, 8 gives "This message will disappear in 8
    // seconds...".
    return seconds == 1 ? QStringLiteral("This message will disappear in 1 second...")
                        : QStringLiteral("This message will disappear in %1 seconds...").arg(seconds);
}

} // namespace

class LauncherWindowTest : public QObject
{
    Q_OBJECT

private:
    // The state of a set-up server: the Server role, the root and server folder from init, name
    // CASHIERPC and branch NORTH. Tests copy it and change the role or the version.
    LauncherState serverState() const
    {
        LauncherState s;
        s.role = Role::Server;
        s.installRoot = root;
        s.serverFolder = server;
        s.serverName = QStringLiteral("CASHIERPC");
        s.branch = QStringLiteral("NORTH");
        s.userName = QStringLiteral("clerk");
        s.launcherVersion = QStringLiteral("v5.1");
        s.databaseVersion = QStringLiteral("V5.1");
        s.title = QStringLiteral("Dravenle Marketing Direct Selling System.");
        return s;
    }

    // Held by pointer so that init can make a new environment for each test and cleanup can drop
    // it before the next init.
    std::unique_ptr<test::TestEnvironment> env;
    QString root;
    QString server;
    // Fixed at 2026-06-15 14:05:09, which the unreachable status shows as "06/15/26 02:05:09 PM".
    FixedClock clock { QDateTime(QDate(2026, 6, 15), QTime(14, 5, 9)) };

private slots:
    // QtTest calls init before each test slot, so every test sees an unused root and server
    // folder.
    void init()
    {
        env = std::make_unique<test::TestEnvironment>();
        root = env->path(QStringLiteral("root/"));
        server = env->path(QStringLiteral("disk/MORDRAVEN/"));
        test::makeInstallRoot(root, true);
        Settings settings;
        RecordingFolderSharing sharing;
        // These settings and this folder sharer exist only for the setup and are dropped when init
        // returns.
        setUpServer(root, server, QStringLiteral("NORTH"), 2026, settings, sharing);
    }

    void cleanup() { env.reset(); }

    // Up and Down move round the four buttons; the focused caption is framed; Escape closes the status
    // area first and the window after.
    void keysMoveTheFocusAndFrameTheCaption()
    {
        Settings settings;
        test::ScriptedPrompter prompter;
        RecordingServiceControl services;
        Started started;
        launcher::ui::LauncherWindow window(
            serverState(), settings, prompter, services, clock, started.starter());
        // The window must be exposed and active before key clicks, otherwise no button would take
        // focus.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();

        // The first Down focuses button 0, whose caption gains the "- ... -" frame. The Up that
        // follows goes from button 0 round to button 3 and removes button 0's frame.
        QTest::keyClick(&window, Qt::Key_Down);
        QTRY_COMPARE(window.buttonCaption(0), QStringLiteral("- Dravenle\nMarketing -"));
        // Keys go to the focused widget, since focus is now on a button and not on the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTRY_COMPARE(window.buttonCaption(3), QStringLiteral("- Exit Menu\n(clerk) -"));
        QCOMPARE(window.buttonCaption(0), QStringLiteral("Dravenle\nMarketing"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTRY_COMPARE(window.buttonCaption(0), QStringLiteral("- Dravenle\nMarketing -"));
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("tipLine"))
                    ->text()
                    .startsWith(QStringLiteral("Dravenle transactions")));

        // The first Escape only closes the 8-second status area; the second closes the window.
        window.showStatus(QStringLiteral("A message"), 8);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!window.statusShowing());
        QVERIFY(window.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // Button 0 starts the main program and closes the launcher; a failed start says so.
    void mainProgramButton()
    {
        Settings settings;
        test::ScriptedPrompter prompter;
        RecordingServiceControl services;
        Started started;
        // The first start fails: the starter receives Systems/Dravenle with no arguments, the
        // window shows the failure text and stays open. Once succeed is true, the window closes.
        started.succeed = false;
        launcher::ui::LauncherWindow window(
            serverState(), settings, prompter, services, clock, started.starter());
        window.show();
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("menuButton0")), Qt::LeftButton);
        QCOMPARE(started.programs, QStringList { paths::join(root, QStringLiteral("Systems/Dravenle")) });
        QCOMPARE(window.statusText(),
            QStringLiteral("Sorry, System encountered a problem\nwhile trying to execute command."));
        started.succeed = true;
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("menuButton0")), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    // The main program is told which launcher started it, so that quitting brings the same one back: the data
    // server's own launcher, not the client's.
    void mainProgramReturnsToItsLauncher()
    {
        // Runs once for each role. DRAVENLE_LAUNCHER is set to a different value at the start of
        // each round, so a matching value can only come from the window.
        for (const auto& [role, expected] : { std::pair { Role::Server, QByteArray("DravMenuServer") },
                 std::pair { Role::Client, QByteArray("dravmenu") } }) {
            qputenv("DRAVENLE_LAUNCHER", "something else");
            Settings settings;
            test::ScriptedPrompter prompter;
            RecordingServiceControl services;
            Started started;
            LauncherState state = serverState();
            state.role = role;
            launcher::ui::LauncherWindow window(
                state, settings, prompter, services, clock, started.starter());
            window.show();
            QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("menuButton0")), Qt::LeftButton);
            QCOMPARE(started.programs.size(), 1);
            // The variable is read in this process, so the window sets it in its own environment
            // before or while it calls the starter.
            QCOMPARE(qgetenv("DRAVENLE_LAUNCHER"), expected);
        }
        // Unset so that later tests do not inherit the value.
        qunsetenv("DRAVENLE_LAUNCHER");
    }

    // The online check runs off the interface thread; with a server up, button 1 starts both agents.
    void onlineCheckAndUpdate()
    {
        // Server 1 is a port that refuses connections and server 2 is a running FTP server, so the
        // check should settle on server 2.
        test::FtpTestServer up;
        QVERIFY2(up.isRunning(), qPrintable(up.error()));
        test::ReservedPort down(test::ReservedPort::Kind::Refusing);
        Settings settings;
        test::ScriptedPrompter prompter;
        RecordingServiceControl services;
        // Both services are reported running; the update below must leave services.calls empty.
        services.setState(QStringLiteral("MorvaneService"), ServiceState::Running);
        services.setState(QStringLiteral("MorvChatService"), ServiceState::Running);
        Started started;
        agents::RecordingFirewall firewall;
        launcher::ui::LauncherWindow window(
            serverState(), settings, prompter, services, clock, started.starter());
        OnlineCheckInput input;
        input.server1
            = { QStringLiteral("127.0.0.1"), down.port(), QStringLiteral("x"), QStringLiteral("y") };
        input.server2 = up.account();
        // The two timeouts bound each attempt, and the refusing port fails at once, so the check
        // finishes well within the 20-second wait.
        input.timeouts = { 2, 2 };
        input.firewall = &firewall;
        window.setOnlineInput(input);
        window.show();
        // The spy is made before begin so that a quick finished signal is not missed.
        QSignalSpy done(&window.onlineChecker(), &OnlineChecker::finished);
        window.begin();
        QCOMPARE(window.statusText(),
            QStringLiteral("Checking Online Server, Please wait...\nChecking Server Status..."));
        // The checking message keeps the buttons still.
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("menuButton2")), Qt::LeftButton);
        // After the click on button 2 the text still starts with "Checking", so the press did not
        // replace the checking message.
        QVERIFY(window.statusText().startsWith(QStringLiteral("Checking")));
        QVERIFY(done.wait(20000));
        QCOMPARE(window.connectedServer(), 2);
        QCOMPARE(window.statusText(), QStringLiteral("Status: Online Server is Available."));
        QCOMPARE(window.buttonCaption(1), QStringLiteral("Server Available:\nClick to Update"));
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("logo1"))->isVisible());
        QVERIFY(!window.findChild<QLabel*>(QStringLiteral("logo0"))->isVisible());
        // Once connected, FTPPath.txt holds the number of the server found, "2\n".
        QCOMPARE(test::readFile(paths::join(root, QStringLiteral("FTPPath.txt"))), QByteArray("2\n"));
        window.grab().save(screenFile("launcher-server"));

        // Yes to the update question starts the two agents: one with branch NORTH and one with
        // server number 2. param.txt is then compared byte for byte.
        prompter.boxAnswers = { true };
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("menuButton1")), Qt::LeftButton);
        QCOMPARE(started.programs,
            (QStringList { paths::join(root, QStringLiteral("MorvaneFTP")) + QStringLiteral(" NORTH"),
                paths::join(root, QStringLiteral("MorvChatFTP")) + QStringLiteral(" 2") }));
        QVERIFY(services.calls.isEmpty());
        QVERIFY(window.statusText().startsWith(QStringLiteral("System is now downloading updates.")));
        QCOMPARE(
            test::readFile(paths::join(root, QStringLiteral("param.txt"))), QByteArray("0300000NORTH\n"));
        window.grab().save(screenFile("launcher-status-message"));
    }

    void clientRefusesServerWork()
    {
        Settings settings;
        test::ScriptedPrompter prompter;
        RecordingServiceControl services;
        Started started;
        LauncherState state = serverState();
        state.role = Role::Client;
        // A client with its own database version; the role line must show "v4.8.8" and not the
        // server's V5.1.
        state.databaseVersion = QStringLiteral("v4.8.8");
        launcher::ui::LauncherWindow window(state, settings, prompter, services, clock, started.starter());
        window.show();
        window.begin();
        QCOMPARE(window.roleLineText(),
            QStringLiteral("You are a CLIENT. You are connected to Version (v4.8.8) Database."));
        QCOMPARE(window.buttonCaption(1), QStringLiteral("Offline Server:\nCASHIERPC"));
        QCOMPARE(
            window.statusText(), QStringLiteral("Status: You are Connected to\nCASHIERPC (Database Server)"));
        // Clients do not see the service panel, and buttons 2 and 1 answer with refusal texts
        // without starting anything.
        QVERIFY(!window.servicePanel()->isVisible());
        window.grab().save(screenFile("launcher-client"));
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("menuButton2")), Qt::LeftButton);
        QCOMPARE(window.statusText(),
            QStringLiteral("Sorry, Only Database Servers\ncan use Database compacting method."));
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("menuButton1")), Qt::LeftButton);
        QCOMPARE(window.statusText(),
            QStringLiteral("Sorry, Only Database Servers\ncan access this application for now."));
        QVERIFY(started.programs.isEmpty());
    }

    // The service controls: install from the button, the captions of the states, the account boxes.
    void serviceControls()
    {
        Settings settings;
        test::ScriptedPrompter prompter;
        RecordingServiceControl services;
        Started started;
        launcher::ui::LauncherWindow window(
            serverState(), settings, prompter, services, clock, started.starter());
        window.show();
        launcher::ui::ServiceControlsPanel* panel = window.servicePanel();
        auto* account = panel->findChild<QLineEdit*>(QStringLiteral("account"));
        // The account field starts as "LocalSystem" and disabled. The first click on the
        // system-account box enables it and account() returns its text; the second click makes
        // account() empty.
        QCOMPARE(account->text(), QStringLiteral("LocalSystem"));
        QVERIFY(!account->isEnabled());
        QTest::mouseClick(panel->systemAccountBox(), Qt::LeftButton);
        QVERIFY(account->isEnabled());
        QCOMPARE(panel->account(), account->text());
        QTest::mouseClick(panel->systemAccountBox(), Qt::LeftButton);
        QCOMPARE(panel->account(), QString());
        window.grab().save(screenFile("launcher-service-controls"));

        // Install creates both services and then starts both, in that order. The start button
        // turns into Stop and the install button hides.
        QTest::mouseClick(panel->installButton(), Qt::LeftButton);
        QCOMPARE(services.calls,
            (QStringList { QStringLiteral("create MorvaneService"), QStringLiteral("create MorvChatService"),
                QStringLiteral("start MorvaneService"), QStringLiteral("start MorvChatService") }));
        QCOMPARE(panel->startButton()->text(), QStringLiteral("&Stop Service"));
        QVERIFY(panel->installButton()->isHidden());
        QTest::mouseClick(panel->startButton(), Qt::LeftButton);
        // mid(4) skips the four install calls, leaving only the two stops caused by the second
        // click.
        QCOMPARE(services.calls.mid(4),
            (QStringList { QStringLiteral("stop MorvaneService"), QStringLiteral("stop MorvChatService") }));
        QCOMPARE(panel->installButton()->text(), QStringLiteral("&Uninstall Offline Service"));
        QVERIFY(panel->startButton()->text().endsWith(QStringLiteral("database every 5 minute(s).)")));
    }

    // The status area counts its message down second by second and goes when the count reaches 0.
    void statusCountdownTexts_data()
    {
        // Each row is a countdown length; the rows for 2 and 1 cover the singular text and the
        // case where no count is ever shown.
        QTest::addColumn<int>("seconds");
        QTest::newRow("most messages") << 8;
        QTest::newRow("compaction") << 10;
        QTest::newRow("online check") << 11;
        QTest::newRow("two seconds") << 2;
        QTest::newRow("one second") << 1;
    }
    void statusCountdownTexts()
    {
        QFETCH(int, seconds);
        Settings settings;
        test::ScriptedPrompter prompter;
        RecordingServiceControl services;
        Started started;
        launcher::ui::LauncherWindow window(
            serverState(), settings, prompter, services, clock, started.starter());
        window.show();
        stopTimers(window);
        auto* countdown = window.findChild<QLabel*>(QStringLiteral("statusCountdown"));
        window.showStatus(QStringLiteral("A message"), seconds);
        // Nothing is shown until the first tick. For 8 seconds, ticks one to seven show 7 down to
        // 1 and the eighth hides the area; for 1 second, the loop is skipped and the first tick
        // hides it.
        QVERIFY(countdown->text().isEmpty());
        for (int left = seconds - 1; left >= 1; --left) {
            fire(window, "secondTimer");
            QVERIFY(window.statusShowing());
            QCOMPARE(countdown->text(), countdownText(left));
        }
        fire(window, "secondTimer");
        QVERIFY(!window.statusShowing());
    }

    // A client counts down to its next state check and shows the state again at 0; a press on a button
    // starts a fresh message with its own countdown.
    void clientCheckCountdown()
    {
        Settings settings;
        test::ScriptedPrompter prompter;
        RecordingServiceControl services;
        Started started;
        LauncherState state = serverState();
        state.role = Role::Client;
        launcher::ui::LauncherWindow window(state, settings, prompter, services, clock, started.starter());
        window.show();
        // begin shows the connected status at once, and Escape hides it so the check countdown can
        // be watched on its own.
        window.begin();
        stopTimers(window);
        const QString connected = QStringLiteral("Status: You are Connected to\nCASHIERPC (Database Server)");
        QCOMPARE(window.statusText(), connected);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.statusShowing());

        auto* next = window.findChild<QLabel*>(QStringLiteral("checkCountdown"));
        // After 59 ticks the next check is 1 s away. The 60th tick shows the state again and
        // restarts the count at 60 s.
        fire(window, "secondTimer", 59);
        QVERIFY(!window.statusShowing());
        QVERIFY2(next->text().contains(QStringLiteral("1 s")), qPrintable(next->text()));
        fire(window, "secondTimer");
        QVERIFY(window.statusShowing());
        QCOMPARE(window.statusText(), connected);
        QVERIFY2(next->text().contains(QStringLiteral("60 s")), qPrintable(next->text()));

        // The refusal message has its own countdown: one tick leaves 7, so it started from 8.
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("menuButton2")), Qt::LeftButton);
        QCOMPARE(window.statusText(),
            QStringLiteral("Sorry, Only Database Servers\ncan use Database compacting method."));
        auto* countdown = window.findChild<QLabel*>(QStringLiteral("statusCountdown"));
        fire(window, "secondTimer");
        QCOMPARE(countdown->text(), countdownText(7));
    }

    // The three-second timer hides a message whose countdown is over once a whole round passed without a
    // press; a message still counting down stays.
    void statusHideTimerWaitsForPresses_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("presses");
        // With no countdown, the area survives one round per press and hides on the round after;
        // for example, 3 presses keep it through 3 rounds and the 4th hides it. A 5-second message
        // stays through 4 rounds.
        QTest::addColumn<int>("roundsShowing"); // rounds after which the area still shows
        QTest::newRow("no countdown, no press") << 0 << 0 << 0;
        QTest::newRow("no countdown, one press") << 0 << 1 << 1;
        QTest::newRow("no countdown, three presses") << 0 << 3 << 3;
        QTest::newRow("countdown left") << 5 << 0 << 4;
    }
    void statusHideTimerWaitsForPresses()
    {
        QFETCH(int, seconds);
        QFETCH(int, presses);
        QFETCH(int, roundsShowing);
        Settings settings;
        test::ScriptedPrompter prompter;
        RecordingServiceControl services;
        Started started;
        launcher::ui::LauncherWindow window(
            serverState(), settings, prompter, services, clock, started.starter());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        stopTimers(window);
        window.showStatus(QStringLiteral("A note"), seconds);
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(&window, i % 2 == 0 ? Qt::Key_Down : Qt::Key_Up);
        for (int round = 0; round < roundsShowing; ++round) {
            fire(window, "statusHideTimer");
            QVERIFY2(window.statusShowing(), qPrintable(QString::number(round)));
        }
        // Only a message without a countdown is expected to hide; the counting one is left
        // showing.
        if (seconds == 0) {
            fire(window, "statusHideTimer");
            QVERIFY(!window.statusShowing());
        }
    }

    // A click on the shown logo offers the other server: Yes forces it, a forced server that fails falls
    // back to the automatic search, Cancel changes nothing.
    void logoForcesTheOtherServer()
    {
        test::FtpTestServer up;
        QVERIFY2(up.isRunning(), qPrintable(up.error()));
        test::ReservedPort down(test::ReservedPort::Kind::Refusing);
        Settings settings;
        test::ScriptedPrompter prompter;
        RecordingServiceControl services;
        Started started;
        agents::RecordingFirewall firewall;
        launcher::ui::LauncherWindow window(
            serverState(), settings, prompter, services, clock, started.starter());
        OnlineCheckInput input;
        // Here server 1 is up and server 2 refuses, so the check settles on server 1 and logo0
        // shows.
        input.server1 = up.account();
        input.server2
            = { QStringLiteral("127.0.0.1"), down.port(), QStringLiteral("x"), QStringLiteral("y") };
        input.timeouts = { 2, 2 };
        input.firewall = &firewall;
        window.setOnlineInput(input);
        window.show();
        QSignalSpy done(&window.onlineChecker(), &OnlineChecker::finished);
        window.begin();
        stopTimers(window);
        QVERIFY(done.wait(20000));
        QCOMPARE(window.connectedServer(), 1);
        auto* logo0 = window.findChild<QLabel*>(QStringLiteral("logo0"));
        auto* logo1 = window.findChild<QLabel*>(QStringLiteral("logo1"));
        QVERIFY(logo0->isVisible());
        QVERIFY(!logo1->isVisible());

        // Answer 3 (Cancel) shows the force question naming both servers. No new check starts, so
        // finished has still fired only once.
        prompter.messageAnswers = { 3 };
        QTest::mouseClick(logo0, Qt::LeftButton);
        QCOMPARE(prompter.shown.last(),
            QStringLiteral(
                "Status: Auto-Connected to SINGAPORE Server\n\n   Yes = FORCE a connection to PLDT\n"
                "   No = Auto-Search ONLINE Server"));
        QVERIFY(!window.onlineChecker().running());
        QCOMPARE(done.size(), 1);

        // Answer 1 (Yes) forces server 2, which refuses. The check ends with no server, both logos
        // hidden, the unreachable status stamped with the fixed clock time, and button 1
        // searching.
        prompter.messageAnswers = { 1 };
        QTest::mouseClick(logo0, Qt::LeftButton);
        QVERIFY(window.onlineChecker().running());
        QVERIFY(done.wait(20000));
        QCOMPARE(window.connectedServer(), 0);
        QVERIFY(!logo0->isVisible());
        QVERIFY(!logo1->isVisible());
        QCOMPARE(window.statusText(),
            QStringLiteral("Status: Online Server is Unreachable.\n(As of 06/15/26 02:05:09 PM)"));
        QCOMPARE(window.buttonCaption(1), QStringLiteral("Searching\nOnline Servers..."));

        // The failed force was dropped: the next check searches both and finds server 1 again.
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("menuButton1")), Qt::LeftButton);
        QCOMPARE(window.statusText(),
            QStringLiteral("Re-connecting to Server, Please wait...\nChecking Server Status..."));
        QVERIFY(done.wait(20000));
        QCOMPARE(window.connectedServer(), 1);
        QVERIFY(logo0->isVisible());
    }

    // Clicking the server line shows the agents' error log, trimmed line by line, or says there is none.
    void serverLineShowsTheErrorLog()
    {
        Settings settings;
        test::ScriptedPrompter prompter;
        RecordingServiceControl services;
        Started started;
        launcher::ui::LauncherWindow window(
            serverState(), settings, prompter, services, clock, started.starter());
        window.show();
        stopTimers(window);
        // With no errorlog.txt the window says so. With one, each line is shown with its spaces
        // and tabs trimmed and the blank last line left out.
        auto* line = window.findChild<QLabel*>(QStringLiteral("serverLine"));
        QTest::mouseClick(line, Qt::LeftButton);
        QCOMPARE(prompter.shown.last(), QStringLiteral("No error log found."));
        test::writeFile(paths::join(root, QStringLiteral("errorlog.txt")),
            "  Upload failed: 550  \n\tNo route to host\n\n");
        QTest::mouseClick(line, Qt::LeftButton);
        QCOMPARE(prompter.shown.last(), QStringLiteral("Upload failed: 550\nNo route to host\n"));
    }

    // The colour button saves the chosen colour and paints the window from it; the version line turns black
    // on the two yellows. A cancelled chooser keeps everything.
    void colourButton_data()
    {
        // Colours are stored with red in the low byte and blue in the high byte; for example,
        // 0x80FFFF is red FF, green FF, blue 80, a light yellow.
        QTest::addColumn<int>("colour");
        QTest::addColumn<bool>("blackVersion");
        QTest::newRow("light yellow") << 0x80FFFF << true;
        QTest::newRow("yellow") << 0x00FFFF << true;
        QTest::newRow("dark green") << 0x0F6A2B << false;
        QTest::newRow("blue") << 0xFF0000 << false;
    }
    void colourButton()
    {
        QFETCH(int, colour);
        QFETCH(bool, blackVersion);
        Settings settings;
        settings.setMenuBackColor(0x123456);
        ColourPrompter prompter;
        RecordingServiceControl services;
        Started started;
        launcher::ui::LauncherWindow window(
            serverState(), settings, prompter, services, clock, started.starter());
        window.show();
        stopTimers(window);
        auto* button = window.findChild<QPushButton*>(QStringLiteral("colourButton"));
        auto* version = window.findChild<QLabel*>(QStringLiteral("versionLine"));

        // With no colour set, the chooser counts as cancelled: it is offered the saved 0x123456
        // and the setting stays unchanged.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(prompter.offered, QList<int> { 0x123456 });
        QCOMPARE(settings.menuBackColor(), 0x123456);

        // The chooser is again offered 0x123456, because the cancel saved nothing. This time the
        // chosen colour is saved.
        prompter.colour = colour;
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(prompter.offered.last(), 0x123456);
        QCOMPARE(settings.menuBackColor(), colour);
        QCOMPARE(version->palette().color(QPalette::WindowText),
            blackVersion ? QColor(Qt::black) : QColor(Qt::yellow));
        // Top row in the chosen colour (red in the low byte), bottom row black.
        const QImage image = window.grab().toImage();
        // A pixel near the top-left corner is compared with the chosen red and blue within 2,
        // allowing for rounding; green is not checked.
        const QColor top = image.pixelColor(1, 1);
        QVERIFY2(qAbs(top.red() - (colour & 0xFF)) <= 2 && qAbs(top.blue() - ((colour >> 16) & 0xFF)) <= 2,
            qPrintable(top.name()));
        // The bottom row must be black within 2 in every channel.
        const QColor bottom = image.pixelColor(1, image.height() - 1);
        QVERIFY2(bottom.red() <= 2 && bottom.green() <= 2 && bottom.blue() <= 2, qPrintable(bottom.name()));
    }

    // The last backup's date under the buttons, with a warning once it is older than two days or when
    // there is none.
    void backupLine_data()
    {
        // Against the fixed clock of 2026-06-15 14:05, the 06-14 18:00 backup is under a day old
        // and gets no warning. The 06-12 18:00 backup is nearly three days old and gets one, as
        // does having no backup at all.
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warning");
        QTest::newRow("none") << QDateTime()
                              << QStringLiteral("Last backup: none yet  - Warning: this server "
                                                "folder has no backup. Please make one.")
                              << true;
        QTest::newRow("yesterday") << QDateTime(QDate(2026, 6, 14), QTime(18, 0))
                                   << QStringLiteral("Last backup: 06/14/2026 06:00 PM") << false;
        QTest::newRow("three days ago")
            << QDateTime(QDate(2026, 6, 12), QTime(18, 0))
            << QStringLiteral(
                   "Last backup: 06/12/2026 06:00 PM  - Warning: older than two days. Please make a "
                   "backup.")
            << true;
    }

    void backupLine()
    {
        QFETCH(QDateTime, last);
        QFETCH(QString, text);
        QFETCH(bool, warning);
        // No backup record is written for the "none" row.
        if (last.isValid())
            QVERIFY(backup::writeLastBackup(server, { last, env->path(QStringLiteral("backups/NORTH-1")) }));
        Settings settings;
        test::ScriptedPrompter prompter;
        RecordingServiceControl services;
        Started started;
        launcher::ui::LauncherWindow window(
            serverState(), settings, prompter, services, clock, started.starter());
        window.show();
        stopTimers(window);
        QCOMPARE(window.backupLineText(), text);
        QCOMPARE(window.backupWarningShown(), warning);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("backupLine"))->text(), text);
        if (warning && last.isValid())
            window.grab().save(screenFile("launcher-backup-warning"));
    }

    void serverSetupWindow()
    {
        Settings settings;
        test::ScriptedPrompter prompter;
        RecordingFolderSharing sharing;
        // Sharing fails, so the final message says the folder could not be shared, yet the setup
        // result is still ok.
        sharing.shareSucceeds = false;
        const QString disk = env->path(QStringLiteral("second disk"));
        QDir().mkpath(disk);
        // Of these three mounts, driveChoices keeps only the second disk, as the count check and
        // the set-line text both show.
        const QList<DriveChoice> drives = driveChoices({ { QStringLiteral("/"), QStringLiteral("ext4"),
                                                             QStringLiteral("/dev/sda1"), {}, false, true },
            { disk, QStringLiteral("ext4"), QStringLiteral("/dev/sdb1"), QStringLiteral("DATA"), false,
                true },
            { QStringLiteral("/proc"), QStringLiteral("proc"), QStringLiteral("proc"), {}, false, true } });
        QCOMPARE(drives.size(), 1);
        launcher::ui::ServerSetupWindow window(
            drives, root, QStringLiteral("SOUTH"), 2026, settings, prompter, sharing);
        // Half of a 1366 by 768 screen, giving the saved screenshot a set size.
        window.resize(1366 / 2, 768 / 2);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("SOUTH Server Setup  "));
        QCOMPARE(window.setLineText(),
            QStringLiteral("Set Drive ") + disk + QStringLiteral(" as the Storage Location = F2"));
        window.grab().save(screenFile("server-setup"));

        // Escape without a drive asks; No keeps the window.
        prompter.boxAnswers = { false };
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());

        // F2 uses the offered drive: the server folder becomes MORDRAVEN/ on it, the settings
        // store that path and branch SOUTH, and direct.txt is written with SOUTH.
        QTest::keyClick(&window, Qt::Key_F2);
        QCOMPARE(window.result().ok, true);
        QCOMPARE(window.serverFolder(), paths::join(disk, QStringLiteral("MORDRAVEN/")));
        QCOMPARE(settings.serverPath(), window.serverFolder());
        QCOMPARE(settings.serverBranch(), QStringLiteral("SOUTH"));
        QVERIFY(prompter.shown.last().contains(QStringLiteral("could not be shared")));
        QCOMPARE(test::readFile(paths::join(window.serverFolder(), QStringLiteral("Holvard/direct.txt"))),
            QByteArray("SOUTH\n"));
    }
};

// QTEST_MAIN creates the application the widgets need and runs every private slot. The moc include
// is needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(LauncherWindowTest)
#include "LauncherWindowTest.moc"
