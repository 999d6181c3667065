/*
 * Tests the launcher's service controls: the hand-over files that pass the interval and server
 * path, and the button captions and flags derived from the main service's state. It also covers
 * the install, uninstall, start, stop and update actions and the systemd unit text.
 * `ServiceControls` reads and changes services only through the control object it is given.
 * `RecordingServiceControl` stands in for it, and its `calls` list shows the exact order of
 * operations. The last two tests use the real systemd control: one verifies a generated unit for
 * the built service program, and one checks that operations fail when no manager is available.
 */
#include "launcher/ServiceControls.h"

#include "agents/HandOverFiles.h"
#include "foundation/Paths.h"
#include "launcher/ServiceControl.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace drav::launcher {
namespace {

// Each interval position becomes a seven-digit millisecond count followed by the upper-cased
// branch. For example, position 15 gives 3600000 ms, which is 60 × 60000 ms; positions outside 0
// to 15 fall back to 300000.
TEST(ServiceIntervalTest, ParamFileEncodesTheIntervalInMilliseconds)
{
    test::TestEnvironment env;
    const QString root = env.path(QStringLiteral("root/"));
    QDir().mkpath(root);
    const struct
    {
        int position;
        const char* line;
    } cases[] = {
        { 0, "0180000NORTH" }, // 3 minutes
        { 1, "0300000NORTH" }, // 5 minutes, the default
        { 15, "3600000NORTH" }, // 60 minutes
        { 16, "0300000NORTH" }, // outside the list: the default
        { -1, "0300000NORTH" },
    };
    for (const auto& c : cases) {
        // `writeHandOverFiles` is static and needs no service manager; each call rewrites both
        // files, so every row reads what it has just written.
        ASSERT_TRUE(ServiceControls::writeHandOverFiles(
            { root, QStringLiteral("/srv/MORDRAVEN/"), QStringLiteral("north"), c.position, {} }));
        // Both files end in a newline, and servpath.txt holds the server folder exactly as given,
        // trailing separator included.
        EXPECT_EQ(test::readFile(paths::join(root, QStringLiteral("param.txt"))), QByteArray(c.line) + '\n')
            << c.position;
        EXPECT_EQ(test::readFile(paths::join(root, QStringLiteral("servpath.txt"))),
            QByteArray("/srv/MORDRAVEN/\n"));
    }
    // There are sixteen intervals, so 15 is the last valid position and 16 the first invalid one.
    EXPECT_EQ(serviceIntervals().size(), 16);
}

// One row per main-service state, with the captions and flags the view must show for it.
struct StateRow
{
    const char* name;
    ServiceState state;
    const char* installCaption;
    bool installEnabled;
    bool installFullWidth;
    const char* startCaption;
    bool startEnabled;
    bool startFullWidth;
    bool intervalVisible;
    bool accountEnabled;
};

// Lets gtest print a row by its name instead of dumping the struct's raw bytes.
void PrintTo(const StateRow& row, std::ostream* os)
{
    *os << row.name;
}

class ServiceStateTableTest : public ::testing::TestWithParam<StateRow>
{
};

// The controls follow the main service's state as the recording manager reports it.
TEST_P(ServiceStateTableTest, ControlsFollowTheMainService)
{
    const StateRow& row = GetParam();
    RecordingServiceControl manager;
    // The NotInstalled row sets nothing, relying on the recording manager to report that state for
    // a service it has no entry for.
    if (row.state != ServiceState::NotInstalled)
        manager.setState(QStringLiteral("MorvaneService"), row.state);
    ServiceControls controls(manager);
    controls.install({}); // only to set the interval; the button may be off
    // `install` may have called the manager and changed states, so both the calls and the states
    // are wiped and the row's state is set again before `refresh`.
    manager.calls.clear();
    manager.states.clear();
    if (row.state != ServiceState::NotInstalled)
        manager.setState(QStringLiteral("MorvaneService"), row.state);
    controls.refresh();

    const ServiceControlsView& v = controls.view();
    EXPECT_EQ(v.installCaption, QString::fromUtf8(row.installCaption));
    EXPECT_EQ(v.installEnabled, row.installEnabled);
    EXPECT_EQ(v.installFullWidth, row.installFullWidth);
    EXPECT_EQ(v.startEnabled, row.startEnabled);
    // The start caption is compared only when the button is on; rows with it off leave the caption
    // unchecked.
    if (row.startEnabled)
        EXPECT_EQ(v.startCaption, QString::fromUtf8(row.startCaption));
    EXPECT_EQ(v.startFullWidth, row.startFullWidth);
    EXPECT_EQ(v.intervalVisible, row.intervalVisible);
    EXPECT_EQ(v.accountEnabled, row.accountEnabled);
    // `refresh` must only query states; any create, start, stop or remove would show up in
    // `calls`.
    EXPECT_TRUE(manager.calls.isEmpty()) << "reading the states changes nothing";
}

// Read across the rows: the account box is on only before installation, the interval shows only
// when stopped, Running leaves only a full-width Stop on, and Other, shown while starting, turns
// both buttons off.
INSTANTIATE_TEST_SUITE_P(States, ServiceStateTableTest,
    ::testing::Values(
        StateRow { "NotInstalled", ServiceState::NotInstalled,
            "&Install Offline Service\n(This will allow us to download\ndatabase from Online Servers)", true,
            true, "", false, false, false, true },
        StateRow { "Stopped", ServiceState::Stopped, "&Uninstall Offline Service", true, false,
            "&Start Service\n(This will start downloading\ndatabase every 5 minute(s).)", true, false, true,
            false },
        StateRow { "Running", ServiceState::Running, "&Uninstall Offline Service", false, false,
            "&Stop Service", true, true, false, false },
        StateRow { "Starting", ServiceState::Other, "&Uninstall Offline Service", false, false, "", false,
            false, false, false }),
    [](const ::testing::TestParamInfo<StateRow>& info) { return std::string(info.param.name); });

class ServiceButtonsTest : public ::testing::Test
{
protected:
    // Position 1 is the default five-minute interval; the server folder and branch are fixed for
    // every test.
    ServiceInputs inputs(int position = 1)
    {
        return { root, QStringLiteral("/srv/MORDRAVEN/"), QStringLiteral("NORTH"), position, {} };
    }

    test::TestEnvironment env;
    QString root = env.path(QStringLiteral("root/"));
    RecordingServiceControl manager;
};

// From NotInstalled, install creates both services before starting either, main first both times.
// Each program lies in the install root, and position 0 writes 180000 ms.
TEST_F(ServiceButtonsTest, InstallCreatesAndStartsBothServices)
{
    QDir().mkpath(root);
    ServiceControls controls(manager);
    ASSERT_TRUE(controls.install(inputs(0)));

    EXPECT_EQ(manager.calls,
        (QStringList { QStringLiteral("create MorvaneService"), QStringLiteral("create MorvChatService"),
            QStringLiteral("start MorvaneService"), QStringLiteral("start MorvChatService") }));
    ASSERT_EQ(manager.created.size(), 2);
    EXPECT_EQ(manager.created.at(0).program, paths::join(root, QStringLiteral("MorvaneServ")));
    EXPECT_EQ(manager.created.at(1).program, paths::join(root, QStringLiteral("MorvChatServ")));
    EXPECT_EQ(manager.created.at(0).displayName, QStringLiteral("Morvane Service"));
    EXPECT_EQ(controls.mainState(), ServiceState::Running);
    EXPECT_EQ(controls.view().startCaption, QStringLiteral("&Stop Service"));
    EXPECT_EQ(test::readFile(paths::join(root, QStringLiteral("param.txt"))), QByteArray("0180000NORTH\n"));
}

// With both services stopped, the install button uninstalls: both services are removed, main
// first, none is started, and the main state becomes NotInstalled.
TEST_F(ServiceButtonsTest, UninstallRemovesBothAndStartsNothing)
{
    QDir().mkpath(root);
    manager.setState(QStringLiteral("MorvaneService"), ServiceState::Stopped);
    manager.setState(QStringLiteral("MorvChatService"), ServiceState::Stopped);
    ServiceControls controls(manager);
    ASSERT_TRUE(controls.install(inputs()));
    EXPECT_EQ(manager.calls,
        (QStringList { QStringLiteral("remove MorvaneService"), QStringLiteral("remove MorvChatService") }));
    EXPECT_EQ(controls.mainState(), ServiceState::NotInstalled);
}

// While both services run, `install` returns false and `startOrStop` stops both, main first.
TEST_F(ServiceButtonsTest, StartButtonStopsRunningAndRecreatesAFailingService)
{
    QDir().mkpath(root);
    manager.setState(QStringLiteral("MorvaneService"), ServiceState::Running);
    manager.setState(QStringLiteral("MorvChatService"), ServiceState::Running);
    ServiceControls controls(manager);
    // Running: the install button is off.
    EXPECT_FALSE(controls.install(inputs()));
    ASSERT_TRUE(controls.startOrStop(inputs()));
    EXPECT_EQ(manager.calls,
        (QStringList { QStringLiteral("stop MorvaneService"), QStringLiteral("stop MorvChatService") }));

    manager.calls.clear();
    // Starting MorvaneService is made to fail. The expected calls then show it removed, recreated
    // and started again before the chat service starts, and the main service ends Running.
    manager.failingStarts = { QStringLiteral("MorvaneService") };
    ASSERT_TRUE(controls.startOrStop(inputs(15)));
    EXPECT_EQ(manager.calls,
        (QStringList { QStringLiteral("start MorvaneService"), QStringLiteral("remove MorvaneService"),
            QStringLiteral("create MorvaneService"), QStringLiteral("start MorvaneService"),
            QStringLiteral("start MorvChatService") }));
    EXPECT_EQ(controls.mainState(), ServiceState::Running);
    // `startOrStop` also rewrites param.txt, here with position 15's 3600000 ms.
    EXPECT_EQ(test::readFile(paths::join(root, QStringLiteral("param.txt"))), QByteArray("3600000NORTH\n"));
}

TEST_F(ServiceButtonsTest, UpdateLeavesRunningServicesAlone)
{
    QDir().mkpath(root);
    manager.setState(QStringLiteral("MorvaneService"), ServiceState::Running);
    manager.setState(QStringLiteral("MorvChatService"), ServiceState::Running);
    ServiceControls controls(manager);
    // On running services, `prepareUpdate` only rewrites param.txt at the default interval and
    // makes no manager call.
    controls.prepareUpdate(inputs());
    EXPECT_TRUE(manager.calls.isEmpty());
    EXPECT_EQ(test::readFile(paths::join(root, QStringLiteral("param.txt"))), QByteArray("0300000NORTH\n"));

    // On a manager that has no services yet, `prepareUpdate` leaves both services Running.
    RecordingServiceControl fresh;
    ServiceControls freshControls(fresh);
    freshControls.prepareUpdate(inputs());
    EXPECT_EQ(freshControls.mainState(), ServiceState::Running);
    EXPECT_EQ(freshControls.chatState(), ServiceState::Running);
}

TEST_F(ServiceButtonsTest, WithoutServiceManagerTheButtonsStayOff)
{
    QDir().mkpath(root);
    // `managerRuns` false means no service manager at all. Both buttons stay off under
    // `NoServiceManagerCaption`, and both actions return false without any call.
    manager.managerRuns = false;
    ServiceControls controls(manager);
    EXPECT_FALSE(controls.view().installEnabled);
    EXPECT_FALSE(controls.view().startEnabled);
    EXPECT_EQ(controls.view().installCaption, QString::fromLatin1(NoServiceManagerCaption));
    EXPECT_FALSE(controls.install(inputs()));
    EXPECT_FALSE(controls.startOrStop(inputs()));
    EXPECT_TRUE(manager.calls.isEmpty());
}

TEST(UnitFileTest, GeneratedUnitPassesSystemdVerification)
{
    test::TestEnvironment env;
    // The built service program, from a folder whose name holds a blank and a non-ASCII letter.
    const QString root = env.path(QStringLiteral("Program Földer/"));
    QDir().mkpath(root);
    const QString built = paths::join(test::TestEnvironment::buildRoot(), QStringLiteral("MorvaneServ"));
    ASSERT_TRUE(QFileInfo(built).isExecutable()) << built.toStdString();
    ASSERT_TRUE(QFile::copy(built, paths::join(root, QStringLiteral("MorvaneServ"))));

    // The second argument is the account to run as. A system unit (true) gets `User=` and
    // multi-user.target, a user unit (false) has no `User=` and wants default.target, and
    // `ExecStart` quotes the path because the folder name contains a blank.
    const ServiceDefinition system = mainServiceDefinition(root, QStringLiteral("clerk"));
    const QString systemText = unitFileText(system, true);
    EXPECT_TRUE(systemText.contains(QStringLiteral("Description=Morvane Service\n")));
    EXPECT_TRUE(
        systemText.contains(QStringLiteral("ExecStart=\"") + root + QStringLiteral("MorvaneServ\"\n")));
    EXPECT_TRUE(systemText.contains(QStringLiteral("User=clerk\n")));
    EXPECT_TRUE(systemText.contains(QStringLiteral("WantedBy=multi-user.target\n")));
    const QString userText = unitFileText(system, false);
    EXPECT_FALSE(userText.contains(QStringLiteral("User=")));
    EXPECT_TRUE(userText.contains(QStringLiteral("WantedBy=default.target\n")));
    // A password box never reaches a unit: the definition has no place for one.
    EXPECT_FALSE(systemText.contains(QStringLiteral("assword")));

    const QString unit = env.path(QStringLiteral("units/MorvaneService.service"));
    test::writeFile(unit, unitFileText(mainServiceDefinition(root, {}), true).toUtf8());
    QString problems;
    // `verifyUnitFile` fills `problems` with the verifier's complaints, which are printed if it
    // fails.
    EXPECT_TRUE(SystemdServiceControl::verifyUnitFile(unit, problems)) << problems.toStdString();
}

TEST(UnitFileTest, SystemdControlWithoutManagerFailsEveryOperation)
{
    test::TestEnvironment env;
    // Unit files go to the test's own units folder, which the last check inspects after the failed
    // create.
    SystemdServiceControl control(false, env.path(QStringLiteral("units")));
    // With a running manager the failure paths cannot be reached, so the test is skipped.
    if (control.available())
        GTEST_SKIP() << "a service manager runs here";
    // Without a manager, a service reads as NotInstalled, create and start return nonzero, and no
    // unit file is left behind.
    EXPECT_EQ(control.state(QStringLiteral("MorvaneService")), ServiceState::NotInstalled);
    EXPECT_NE(control.create(mainServiceDefinition(env.root() + QLatin1Char('/'), {})), 0);
    EXPECT_NE(control.start(QStringLiteral("MorvaneService")), 0);
    EXPECT_FALSE(QFileInfo::exists(control.unitFile(QStringLiteral("MorvaneService"))));
}

} // namespace
} // namespace drav::launcher
