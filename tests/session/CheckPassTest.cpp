/*
 * Tests CheckPass, which finds a name in the logger table of a user database, checks the password
 * and fills a Session, and checkCredentialsLevel, which gives the level for a name and password.
 * SetUp writes two users whose names differ only in case and one row holding a legacy hash. The
 * results cover a good login, an unrecognised one, and SafeMode when the user database cannot be
 * read; the master account is tested through a settings hash and never touches the table.
 */
#include "session/CheckPass.h"

#include "foundation/Database.h"
#include "foundation/PasswordHash.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "session/Session.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace drav;

namespace {

class CheckPassTest : public ::testing::Test
{
protected:
    // Passwords are stored through hashPassword; the legacy row stores legacyPasswordHash as a
    // decimal string instead.
    void SetUp() override
    {
        users = env.path(QStringLiteral("Holvard/holvard.mdb"));
        schema::createDatabaseFile(users, schema::DbKind::Users);
        Database db(users);
        db.exec("INSERT INTO logger (username, realname, password, levels, namecode, outlet) VALUES (?, ?, "
                "?, ?, ?, ?)",
            QStringLiteral("Anna"), QStringLiteral("ANNA REYES"), hashPassword(QStringLiteral("Pa55word")), 3,
            QStringLiteral("000012"), QStringLiteral("MAIN"));
        // A duplicate user name with its own password, as the user screen allows.
        db.exec("INSERT INTO logger (username, realname, password, levels, namecode, outlet) VALUES (?, ?, "
                "?, ?, ?, ?)",
            QStringLiteral("ANNA"), QStringLiteral("ANNA CRUZ"), hashPassword(QStringLiteral("other")), 4,
            QStringLiteral("000013"), QStringLiteral("CEBU"));
        // A row carried over from an older user database.
        db.exec("INSERT INTO logger (username, realname, password, levels, namecode, outlet) VALUES (?, ?, "
                "?, ?, ?, ?)",
            QStringLiteral("OLDTIMER"), QStringLiteral("BEN TOMAS"),
            QString::number(legacyPasswordHash(QStringLiteral("tivrelon"))), 2, QStringLiteral("000000"),
            QStringLiteral("MAIN"));
    }

    // env supplies the temporary folder that every database path here is made under.
    test::TestEnvironment env;
    QString users;
    Settings settings;
};

} // namespace

TEST_F(CheckPassTest, UserNameIgnoresCaseButThePasswordDoesNot)
{
    Session session;
    // The name is trimmed and matched ignoring case, but session.userName keeps the typed case,
    // "anna".
    EXPECT_EQ(CheckPass(users, settings, QStringLiteral("  anna "), QStringLiteral("Pa55word"), session),
        PassResult::Good);
    EXPECT_EQ(session.userName, QStringLiteral("anna"));
    EXPECT_EQ(session.realName, QStringLiteral("ANNA REYES"));
    EXPECT_EQ(session.level, 3);
    EXPECT_EQ(session.activeBranch, QStringLiteral("MAIN"));
    EXPECT_FALSE(session.supervisor());

    Session other;
    // Both rows match "Anna" ignoring case, so the password picks the row: "other" gives ANNA CRUZ
    // at level 4, a supervisor, where level 3 was not.
    EXPECT_EQ(
        CheckPass(users, settings, QStringLiteral("Anna"), QStringLiteral("other"), other), PassResult::Good);
    EXPECT_EQ(other.realName, QStringLiteral("ANNA CRUZ"));
    EXPECT_TRUE(other.supervisor());

    Session refused;
    EXPECT_EQ(CheckPass(users, settings, QStringLiteral("anna"), QStringLiteral("pa55word"), refused),
        PassResult::NotRecognised);
    // An empty name and password are refused, and a refused call leaves the session not logged in
    // and without a name.
    EXPECT_EQ(CheckPass(users, settings, QString(), QString(), refused), PassResult::NotRecognised);
    EXPECT_FALSE(refused.loggedIn);
    EXPECT_TRUE(refused.userName.isEmpty());
}

TEST_F(CheckPassTest, AnOldHashIsAcceptedOnceAndReplaced)
{
    Session session;
    // The legacy hash verifies once; afterwards the row holds a modern hash, and the second login
    // shows that it still accepts the same password.
    ASSERT_EQ(CheckPass(users, settings, QStringLiteral("oldtimer"), QStringLiteral("tivrelon"), session),
        PassResult::Good);
    Database db(users, Database::Mode::ReadOnly);
    Query q(db, "SELECT password FROM logger WHERE username = 'OLDTIMER'");
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(isModernHash(q.text(0)));
    EXPECT_EQ(CheckPass(users, settings, QStringLiteral("oldtimer"), QStringLiteral("tivrelon"), session),
        PassResult::Good);
}

TEST_F(CheckPassTest, MasterAccountUsesTheSettingNotTheUserTable)
{
    Session session;
    // Before a master hash is set, the master name with an empty password is refused.
    EXPECT_EQ(
        CheckPass(users, settings, QStringLiteral("morvane"), QString(), session), PassResult::NotRecognised);
    settings.setMasterPasswordHash(hashPassword(QStringLiteral("m4ster")));
    const QString missing = env.path(QStringLiteral("elsewhere/holvard.mdb"));
    // The user database path does not exist here, yet the login succeeds, so the master account
    // never needs the table; it gets level 5, name code 000001 and a chat limit of 250.
    ASSERT_EQ(CheckPass(missing, settings, QStringLiteral("morvane"), QStringLiteral("m4ster"), session),
        PassResult::Good);
    EXPECT_TRUE(session.masterAccount);
    EXPECT_EQ(session.level, 5);
    EXPECT_EQ(session.nameCode, QStringLiteral("000001"));
    EXPECT_EQ(session.chatLengthLimit(), 250);
    EXPECT_EQ(
        checkCredentialsLevel(missing, settings, QStringLiteral("MORVANE"), QStringLiteral("m4ster")), 5);
}

TEST_F(CheckPassTest, AnUnreadableUserDatabaseMeansSafeMode)
{
    Session session;
    // A missing file and a 4096-byte file of 'x' both give SafeMode, and checkCredentialsLevel
    // returns -1 for the unreadable one.
    EXPECT_EQ(CheckPass(env.path(QStringLiteral("gone/holvard.mdb")), settings, QStringLiteral("anna"),
                  QStringLiteral("Pa55word"), session),
        PassResult::SafeMode);
    const QString garbage = env.path(QStringLiteral("bad/holvard.mdb"));
    test::writeFile(garbage, QByteArray(4096, 'x'));
    EXPECT_EQ(CheckPass(garbage, settings, QStringLiteral("anna"), QStringLiteral("Pa55word"), session),
        PassResult::SafeMode);
    EXPECT_EQ(
        checkCredentialsLevel(garbage, settings, QStringLiteral("anna"), QStringLiteral("Pa55word")), -1);
}
