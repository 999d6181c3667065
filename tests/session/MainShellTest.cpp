/*
 * Tests the login shell directly, without widgets, against the fixture server: successful and
 * refused logins, missing or damaged databases, version checks on a branch and online, the master
 * account, quitting and switching user, branch changes, the voice and the cash monitor. The
 * fixture's prompter, chooser, speaker and started-program list record what the shell shows, asks,
 * says and starts, and tests queue answers on them before the call that uses them. start()
 * rebuilds the voice and shell as a fresh program run with a given command line, which matters
 * because several rules depend on whether a login is the first of its run.
 */
#include "session/MainShell.h"

#include "ServerFixture.h"
#include "foundation/Database.h"
#include "foundation/DatabasePaths.h"
#include "foundation/PasswordHash.h"
#include "foundation/Settings.h"
#include "session/LoginMessages.h"
#include "session/Voice.h"
#include "support/FileFaults.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace drav;

namespace {

// The fixture's shared password; logins that give no password use it.
const QString Password = QString::fromLatin1(test::ServerFixture::Password);

class MainShellTest : public ::testing::Test
{
protected:
    // A fresh program run with the command line given.
    void start(const QString& commandLine = QString(), bool voiceOn = false)
    {
        // The old shell is destroyed before its voice is replaced. The roll callback reads roll
        // when called, so a test may set roll after start() and before the call that uses it.
        shell.reset();
        voice = std::make_unique<Voice>(speaker, voiceOn);
        shell = std::make_unique<MainShell>(
            *server.settings, prompter, server.clock, *voice, server.startup(commandLine),
            [this](int, int) { return roll; }, started.starter());
    }
    // Every test begins as a run with no command line and the voice off.
    void SetUp() override { start(); }

    MainShell::LoginOutcome login(const QString& user, const QString& password = Password)
    {
        // Always passes the fixture chooser, so a login that reaches the branch-and-year screen
        // uses its next queued answer and records what it was offered as "branch|year".
        return shell->login(user, password, chooser);
    }

    static BranchSelection branch(const char* name, const char* year)
    {
        return { QString::fromLatin1(name), QString::fromLatin1(year) };
    }

    // shell is declared after everything it is built on, so it is destroyed first.
    test::ServerFixture server;
    test::ScriptedPrompter prompter;
    test::ScriptedChooser chooser;
    test::RecordingSpeaker speaker;
    test::StartedPrograms started;
    std::unique_ptr<Voice> voice;
    std::unique_ptr<MainShell> shell;
    int roll = 1;
};

} // namespace

TEST_F(MainShellTest, AUserNameInOtherCaseLogsInOnTheOwnBranch)
{
    // Surrounding spaces are trimmed and the name matches without regard to case, while the
    // session keeps the trimmed name as typed.
    const MainShell::LoginOutcome outcome = login(QStringLiteral("  anna "));
    ASSERT_TRUE(outcome.loggedIn) << prompter.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(outcome.clearPassword);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(chooser.asked.isEmpty()); // the first login of the run uses the user's own branch
    const Session& s = shell->session();
    EXPECT_TRUE(s.loggedIn);
    EXPECT_EQ(s.userName, QStringLiteral("anna"));
    EXPECT_EQ(s.activeBranch, QStringLiteral("MAIN"));
    EXPECT_EQ(s.activeYear, QStringLiteral("2026"));
    EXPECT_EQ(s.areaCode, QStringLiteral("100201"));
    EXPECT_EQ(s.encoderName, QStringLiteral("REYES, ANNA B.")); // cut: no " (IN-ACTIVE)"
    EXPECT_EQ(s.encoderStatus, QStringLiteral("ENCODER"));
    EXPECT_EQ(s.alertNumbers,
        (QStringList { QStringLiteral("09170000001"), QStringLiteral("09170000003"), QString() }));
    EXPECT_EQ(s.versionText, programVersionText());
    EXPECT_EQ(shell->statusTitle(),
        QStringLiteral("  MORVANE CORPORATION Direct Selling System ") + programVersionText());
    EXPECT_EQ(shell->statusLine(), QStringLiteral("Active Database: MAIN (2026)     "));
    EXPECT_EQ(shell->userLine(), QStringLiteral("User: anna (ANNA REYES), Access: Level 3"));
    // Only these entries are granted at level 3.
    EXPECT_EQ(shell->grants().iconListEntries(), (QList<int> { 0, 3, 4, 5, 7 }));
    EXPECT_TRUE(shell->changeBranchVisible());
    // A success uses up the run's first login, so later logins go through the chooser.
    EXPECT_FALSE(shell->firstLoginOfRun());
    // A successful login stores the print setting, readable through printSetting() and present as
    // a key in its section.
    EXPECT_EQ(server.settings->printSetting(), QStringLiteral("1"));
    EXPECT_TRUE(server.settings->contains(QStringLiteral("Quillfen"), QStringLiteral("PrintSetting")));
    EXPECT_TRUE(server.settings->useOutlet().isEmpty()); // only the branch-and-year screen stores it
}

TEST_F(MainShellTest, RefusalsShowTheirMessageAndNothingElseHappens)
{
    struct Case
    {
        QString user;
        QString password;
        QString message;
    };
    const QString longName = QStringLiteral("O'BRIEN-SANTOS1"); // 15 characters with an apostrophe
    // Cases: only spaces as a name, a wrong 8-character password, a 15-character name with an
    // apostrophe, and a wrong 20-character password.
    const QList<Case> cases {
        { QStringLiteral("   "), Password, loginMessages::blankUserName().text },
        { QStringLiteral("anna"), QStringLiteral("pa55word"),
            loginMessages::notRecognised(QStringLiteral("anna")).text },
        { longName, Password, loginMessages::notRecognised(QStringLiteral("O`BRIEN-SANTOS1")).text },
        { QStringLiteral("anna"), QStringLiteral("Pa55wordPa55wordPa55"),
            loginMessages::notRecognised(QStringLiteral("anna")).text },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        // Cleared per case, so each comparison sees only that case's message.
        prompter.shown.clear();
        const MainShell::LoginOutcome outcome = login(c.user, c.password);
        EXPECT_FALSE(outcome.loggedIn);
        // A refusal leaves the password for the form to keep, unlike a stopped branch choice.
        EXPECT_FALSE(outcome.clearPassword); // the typed texts stay
        EXPECT_EQ(prompter.shown, QStringList { c.message });
        EXPECT_FALSE(shell->loggedIn());
        // A refusal does not use up the first login of the run.
        EXPECT_TRUE(shell->firstLoginOfRun());
        EXPECT_TRUE(chooser.asked.isEmpty());
    }
    // Each message carries its text, a width and button captions; these checks fix their exact
    // values.
    EXPECT_EQ(loginMessages::blankUserName().text,
        QStringLiteral("\n\nYou must type a Username first\nbefore you can try to login."));
    EXPECT_EQ(loginMessages::blankUserName().width, 5700);
    EXPECT_EQ(loginMessages::notRecognised(QStringLiteral("anna")).text,
        QStringLiteral("\nSorry anna.\n\nYour Username or Password\nis not recognized by the server."));
    EXPECT_EQ(loginMessages::notRecognised(QString()).caption1, QStringLiteral("Okay, I will try again."));
}

TEST_F(MainShellTest, AMissingOrDamagedUserDatabaseMeansSafeMode)
{
    // The same connection-failure text serves for a missing user database and for one that is not
    // a database.
    const QString expected = QStringLiteral(
        "\nData Server Connection failure.\nPlease contact system administrator.\nUse nMap for diagnostics.");
    // Renaming the file away makes the user database missing.
    QFile::rename(server.userDatabase(), server.userDatabase() + QStringLiteral(".away"));
    EXPECT_FALSE(login(QStringLiteral("anna")).loggedIn);
    EXPECT_EQ(prompter.shown, QStringList { expected });
    // On failure the status line falls back to the startup company line.
    EXPECT_EQ(shell->statusLine(), shell->startup().companyLine);

    // 4096 bytes that form no database stand in for a damaged file.
    test::writeFile(server.userDatabase(), QByteArray(4096, '\x11'));
    prompter.shown.clear();
    EXPECT_FALSE(login(QStringLiteral("anna")).loggedIn);
    EXPECT_EQ(prompter.shown, QStringList { expected });
    EXPECT_EQ(
        loginMessages::dataServerFailure().caption1, QStringLiteral("Okay, I will do that immediately."));
}

TEST_F(MainShellTest, AnOutletWithoutThisYearGoesToTheBranchScreenFirstAndIsRefusedLater)
{
    // First login of the run: the branch-and-year screen comes up instead of a refusal.
    chooser.answers = { branch("MAIN", "2026") };
    // On the first login the chooser is offered the user's own outlet with the current year, and
    // the chosen MAIN 2026 becomes both the active branch and the session's outlet.
    ASSERT_TRUE(login(QStringLiteral("faraway")).loggedIn);
    EXPECT_EQ(chooser.asked, QStringList { QStringLiteral("NORTH|2026") });
    EXPECT_EQ(shell->session().activeBranch, QStringLiteral("MAIN"));
    EXPECT_EQ(shell->session().userOutlet, QStringLiteral("MAIN"));
    EXPECT_TRUE(prompter.shown.isEmpty());

    // A later login always passes the screen; the same branch without a database is refused.
    shell->switchUser();
    chooser.asked.clear();
    chooser.answers = { branch("NORTH", "2026") };
    EXPECT_FALSE(login(QStringLiteral("faraway")).loggedIn);
    EXPECT_EQ(chooser.asked.size(), 1);
    // The refusal names the chosen branch.
    EXPECT_EQ(prompter.shown,
        QStringList {
            QStringLiteral("\nNORTH\nServer Connection failure.\nPlease contact system administrator.\n"
                           "Use nMap for diagnostics.") });
    EXPECT_EQ(shell->statusLine(), shell->startup().companyLine);
}

TEST_F(MainShellTest, NoBranchChosenClearsThePasswordAndStops)
{
    // A user with no outlet goes to the chooser, which has no queued answer, so no branch is
    // chosen: the login stops without a message and asks for the password to be cleared.
    EXPECT_EQ(login(QStringLiteral("nobranch")).clearPassword, true);
    EXPECT_EQ(chooser.asked.size(), 1); // an empty outlet sends the user to the screen
    EXPECT_FALSE(shell->loggedIn());
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(MainShellTest, OnABranchAVersionMismatchStopsTheLogin)
{
    // The year's recorded version differs from the program's, so the login is refused with both
    // versions shown, the database's in upper case.
    server.setVersion(QStringLiteral("MAIN"), QStringLiteral("2026"), QStringLiteral("v4.9"));
    EXPECT_FALSE(login(QStringLiteral("anna")).loggedIn);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.first(),
        QStringLiteral("\nMAIN 2026 Database\nMismatch Versions Detected!\n\nDravenle Version: ")
            + programVersionText() + QStringLiteral("\nDatabase Version: V4.9"));

    // Without a version record the database counts as the oldest one.
    server.setVersion(QStringLiteral("MAIN"), QStringLiteral("2026"), QString());
    prompter.shown.clear();
    EXPECT_FALSE(login(QStringLiteral("anna")).loggedIn);
    ASSERT_EQ(prompter.shown.size(), 1);
    // A missing version record is reported as the oldest version, not as an empty string.
    EXPECT_TRUE(prompter.shown.first().endsWith(QStringLiteral("\nDatabase Version: v4.8.8 or lower")));
    EXPECT_FALSE(shell->loggedIn());
}

// A year's file that cannot be read says nothing about its version: the login says what is wrong with the
// file (not a database, damaged, empty, in use) and stops, for every account.
TEST_F(MainShellTest, OnABranchAnUnreadableYearIsRefusedWithItsCauseNotAsAMismatch)
{
    // The year's transaction file; its whole contents are kept so each row can be put back at the
    // end of its pass.
    const QString korb = server.transactionDatabase(QStringLiteral("MAIN"), QStringLiteral("2026"));
    const QByteArray whole = test::readFile(korb);
    const QString inUse
        = QStringLiteral("KORB.mdb is in use by another program or computer. Please try again in a moment.");
    // Each row spoils the file one way and gives the cause the message must carry.
    const struct
    {
        const char* name;
        std::function<void()> spoil;
        QString cause;
    } rows[] = {
        { "not a database", [&] { server.breakYear(QStringLiteral("MAIN"), QStringLiteral("2026")); },
            QStringLiteral("KORB.mdb is not a database this program recognises (it may be damaged or still "
                           "being copied): file is not a database.") },
        { "half copied", [&] { test::truncateToHalf(korb); },
            QStringLiteral("KORB.mdb is damaged: database disk image is malformed.") },
        { "empty", [&] { test::makeEmpty(korb); },
            QStringLiteral("KORB.mdb is empty (0 bytes): it is damaged or was not copied completely.") },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh run per row, so every row is a first login.
        start();
        prompter.shown.clear();
        row.spoil();
        EXPECT_FALSE(login(QStringLiteral("anna")).loggedIn);
        EXPECT_EQ(prompter.shown,
            QStringList {
                loginMessages::databaseUnavailable(QStringLiteral("MAIN"), QStringLiteral("2026"), row.cause)
                    .text });
        // The message is the branch and year heading, a blank line, then the cause.
        EXPECT_EQ(prompter.shown.value(0), QStringLiteral("\nMAIN 2026 Database\n\n") + row.cause);
        EXPECT_FALSE(shell->loggedIn());
        EXPECT_TRUE(shell->session().userName.isEmpty()); // nothing of the refused login is kept
        EXPECT_TRUE(chooser.asked.isEmpty());
        // Restores the file so the next row starts from a sound database.
        test::writeFile(korb, whole);
    }

    // Held by another program past the busy time-out: in use, also for the master account and online.
    test::ShortBusyTimeout shortWait;
    server.settings->setMasterPasswordHash(hashPassword(QStringLiteral("m4sterKey01")));
    // Both an ordinary run and an ONLINE run are tried, each with the master account.
    for (const char* commandLine : { "", "ONLINE" }) {
        SCOPED_TRACE(commandLine);
        start(QString::fromLatin1(commandLine));
        prompter.shown.clear();
        chooser.answers = { branch("MAIN", "2026") };
        // Scoped to each pass of the loop, so the lock lasts only for that login.
        test::ExclusiveLock other(korb);
        EXPECT_FALSE(login(QStringLiteral("MORVANE"), QStringLiteral("m4sterKey01")).loggedIn);
        EXPECT_EQ(prompter.shown, QStringList { QStringLiteral("\nMAIN 2026 Database\n\n") + inUse });
    }
}

TEST_F(MainShellTest, TheMismatchButtonNamesWhatToInstall)
{
    // Records the first caption and width of each message while keeping the scripted answers.
    struct Button : test::ScriptedPrompter
    {
        int showMessage(const Message& message) override
        {
            captions << message.caption1;
            widths << message.width;
            return ScriptedPrompter::showMessage(message);
        }
        QStringList captions;
        QList<int> widths;
    } buttons;
    Voice quiet(speaker, false);
    // Built without a starter argument; only the messages matter here.
    MainShell branchShell(
        *server.settings, buttons, server.clock, quiet, server.startup(), [](int, int) { return 1; });
    server.setVersion(QStringLiteral("MAIN"), QStringLiteral("2026"), QStringLiteral("v4.9"));
    branchShell.login(QStringLiteral("anna"), Password, chooser);
    server.setVersion(QStringLiteral("MAIN"), QStringLiteral("2026"), QString());
    branchShell.login(QStringLiteral("anna"), Password, chooser);
    // With the database at v4.9 the button names that version to install; with no version record
    // it names the database to install at the program's version.
    EXPECT_EQ(buttons.captions,
        (QStringList { QStringLiteral("Okay, I'll install Dravenle V4.9."),
            QStringLiteral("Okay, I'll install Database ") + programVersionText() + QLatin1Char('.') }));
    // Both mismatch messages use width 5500.
    EXPECT_EQ(buttons.widths, (QList<int> { 5500, 5500 }));
}

TEST_F(MainShellTest, TheMasterAccountPassesAMismatchOnABranch)
{
    server.settings->setMasterPasswordHash(hashPassword(QStringLiteral("m4sterKey01")));
    server.setVersion(QStringLiteral("MAIN"), QStringLiteral("2026"), QStringLiteral("v4.9"));
    chooser.answers = { branch("MAIN", "2026") }; // the master account has no outlet
    prompter.boxAnswers = { false }; // no outlet list refresh
    // The master account passes the mismatch, is accepted in mixed case, and goes through the
    // chooser.
    ASSERT_TRUE(login(QStringLiteral("Morvane"), QStringLiteral("m4sterKey01")).loggedIn);
    // The mismatch is still reported; then the outlet list refresh is offered.
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown.at(1), QStringLiteral("Do you want to Update Area List?"));
    // The master account gets level 5 and the plain program version, unmarked by the mismatch.
    EXPECT_EQ(shell->session().level, 5);
    EXPECT_EQ(shell->session().versionText, programVersionText());

    // Without the setting the master account cannot log in at all.
    server.settings->setMasterPasswordHash(QString());
    // A fresh run, so this login is again the first of its run.
    start();
    EXPECT_FALSE(login(QStringLiteral("MORVANE"), QStringLiteral("m4sterKey01")).loggedIn);
}

TEST_F(MainShellTest, TheMasterAccountIsOfferedTheOutletListRefreshAtLogin)
{
    server.settings->setMasterPasswordHash(hashPassword(QStringLiteral("m4sterKey01")));
    server.settings->writeText(
        QStringLiteral("Company"), QStringLiteral("WebAddress"), QStringLiteral("www.example.com"));
    const QString question = QStringLiteral("Do you want to Update Area List?");
    const QString noLibrary
        = QStringLiteral("Library file not found. Please download\nthis file from www.example.com");
    // Cases: declining keeps the outlet list, accepting replaces it with the library's areas, a
    // missing library adds a not-found message naming the configured web address, and the DEV
    // account is never asked.
    const struct
    {
        const char* name;
        const char* user;
        bool yes;
        bool library;
        QStringList shown;
        const char* outlets; // codes of the outlet list after the login
        const char* areaCode;
    } cases[] = {
        { "declined", "MORVANE", false, true, { question }, "100201", "100201" },
        // The library's areas replace the list; the branch's code is read from the new one.
        { "accepted", "MORVANE", true, true, { question }, "100299,200001", "100299" },
        { "without the library", "MORVANE", true, false, { question, noLibrary }, "100201", "100201" },
        { "another developer", "DEV", true, true, {}, "100201", "100201" },
    };
    const QString library = server.libraryDatabase();
    const QString kept = library + QStringLiteral(".kept");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Database users(server.userDatabase());
            // Every case starts from one outlet and two library areas, so no case depends on an
            // earlier one.
            users.exec("DELETE FROM outlets");
            users.exec("INSERT INTO outlets (codes, descriptions, branchname, branchadd) VALUES ('100201', "
                       "'MAIN', 'MAIN', 'MAIN')");
            Database lib(library);
            lib.exec("DELETE FROM AREA");
            lib.exec("INSERT INTO AREA (codes, description, description2) VALUES ('100299', 'MAIN', "
                     "'BRANCH'), ('200001', 'NORTH', '')");
        }
        // The library is moved away only for the case without it, and moved back right after the
        // login, before the checks.
        if (!c.library)
            ASSERT_TRUE(QFile::rename(library, kept));
        start();
        prompter.shown.clear();
        prompter.boxAnswers = { c.yes };
        chooser.answers = { branch("MAIN", "2026") };
        // DEV logs in with the fixture password, the master name with the configured master
        // password.
        const QString password
            = QString::fromLatin1(c.user) == QLatin1String("DEV") ? Password : QStringLiteral("m4sterKey01");
        ASSERT_TRUE(login(QString::fromLatin1(c.user), password).loggedIn);
        if (!c.library)
            ASSERT_TRUE(QFile::rename(kept, library));
        EXPECT_EQ(prompter.shown, c.shown);
        Database users(server.userDatabase(), Database::Mode::ReadOnly);
        // Codes are sorted and joined with commas, so the whole list compares as one string, such
        // as "100299,200001".
        Query q(users, "SELECT group_concat(codes) FROM (SELECT codes FROM outlets ORDER BY codes)");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(0), QString::fromLatin1(c.outlets));
        EXPECT_EQ(shell->session().areaCode, QString::fromLatin1(c.areaCode));
    }
}

TEST_F(MainShellTest, OnlineAMismatchIsAcceptedAndMarked)
{
    start(QStringLiteral("ONLINE"));
    server.setVersion(QStringLiteral("MAIN"), QStringLiteral("2026"), QStringLiteral("v4.9"));
    // Online, a mismatch is shown once and then accepted.
    ASSERT_TRUE(login(QStringLiteral("anna")).loggedIn);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown.first().contains(QStringLiteral("Mismatch Versions Detected!")));
    // The " (Mismatch)" suffix is carried into the status title and the window caption.
    EXPECT_EQ(shell->session().versionText, programVersionText() + QStringLiteral(" (Mismatch)"));
    EXPECT_TRUE(shell->statusTitle().endsWith(QStringLiteral(" (Mismatch)")));
    EXPECT_EQ(shell->windowCaption(),
        QStringLiteral("Morvane Direct Selling System ") + programVersionText()
            + QStringLiteral(" (Mismatch)"));
    // clockCaption appends the time as (hh:mm:ss): 14:05:09 gives " (14:05:09)" after the mark.
    EXPECT_EQ(clockCaption(shell->session().versionText, QTime(14, 5, 9)),
        QStringLiteral("Morvane Direct Selling System ") + programVersionText()
            + QStringLiteral(" (Mismatch) (14:05:09)"));

    // The next login on a matching database is not marked, and the mark is never doubled.
    shell->switchUser();
    // The recorded version now matches the program's, so the next login gives the plain version
    // text.
    server.setVersion(QStringLiteral("MAIN"), QStringLiteral("2026"), programVersionText());
    chooser.answers = { branch("MAIN", "2026") };
    ASSERT_TRUE(login(QStringLiteral("anna")).loggedIn);
    EXPECT_EQ(shell->session().versionText, programVersionText());
}

TEST_F(MainShellTest, OnlineAnUnfinishedUploadSendsTheFirstLoginBackToTheBranchScreen)
{
    start(QStringLiteral("ONLINE"));
    // Online, the broken current year is reported as an unfinished upload on the first login, and
    // the previous year, added here, is what the chooser picks.
    server.addYear(QStringLiteral("MAIN"), QStringLiteral("2025"), programVersionText());
    server.breakYear(QStringLiteral("MAIN"), QStringLiteral("2026"));
    chooser.answers = { branch("MAIN", "2025") };
    ASSERT_TRUE(login(QStringLiteral("anna")).loggedIn);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.first(),
        QStringLiteral("\nMAIN 2026 Database\nUNFINISHED UPLOAD Detected!\n\nDravenle Version: ")
            + programVersionText() + QStringLiteral("\nDatabase Version: UNFINISHED"));
    EXPECT_EQ(shell->session().activeYear, QStringLiteral("2025"));
    EXPECT_EQ(shell->session().versionText, programVersionText());

    // On a later login the unfinished year is simply refused.
    shell->switchUser();
    prompter.shown.clear();
    chooser.answers = { branch("MAIN", "2026") };
    // On a later login, choosing the broken year is refused with a single message.
    EXPECT_FALSE(login(QStringLiteral("anna")).loggedIn);
    EXPECT_EQ(prompter.shown.size(), 1);
}

TEST_F(MainShellTest, QuittingBeforeAnyLoginAsksNothing)
{
    // Before any login, closing quits without a question.
    EXPECT_EQ(shell->requestClose(), MainShell::CloseAction::Quit);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(shell->startLauncher());
    ASSERT_EQ(started.programs.size(), 1);
    // The client launcher under the installation folder, with or without .exe depending on the
    // platform.
    EXPECT_TRUE(started.programs.first().endsWith(QStringLiteral("install/dravmenu"))
        || started.programs.first().endsWith(QStringLiteral("install/dravmenu.exe")));
}

// Quitting starts the launcher that started the program, as it names itself; any other name (a path, a
// program of its own) falls back to the client's launcher of the installation root.
TEST_F(MainShellTest, QuittingStartsTheLauncherThatStartedTheProgram)
{
    // Names are compared with case: a lower-case form of the server launcher's name falls back as
    // well.
    const struct
    {
        const char* named;
        const char* started;
    } cases[] = {
        { "DravMenuServer", "install/DravMenuServer" },
        { "dravmenu", "install/dravmenu" },
        { nullptr, "install/dravmenu" },
        { "", "install/dravmenu" },
        { "/bin/sh", "install/dravmenu" },
        { "../DravMenuServer", "install/dravmenu" },
        { "dravmenuserver", "install/dravmenu" },
    };
    for (const auto& c : cases) {
        // Set or removed before each case, and removed after the loop so later tests see it unset.
        if (c.named)
            qputenv("DRAVENLE_LAUNCHER", c.named);
        else
            qunsetenv("DRAVENLE_LAUNCHER");
        started.programs.clear();
        EXPECT_TRUE(shell->startLauncher());
        ASSERT_EQ(started.programs.size(), 1);
        const QString expected = QString::fromLatin1(c.started);
        EXPECT_TRUE(started.programs.first().endsWith(expected)
            || started.programs.first().endsWith(expected + QStringLiteral(".exe")))
            << (c.named ? c.named : "(unset)") << " started " << started.programs.first().toStdString();
    }
    qunsetenv("DRAVENLE_LAUNCHER");
}

TEST_F(MainShellTest, QuitSwitchOrCancelWhileLoggedIn)
{
    // Voice on and roll 7, so a goodbye spoken on quit is the one for roll 7.
    start(QString(), true);
    roll = 7;
    ASSERT_TRUE(login(QStringLiteral("anna")).loggedIn);

    struct Choice
    {
        int answer;
        MainShell::CloseAction action;
    };
    // While logged in, closing asks the quit-or-switch question: answer 3 stays, 1 quits, 2
    // switches user.
    prompter.messageAnswers = { 3 };
    EXPECT_EQ(shell->requestClose(), MainShell::CloseAction::Stay);
    EXPECT_TRUE(shell->loggedIn());
    const Prompter::Message asked = loginMessages::quitOrSwitch();
    EXPECT_TRUE(asked.text.isEmpty());
    EXPECT_TRUE(asked.stack);
    EXPECT_EQ(asked.width, 5100);

    speaker.spoken.clear();
    prompter.messageAnswers = { 1 };
    EXPECT_EQ(shell->requestClose(), MainShell::CloseAction::Quit);
    // Quitting speaks exactly one goodbye, chosen by the roll.
    EXPECT_EQ(speaker.spoken, QStringList { Voice::goodbye(7) });

    prompter.messageAnswers = { 2 };
    EXPECT_EQ(shell->requestClose(), MainShell::CloseAction::SwitchUser);
    // A switch resets the session, its level, the grants and the user line, and hides the
    // change-branch label.
    EXPECT_FALSE(shell->loggedIn());
    EXPECT_TRUE(shell->session().activeBranch.isEmpty());
    EXPECT_EQ(shell->session().level, 0);
    EXPECT_FALSE(shell->changeBranchVisible());
    EXPECT_TRUE(shell->userLine().isEmpty());
    EXPECT_FALSE(shell->grants().iconListVisible);
    EXPECT_EQ(
        shell->statusTitle(), QStringLiteral("  Morvane Direct Selling System ") + programVersionText());
    EXPECT_EQ(shell->statusLine(), shell->startup().companyLine);

    // Nobody logged in, but somebody was: the "really quit" question, the second button focused.
    prompter.shown.clear();
    // Answer 2 picks the second button, the focused one, and stays; answer 1 then quits.
    prompter.messageAnswers = { 2, 1 };
    EXPECT_EQ(shell->requestClose(), MainShell::CloseAction::Stay);
    EXPECT_EQ(shell->requestClose(), MainShell::CloseAction::Quit);
    EXPECT_EQ(prompter.shown.first(),
        QStringLiteral("\n\nDo you really want to QUIT\nthis program and say goodbye?"));
    EXPECT_EQ(loginMessages::reallyQuit().focused, 2);
    EXPECT_EQ(loginMessages::reallyQuit().width, 3400);
}

TEST_F(MainShellTest, ChangeBranchLogsTheSameUserInThroughTheBranchScreen)
{
    server.addYear(QStringLiteral("NORTH"), QStringLiteral("2025"), programVersionText());
    ASSERT_TRUE(login(QStringLiteral("anna")).loggedIn);
    server.settings->setUseOutlet(QStringLiteral("MAIN"));
    // Ends the session but hands back the password used, so the same user can log in again without
    // typing it.
    const QString password = shell->prepareChangeBranch();
    EXPECT_EQ(password, Password);
    EXPECT_FALSE(shell->loggedIn());
    // The status line reads "Current" rather than "Active" between the two logins.
    EXPECT_EQ(shell->statusLine(), QStringLiteral("Current Database: MAIN (2026)     "));
    chooser.answers = { branch("NORTH", "2025") };
    ASSERT_TRUE(login(QStringLiteral("anna"), password).loggedIn);
    // The chooser is offered the branch and year that were active.
    EXPECT_EQ(chooser.asked, QStringList { QStringLiteral("MAIN|2026") });
    EXPECT_EQ(shell->session().activeBranch, QStringLiteral("NORTH"));
    EXPECT_EQ(shell->session().activeYear, QStringLiteral("2025"));
    EXPECT_EQ(shell->statusLine(), QStringLiteral("Active Database: NORTH (2025)     "));

    // After a switch of user nothing is kept for the change-branch button.
    shell->switchUser();
    // After switchUser() there is no stored password, so an empty string comes back.
    EXPECT_TRUE(shell->prepareChangeBranch().isEmpty());
}

TEST_F(MainShellTest, TheVoiceSpeaksOnlyWhenTheOptionIsOn)
{
    // With the voice off, nothing is said at the first activation, at login or at quit.
    roll = 9;
    shell->firstActivation();
    ASSERT_TRUE(login(QStringLiteral("anna")).loggedIn);
    prompter.messageAnswers = { 1 };
    shell->requestClose();
    EXPECT_TRUE(speaker.spoken.isEmpty());

    start(QString(), true);
    shell->firstActivation();
    ASSERT_TRUE(login(QStringLiteral("anna")).loggedIn);
    shell->firstActivation(); // not the first activation any more
    // With the voice on, the first activation speaks the greeting for roll 9 and the login a
    // welcome with the user name; the second activation adds nothing.
    EXPECT_EQ(speaker.spoken,
        (QStringList { Voice::greeting(9),
            QStringLiteral("hello anna, welcome to Dravenle Marketing Direct Selling System") }));
}

TEST_F(MainShellTest, TheCashMonitorShowsTodaysSubmittedCashSales)
{
    {
        Database korb(server.transactionDatabase(QStringLiteral("MAIN"), QStringLiteral("2026")));
        const QDate today = server.clock.today();
        // Bound parameters follow the placeholders: the date, then the receipt text made of the
        // user's name and a marker character.
        korb.exec(
            "INSERT INTO TRA (TRANo, Dates, tratype, recdesc, nets) VALUES ('000001', ?, 'CSH', ?, 1250.5)",
            today, QStringLiteral("ANNA\u00BA"));
        korb.exec(
            "INSERT INTO TRA (TRANo, Dates, tratype, recdesc, nets) VALUES ('000002', ?, 'csh', ?, 1000)",
            today, QStringLiteral("ANNA\u00BA"));
        // Held, credit, another day: not counted.
        korb.exec("INSERT INTO TRA (TRANo, Dates, tratype, recdesc, nets) VALUES ('000003', ?, 'CSH', ?, 99)",
            today, QStringLiteral("ANNA\u00BA*"));
        korb.exec("INSERT INTO TRA (TRANo, Dates, tratype, recdesc, nets) VALUES ('000004', ?, 'OTC', ?, 99)",
            today, QStringLiteral("ANNA\u00BA"));
        korb.exec("INSERT INTO TRA (TRANo, Dates, tratype, recdesc, nets) VALUES ('000005', ?, 'CSH', ?, 99)",
            today.addDays(-1), QStringLiteral("ANNA\u00BA"));
    }
    ASSERT_TRUE(login(QStringLiteral("anna")).loggedIn);
    EXPECT_TRUE(shell->cashMonitorVisible());
    // The monitor shows even while its value is Off.
    EXPECT_EQ(shell->cashMonitorValue(), QStringLiteral("Off")); // option 13 is off by default
    server.settings->setSysOption(13, true);
    // The option is read on refresh, not at login, so the refresh must follow the change.
    shell->refreshCashMonitor();
    // Only today's submitted cash sales are summed, with the type matched in any case: 1250.50 +
    // 1000 = 2250.50, shown with a P prefix, a thousands comma and two decimals.
    EXPECT_EQ(shell->cashMonitorValue(), QStringLiteral("P2,250.50"));

    // With the display setting at 0 the monitor is hidden from the next login on.
    server.settings->writeNumber(QStringLiteral("Options"), QStringLiteral("CashVaultValueDisp"), 0);
    shell->switchUser();
    chooser.answers = { branch("MAIN", "2026") };
    ASSERT_TRUE(login(QStringLiteral("anna")).loggedIn);
    EXPECT_FALSE(shell->cashMonitorVisible());
}
