#include "ctl/CtlCommand.h"
#include "ctl/CtlSession.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/LockDate.h"
#include "foundation/Lookups.h"
#include "foundation/PasswordHash.h"
#include "foundation/Settings.h"
#include "support/CtlProcess.h"
#include "support/FileModeChecks.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace drav;

namespace {

using test::CtlRun;

CtlRun dravctl(const QStringList& args, const QMap<QString, QString>& env = {}, const QByteArray& input = {})
{
    return test::runDravctl(args, env, input);
}

qint64 count(const QString& path, const char* sql)
{
    Database db(path, Database::Mode::ReadOnly);
    Query q(db, sql);
    return q.next() ? q.integer(0) : -1;
}

} // namespace

TEST(Dravctl, InitBuildsAServerFolderThatChecksClean)
{
    const test::ScopedUmask common(022); // dravctl inherits it, as from a login shell
    test::TestEnvironment env;
    const QString server = env.path(QStringLiteral("branch server/MORDRAVEN"));
    const CtlRun init
        = dravctl({ QStringLiteral("init"), QStringLiteral("--server"), server, QStringLiteral("--branch"),
                      QStringLiteral("Main"), QStringLiteral("--year"), QStringLiteral("2026"),
                      QStringLiteral("--json") },
            { { QStringLiteral("DRAVCTL_PASSWORD"), QStringLiteral("Sup3r-secret") } });
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(init.out.toUtf8()).object();
    EXPECT_EQ(report.value(QStringLiteral("branch")).toString(), QStringLiteral("MAIN"));
    EXPECT_FALSE(report.contains(QStringLiteral("supervisorPassword"))); // it was given, so it is not shown
    EXPECT_TRUE(report.contains(QStringLiteral("masterPassword"))); // none given: generated, shown once

    const CtlRun check = dravctl({ QStringLiteral("check"), QStringLiteral("--server"), server });
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains(QLatin1String("All is well.")));

    const QString holvard = server + QStringLiteral("/Holvard/");
    // The supervisor can log in, the branch's area resolves, and nothing is locked.
    Database users(holvard + QStringLiteral("holvard.mdb"), Database::Mode::ReadOnly);
    Query sup(users, "SELECT password, levels FROM logger WHERE username = 'SUPERVISOR'");
    ASSERT_TRUE(sup.next());
    EXPECT_TRUE(verifyPassword(sup.text(0), QStringLiteral("Sup3r-secret")).accepted);
    EXPECT_EQ(sup.integer(1), 5);
    const QString area
        = branchAreaCode(holvard + QStringLiteral("holvard.mdb"), QStringLiteral("MAIN")).value_or(QString());
    EXPECT_EQ(area, report.value(QStringLiteral("areaCode")).toString());
    EXPECT_FALSE(area.isEmpty());
    EXPECT_TRUE(readLockDate(holvard + QStringLiteral("KORBLIB.mdb"), area).disabled());
    for (const char* table : { "SCHED", "SCHED2", "SCHED3", "SCHED4", "SCHED5" })
        EXPECT_EQ(count(holvard + QStringLiteral("KORBLIB.mdb"),
                      (std::string("SELECT count(*) FROM ") + table).c_str()),
            2000)
            << table;
    EXPECT_GT(count(holvard + QStringLiteral("KORBLIB.mdb"), "SELECT count(*) FROM ITEMPRICES"), 0);

    // The settings now point at the new folder and never hold a password in the clear.
    Settings settings;
    EXPECT_EQ(settings.serverPath(), server + QLatin1Char('/'));
    EXPECT_EQ(settings.useOutlet(), QStringLiteral("MAIN"));
    EXPECT_EQ(settings.useYear(), QStringLiteral("2026"));
    EXPECT_FALSE(
        QString::fromUtf8(test::readFile(settings.fileName())).contains(QLatin1String("Sup3r-secret")));

    // The password hashes and the branch's books are for the branch's users only: nothing in the new
    // server folder is open to others.
    EXPECT_EQ(test::openToOthers(server), QStringList {});
    EXPECT_EQ(test::modeOf(holvard + QStringLiteral("holvard.mdb")) & 0660u, 0640u);
    EXPECT_EQ(test::modeOf(server + QStringLiteral("/DataServ/MAIN/2026/KORB.mdb")) & 0660u, 0640u);
}

TEST(Dravctl, DemoBranchHasMembersWithUplinesAndUsersOfEveryLevel)
{
    test::TestEnvironment env;
    const QString server = env.path(QStringLiteral("demo"));
    const CtlRun init = dravctl({ QStringLiteral("init"), QStringLiteral("--server"), server,
        QStringLiteral("--branch"), QStringLiteral("MAIN"), QStringLiteral("--year"), QStringLiteral("2026"),
        QStringLiteral("--demo") });
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_TRUE(init.out.contains(QLatin1String("SUPERVISOR password (shown once): ")));
    const QString korb = server + QStringLiteral("/DataServ/MAIN/2026/KORB.mdb");
    EXPECT_EQ(count(korb, "SELECT count(*) FROM MEMBERS"), 60);
    // A database with a version record keeps its links in xUplines, and every link points at a member.
    EXPECT_EQ(count(korb, "SELECT count(*) FROM xUplines"), 55);
    EXPECT_EQ(count(korb, "SELECT count(*) FROM Uplines"), 0);
    EXPECT_EQ(count(korb, "SELECT count(*) FROM xUplines WHERE IDNo2 NOT IN (SELECT IDNo FROM MEMBERS)"), 0);
    const QString users = server + QStringLiteral("/Holvard/holvard.mdb");
    EXPECT_EQ(count(users, "SELECT count(DISTINCT levels) FROM logger"), 5);
}

TEST(Dravctl, InitRefusesAFolderThatHoldsData)
{
    test::TestEnvironment env;
    const QString server = env.path(QStringLiteral("used"));
    test::writeFile(server + QStringLiteral("/Holvard/keep.txt"), "precious");
    const CtlRun init = dravctl({ QStringLiteral("init"), QStringLiteral("--server"), server,
        QStringLiteral("--branch"), QStringLiteral("MAIN") });
    EXPECT_NE(init.exitCode, 0);
    EXPECT_TRUE(init.err.contains(QLatin1String("not empty")));
    EXPECT_EQ(test::readFile(server + QStringLiteral("/Holvard/keep.txt")), QByteArray("precious"));
    EXPECT_FALSE(QFileInfo::exists(server + QStringLiteral("/Holvard/holvard.mdb")));

    const CtlRun noBranch
        = dravctl({ QStringLiteral("init"), QStringLiteral("--server"), env.path(QStringLiteral("new")) });
    EXPECT_NE(noBranch.exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("new"))));
}

TEST(Dravctl, CheckReportsDamageAndOldLayouts)
{
    test::TestEnvironment env;
    const QString server = env.path(QStringLiteral("srv"));
    ASSERT_EQ(
        dravctl({ QStringLiteral("init"), QStringLiteral("--server"), server, QStringLiteral("--branch"),
                    QStringLiteral("MAIN"), QStringLiteral("--year"), QStringLiteral("2026") })
            .exitCode,
        0);
    {
        Database korb(server + QStringLiteral("/DataServ/MAIN/2026/KORB.mdb"));
        korb.exec("DROP TABLE DEPOSITS");
        korb.exec("UPDATE VersionNo SET versionno = 'v4.9'");
    }
    test::writeFile(server + QStringLiteral("/DataServ/MAIN/2026/KORBSMS.mdb"), QByteArray(5000, 'x'));
    const CtlRun check
        = dravctl({ QStringLiteral("check"), QStringLiteral("--server"), server, QStringLiteral("--json") });
    EXPECT_EQ(check.exitCode, 1);
    const QJsonObject report = QJsonDocument::fromJson(check.out.toUtf8()).object();
    EXPECT_FALSE(report.value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(check.out.contains(QLatin1String("DEPOSITS")));
    EXPECT_TRUE(check.out.contains(QLatin1String("V4.9")));
    EXPECT_TRUE(check.out.contains(QLatin1String("KORBSMS.mdb")));
}

TEST(Dravctl, SettingsNeverShowOrTakeSecretsOnTheCommandLine)
{
    test::TestEnvironment env;
    EXPECT_EQ(dravctl({ QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Options"),
                          QStringLiteral("SysOption13"), QStringLiteral("1") })
                  .exitCode,
        0);
    EXPECT_EQ(dravctl({ QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Options"),
                          QStringLiteral("SysOption13") })
                  .out.trimmed(),
        QStringLiteral("1"));

    const CtlRun onCommandLine = dravctl({ QStringLiteral("settings"), QStringLiteral("set"),
        QStringLiteral("FTPServer1"), QStringLiteral("Password"), QStringLiteral("hunter2") });
    EXPECT_NE(onCommandLine.exitCode, 0);
    const CtlRun fromStdin = dravctl({ QStringLiteral("settings"), QStringLiteral("set"),
                                         QStringLiteral("FTPServer1"), QStringLiteral("Password") },
        {}, QByteArray("hunter2\n"));
    EXPECT_EQ(fromStdin.exitCode, 0) << fromStdin.err.toStdString();
    const CtlRun get = dravctl({ QStringLiteral("settings"), QStringLiteral("get"),
        QStringLiteral("FTPServer1"), QStringLiteral("Password"), QStringLiteral("--json") });
    EXPECT_FALSE(get.out.contains(QLatin1String("hunter2")));
    EXPECT_TRUE(QJsonDocument::fromJson(get.out.toUtf8()).object().value(QStringLiteral("set")).toBool());
    Settings settings;
    EXPECT_EQ(settings.ftpAccount(QStringLiteral("1")).password, QStringLiteral("hunter2"));

    EXPECT_NE(dravctl({ QStringLiteral("master-password") }).exitCode, 0);
    ASSERT_EQ(dravctl({ QStringLiteral("master-password") },
                  { { QStringLiteral("DRAVCTL_MASTER_PASSWORD"), QStringLiteral("m4ster") } })
                  .exitCode,
        0);
    EXPECT_TRUE(verifyPassword(Settings().masterPasswordHash(), QStringLiteral("m4ster")).accepted);
    EXPECT_EQ(dravctl({ QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Security"),
                          QStringLiteral("MasterPasswordHash") })
                  .out.trimmed(),
        QStringLiteral("(set)"));
}

TEST(Dravctl, BadUsageGivesAMessageAndANonZeroExit)
{
    test::TestEnvironment env;
    for (const QStringList& args : { QStringList { QStringLiteral("frobnicate") },
             QStringList { QStringLiteral("init"), QStringLiteral("--server") },
             QStringList { QStringLiteral("--bogus"), QStringLiteral("check") } }) {
        const CtlRun run = dravctl(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String("dravctl: ")));
    }
}

TEST(CtlSession, LogsInAsTheMainProgramDoes)
{
    test::TestEnvironment env;
    const QString server = env.path(QStringLiteral("srv"));
    ASSERT_EQ(dravctl({ QStringLiteral("init"), QStringLiteral("--server"), server, QStringLiteral("--branch"),
                          QStringLiteral("MAIN"), QStringLiteral("--year"), QStringLiteral("2026") },
                  { { QStringLiteral("DRAVCTL_PASSWORD"), QStringLiteral("pw-1") } })
                  .exitCode,
        0);
    Settings settings;
    const FixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    auto argsFor = [&](const QString& user) {
        ctl::Arguments args;
        args.values[QStringLiteral("--server")] << server;
        if (!user.isEmpty())
            args.values[QStringLiteral("--user")] << user;
        return args;
    };

    qputenv("DRAVCTL_PASSWORD", "pw-1");
    const Session session = ctl::openSession(argsFor(QStringLiteral("supervisor")), clock, settings, true);
    EXPECT_TRUE(session.loggedIn);
    EXPECT_EQ(session.level, 5);
    EXPECT_EQ(session.activeBranch, QStringLiteral("MAIN"));
    EXPECT_EQ(session.activeYear, QStringLiteral("2026"));
    EXPECT_FALSE(session.areaCode.isEmpty());

    qputenv("DRAVCTL_PASSWORD", "PW-1");
    EXPECT_THROW(ctl::openSession(argsFor(QStringLiteral("supervisor")), clock, settings, true), ctl::Refusal);
    qunsetenv("DRAVCTL_PASSWORD");
    EXPECT_THROW(ctl::openSession(argsFor(QString()), clock, settings, true), ctl::UsageError);

    // An older database is refused to a branch user, whatever the command.
    {
        Database korb(server + QStringLiteral("/DataServ/MAIN/2026/KORB.mdb"));
        korb.exec("DELETE FROM VersionNo");
    }
    try {
        ctl::openSession(argsFor(QString()), clock, settings, false);
        FAIL() << "an old database was opened";
    } catch (const ctl::Refusal& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("Database Version: v4.8.8 or lower")));
    }
}
