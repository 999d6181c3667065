#include "launcher/ui/LauncherWindow.h"

#include "LauncherFixtures.h"
#include "agents/FtpTestServer.h"
#include "agents/RecordingFirewall.h"
#include "agents/ReservedPort.h"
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
#include <QToolButton>

using namespace drav;
using namespace drav::launcher;

namespace {

// Where the screens are written for a look at their layout.
QString screenFile(const char* name)
{
    QDir().mkpath(QStringLiteral(DRAV_SCREENS_DIR));
    return QStringLiteral(DRAV_SCREENS_DIR "/") + QString::fromLatin1(name) + QStringLiteral(".png");
}

struct Started
{
    QStringList programs;
    bool succeed = true;
    launcher::ui::LauncherWindow::Starter starter()
    {
        return [this](const QString& program, const QStringList& arguments) {
            programs << (QStringList { program } + arguments).join(QLatin1Char(' '));
            return succeed;
        };
    }
};

} // namespace

class LauncherWindowTest : public QObject
{
    Q_OBJECT

private:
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

    std::unique_ptr<test::TestEnvironment> env;
    QString root;
    QString server;
    FixedClock clock { QDateTime(QDate(2026, 6, 15), QTime(14, 5, 9)) };

private slots:
    void init()
    {
        env = std::make_unique<test::TestEnvironment>();
        root = env->path(QStringLiteral("root/"));
        server = env->path(QStringLiteral("disk/MORDRAVEN/"));
        test::makeInstallRoot(root, true);
        Settings settings;
        RecordingFolderSharing sharing;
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
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();

        QTest::keyClick(&window, Qt::Key_Down);
        QTRY_COMPARE(window.buttonCaption(0), QStringLiteral("- Dravenle\nMarketing -"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTRY_COMPARE(window.buttonCaption(3), QStringLiteral("- Exit Menu\n(clerk) -"));
        QCOMPARE(window.buttonCaption(0), QStringLiteral("Dravenle\nMarketing"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTRY_COMPARE(window.buttonCaption(0), QStringLiteral("- Dravenle\nMarketing -"));
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("tipLine"))
                    ->text()
                    .startsWith(QStringLiteral("Dravenle transactions")));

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

    // The online check runs off the interface thread; with a server up, button 1 starts both agents.
    void onlineCheckAndUpdate()
    {
        test::FtpTestServer up;
        QVERIFY2(up.isRunning(), qPrintable(up.error()));
        test::ReservedPort down(test::ReservedPort::Kind::Refusing);
        Settings settings;
        test::ScriptedPrompter prompter;
        RecordingServiceControl services;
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
        input.timeouts = { 2, 2 };
        input.firewall = &firewall;
        window.setOnlineInput(input);
        window.show();
        QSignalSpy done(&window.onlineChecker(), &OnlineChecker::finished);
        window.begin();
        QCOMPARE(window.statusText(),
            QStringLiteral("Checking Online Server, Please wait...\nChecking Server Status..."));
        // The checking message keeps the buttons still.
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("menuButton2")), Qt::LeftButton);
        QVERIFY(window.statusText().startsWith(QStringLiteral("Checking")));
        QVERIFY(done.wait(20000));
        QCOMPARE(window.connectedServer(), 2);
        QCOMPARE(window.statusText(), QStringLiteral("Status: Online Server is Available."));
        QCOMPARE(window.buttonCaption(1), QStringLiteral("Server Available:\nClick to Update"));
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("logo1"))->isVisible());
        QVERIFY(!window.findChild<QLabel*>(QStringLiteral("logo0"))->isVisible());
        QCOMPARE(test::readFile(paths::join(root, QStringLiteral("FTPPath.txt"))), QByteArray("2\n"));
        window.grab().save(screenFile("launcher-server"));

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
        state.databaseVersion = QStringLiteral("v4.8.8");
        launcher::ui::LauncherWindow window(state, settings, prompter, services, clock, started.starter());
        window.show();
        window.begin();
        QCOMPARE(window.roleLineText(),
            QStringLiteral("You are a CLIENT. You are connected to Version (v4.8.8) Database."));
        QCOMPARE(window.buttonCaption(1), QStringLiteral("Offline Server:\nCASHIERPC"));
        QCOMPARE(
            window.statusText(), QStringLiteral("Status: You are Connected to\nCASHIERPC (Database Server)"));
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
        QCOMPARE(account->text(), QStringLiteral("LocalSystem"));
        QVERIFY(!account->isEnabled());
        QTest::mouseClick(panel->systemAccountBox(), Qt::LeftButton);
        QVERIFY(account->isEnabled());
        QCOMPARE(panel->account(), account->text());
        QTest::mouseClick(panel->systemAccountBox(), Qt::LeftButton);
        QCOMPARE(panel->account(), QString());
        window.grab().save(screenFile("launcher-service-controls"));

        QTest::mouseClick(panel->installButton(), Qt::LeftButton);
        QCOMPARE(services.calls,
            (QStringList { QStringLiteral("create MorvaneService"), QStringLiteral("create MorvChatService"),
                QStringLiteral("start MorvaneService"), QStringLiteral("start MorvChatService") }));
        QCOMPARE(panel->startButton()->text(), QStringLiteral("&Stop Service"));
        QVERIFY(panel->installButton()->isHidden());
        QTest::mouseClick(panel->startButton(), Qt::LeftButton);
        QCOMPARE(services.calls.mid(4),
            (QStringList { QStringLiteral("stop MorvaneService"), QStringLiteral("stop MorvChatService") }));
        QCOMPARE(panel->installButton()->text(), QStringLiteral("&Uninstall Offline Service"));
        QVERIFY(panel->startButton()->text().endsWith(QStringLiteral("database every 5 minute(s).)")));
    }

    void serverSetupWindow()
    {
        Settings settings;
        test::ScriptedPrompter prompter;
        RecordingFolderSharing sharing;
        sharing.shareSucceeds = false;
        const QString disk = env->path(QStringLiteral("second disk"));
        QDir().mkpath(disk);
        const QList<DriveChoice> drives = driveChoices({ { QStringLiteral("/"), QStringLiteral("ext4"),
                                                             QStringLiteral("/dev/sda1"), {}, false, true },
            { disk, QStringLiteral("ext4"), QStringLiteral("/dev/sdb1"), QStringLiteral("DATA"), false,
                true },
            { QStringLiteral("/proc"), QStringLiteral("proc"), QStringLiteral("proc"), {}, false, true } });
        QCOMPARE(drives.size(), 1);
        launcher::ui::ServerSetupWindow window(
            drives, root, QStringLiteral("SOUTH"), 2026, settings, prompter, sharing);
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

QTEST_MAIN(LauncherWindowTest)
#include "LauncherWindowTest.moc"
