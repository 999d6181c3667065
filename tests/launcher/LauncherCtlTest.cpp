/*
 * End-to-end tests of the dravctl command line: each test runs the program in a child process with
 * DRAVENLE_INSTALL_ROOT pointing at a fresh install root, then checks exit codes, printed text and
 * the files and settings left behind. Server setup, branch status, service commands, database
 * conversion and compact and repair are covered.
 */
#include "LauncherFixtures.h"
#include "foundation/Database.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "launcher/Maintenance.h"
#include "launcher/StartupSteps.h"
#include "support/CtlProcess.h"
#include "support/TestEnvironment.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace drav::launcher {
namespace {

using test::readFile;

// env owns a temporary area; root and server are paths inside it, and SetUp fills root with an
// install layout before each test.
class LauncherCtlTest : public ::testing::Test
{
protected:
    void SetUp() override { test::makeInstallRoot(root, true); }

    // Runs dravctl with the given arguments and this fixture's install root in its environment;
    // returns its exit code and output.
    test::CtlRun ctl(const QStringList& args)
    {
        return test::runDravctl(args, { { QStringLiteral("DRAVENLE_INSTALL_ROOT"), root } });
    }

    test::TestEnvironment env;
    QString root = env.path(QStringLiteral("root/"));
    QString server = env.path(QStringLiteral("disk/MORDRAVEN/"));
};

// The set step without the window: settings, check.txt, servpath.txt and the branch file all name the same
// folder and branch, and the status reads them back.
TEST_F(LauncherCtlTest, ServerSetupRecordsOneFolderAndBranchEverywhere)
{
    // The branch is given in lower case and is expected back upper-cased as NORTH in the settings,
    // the branch file and the data folder.
    const test::CtlRun setup
        = ctl({ QStringLiteral("server"), QStringLiteral("setup"), QStringLiteral("--folder"), server,
            QStringLiteral("--branch"), QStringLiteral("north"), QStringLiteral("--no-share") });
    ASSERT_EQ(setup.exitCode, 0) << setup.err.toStdString();

    Settings settings;
    EXPECT_EQ(settings.serverPath(), server);
    EXPECT_EQ(settings.serverBranch(), QStringLiteral("NORTH"));
    EXPECT_FALSE(settings.serverName().isEmpty());
    // check.txt and servpath.txt in the install root must each hold the server folder followed by
    // one newline.
    EXPECT_EQ(QString::fromUtf8(readFile(paths::join(root, QStringLiteral("check.txt")))),
        server + QLatin1Char('\n'));
    EXPECT_EQ(QString::fromUtf8(readFile(paths::join(root, QStringLiteral("servpath.txt")))),
        server + QLatin1Char('\n'));
    EXPECT_EQ(readFile(paths::join(server, QStringLiteral("Holvard/direct.txt"))), QByteArray("NORTH\n"));
    const QString year = QString::number(QDate::currentDate().year());
    // Setup also creates the data folder for the current year under DataServ/NORTH.
    EXPECT_TRUE(QFileInfo(paths::join(server, QStringLiteral("DataServ/NORTH/") + year)).isDir());

    const test::CtlRun status
        = ctl({ QStringLiteral("launcher"), QStringLiteral("status"), QStringLiteral("--json") });
    ASSERT_EQ(status.exitCode, 0) << status.err.toStdString();
    // The status is read back as JSON from standard output and must name the same branch and
    // folder.
    const QJsonObject json = QJsonDocument::fromJson(status.out.toUtf8()).object();
    EXPECT_EQ(json.value(QStringLiteral("identity")).toString(), QStringLiteral("branch"));
    EXPECT_EQ(json.value(QStringLiteral("branch")).toString(), QStringLiteral("NORTH"));
    EXPECT_EQ(json.value(QStringLiteral("serverFolder")).toString(), server);
    EXPECT_TRUE(json.value(QStringLiteral("serverReady")).toBool());
}

TEST_F(LauncherCtlTest, StatusReportsADisagreementAndFails)
{
    // A DataServ/SOUTH folder against a branch file naming NORTH is the disagreement the status
    // must report, with exit code 1.
    QDir().mkpath(paths::join(server, QStringLiteral("DataServ/SOUTH")));
    test::writeFile(paths::join(server, QStringLiteral("Holvard/direct.txt")), "NORTH\n");
    const test::CtlRun status
        = ctl({ QStringLiteral("--server"), server, QStringLiteral("launcher"), QStringLiteral("status") });
    EXPECT_EQ(status.exitCode, 1);
    EXPECT_TRUE(status.out.contains(QStringLiteral("Branch identity: inconsistent")))
        << status.out.toStdString();
    EXPECT_TRUE(status.out.contains(
        QStringLiteral("System detected a corruption in the Registry, Branch File and Database Folder.")));
}

TEST_F(LauncherCtlTest, ServiceCommandsWithoutServiceManagerExitWithThree)
{
    // Skipped where a systemd folder exists, as the commands would then reach a real service
    // manager.
    if (QFileInfo(QStringLiteral("/run/systemd/system")).isDir())
        GTEST_SKIP() << "a service manager runs here";
    for (const char* action : { "status", "install", "start" }) {
        const test::CtlRun run = ctl({ QStringLiteral("service"), QString::fromLatin1(action) });
        EXPECT_EQ(run.exitCode, 3) << action;
        EXPECT_TRUE(run.err.contains(QStringLiteral("No service manager runs on this computer"))) << action;
    }
    // An interval of 4 gives exit code 2, not the 3 of a missing service manager.
    const test::CtlRun badInterval = ctl({ QStringLiteral("service"), QStringLiteral("start"),
        QStringLiteral("--interval"), QStringLiteral("4") });
    EXPECT_EQ(badInterval.exitCode, 2);
}

TEST_F(LauncherCtlTest, ConvertAsksAndKeepsTheOldDatabase)
{
    const QString yearFolder = paths::join(server, QStringLiteral("DataServ/NORTH/2026/"));
    const QString korb = paths::join(yearFolder, QStringLiteral("KORB.mdb"));
    test::makeTransactionDatabase(korb, QStringLiteral("v4.9"));
    const QStringList base { QStringLiteral("--server"), server, QStringLiteral("--branch"),
        QStringLiteral("NORTH"), QStringLiteral("maintenance"), QStringLiteral("convert"),
        QStringLiteral("2026") };

    // Without --yes the question goes to standard error and is refused with exit 1, leaving the
    // stored version, which reads back upper-cased as V4.9.
    const test::CtlRun declined = ctl(base);
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(declined.err.contains(QStringLiteral("Do you want to Convert it now?")))
        << declined.err.toStdString();
    EXPECT_EQ(databaseVersion(korb), QStringLiteral("V4.9"));

    // With --yes the version becomes the launcher's, upper-cased, and the old database is kept
    // beside it as KORBV4.9.MDB.
    const test::CtlRun converted = ctl(QStringList(base) << QStringLiteral("--yes"));
    ASSERT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    EXPECT_EQ(databaseVersion(korb), launcherVersion().toUpper());
    EXPECT_TRUE(QFileInfo::exists(yearFolder + QStringLiteral("KORBV4.9.MDB")));
}

TEST_F(LauncherCtlTest, CompactAndRepairReport)
{
    const QString korb = paths::join(server, QStringLiteral("DataServ/NORTH/2026/KORB.mdb"));
    test::makeTransactionDatabase(korb, QStringLiteral("v5.1"));
    // With today set to 2026-03-01 the compact covers 2026 and also 2025, which has no database
    // here and is reported as not found.
    const test::CtlRun compact = ctl({ QStringLiteral("--server"), server, QStringLiteral("--branch"),
        QStringLiteral("NORTH"), QStringLiteral("--today"), QStringLiteral("2026-03-01"),
        QStringLiteral("maintenance"), QStringLiteral("compact") });
    ASSERT_EQ(compact.exitCode, 0) << compact.err.toStdString();
    EXPECT_TRUE(
        compact.out.contains(QStringLiteral("Successfully compacted 2026 data.\n2025 data not found.")))
        << compact.out.toStdString();
    EXPECT_TRUE(compact.out.endsWith(QStringLiteral("\nFinished compacting databases.\n")));

    const QString text = env.path(QStringLiteral("letter.mdb"));
    test::writeFile(text, "not a database\n");
    // A file named .mdb that is not a database is refused with exit 1 and its bytes stay
    // unchanged.
    const test::CtlRun repair = ctl({ QStringLiteral("maintenance"), QStringLiteral("repair"), text });
    EXPECT_EQ(repair.exitCode, 1);
    EXPECT_TRUE(
        repair.err.contains(QStringLiteral("letter.mdb is not a database file. It was left as it is.")));
    EXPECT_EQ(readFile(text), QByteArray("not a database\n"));
}

} // namespace
} // namespace drav::launcher
