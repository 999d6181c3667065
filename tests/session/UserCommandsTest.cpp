/*
 * Runs the dravctl `user` commands as separate processes against the fixture's server and checks
 * what they print and what they leave in the user database. `dravctl` builds the global options,
 * adds the subcommand after them, and returns the exit code with both output streams. `stored`
 * reads one account straight from the logger table so the tests can check the stored fields
 * without going through dravctl. The tests cover which account may list users while offline, each
 * refusal message for bad input (with nothing changed), and the whole add, set, reset and delete
 * sequence.
 */
#include "ServerFixture.h"
#include "foundation/Database.h"
#include "foundation/PasswordHash.h"
#include "session/CheckPass.h"
#include "session/Session.h"
#include "session/UserAdministration.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace drav;

namespace {

// Result of one finished dravctl run; exitCode stays -1 unless the process exited normally.
struct CtlRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// `dravctl user ...` run as an administrator would, on the login fixture's server folder (the settings
// store of the test is inherited through DRAVENLE_CONFIG_DIR).
class UserCommandsTest : public ::testing::Test
{
protected:
    // An empty password falls back to the fixture's password. `online` adds --online, and the BOSS
    // refusal test passes false to show that listing is refused without it.
    CtlRun dravctl(const QString& user, QStringList args, bool online = true, const QString& password = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DRAVCTL_PASSWORD"),
            password.isEmpty() ? QString::fromLatin1(test::ServerFixture::Password) : password);
        // The offscreen Qt platform lets the child start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        // The global options must come before `user`, and the subcommand's own arguments are
        // appended after it.
        QStringList all { QStringLiteral("--server"), server.serverFolder(), QStringLiteral("--branch"),
            QStringLiteral("MAIN"), QStringLiteral("--year"), QStringLiteral("2026"),
            QStringLiteral("--user"), user };
        if (online)
            all << QStringLiteral("--online");
        all << QStringLiteral("user") << args;
        process.start(test::TestEnvironment::buildRoot() + QStringLiteral("/dravctl"), all);
        // Waits at most 120 seconds for the child to finish.
        process.waitForFinished(120000);
        return CtlRun { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()) };
    }

    // Matches the uppercased username, so callers pass the name in capitals. If no row matches, it
    // returns a default UserRow, and the delete check relies on that row's rowId being 0.
    UserRow stored(const char* name)
    {
        Database users(server.userDatabase(), Database::Mode::ReadOnly);
        Query q(users,
            "SELECT rowid, username, realname, levels, namecode, outlet FROM logger WHERE ucase(username) = "
            "?",
            QString::fromLatin1(name));
        if (!q.next())
            return {};
        // The levels column is read as an integer and narrowed to int for UserRow.
        return UserRow { q.integer(0), q.text(1), q.text(2), int(q.integer(3)), q.text(4), q.text(5) };
    }

    test::ServerFixture server;
};

} // namespace

TEST_F(UserCommandsTest, OnABranchOnlyTheMasterAccountListsTheUsersAndNoHashIsPrinted)
{
    // BOSS running without --online is refused with exit code 1 and prints nothing to stdout.
    const CtlRun refused = dravctl(QStringLiteral("BOSS"), { QStringLiteral("list") }, false);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QLatin1String("Only Online Users can use this option.")));
    EXPECT_TRUE(refused.out.isEmpty());

    // Once a master password hash is stored, MORVANE with that password may list users even
    // without --online.
    server.settings->setMasterPasswordHash(hashPassword(QStringLiteral("m4sterKey01")));
    const CtlRun listed = dravctl(QStringLiteral("MORVANE"),
        { QStringLiteral("list"), QStringLiteral("--json") }, false, QStringLiteral("m4sterKey01"));
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const QJsonArray users
        = QJsonDocument::fromJson(listed.out.toUtf8()).object().value(QStringLiteral("users")).toArray();
    // The fixture holds six accounts, and DEV is the first one in the list.
    EXPECT_EQ(users.size(), 6);
    EXPECT_EQ(users.first().toObject().value(QStringLiteral("username")).toString(), QStringLiteral("DEV"));
    // Neither the password field nor an argon2 hash string may appear in the JSON.
    EXPECT_FALSE(listed.out.contains(QLatin1String("password")));
    EXPECT_FALSE(listed.out.contains(QLatin1String("$argon2")));
}

TEST_F(UserCommandsTest, BadInputIsRefusedWithTheSystemsMessageAndChangesNothing)
{
    struct Case
    {
        QStringList args;
        const char* message;
    };
    // Each case pairs the arguments with a fragment of the stderr message it must produce. Several
    // messages are matched by prefix only, such as the SUPER and length ones.
    const Case cases[] = {
        { { QStringLiteral("add"), QStringLiteral("abc") }, "< abc > will not pass the criteria." },
        { { QStringLiteral("add"), QStringLiteral("ABCDEFGHIJKLMNOP") },
            "Username should be at least 4 to 15" },
        { { QStringLiteral("add"), QStringLiteral("supervisor") }, "SUPERVISOR is a reserved Username." },
        { { QStringLiteral("add"), QStringLiteral("morvane") }, "MORVANE is a reserved Username." },
        { { QStringLiteral("add"), QStringLiteral("anna") }, "Username: anna is already taken." },
        { { QStringLiteral("set"), QStringLiteral("anna"), QStringLiteral("--realname"),
              QStringLiteral("Superwoman") },
            "Using the word SUPER in the" },
        { { QStringLiteral("set"), QStringLiteral("anna"), QStringLiteral("--code"), QStringLiteral("12a") },
            "Only numeric values are allowed here." },
        { { QStringLiteral("set"), QStringLiteral("anna"), QStringLiteral("--level"), QStringLiteral("5") },
            "ADMINISTRATORS - 5 is not one of the choices" },
        { { QStringLiteral("set"), QStringLiteral("boss"), QStringLiteral("--level"), QStringLiteral("2") },
            "Sorry, You cannot EDIT your own level of access." },
        { { QStringLiteral("delete"), QStringLiteral("dev"), QStringLiteral("--yes") },
            "no account named dev" },
        { { QStringLiteral("delete"), QStringLiteral("anna") }, "give --yes to answer Yes" },
    };
    // Every case runs as BOSS while online, so it reaches validation rather than the login check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CtlRun run = dravctl(QStringLiteral("BOSS"), c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
    }
    // After all refusals the row count is still six and ANNA and BOSS keep their fields, which
    // shows that no refused command wrote anything.
    Database users(server.userDatabase(), Database::Mode::ReadOnly);
    Query q(users, "SELECT count(*) FROM logger");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 6);
    const UserRow anna = stored("ANNA");
    EXPECT_EQ(anna.realName, QStringLiteral("ANNA REYES"));
    EXPECT_EQ(anna.level, 3);
    // Name codes are stored zero-padded to six digits.
    EXPECT_EQ(anna.nameCode, QStringLiteral("000012"));
    EXPECT_EQ(stored("BOSS").level, 4);
}

TEST_F(UserCommandsTest, AnAccountIsAddedChangedResetAndDeleted)
{
    // A newly added account starts at level 1 and accepts the password checked here.
    const CtlRun added = dravctl(QStringLiteral("BOSS"), { QStringLiteral("add"), QStringLiteral("newbie") });
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    Session login;
    EXPECT_EQ(CheckPass(server.userDatabase(), *server.settings, QStringLiteral("newbie"),
                  QStringLiteral("tivrelon"), login),
        PassResult::Good);
    EXPECT_EQ(login.level, 1);

    const CtlRun set = dravctl(QStringLiteral("BOSS"),
        { QStringLiteral("set"), QStringLiteral("newbie"), QStringLiteral("--level"), QStringLiteral("3"),
            QStringLiteral("--realname"), QStringLiteral("Nina  New"), QStringLiteral("--code"),
            QStringLiteral("7"), QStringLiteral("--outlet"), QStringLiteral("north") });
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    const UserRow changed = stored("NEWBIE");
    EXPECT_EQ(changed.level, 3);
    // The double space in the real name is collapsed to one, the code 7 becomes 000007, and the
    // outlet is uppercased.
    EXPECT_EQ(changed.realName, QStringLiteral("Nina New"));
    EXPECT_EQ(changed.nameCode, QStringLiteral("000007"));
    EXPECT_EQ(changed.outlet, QStringLiteral("NORTH"));

    {
        // Stores a different hash directly so the reset has something to undo. The block scope
        // closes this writable handle before dravctl runs.
        Database users(server.userDatabase());
        users.exec("UPDATE logger SET password = ? WHERE username = 'newbie'",
            hashPassword(QStringLiteral("mine!")));
    }
    ASSERT_EQ(dravctl(QStringLiteral("BOSS"),
                  { QStringLiteral("reset-password"), QStringLiteral("newbie"), QStringLiteral("--yes") })
                  .exitCode,
        0);
    // After reset-password --yes, the account accepts the same password it had when it was added.
    EXPECT_EQ(CheckPass(server.userDatabase(), *server.settings, QStringLiteral("newbie"),
                  QStringLiteral("tivrelon"), login),
        PassResult::Good);

    const CtlRun deleted = dravctl(QStringLiteral("BOSS"),
        { QStringLiteral("delete"), QStringLiteral("newbie"), QStringLiteral("--yes") });
    ASSERT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    // Once deleted, the lookup returns the empty row.
    EXPECT_EQ(stored("NEWBIE").rowId, 0);
}
