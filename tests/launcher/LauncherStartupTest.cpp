/*
 * Runs runStartup directly for the server and client roles, against an installation root made in
 * SetUp, with a scripted prompter, a recording folder sharer and a clock fixed at a set time. Each
 * test checks the outcome's proceed flag, the state it carries, and the exact messages the
 * prompter showed. Hooks take the place of the setup window, the address opener and the
 * branch-file chooser, so every path runs without a user: a new server, a cancelled setup,
 * disagreeing records, a client without a branch or server name, and a branch that no outlet
 * names.
 */
#include "launcher/LauncherStartup.h"

#include "LauncherFixtures.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "launcher/FolderSharing.h"
#include "launcher/ServerSetup.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace drav::launcher {
namespace {

using test::readFile;

class LauncherStartupTest : public ::testing::Test
{
protected:
    // Every test starts from a fresh installation root that includes the main program.
    void SetUp() override { test::makeInstallRoot(root, true); }

    // Each call runs a whole startup with the fixture's current settings, answers and hooks. A
    // test can therefore change the answers and call it again within the same test.
    StartupOutcome start(Role role)
    {
        return runStartup(role, root, settings, prompter, sharing, clock, hooks);
    }

    // env is declared first so that root and server, which take their paths from it, are
    // initialised after it.
    test::TestEnvironment env;
    QString root = env.path(QStringLiteral("root/"));
    QString server = env.path(QStringLiteral("disk/MORDRAVEN/"));
    Settings settings;
    test::ScriptedPrompter prompter;
    RecordingFolderSharing sharing;
    // The clock is fixed at 2026-06-15 09:00 so that any dated text startup produces is the same
    // on every run.
    FixedClock clock { QDateTime(QDate(2026, 6, 15), QTime(9, 0)) };
    StartupHooks hooks;
};

TEST_F(LauncherStartupTest, NewServerAsksTheBranchAndRunsTheSetup)
{
    // The answer has surrounding spaces and is in lower case. The hook is expected to receive
    // "NORTH", so the typed branch is trimmed and upper-cased before setup.
    prompter.inputAnswers = { QStringLiteral(" north ") };
    QString setupBranch;
    // Stands in for the setup window: it builds the server in the fixture's server folder and
    // returns that folder, which the outcome must then report as serverFolder.
    hooks.serverSetup = [&](const QString& branch) -> std::optional<QString> {
        setupBranch = branch;
        setUpServer(root, server, branch, 2026, settings, sharing);
        return server;
    };

    const StartupOutcome r = start(Role::Server);

    ASSERT_TRUE(r.proceed) << prompter.shown.join(u'\n').toStdString();
    EXPECT_EQ(setupBranch, QStringLiteral("NORTH"));
    EXPECT_EQ(r.state.branch, QStringLiteral("NORTH"));
    EXPECT_EQ(r.state.serverFolder, server);
    EXPECT_EQ(r.state.serverName, computerName());
    EXPECT_EQ(r.state.title, QStringLiteral("Dravenle Marketing Direct Selling System."));
    EXPECT_EQ(QString::fromUtf8(readFile(paths::join(root, QStringLiteral("check.txt")))), server + u'\n');
    EXPECT_EQ(
        QString::fromUtf8(readFile(paths::join(server, QStringLiteral("Holvard/versions.txt")))).trimmed(),
        r.state.databaseVersion);
    EXPECT_TRUE(sharing.granted.contains(server));
}

TEST_F(LauncherStartupTest, CancelledSetupOrBranchEndsTheLauncher)
{
    // A setup hook that returns no folder ends the launcher, even after a valid branch answer.
    hooks.serverSetup = [](const QString&) { return std::optional<QString>(); };
    prompter.inputAnswers = { QStringLiteral("NORTH") };
    EXPECT_FALSE(start(Role::Server).proceed);

    // With the answer "ERROR" and the following box answered Yes, startup also ends without
    // proceeding.
    prompter.inputAnswers = { QStringLiteral("ERROR") };
    prompter.boxAnswers = { true };
    EXPECT_FALSE(start(Role::Server).proceed);
}

TEST_F(LauncherStartupTest, DisagreeingRecordsEndWithTheirMessage)
{
    // The three records name three different branches: SOUTH for the data folder, NORTH in
    // direct.txt and EAST in the settings. The only message shown is the corruption one.
    QDir().mkpath(paths::join(server, QStringLiteral("DataServ/SOUTH")));
    test::writeFile(paths::join(server, QStringLiteral("Holvard/direct.txt")), "NORTH\n");
    settings.setServerPath(server);
    settings.setServerBranch(QStringLiteral("EAST"));

    const StartupOutcome r = start(Role::Server);

    EXPECT_FALSE(r.proceed);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown.first().contains(
        QStringLiteral("System detected a corruption in the Registry, Branch File and Database Folder.")));
}

TEST_F(LauncherStartupTest, ClientWithoutBranchEnds)
{
    // No server branch is set, so a client ends after exactly one message, NoServerMessage.
    const StartupOutcome r = start(Role::Client);
    EXPECT_FALSE(r.proceed);
    EXPECT_EQ(prompter.shown, QStringList { QString::fromLatin1(NoServerMessage) });
}

TEST_F(LauncherStartupTest, ClientServerPromptRepeatsUntilAnswered)
{
    settings.setServerBranch(QStringLiteral("NORTH"));
    // The first answer is rejected and the prompt is asked again; the empty second answer ends
    // startup. The expected list traces both rounds in order.
    prompter.inputAnswers = { QStringLiteral("NOSUCHPC"), QString() };

    const StartupOutcome r = start(Role::Client);

    EXPECT_FALSE(r.proceed);
    EXPECT_EQ(prompter.shown,
        (QStringList { clientServerPrompt(), QStringLiteral("Sorry, NOSUCHPC is an invalid Server name."),
            clientServerPrompt(), QString::fromLatin1(NoServerNameMessage) }));
}

TEST_F(LauncherStartupTest, ClientReadsTheServersVersionAndDerivesItsName)
{
    setUpServer(root, server, QStringLiteral("NORTH"), 2026, settings, sharing);
    // The version file has spaces around the text, and the outcome carries the trimmed "v5.0".
    test::writeFile(paths::join(server, QStringLiteral("Holvard/versions.txt")), " v5.0 \n");
    // ServerName is removed so the client must derive a name itself; for a server folder on a
    // local path that name comes out empty.
    settings.remove(QStringLiteral("ServerName"), QStringLiteral("Value"));

    const StartupOutcome r = start(Role::Client);

    ASSERT_TRUE(r.proceed) << prompter.shown.join(u'\n').toStdString();
    EXPECT_EQ(r.state.databaseVersion, QStringLiteral("v5.0"));
    EXPECT_EQ(r.state.branch, QStringLiteral("NORTH"));
    EXPECT_TRUE(r.state.serverName.isEmpty()) << "a local folder names no server";
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// A known branch that no outlet names: Yes opens the download page and ends, Cancel ends, No takes a
// downloaded branch file in place of the user database and goes on when it names the branch.
TEST_F(LauncherStartupTest, UnknownOutletOffersTheBranchFile)
{
    // The server is set up without adding an outlet, so no outlet names NORTH and the branch file
    // question is asked.
    setUpServer(root, server, QStringLiteral("NORTH"), 2026, settings, sharing);
    QStringList opened;
    hooks.openAddress = [&](const QString& address) { opened << address; };
    settings.writeText(QStringLiteral("Company"), QStringLiteral("BranchFileURL"),
        QStringLiteral("https://example.invalid/holvard.exe"));

    // Answer 1 opens the configured BranchFileURL exactly once and ends; the first message shown
    // is the branch file question.
    prompter.messageAnswers = { 1 };
    EXPECT_FALSE(start(Role::Server).proceed);
    EXPECT_EQ(opened, QStringList { QStringLiteral("https://example.invalid/holvard.exe") });
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_TRUE(prompter.shown.first().startsWith(
        QStringLiteral(" Branch File is Invalid!!!\nPlease Select an Option:")));

    // Answer 3 ends startup as well, without opening any address.
    prompter.messageAnswers = { 3 };
    EXPECT_FALSE(start(Role::Server).proceed);

    // The downloaded branch file: a user database whose outlets name the branch.
    const QString downloaded = env.path(QStringLiteral("Downloads/holvard2026.exe"));
    // The downloaded file is a copy of the seed user database with one outlet naming North, so it
    // counts as naming the branch.
    QFile::copy(paths::join(root, QStringLiteral("Systems/temp/holvard.mdb")), downloaded);
    {
        Database db(downloaded);
        db.exec("INSERT INTO outlets (codes, descriptions, branchadd) VALUES (?, ?, ?)", QStringLiteral("01"),
            QStringLiteral("North"), QStringLiteral("North"));
    }
    // The chooser hook returns that file. Answer 2 makes startup copy it over Holvard/holvard.mdb
    // in the server folder and go on with branch NORTH.
    hooks.chooseBranchFile = [&] { return std::optional<QString>(downloaded); };
    prompter.messageAnswers = { 2 };
    // Cleared so that the single-message check below covers only this third run.
    prompter.shown.clear();
    const StartupOutcome r = start(Role::Server);
    ASSERT_TRUE(r.proceed) << prompter.shown.join(u'\n').toStdString();
    EXPECT_EQ(r.state.branch, QStringLiteral("NORTH"));
    EXPECT_EQ(readFile(paths::join(server, QStringLiteral("Holvard/holvard.mdb"))), readFile(downloaded));
    EXPECT_EQ(prompter.shown.size(), 1) << "only the branch file question was asked";
}

} // namespace
} // namespace drav::launcher
