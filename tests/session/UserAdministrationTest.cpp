/*
 * Tests UserAdministration, PasswordEditor and the lock date against a ServerFixture extended with
 * three more accounts. The tests cover who may unlock the list, which accounts each administrator
 * sees, sorting, adding and renaming users, changing levels, codes and outlets, deleting,
 * resetting and changing passwords, and the lock date button. Each test opens an administrator
 * over a shared Session that plays BOSS at level 4 online, with paths into the fixture. The
 * ScriptedPrompter hands out queued input and yes or no answers in order and records every message
 * in shown. Results are checked both in the object's rows and by reading the user database
 * directly through stored and storedHash.
 */
#include "session/UserAdministration.h"

#include "ServerFixture.h"
#include "foundation/Database.h"
#include "foundation/LockDate.h"
#include "foundation/PasswordHash.h"
#include "session/CheckPass.h"
#include "session/LoginMessages.h"
#include "session/PasswordEditor.h"
#include "session/Session.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

using namespace drav;

namespace {

// The fixture's password, reused for the accounts SetUp adds so that every account shares it.
const QString Password = QString::fromLatin1(test::ServerFixture::Password);
// The message shown whenever an offline session tries an action reserved for online users.
const QString OnlineOnly = QStringLiteral(
    "Only Online Users can use this option. Contact System Administrators for any Username and Password "
    "concerns.");
// The message shown when an edit is refused because the target has the administrator's own level.
const QString SameLevelEdit
    = QStringLiteral("Sorry, You cannot EDIT a user account\nwith the same level of access as yours.");

// The login fixture plus the accounts the administration rules tell apart: the main supervisor, a super
// supervisor and a second plain supervisor.
class UserAdministrationTest : public ::testing::Test
{
protected:
    // Runs after the fixture constructor and adds a level 5 main supervisor plus two level 4
    // accounts, one of them with a SUPER real name. All three are at MAIN with the shared
    // password.
    void SetUp() override
    {
        Database users(server.userDatabase());
        const QString hash = hashPassword(Password);
        for (const auto& [name, real, level] : { std::tuple { "SUPERVISOR", "MAIN SUPERVISOR", 5 },
                 std::tuple { "SUSAN", "SUPER SUSAN", 4 }, std::tuple { "BOSS2", "BEN BOSS", 4 } })
            users.exec("INSERT INTO logger (username, realname, password, levels, namecode, outlet) VALUES "
                       "(?, ?, ?, "
                       "?, '000000', 'MAIN')",
                QString::fromLatin1(name), QString::fromLatin1(real), hash, level);
        // Tests change these session fields before calling open() to vary the rules. The object
        // reads them when it is built.
        session.userName = QStringLiteral("BOSS");
        session.level = 4;
        session.online = true;
        session.loggedIn = true;
        // Every path points into the fixture, so the object works on the same user, library and
        // MAIN year databases the fixture seeded.
        session.paths.serverFolder = server.serverFolder();
        session.paths.userDatabase = server.userDatabase();
        session.paths.libraryDatabase = server.libraryDatabase();
        session.paths.dataPath = server.dataPath();
        session.paths.transactionDatabase
            = server.transactionDatabase(QStringLiteral("MAIN"), QStringLiteral("2026"));
        // The area code is the MAIN outlet row's code. The lock date row is read back under it.
        session.areaCode = QStringLiteral("100201");
    }

    // Each call builds a fresh object over the current session, settings, prompter and fixed
    // clock, and it starts locked.
    std::unique_ptr<UserAdministration> open()
    {
        return std::make_unique<UserAdministration>(session, *server.settings, prompter, server.clock);
    }

    static QStringList names(const UserAdministration& admin)
    {
        QStringList result;
        for (const UserRow& row : admin.rows())
            result << row.userName;
        return result;
    }

    // Returns the index of the first row whose name matches exactly, case included. Otherwise it
    // returns -1 and records a test failure.
    int row(const UserAdministration& admin, const char* name)
    {
        for (int i = 0; i < admin.rows().size(); ++i)
            if (admin.rows().at(i).userName == QLatin1String(name))
                return i;
        ADD_FAILURE() << "no row " << name;
        return -1;
    }

    // Reads the account straight from the database, bypassing the object's rows. A missing name
    // returns a default UserRow, whose rowId the delete test expects to be 0.
    UserRow stored(const char* name)
    {
        Database users(server.userDatabase(), Database::Mode::ReadOnly);
        Query q(users,
            "SELECT rowid, username, realname, levels, namecode, outlet FROM logger WHERE username = ?",
            QString::fromLatin1(name));
        if (!q.next())
            return {};
        return UserRow { q.integer(0), q.text(1), q.text(2), int(q.integer(3)), q.text(4), q.text(5) };
    }

    QString storedHash(const char* name)
    {
        Database users(server.userDatabase(), Database::Mode::ReadOnly);
        Query q(users, "SELECT password FROM logger WHERE username = ?", QString::fromLatin1(name));
        return q.next() ? q.text(0) : QString();
    }

    test::ServerFixture server;
    test::ScriptedPrompter prompter;
    Session session;
};

} // namespace

TEST_F(UserAdministrationTest, EachAdministratorSeesTheAccountsOfTheRules)
{
    // Sets a master password hash so that the master name can unlock the list without any row in
    // logger.
    server.settings->setMasterPasswordHash(hashPassword(QStringLiteral("m4sterKey01")));
    const QStringList all { QStringLiteral("DEV"), QStringLiteral("SUPERVISOR"), QStringLiteral("BOSS"),
        QStringLiteral("BOSS2"), QStringLiteral("SUSAN"), QStringLiteral("ANNA"), QStringLiteral("FARAWAY"),
        QStringLiteral("NOBRANCH"), QStringLiteral("VIEWER") };
    struct Case
    {
        const char* user;
        QString password;
        QStringList visible; // in the list's order: level descending, then user name
        QString realName;
    };
    // The master and the main supervisor see everyone, and DEV sees all but SUPERVISOR. SUSAN sees
    // BOSS and below, without either level 5 account. BOSS sees only itself, BOSS2 and the lower
    // levels, not SUSAN.
    const Case cases[] = {
        { "morvane", QStringLiteral("m4sterKey01"), all, QStringLiteral("SUPER MORVANE") },
        { "supervisor", Password, all, QStringLiteral("MAIN SUPERVISOR") },
        { "dev", Password, all.mid(0, 1) + all.mid(2), QStringLiteral("DAN DEV") },
        { "susan", Password, all.mid(2), QStringLiteral("SUPER SUSAN") },
        { "boss", Password,
            { QStringLiteral("BOSS"), QStringLiteral("BOSS2"), QStringLiteral("ANNA"),
                QStringLiteral("FARAWAY"), QStringLiteral("NOBRANCH"), QStringLiteral("VIEWER") },
            QStringLiteral("BEA BOSS") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        auto admin = open();
        EXPECT_TRUE(admin->locked());
        EXPECT_EQ(names(*admin), all); // the covered list holds every account
        // Names typed in lower case still unlock, and administrator() reports whose account opened
        // the list.
        ASSERT_TRUE(admin->unlock(QString::fromLatin1(c.user), c.password));
        EXPECT_FALSE(admin->locked());
        EXPECT_EQ(names(*admin), c.visible);
        EXPECT_EQ(admin->administrator()->realName, c.realName);
        admin->lock();
        EXPECT_EQ(names(*admin), all);
    }
    // No case shows any message, including the master unlock.
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(UserAdministrationTest, ColumnHeadingsSortTheVisibleAccounts)
{
    auto admin = open();
    admin->sortBy(UserColumn::UserName); // locked: the order stays
    EXPECT_EQ(names(*admin).first(), QStringLiteral("DEV"));
    ASSERT_TRUE(admin->unlock(QStringLiteral("boss"), Password));
    struct Case
    {
        UserColumn column;
        QStringList order;
    };
    // Sorting by Level is ascending, and ties stay in user-name order: VIEWER at 1, the three
    // level 3 accounts, then BOSS and BOSS2.
    const Case cases[] = {
        { UserColumn::UserName,
            { QStringLiteral("ANNA"), QStringLiteral("BOSS"), QStringLiteral("BOSS2"),
                QStringLiteral("FARAWAY"), QStringLiteral("NOBRANCH"), QStringLiteral("VIEWER") } },
        { UserColumn::RealName, // ANNA REYES, BEA BOSS, BEN BOSS, FE FAR, NINA NOONE, VIC VIEW
            { QStringLiteral("ANNA"), QStringLiteral("BOSS"), QStringLiteral("BOSS2"),
                QStringLiteral("FARAWAY"), QStringLiteral("NOBRANCH"), QStringLiteral("VIEWER") } },
        { UserColumn::Level,
            { QStringLiteral("VIEWER"), QStringLiteral("ANNA"), QStringLiteral("FARAWAY"),
                QStringLiteral("NOBRANCH"), QStringLiteral("BOSS"), QStringLiteral("BOSS2") } },
        { UserColumn::UserCode, // 000000 for all but ANNA (000012)
            { QStringLiteral("BOSS"), QStringLiteral("BOSS2"), QStringLiteral("FARAWAY"),
                QStringLiteral("NOBRANCH"), QStringLiteral("VIEWER"), QStringLiteral("ANNA") } },
        { UserColumn::Outlet, // "" < MAIN < NORTH
            { QStringLiteral("NOBRANCH"), QStringLiteral("ANNA"), QStringLiteral("BOSS"),
                QStringLiteral("BOSS2"), QStringLiteral("VIEWER"), QStringLiteral("FARAWAY") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.column));
        admin->sortBy(c.column);
        EXPECT_EQ(names(*admin), c.order);
    }
}

TEST_F(UserAdministrationTest, OnABranchOnlyTheMasterAccountUnlocks)
{
    session.online = false;
    server.settings->setMasterPasswordHash(hashPassword(QStringLiteral("m4sterKey01")));
    auto admin = open();
    // Offline, even a valid level 5 account is refused, and the master name with a wrong password
    // gets the same online-only message.
    EXPECT_FALSE(admin->unlock(QStringLiteral("SUPERVISOR"), Password));
    EXPECT_FALSE(admin->unlock(QStringLiteral("MORVANE"), QStringLiteral("wrong")));
    EXPECT_EQ(prompter.shown, (QStringList { OnlineOnly, OnlineOnly }));
    EXPECT_TRUE(admin->locked());
    // The master name matches in any case and unlocks as level 5 with master set.
    EXPECT_TRUE(admin->unlock(QStringLiteral("Morvane"), QStringLiteral("m4sterKey01")));
    EXPECT_TRUE(admin->administrator()->master);
    EXPECT_EQ(admin->administrator()->level, 5);
}

TEST_F(UserAdministrationTest, UnlockRefusalsNameTheReason)
{
    auto admin = open();
    // The wrong password for supervisor names the user as typed. ANNA's level 3 and boss's
    // wrong-case password each get the supervisor-needed message instead.
    EXPECT_FALSE(admin->unlock(QStringLiteral("supervisor"), QStringLiteral("nope")));
    EXPECT_FALSE(admin->unlock(QStringLiteral("anna"), Password)); // right password, level 3
    EXPECT_FALSE(admin->unlock(QStringLiteral("boss"), QStringLiteral("pa55word")));
    const QString needSupervisor
        = QStringLiteral("You need to be a Supervisor or Administrator to access this option.");
    EXPECT_EQ(prompter.shown,
        (QStringList {
            QStringLiteral("Sorry supervisor, access is not granted for you. \nYour password maybe "
                           "invalid. Re-enter password."),
            needSupervisor, needSupervisor }));
    EXPECT_TRUE(admin->locked());
    // Nothing can be changed while the list is locked.
    EXPECT_FALSE(admin->addUser());
    EXPECT_FALSE(admin->deleteUser(0));
    EXPECT_EQ(admin->startEdit(0, UserColumn::RealName).kind, UserAdministration::EditStart::Kind::Refused);
}

TEST_F(UserAdministrationTest, ALevelFourAdministratorCannotTouchAnotherLevelFourAccount)
{
    auto admin = open();
    ASSERT_TRUE(admin->unlock(QStringLiteral("boss"), Password));
    // BOSS2 has level 4, the same as the session's BOSS.
    const int boss2 = row(*admin, "BOSS2");
    EXPECT_EQ(
        admin->startEdit(boss2, UserColumn::RealName).kind, UserAdministration::EditStart::Kind::Refused);
    EXPECT_EQ(admin->startEdit(boss2, UserColumn::Level).kind, UserAdministration::EditStart::Kind::Refused);
    // Refused reset: the third same-level message, and the hash stays as it was.
    EXPECT_FALSE(admin->resetPassword(boss2));
    EXPECT_FALSE(admin->deleteUser(boss2));
    // Deleting one's own account is refused with its own message, which takes precedence over the
    // same-level rule.
    EXPECT_FALSE(admin->deleteUser(row(*admin, "BOSS")));
    // Refused without a message: six calls fail but only five messages are shown, the last
    // belonging to deleting BOSS.
    EXPECT_FALSE(admin->choose(boss2, UserColumn::Outlet, QStringLiteral("NORTH")));
    EXPECT_EQ(prompter.shown,
        (QStringList { SameLevelEdit, SameLevelEdit, SameLevelEdit,
            QStringLiteral(
                "Sorry, You cannot DELETE a user account\nwith the same level of access as yours."),
            QStringLiteral("Sorry, You cannot DELETE your own user account.") }));
    EXPECT_EQ(stored("BOSS2").realName, QStringLiteral("BEN BOSS"));
    EXPECT_TRUE(verifyPassword(storedHash("BOSS2"), Password).accepted); // nothing was reset

    // The own row: the real name may change, the level may not.
    prompter.shown.clear();
    // The answer is trimmed, inner runs of spaces collapse to one, and the apostrophe is stored as
    // a backtick, while the case stays as typed.
    prompter.inputAnswers = { QStringLiteral("  Bea   O'Boss ") };
    EXPECT_EQ(admin->startEdit(row(*admin, "BOSS"), UserColumn::RealName).kind,
        UserAdministration::EditStart::Kind::Finished);
    EXPECT_EQ(stored("BOSS").realName, QStringLiteral("Bea O`Boss"));
    EXPECT_EQ(admin->startEdit(row(*admin, "BOSS"), UserColumn::Level).kind,
        UserAdministration::EditStart::Kind::Refused);
    // The prompt quotes the old real name, and the own-level refusal has a wording of its own.
    EXPECT_EQ(prompter.shown,
        (QStringList { QStringLiteral("Enter New  Real Name for:\n\nBEA BOSS"),
            QStringLiteral("Sorry, You cannot EDIT your own level of access.") }));
}

TEST_F(UserAdministrationTest, TheMainSupervisorMayDeleteAnAccountOfItsOwnLevel)
{
    auto admin = open();
    ASSERT_TRUE(admin->unlock(QStringLiteral("SUPERVISOR"), Password));
    // The first confirmation is answered No and the second Yes.
    prompter.boxAnswers = { false, true };
    EXPECT_FALSE(admin->deleteUser(row(*admin, "DEV"))); // answered No
    EXPECT_TRUE(admin->deleteUser(row(*admin, "DEV")));
    EXPECT_EQ(prompter.shown.last(), QStringLiteral("Do you really want to DELETE User:\n\nDEV?"));
    EXPECT_FALSE(names(*admin).contains(QStringLiteral("DEV")));
    // stored finds no row, so its default rowId 0 shows the row is gone.
    EXPECT_EQ(stored("DEV").rowId, 0);
}

TEST_F(UserAdministrationTest, NewUserNamesAreCheckedUntilValidOrEmpty)
{
    auto admin = open();
    ASSERT_TRUE(admin->unlock(QStringLiteral("boss"), Password));
    // The answers are tried in turn: too short, too long, two reserved names matched without case
    // or surrounding spaces, and then an empty answer that ends the loop with nothing added.
    prompter.inputAnswers = { QStringLiteral("abc"), QStringLiteral("ABCDEFGHIJKLMNOP"),
        QStringLiteral("supervisor"), QStringLiteral(" Morvane "), QString() };
    EXPECT_FALSE(admin->addUser());
    const QString ask = QStringLiteral("Enter New Username (4 to 15 Characters Only):");
    EXPECT_EQ(prompter.shown,
        (QStringList { ask,
            QStringLiteral("Username should be at least 4 to 15 characters only.\n\n< abc > will not pass "
                           "the criteria."),
            ask,
            QStringLiteral(
                "Username should be at least 4 to 15 characters only.\n\n< ABCDEFGHIJKLMNOP > will not pass "
                "the criteria."),
            ask, QStringLiteral("SUPERVISOR is a reserved Username. Please try another one."), ask,
            QStringLiteral("MORVANE is a reserved Username. Please try another one."), ask }));
    // Still the six accounts that BOSS can see.
    EXPECT_EQ(admin->rows().size(), 6);
}

TEST_F(UserAdministrationTest, ANewAccountLogsInAtOnceWithTheDefaultPassword)
{
    auto admin = open();
    ASSERT_TRUE(admin->unlock(QStringLiteral("boss"), Password));
    // The new user name keeps the case it was typed in.
    prompter.inputAnswers = { QStringLiteral("newbie") };
    const std::optional<qint64> id = admin->addUser();
    ASSERT_TRUE(id);
    const UserRow created = admin->rows().at(admin->rowOf(*id));
    EXPECT_EQ(created.userName, QStringLiteral("newbie"));
    // The placeholder real name carries the fixed clock's time of day.
    EXPECT_EQ(created.realName, QStringLiteral("NEWLY CREATED USER - 10:15:30"));
    EXPECT_EQ(created.level, 1);
    EXPECT_EQ(created.nameCode, QStringLiteral("000000"));
    EXPECT_EQ(created.outlet, QString());
    // The default password is stored as a modern hash, which CheckPass then accepts for the new
    // account.
    EXPECT_TRUE(isModernHash(storedHash("newbie")));

    Session login;
    // CheckPass matches the name without case, and the new account logs in at level 1.
    EXPECT_EQ(CheckPass(server.userDatabase(), *server.settings, QStringLiteral("NEWBIE"),
                  QStringLiteral("tivrelon"), login),
        PassResult::Good);
    EXPECT_EQ(login.level, 1);
    EXPECT_EQ(levelName(login.level), QStringLiteral("Screen View Only"));

    // A duplicate user name is a question, No by default.
    prompter.inputAnswers = { QStringLiteral("NEWBIE") };
    prompter.boxAnswers = { false };
    // Answering No to the duplicate question adds nothing.
    EXPECT_FALSE(admin->addUser());
    EXPECT_EQ(prompter.shown.last(),
        QStringLiteral("Username: NEWBIE is already taken.\nDo you want to create a duplicate username?"));
    // The deployment may choose another default password.
    server.settings->writeText(
        QStringLiteral("Security"), QStringLiteral("DefaultPassphrase"), QStringLiteral("Kal1ma"));
    prompter.inputAnswers = { QStringLiteral("NEWBIE") };
    prompter.boxAnswers = { true };
    const std::optional<qint64> twin = admin->addUser();
    ASSERT_TRUE(twin);
    // Answering Yes adds a second row with the same name and a new id.
    EXPECT_NE(*twin, *id);
    // Login with the name and the configured default is accepted once the twin row exists.
    EXPECT_EQ(CheckPass(server.userDatabase(), *server.settings, QStringLiteral("newbie"),
                  QStringLiteral("Kal1ma"), login),
        PassResult::Good);
}

TEST_F(UserAdministrationTest, RealNamesKeepTheirRules)
{
    auto admin = open();
    ASSERT_TRUE(admin->unlock(QStringLiteral("dev"), Password));
    // The answers are consumed in order: a name starting with SUPER, a duplicate real name, an
    // empty answer for no change, and SANDRA for SUSAN.
    prompter.inputAnswers
        = { QStringLiteral("superman"), QStringLiteral("VIC VIEW"), QString(), QStringLiteral("SANDRA") };
    // The SUPER refusal still reports Finished, and the real name stays unchanged.
    EXPECT_EQ(admin->startEdit(row(*admin, "ANNA"), UserColumn::RealName).kind,
        UserAdministration::EditStart::Kind::Finished);
    // Another ANNA with the real name VIC VIEW would not be unique: make one first.
    {
        Database users(server.userDatabase());
        users.exec(
            "INSERT INTO logger (username, realname, password, levels, namecode, outlet) VALUES ('anna', "
            "'VIC VIEW', 'x', 2, '000000', '')");
    }
    // reload rereads the database so the added row is listed. row() still finds the uppercase ANNA
    // because it matches case exactly.
    admin->reload();
    EXPECT_EQ(admin->startEdit(row(*admin, "ANNA"), UserColumn::RealName).kind,
        UserAdministration::EditStart::Kind::Finished);
    EXPECT_EQ(admin->startEdit(row(*admin, "ANNA"), UserColumn::RealName).kind,
        UserAdministration::EditStart::Kind::Finished); // empty answer: no change
    EXPECT_EQ(stored("ANNA").realName, QStringLiteral("ANNA REYES"));
    // A super supervisor keeps the prefix; only the rest is edited.
    EXPECT_EQ(admin->startEdit(row(*admin, "SUSAN"), UserColumn::RealName).kind,
        UserAdministration::EditStart::Kind::Finished);
    // Only the part after SUPER was asked for, and the prefix is put back in front of it.
    EXPECT_EQ(stored("SUSAN").realName, QStringLiteral("SUPER SANDRA"));
    EXPECT_EQ(prompter.shown,
        (QStringList { QStringLiteral("Enter New  Real Name for:\n\nANNA REYES"),
            QStringLiteral("Sorry, Using the word SUPER in the\nbeginning of a  Real Name is prohibited."),
            QStringLiteral("Enter New  Real Name for:\n\nANNA REYES"),
            QStringLiteral(
                "There's is already a Username: ANNA\nwhose Real Name is also VIC VIEW.\nPlease enter a New "
                "Real Name for your account."),
            QStringLiteral("Enter New  Real Name for:\n\nANNA REYES"),
            QStringLiteral("Enter New  Real Name for:\n\nSUPER SUSAN") }));

    // A rename may not take a reserved name.
    prompter.shown.clear();
    prompter.inputAnswers = { QStringLiteral("supervisor") };
    // A rename answered with a reserved name is refused, and VIEWER's row keeps its values.
    admin->startEdit(row(*admin, "VIEWER"), UserColumn::UserName);
    EXPECT_EQ(
        prompter.shown.last(), QStringLiteral("SUPERVISOR is a reserved Username. Please try another one."));
    EXPECT_EQ(stored("VIEWER").realName, QStringLiteral("VIC VIEW"));
}

TEST_F(UserAdministrationTest, LevelChoicesDependOnTheAdministrator)
{
    // The closing line that ends every pick list.
    const QString nothing = UserAdministration::nothingFollows();
    const QStringList four { QStringLiteral("SPECIAL - 1"), QStringLiteral("GUESTS - 2"),
        QStringLiteral("ENCODERS - 3"), QStringLiteral("SUPERVISORS - 4") };
    struct Case
    {
        const char* user;
        QStringList choices;
    };
    // BOSS is offered levels 1 to 4. DEV also gets the SUPER level 4, and only SUPERVISOR is
    // offered level 5 as well.
    const Case cases[] = {
        { "boss", four + QStringList { nothing } },
        { "dev", four + QStringList { QStringLiteral("SUPERVISORS (SUPER) - 4"), nothing } },
        { "supervisor",
            four
                + QStringList { QStringLiteral("SUPERVISORS (SUPER) - 4"),
                    QStringLiteral("ADMINISTRATORS - 5"), nothing } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        auto admin = open();
        ASSERT_TRUE(admin->unlock(QString::fromLatin1(c.user), Password));
        const auto start = admin->startEdit(row(*admin, "ANNA"), UserColumn::Level);
        ASSERT_EQ(start.kind, UserAdministration::EditStart::Kind::PickList);
        EXPECT_EQ(start.choices, c.choices);
    }

    auto admin = open();
    ASSERT_TRUE(admin->unlock(QStringLiteral("boss"), Password));
    // A choice not offered to this administrator, and the closing line, store nothing.
    EXPECT_FALSE(admin->choose(row(*admin, "ANNA"), UserColumn::Level, QStringLiteral("ADMINISTRATORS - 5")));
    EXPECT_FALSE(admin->choose(row(*admin, "ANNA"), UserColumn::Level, nothing));
    EXPECT_EQ(stored("ANNA").level, 3);

    auto dev = open();
    ASSERT_TRUE(dev->unlock(QStringLiteral("dev"), Password));
    // Choosing the SUPER level stores level 4 and prefixes SUPER to the real name. Going back to
    // level 3 removes the prefix.
    EXPECT_TRUE(dev->choose(row(*dev, "ANNA"), UserColumn::Level, QStringLiteral("SUPERVISORS (SUPER) - 4")));
    EXPECT_EQ(stored("ANNA").level, 4);
    EXPECT_EQ(stored("ANNA").realName, QStringLiteral("SUPER ANNA REYES"));
    EXPECT_TRUE(dev->choose(row(*dev, "ANNA"), UserColumn::Level, QStringLiteral("ENCODERS - 3")));
    EXPECT_EQ(stored("ANNA").level, 3);
    EXPECT_EQ(stored("ANNA").realName, QStringLiteral("ANNA REYES"));
}

TEST_F(UserAdministrationTest, UserCodesComeFromMembersOrAreTypedAsNumbers)
{
    {
        Database korb(session.paths.transactionDatabase);
        // Three members with different statcodes. Only those with 3 and 4 appear in the list, ABAD
        // before CRUZ, so the list is not in ID order.
        korb.exec("INSERT INTO MEMBERS (IDNo, lastname, firstname, middlename, statcode) VALUES "
                  "('000031', 'CRUZ', 'MARIA', 'LOPEZ', '3'), ('000032', 'ABAD', 'JOSE', '', '4'), "
                  "('000033', 'BAUTISTA', 'LITO', 'M', '1')");
    }
    auto admin = open();
    ASSERT_TRUE(admin->unlock(QStringLiteral("boss"), Password));
    const int anna = row(*admin, "ANNA");
    const auto start = admin->startEdit(anna, UserColumn::UserCode);
    ASSERT_EQ(start.kind, UserAdministration::EditStart::Kind::PickList);
    // Each entry is the ID, a dot and dash, the surname, a comma, the first name and the middle
    // initial, with a space when there is no middle name. The manual-entry line and the closing
    // line follow.
    EXPECT_EQ(start.choices,
        (QStringList { QStringLiteral("000032. - ABAD, JOSE "), QStringLiteral("000031. - CRUZ, MARIA L"),
            QStringLiteral("MANUAL ENTRY-XXXXXX"), QStringLiteral("--- Nothing Follows ---") }));
    // Choosing an entry stores only its ID part.
    EXPECT_TRUE(admin->choose(anna, UserColumn::UserCode, start.choices.at(1)));
    EXPECT_EQ(stored("ANNA").nameCode, QStringLiteral("000031"));

    const QString numericOnly = QStringLiteral("Only numeric values are allowed here.");
    const QString sixDigits
        = QStringLiteral("A User Code has at most six digits (the I.D. No. of a member).");
    struct Typed
    {
        const char* text;
        const char* stored;
        QString refusal;
    };
    // The typed value must be digits that fit in six places. 0000517 has seven characters but is
    // 517, stored padded as 000517. 1234567 and a 23-digit number get the six-digit message, and a
    // sign or letter gets the numeric-only one. Each refusal leaves 000042 in place.
    for (const Typed& t : { Typed { "42", "000042", {} }, Typed { "4x2", "000042", numericOnly },
             Typed { "-7", "000042", numericOnly },
             // More than six digits could never name a member.
             Typed { "1234567", "000042", sixDigits },
             Typed { "99999999999999999999999", "000042", sixDigits }, Typed { "999999", "999999", {} },
             Typed { "0000517", "000517", {} } }) {
        SCOPED_TRACE(t.text);
        prompter.shown.clear();
        prompter.inputAnswers = { QString::fromLatin1(t.text) };
        // The manual-entry line asks for exactly one input. A refused value adds exactly one more
        // message and stores nothing.
        EXPECT_EQ(admin->choose(anna, UserColumn::UserCode, UserAdministration::manualEntry()),
            t.refusal.isEmpty());
        EXPECT_EQ(stored("ANNA").nameCode, QString::fromLatin1(t.stored));
        EXPECT_EQ(prompter.shown.first(), QStringLiteral("Please Enter Manual User Code:"));
        EXPECT_EQ(prompter.shown.size(), t.refusal.isEmpty() ? 1 : 2);
        if (!t.refusal.isEmpty())
            EXPECT_EQ(prompter.shown.last(), t.refusal);
    }
}

TEST_F(UserAdministrationTest, OutletsArePickedFromTheBranchFolders)
{
    auto admin = open();
    ASSERT_TRUE(admin->unlock(QStringLiteral("boss"), Password));
    const int anna = row(*admin, "ANNA");
    const auto start = admin->startEdit(anna, UserColumn::Outlet);
    ASSERT_EQ(start.kind, UserAdministration::EditStart::Kind::PickList);
    // The branch order is not checked, only which folders are offered and that the closing line
    // comes last.
    EXPECT_EQ(QSet<QString>(start.choices.begin(), start.choices.end()),
        (QSet<QString> {
            QStringLiteral("MAIN"), QStringLiteral("NORTH"), QStringLiteral("--- Nothing Follows ---") }));
    EXPECT_EQ(start.choices.last(), UserAdministration::nothingFollows());
    // SOUTH has no folder, so it is refused.
    EXPECT_FALSE(admin->choose(anna, UserColumn::Outlet, QStringLiteral("SOUTH")));
    EXPECT_TRUE(admin->choose(anna, UserColumn::Outlet, QStringLiteral("NORTH")));
    EXPECT_EQ(stored("ANNA").outlet, QStringLiteral("NORTH"));
}

TEST_F(UserAdministrationTest, WithoutBranchFoldersTheOutletListOffersNone)
{
    // The data folder holds only Temp, which is not offered as a branch, so the list falls back to
    // NONE.
    session.paths.dataPath = server.env.path(QStringLiteral("EmptyDataServ/"));
    QDir().mkpath(session.paths.dataPath + QStringLiteral("Temp"));
    auto admin = open();
    ASSERT_TRUE(admin->unlock(QStringLiteral("boss"), Password));
    const int anna = row(*admin, "ANNA");
    const auto start = admin->startEdit(anna, UserColumn::Outlet);
    ASSERT_EQ(start.kind, UserAdministration::EditStart::Kind::PickList);
    EXPECT_EQ(start.choices, (QStringList { QStringLiteral("NONE"), UserAdministration::nothingFollows() }));
    // MAIN is refused here because only the offered entries can be chosen.
    EXPECT_FALSE(admin->choose(anna, UserColumn::Outlet, QStringLiteral("MAIN")));
    EXPECT_TRUE(admin->choose(anna, UserColumn::Outlet, QStringLiteral("NONE")));
    EXPECT_EQ(stored("ANNA").outlet, QStringLiteral("NONE"));
}

TEST_F(UserAdministrationTest, ResetPasswordAsksAndStoresTheDefaultPassword)
{
    auto admin = open();
    ASSERT_TRUE(admin->unlock(QStringLiteral("boss"), Password));
    // The first confirmation is answered No, leaving the old hash, and the second Yes.
    prompter.boxAnswers = { false, true };
    EXPECT_FALSE(admin->resetPassword(row(*admin, "ANNA")));
    EXPECT_TRUE(verifyPassword(storedHash("ANNA"), Password).accepted);
    EXPECT_TRUE(admin->resetPassword(row(*admin, "ANNA")));
    // The question names the account and quotes the default password that Yes will store.
    EXPECT_EQ(prompter.shown.last(),
        QStringLiteral(
            "Do you really want to Reset the Password of:\n\n     ANNA?\n\nIf you will click Yes, the new "
            "password will be:\n\n     tivrelon"));
    EXPECT_TRUE(verifyPassword(storedHash("ANNA"), QStringLiteral("tivrelon")).accepted);
}

TEST_F(UserAdministrationTest, ChangingOnesPasswordIsForTheOnlineMode)
{
    {
        session.online = false;
        auto admin = open();
        // Offline, the change is refused with the online-only message before the fields are even
        // checked.
        EXPECT_FALSE(admin->changePassword(
            QStringLiteral("anna"), Password, QStringLiteral("n3w"), QStringLiteral("n3w")));
        EXPECT_EQ(prompter.shown, QStringList { OnlineOnly });
    }
    session.online = true;
    prompter.shown.clear();
    auto admin = open();
    // The refusals come in order: an empty old password, a wrong old password, and a confirmation
    // that differs only in case. The padded name is then trimmed and the change succeeds.
    EXPECT_FALSE(admin->changePassword(
        QStringLiteral("anna"), QString(), QStringLiteral("n3w"), QStringLiteral("n3w")));
    EXPECT_FALSE(admin->changePassword(
        QStringLiteral("anna"), QStringLiteral("bad"), QStringLiteral("n3w"), QStringLiteral("n3w")));
    EXPECT_FALSE(admin->changePassword(
        QStringLiteral("anna"), Password, QStringLiteral("n3w"), QStringLiteral("n3W")));
    EXPECT_TRUE(admin->changePassword(
        QStringLiteral(" anna "), Password, QStringLiteral("n3w"), QStringLiteral("n3w")));
    EXPECT_EQ(prompter.shown,
        (QStringList { QStringLiteral("Please input both the Username and the Old Password fields first."),
            QStringLiteral(
                "Sorry anna, access is not granted for you. \nYour password maybe invalid or you are not a "
                "valid user."),
            QStringLiteral("New Password not confirmed or empty. Please try again."),
            QStringLiteral("\nYour new password anna\nis successfully saved.") }));
    EXPECT_TRUE(verifyPassword(storedHash("ANNA"), QStringLiteral("n3w")).accepted);
}

TEST_F(UserAdministrationTest, TheLockDateIsSetThroughItsButton)
{
    {
        auto admin = open(); // level 4: no button until the list has been unlocked and locked again
        EXPECT_FALSE(admin->lockDateButtonVisible());
        EXPECT_FALSE(admin->setLockDate());
        ASSERT_TRUE(admin->unlock(QStringLiteral("boss"), Password));
        EXPECT_FALSE(admin->lockDateButtonVisible());
        admin->lock();
        EXPECT_TRUE(admin->lockDateButtonVisible());
    }
    // Level 5 sees the button at once, without unlocking first.
    session.level = 5;
    session.userName = QStringLiteral("DEV");
    auto admin = open();
    EXPECT_TRUE(admin->lockDateButtonVisible());
    // No row yet: everything up to 01/01/2050 is locked.
    EXPECT_EQ(admin->lockDateCaption(), QStringLiteral("&Lock Date 01/01/2050"));
    // The invalid date is refused and the prompt repeats. The second answer, the date that the
    // prompt says disables locking, is then stored.
    prompter.inputAnswers = { QStringLiteral("13/45/2026"), QStringLiteral("01/01/2000") };
    EXPECT_TRUE(admin->setLockDate());
    EXPECT_EQ(prompter.shown.at(1), QStringLiteral("You entered an invalid Date. Please try again."));
    EXPECT_TRUE(
        prompter.shown.at(0).startsWith(QStringLiteral("Please enter a valid Cut-Off Date:\n\nTo DISABLE "
                                                       "Locking, Type\na Date equal to: 01/01/2000\n\n")));
    EXPECT_EQ(admin->lockDateCaption(), QStringLiteral("&Lock Date 01/01/2000"));
    // The stored row is read back under the session's area code. It records who set it, and at the
    // disabling date statusText is empty.
    const LockDate read = readLockDate(server.libraryDatabase(), session.areaCode);
    EXPECT_EQ(read.date, QDate(2000, 1, 1));
    EXPECT_EQ(read.setBy, QStringLiteral("DEV"));
    EXPECT_TRUE(read.statusText().isEmpty());

    // A cancelled input box changes nothing.
    prompter.inputAnswers = { std::nullopt };
    EXPECT_FALSE(admin->setLockDate());
    EXPECT_EQ(readLockDate(server.libraryDatabase(), session.areaCode).date, QDate(2000, 1, 1));
}

TEST_F(UserAdministrationTest, TheSessionKeepsTheLockDateAndSetterAsTyped)
{
    session.level = 5;
    session.userName = QStringLiteral("DEV");
    // The same steps run once with the outlet's area code and once with none.
    for (const char* area : { "100201", "" }) {
        SCOPED_TRACE(area);
        session.areaCode = QString::fromLatin1(area);
        auto admin = open();
        // A fresh object reports no lock date set, even on the second pass after a row was
        // written.
        EXPECT_FALSE(admin->lockDateSet());
        // Dates are typed month first.
        prompter.inputAnswers = { QStringLiteral("02/28/2026") };
        ASSERT_TRUE(admin->setLockDate());
        EXPECT_TRUE(admin->lockDateSet());
        EXPECT_EQ(admin->lockDate().date, QDate(2026, 2, 28));
        EXPECT_EQ(admin->lockDate().setBy, QStringLiteral("DEV"));
        EXPECT_EQ(admin->lockDateCaption(), QStringLiteral("&Lock Date 02/28/2026"));
    }
    // Without an area code no row holds the date: only the session has it.
    EXPECT_EQ(readLockDate(server.libraryDatabase(), QString()).setBy, QStringLiteral("SYSTEM"));
    EXPECT_EQ(readLockDate(server.libraryDatabase(), QStringLiteral("100201")).date, QDate(2026, 2, 28));
}

TEST_F(UserAdministrationTest, ThePasswordEditorChecksAndKeepsPasswordsAsTyped)
{
    // The editor uses the session's user name as typed, lower case here.
    session.userName = QStringLiteral("anna");
    session.realName = QStringLiteral("ANNA REYES");
    PasswordEditor editor(session, prompter);
    EXPECT_EQ(editor.currentUserText(), QStringLiteral("Current User: anna"));
    // The length is checked first, then the confirmation with case, and only then the old
    // password. Spaces and apostrophes are kept unchanged in the new password.
    EXPECT_FALSE(editor.apply(Password, QStringLiteral("abc"), QStringLiteral("abc")));
    EXPECT_FALSE(
        editor.apply(Password, QStringLiteral("abcdefghijklmnop"), QStringLiteral("abcdefghijklmnop")));
    EXPECT_FALSE(editor.apply(Password, QStringLiteral("it's ok"), QStringLiteral("it's OK")));
    EXPECT_FALSE(
        editor.apply(QStringLiteral("Pa55Word"), QStringLiteral("it's ok"), QStringLiteral("it's ok")));
    EXPECT_TRUE(editor.apply(Password, QStringLiteral("it's ok"), QStringLiteral("it's ok")));
    const QString length = QStringLiteral("\nNew Password Field:\n\nType a word (4 to 15 characters long).");
    EXPECT_EQ(prompter.shown,
        (QStringList { length, length,
            QStringLiteral("\n\nYour password confirmation\ndoes not match. Check again."),
            QStringLiteral("\nSorry anna.\n\nYour Current Password\nis not recognized by the server."),
            QStringLiteral("\nHello anna.\n\nYour password was\nsuccessfully changed.") }));
    Session login;
    // The new password, apostrophe and space included, logs in through CheckPass.
    EXPECT_EQ(CheckPass(server.userDatabase(), *server.settings, QStringLiteral("anna"),
                  QStringLiteral("it's ok"), login),
        PassResult::Good);

    // A master session is refused with a single message and no change.
    session.masterAccount = true;
    prompter.shown.clear();
    EXPECT_FALSE(editor.apply(QStringLiteral("x"), QStringLiteral("n3wpass"), QStringLiteral("n3wpass")));
    EXPECT_EQ(prompter.shown.size(), 1);

    session.masterAccount = false;
    // With the user database path pointing at a missing folder, the data-server failure message is
    // the only one shown.
    session.paths.userDatabase = server.env.path(QStringLiteral("missing/holvard.mdb"));
    prompter.shown.clear();
    EXPECT_FALSE(
        editor.apply(QStringLiteral("it's ok"), QStringLiteral("n3wpass"), QStringLiteral("n3wpass")));
    EXPECT_EQ(prompter.shown, QStringList { loginMessages::dataServerFailure().text });
}
