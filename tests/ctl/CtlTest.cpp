/*
 * Runs dravctl as a separate process through runDravctl, then opens the databases and settings it
 * left behind to check the results directly, and calls ctl::openSession in the test process to
 * check logging in. Most tests start by running init into a fresh folder of their own
 * TestEnvironment and assert that it succeeded, since every later step reads or changes what init
 * made. In these tests passwords are given through DRAVCTL_PASSWORD, DRAVCTL_MASTER_PASSWORD or
 * standard input. The helpers after the session test fix the user, password and today's date of
 * each run.
 */
#include "ctl/CtlCommand.h"
#include "ctl/CtlSession.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/LockDate.h"
#include "foundation/PasswordHash.h"
#include "foundation/Settings.h"
#include "records/AccessLevel.h"
#include "records/AreaStore.h"
#include "session/AssignAccess.h"
#include "support/CtlProcess.h"
#include "support/FileModeChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace drav;

namespace {

using test::CtlRun;

// Forwards to runDravctl: env entries go into the child's environment and input is written to its
// standard input.
CtlRun dravctl(const QStringList& args, const QMap<QString, QString>& env = {}, const QByteArray& input = {})
{
    return test::runDravctl(args, env, input);
}

// Opens the database read-only and returns the first column of the first row, or -1 when the query
// yields no row.
qint64 count(const QString& path, const char* sql)
{
    Database db(path, Database::Mode::ReadOnly);
    Query q(db, sql);
    return q.next() ? q.integer(0) : -1;
}

} // namespace

TEST(Dravctl, InitBuildsAServerFolderThatChecksClean)
{
    // With umask 022, new files would be readable by others unless dravctl sets tighter modes
    // itself, and the checks at the end depend on that.
    const test::ScopedUmask common(022); // dravctl inherits it, as from a login shell
    test::TestEnvironment env;
    // The path contains a space, so init must treat it as one path throughout.
    const QString server = env.path(QStringLiteral("branch server/MORDRAVEN"));
    const CtlRun init
        = dravctl({ QStringLiteral("init"), QStringLiteral("--server"), server, QStringLiteral("--branch"),
                      QStringLiteral("Main"), QStringLiteral("--year"), QStringLiteral("2026"),
                      QStringLiteral("--json") },
            { { QStringLiteral("DRAVCTL_PASSWORD"), QStringLiteral("Sup3r-secret") } });
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(init.out.toUtf8()).object();
    // The branch is given as "Main" and reported as "MAIN", the form the settings and the DataServ
    // path below use.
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
    // The stored value is a hash that verifyPassword accepts for the password init took from the
    // environment, and the user has level 5.
    EXPECT_TRUE(verifyPassword(sup.text(0), QStringLiteral("Sup3r-secret")).accepted);
    EXPECT_EQ(sup.integer(1), 5);
    const QString area
        = branchAreaCode(holvard + QStringLiteral("holvard.mdb"), QStringLiteral("MAIN")).value_or(QString());
    EXPECT_EQ(area, report.value(QStringLiteral("areaCode")).toString());
    EXPECT_FALSE(area.isEmpty());
    // The lock date read for the branch's area is disabled, so a fresh branch has no locked
    // period.
    EXPECT_TRUE(readLockDate(holvard + QStringLiteral("KORBLIB.mdb"), area).disabled());
    // Each of the five SCHED tables is filled with exactly 2000 rows.
    for (const char* table : { "SCHED", "SCHED2", "SCHED3", "SCHED4", "SCHED5" })
        EXPECT_EQ(count(holvard + QStringLiteral("KORBLIB.mdb"),
                      (std::string("SELECT count(*) FROM ") + table).c_str()),
            2000)
            << table;
    EXPECT_GT(count(holvard + QStringLiteral("KORBLIB.mdb"), "SELECT count(*) FROM ITEMPRICES"), 0);

    // The settings now point at the new folder and never hold a password in the clear.
    Settings settings;
    // serverPath keeps a trailing slash after the folder.
    EXPECT_EQ(settings.serverPath(), server + QLatin1Char('/'));
    EXPECT_EQ(settings.useOutlet(), QStringLiteral("MAIN"));
    EXPECT_EQ(settings.useYear(), QStringLiteral("2026"));
    // Reads the settings file as raw text, so a clear-text password would be found in any key, not
    // only those Settings exposes.
    EXPECT_FALSE(
        QString::fromUtf8(test::readFile(settings.fileName())).contains(QLatin1String("Sup3r-secret")));

    // The password hashes and the branch's books are for the branch's users only: nothing in the new
    // server folder is open to others.
    EXPECT_EQ(test::openToOthers(server), QStringList {});
    // Masking with 0660 keeps the owner and group read and write bits. 0640 means the owner may
    // write and the group may only read, and the line above shows others get nothing.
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
    // The demo seeds 60 members and 55 upline links, all in xUplines, none in Uplines, and no link
    // whose IDNo2 is not a member.
    EXPECT_EQ(count(korb, "SELECT count(*) FROM MEMBERS"), 60);
    // A database with a version record keeps its links in xUplines, and every link points at a member.
    EXPECT_EQ(count(korb, "SELECT count(*) FROM xUplines"), 55);
    EXPECT_EQ(count(korb, "SELECT count(*) FROM Uplines"), 0);
    EXPECT_EQ(count(korb, "SELECT count(*) FROM xUplines WHERE IDNo2 NOT IN (SELECT IDNo FROM MEMBERS)"), 0);
    const QString users = server + QStringLiteral("/Holvard/holvard.mdb");
    // The demo users cover five distinct levels.
    EXPECT_EQ(count(users, "SELECT count(DISTINCT levels) FROM logger"), 5);

    // A user whose name tells a job may do that job with the demo's options (the System Options at their
    // defaults): encoders add members and T.R.A.s, cashiers open the cashier's area.
    Database userDb(users, Database::Mode::ReadOnly);
    Query demoUsers(userDb, "SELECT username, levels FROM logger ORDER BY username");
    QStringList encoders;
    QStringList cashiers;
    while (demoUsers.next()) {
        const QString name = demoUsers.text(0);
        const int level = int(demoUsers.integer(1));
        SCOPED_TRACE(name.toStdString());
        // The menu grants each user would have at the level stored for it.
        const MenuGrants grants = AssignAccess(1, level);
        if (name.startsWith(QLatin1String("ENCODER"))) {
            encoders << name;
            EXPECT_TRUE(Settings::levelRuleAllows(false, level)) << "may not add members at level " << level;
            EXPECT_TRUE(AccessLevel(level).atLeast(AccessLevel::Encoder)) << "may not enter documents";
        }
        if (name.startsWith(QLatin1String("CASHIER"))) {
            cashiers << name;
            EXPECT_TRUE(grants.isGranted(menuentry::Cashier)) << "may not open the cashier's area";
        }
    }
    // At least one encoder and one cashier exist, so the loop's checks cannot pass by finding no
    // such user.
    EXPECT_TRUE(encoders.contains(QStringLiteral("ENCODER1")));
    EXPECT_TRUE(cashiers.contains(QStringLiteral("CASHIER1")));
}

// A folder with a file in Holvard is refused and left as it was: the file keeps its content and no
// holvard.mdb appears. An init without --branch fails and does not even create the folder.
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
        // The scope ends this database object before dravctl opens the same file.
        Database korb(server + QStringLiteral("/DataServ/MAIN/2026/KORB.mdb"));
        korb.exec("DROP TABLE DEPOSITS");
        korb.exec("UPDATE VersionNo SET versionno = 'v4.9'");
    }
    // 5000 bytes of 'x' give a KORBSMS.mdb that is not a readable database.
    test::writeFile(server + QStringLiteral("/DataServ/MAIN/2026/KORBSMS.mdb"), QByteArray(5000, 'x'));
    const CtlRun check
        = dravctl({ QStringLiteral("check"), QStringLiteral("--server"), server, QStringLiteral("--json") });
    // Exit code 1 means damage was found, where usage errors give 2. The report names the dropped
    // table, the version in upper case as V4.9, and the broken file.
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
    // An ordinary option round-trips through set and get.
    EXPECT_EQ(dravctl({ QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Options"),
                          QStringLiteral("SysOption13"), QStringLiteral("1") })
                  .exitCode,
        0);
    EXPECT_EQ(dravctl({ QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Options"),
                          QStringLiteral("SysOption13") })
                  .out.trimmed(),
        QStringLiteral("1"));

    // A secret given as a command-line argument is refused; the same set succeeds when the value
    // comes on standard input.
    const CtlRun onCommandLine = dravctl({ QStringLiteral("settings"), QStringLiteral("set"),
        QStringLiteral("FTPServer1"), QStringLiteral("Password"), QStringLiteral("hunter2") });
    EXPECT_NE(onCommandLine.exitCode, 0);
    const CtlRun fromStdin = dravctl({ QStringLiteral("settings"), QStringLiteral("set"),
                                         QStringLiteral("FTPServer1"), QStringLiteral("Password") },
        {}, QByteArray("hunter2\n"));
    EXPECT_EQ(fromStdin.exitCode, 0) << fromStdin.err.toStdString();
    // get of a secret shows only whether it is set, while Settings still returns the value to the
    // program.
    const CtlRun get = dravctl({ QStringLiteral("settings"), QStringLiteral("get"),
        QStringLiteral("FTPServer1"), QStringLiteral("Password"), QStringLiteral("--json") });
    EXPECT_FALSE(get.out.contains(QLatin1String("hunter2")));
    EXPECT_TRUE(QJsonDocument::fromJson(get.out.toUtf8()).object().value(QStringLiteral("set")).toBool());
    Settings settings;
    EXPECT_EQ(settings.ftpAccount(QStringLiteral("1")).password, QStringLiteral("hunter2"));

    // master-password fails without DRAVCTL_MASTER_PASSWORD. Once set, the setting holds a hash
    // that verifyPassword accepts, and get shows it only as "(set)".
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

// An unknown command, an option missing its value and an unknown global option are all usage
// errors: exit code 2 and a message prefixed with "dravctl: ".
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
    ASSERT_EQ(
        dravctl({ QStringLiteral("init"), QStringLiteral("--server"), server, QStringLiteral("--branch"),
                    QStringLiteral("MAIN"), QStringLiteral("--year"), QStringLiteral("2026") },
            { { QStringLiteral("DRAVCTL_PASSWORD"), QStringLiteral("pw-1") } })
            .exitCode,
        0);
    Settings settings;
    // A fixed clock, so the session's date does not depend on when the test runs.
    const FixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    // Builds parsed arguments holding --server and, when a user is given, --user.
    auto argsFor = [&](const QString& user) {
        ctl::Arguments args;
        args.values[QStringLiteral("--server")] << server;
        if (!user.isEmpty())
            args.values[QStringLiteral("--user")] << user;
        return args;
    };

    // openSession runs in this process, so the password goes into this process's environment.
    qputenv("DRAVCTL_PASSWORD", "pw-1");
    // The user name is given in lower case and still logs in at level 5 on the branch and year
    // init made.
    const Session session = ctl::openSession(argsFor(QStringLiteral("supervisor")), clock, settings, true);
    EXPECT_TRUE(session.loggedIn);
    EXPECT_EQ(session.level, 5);
    EXPECT_EQ(session.activeBranch, QStringLiteral("MAIN"));
    EXPECT_EQ(session.activeYear, QStringLiteral("2026"));
    EXPECT_FALSE(session.areaCode.isEmpty());

    // The password is matched with its case: PW-1 is refused where pw-1 was accepted. With no user
    // and the last argument true, openSession throws a usage error.
    qputenv("DRAVCTL_PASSWORD", "PW-1");
    EXPECT_THROW(
        ctl::openSession(argsFor(QStringLiteral("supervisor")), clock, settings, true), ctl::Refusal);
    qunsetenv("DRAVCTL_PASSWORD");
    EXPECT_THROW(ctl::openSession(argsFor(QString()), clock, settings, true), ctl::UsageError);

    // An older database is refused to a branch user, whatever the command.
    {
        Database korb(server + QStringLiteral("/DataServ/MAIN/2026/KORB.mdb"));
        korb.exec("DELETE FROM VersionNo");
    }
    // With the last argument false and no --user there is no usage error; the call reaches the
    // database and is refused with the version text below once VersionNo is empty.
    try {
        ctl::openSession(argsFor(QString()), clock, settings, false);
        FAIL() << "an old database was opened";
    } catch (const ctl::Refusal& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("Database Version: v4.8.8 or lower")));
    }
}

namespace {

// dravctl as one user of a server folder, on 03/10/2026.
CtlRun dravctlAs(const QString& server, const QString& user, const QString& password, QStringList args)
{
    // The global options come before args, and the password goes through the environment rather
    // than the command line.
    return dravctl(QStringList { QStringLiteral("--server"), server, QStringLiteral("--user"), user,
                       QStringLiteral("--today"), QStringLiteral("2026-03-10") }
            + args,
        { { QStringLiteral("DRAVCTL_PASSWORD"), password } });
}

QStringList initArgs(const QString& server)
{
    // --today gives init the same day dravctlAs uses.
    return { QStringLiteral("init"), QStringLiteral("--server"), server, QStringLiteral("--branch"),
        QStringLiteral("MAIN"), QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--today"),
        QStringLiteral("2026-03-10") };
}

QString supervisorCode(const QString& server)
{
    // Returns the SUPERVISOR row's member code, or an empty string when there is no such row.
    Database users(server + QStringLiteral("/Holvard/holvard.mdb"), Database::Mode::ReadOnly);
    Query q(users, "SELECT namecode FROM logger WHERE username = 'SUPERVISOR'");
    return q.next() ? q.text(0) : QString();
}

// One document add used both where it must be refused and where it must be saved.
const QStringList AddDelivery = { QStringLiteral("doc"), QStringLiteral("add"), QStringLiteral("dr"),
    QStringLiteral("--from"), QStringLiteral("130001"), QStringLiteral("--sino"), QStringLiteral("SI-1") };

} // namespace

// A new branch has no members, so SUPERVISOR stands for none and every document save would be refused. init
// says so and what to run; doing what it says makes the first document save.
TEST(DravctlInit, AFreshBranchSaysHowToGiveTheSupervisorAMemberCodeAndThatWorks)
{
    test::TestEnvironment env;
    const QString server = env.path(QStringLiteral("srv"));
    const QString master = QStringLiteral("m4sterKey01");
    const CtlRun init = dravctl(initArgs(server),
        { { QStringLiteral("DRAVCTL_PASSWORD"), QStringLiteral("Sup3r-secret") },
            { QStringLiteral("DRAVCTL_MASTER_PASSWORD"), master } });
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_TRUE(
        init.out.contains(QLatin1String("SUPERVISOR has no member code yet, so no document can be saved.")))
        << init.out.toStdString();
    EXPECT_TRUE(init.out.contains(QLatin1String("--user MORVANE")));
    EXPECT_TRUE(init.out.contains(QLatin1String("user set SUPERVISOR --code CODE")));
    EXPECT_TRUE(init.out.contains(QLatin1String("member add --last NAME --first NAME")));

    // Before SUPERVISOR has a code, the save fails with exit 1 and the message about the encoder
    // code.
    const CtlRun refused
        = dravctlAs(server, QStringLiteral("SUPERVISOR"), QStringLiteral("Sup3r-secret"), AddDelivery);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QLatin1String("Encoder Code not found in library database.")))
        << refused.err.toStdString();

    // The first member of the fresh branch gets code 000001, printed alone on stdout.
    const CtlRun member = dravctlAs(server, QStringLiteral("SUPERVISOR"), QStringLiteral("Sup3r-secret"),
        { QStringLiteral("member"), QStringLiteral("add"), QStringLiteral("--last"), QStringLiteral("Santos"),
            QStringLiteral("--first"), QStringLiteral("Ana"), QStringLiteral("--status"), QStringLiteral("1"),
            QStringLiteral("--outlet"), QStringLiteral("900001") });
    ASSERT_EQ(member.exitCode, 0) << member.err.toStdString();
    const QString code = member.out.trimmed();
    ASSERT_EQ(code, QStringLiteral("000001"));
    // MORVANE logs in with the master password given to init, as init's output advises, and gives
    // SUPERVISOR the new code.
    const CtlRun set = dravctlAs(server, QStringLiteral("MORVANE"), master,
        { QStringLiteral("user"), QStringLiteral("set"), QStringLiteral("SUPERVISOR"),
            QStringLiteral("--code"), code });
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_EQ(supervisorCode(server), code);

    const CtlRun saved
        = dravctlAs(server, QStringLiteral("SUPERVISOR"), QStringLiteral("Sup3r-secret"), AddDelivery);
    // The same save now succeeds and prints 000001.
    EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_EQ(saved.out.trimmed(), QStringLiteral("000001"));
}

TEST(DravctlInit, TheSupervisorCodeGivenToInitLetsTheFirstDocumentBeSaved)
{
    test::TestEnvironment env;
    const QString server = env.path(QStringLiteral("demo"));
    const CtlRun init = dravctl(initArgs(server)
            + QStringList { QStringLiteral("--demo"), QStringLiteral("--supervisor-code"),
                QStringLiteral("7"), QStringLiteral("--json") },
        { { QStringLiteral("DRAVCTL_PASSWORD"), QStringLiteral("Sup3r-secret") } });
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(init.out.toUtf8()).object();
    // The code 7 is stored padded to six digits as 000007, and the report has no missing-code
    // flag.
    EXPECT_EQ(report.value(QStringLiteral("supervisorCode")).toString(), QStringLiteral("000007"));
    EXPECT_FALSE(report.contains(QStringLiteral("supervisorCodeMissing")));
    EXPECT_EQ(supervisorCode(server), QStringLiteral("000007"));

    const CtlRun saved = dravctlAs(server, QStringLiteral("SUPERVISOR"), QStringLiteral("Sup3r-secret"),
        { QStringLiteral("--json"), QStringLiteral("doc"), QStringLiteral("add"), QStringLiteral("tra"),
            QStringLiteral("--date"), QStringLiteral("03/10/2026"), QStringLiteral("--outlet"),
            QStringLiteral("900001"), QStringLiteral("--member"), QStringLiteral("12"),
            QStringLiteral("--type"), QStringLiteral("OTC") });
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    const QString number
        = QJsonDocument::fromJson(saved.out.toUtf8()).object().value(QStringLiteral("number")).toString();
    Database korb(server + QStringLiteral("/DataServ/MAIN/2026/KORB.mdb"), Database::Mode::ReadOnly);
    // The saved TRA row records 000007 as its reccode, the code given to init.
    Query encoder(korb, "SELECT reccode FROM TRA WHERE TRANo = ?", number);
    ASSERT_TRUE(encoder.next()) << number.toStdString();
    EXPECT_EQ(encoder.text(0), QStringLiteral("000007"));

    // Without a code the demo's supervisor stands for its first member, and init says so.
    const QString second = env.path(QStringLiteral("demo2"));
    // A second demo init without --supervisor-code reports that SUPERVISOR encodes as member
    // 000001 and gives no missing-code warning.
    const CtlRun plain = dravctl(initArgs(second) << QStringLiteral("--demo"));
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_TRUE(plain.out.contains(QLatin1String("SUPERVISOR encodes documents as member 000001.")));
    EXPECT_FALSE(plain.out.contains(QLatin1String("no member code")));
}

TEST(DravctlInit, ASupervisorCodeWithoutItsMemberIsRefusedAndNothingIsMade)
{
    test::TestEnvironment env;
    struct Case
    {
        QStringList extra;
        int exitCode;
        const char* message;
    };
    // A code that is not a member of the new branch exits 1, with or without --demo, and the demo
    // has no member 999. A code of seven digits or one with letters is a usage error and exits 2.
    const Case cases[] = {
        { { QStringLiteral("--supervisor-code"), QStringLiteral("1") }, 1,
            "Member 000001 is not among the members of branch MAIN" },
        { { QStringLiteral("--demo"), QStringLiteral("--supervisor-code"), QStringLiteral("999") }, 1,
            "Member 000999 is not among the members of branch MAIN" },
        { { QStringLiteral("--supervisor-code"), QStringLiteral("1234567") }, 2,
            "--supervisor-code takes a member code of up to six digits" },
        { { QStringLiteral("--supervisor-code"), QStringLiteral("ABC") }, 2,
            "--supervisor-code takes a member code of up to six digits" },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.join(QLatin1Char(' ')).toStdString());
        // Each case gets its own folder, srv1 to srv4, so one case's leftovers cannot affect the
        // next.
        const QString server = env.path(QStringLiteral("srv%1").arg(++n));
        const CtlRun init = dravctl(initArgs(server) + c.extra);
        EXPECT_EQ(init.exitCode, c.exitCode) << init.err.toStdString();
        EXPECT_TRUE(init.err.contains(QLatin1String(c.message))) << init.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(server)) << "a refused init leaves nothing behind";
        // No hidden entry starting with .srv may remain in the environment root either.
        EXPECT_TRUE(QDir(env.root())
                        .entryList({ QStringLiteral(".srv*") }, QDir::AllEntries | QDir::Hidden)
                        .isEmpty());
    }
}
