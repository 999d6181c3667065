/*
 * Tests the session rules that sit around login: menu grants per level, the values start-up sets
 * and its picture choice, the supervisor check, the system options editor, member name formatting,
 * delivery alert numbers, the mission and vision texts with their seasonal greetings, and the
 * voice's phrases. Tests that need files build a ServerFixture. The options tests share a fixture
 * whose editor works on that fixture's own Settings, Session and a Voice over a RecordingSpeaker,
 * so every change the editor makes can be read back from those members.
 */
#include "ServerFixture.h"
#include "foundation/Database.h"
#include "foundation/DatabasePaths.h"
#include "foundation/Settings.h"
#include "session/AlertNumbers.h"
#include "session/AssignAccess.h"
#include "session/LoginMessages.h"
#include "session/MemberDisplayName.h"
#include "session/MissionVision.h"
#include "session/Session.h"
#include "session/StartupSequence.h"
#include "session/SupervisorCheck.h"
#include "session/SystemOptionsEditor.h"
#include "session/Voice.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace drav;

TEST(AssignAccess, LoggedInGrantsFollowTheLevel)
{
    // Each row pairs a level with the icon-list entries it must get. Levels 1 and 2 get only entry
    // 4, level 3 gets five entries without 6, and levels 4 and 5 get the same six.
    struct Row
    {
        int level;
        QList<int> icons;
    };
    for (const Row& row : { Row { 1, { 4 } }, Row { 2, { 4 } }, Row { 3, { 0, 3, 4, 5, 7 } },
             Row { 4, { 0, 3, 4, 5, 6, 7 } }, Row { 5, { 0, 3, 4, 5, 6, 7 } } }) {
        SCOPED_TRACE(row.level);
        // A first argument of 1 is the logged-in case. The next test passes 0 for the logged-out
        // case.
        const MenuGrants grants = AssignAccess(1, row.level);
        EXPECT_EQ(grants.iconListEntries(), row.icons);
        for (int entry : { 1, 8, 9, 10, 11 })
            EXPECT_FALSE(grants.isGranted(entry)) << entry; // top strip, behind the supervisor check
        EXPECT_TRUE(grants.searchBarVisible);
    }
}

TEST(AssignAccess, LoggedOutGrantsAllButTheHiddenListShowsNothing)
{
    // Even at level 5, a logged-out session opens every menu entry except 2 and 10, and its icon
    // list is hidden and empty.
    const MenuGrants grants = AssignAccess(0, 5);
    for (int entry : { 0, 1, 3, 4, 5, 6, 7, 8, 9, 11 })
        EXPECT_TRUE(grants.isGranted(entry)) << entry;
    EXPECT_FALSE(grants.isGranted(10));
    EXPECT_FALSE(grants.isGranted(2));
    EXPECT_FALSE(grants.iconListVisible);
    EXPECT_TRUE(grants.iconListEntries().isEmpty());
    // topStripEntries adds entry 10 only when it is passed true.
    EXPECT_EQ(topStripEntries(false), (QList<int> { 1, 8, 9, 11 }));
    EXPECT_EQ(topStripEntries(true), (QList<int> { 1, 8, 9, 10, 11 }));
    EXPECT_EQ(menuCaption(8), QStringLiteral("System Options\n(System Settings)"));
}

TEST(Startup, TheStepsSetTheirValuesInOrder)
{
    test::ServerFixture server;
    // With the server path cleared, start-up has to store the default before it opens anything.
    server.settings->setServerPath(QString());
    server.settings->writeNumber(QStringLiteral("Options"), QStringLiteral("SysOption15"), 2);
    server.settings->writeNumber(QStringLiteral("Options"), QStringLiteral("SysOption4"), -1);
    // No command line is passed, so the session starts offline.
    StartupState state = server.startup();
    // An empty server folder is stored with its default before anything is opened.
    EXPECT_EQ(server.settings->serverPath(), Settings::defaultServerFolder(false));
    EXPECT_TRUE(state.voiceOn); // any non-zero value counts for options 4 and 15
    EXPECT_TRUE(state.session.duesCheckOnCash);
    EXPECT_FALSE(state.session.loggedIn);
    EXPECT_TRUE(state.session.activeBranch.isEmpty());
    EXPECT_TRUE(state.session.activeYear.isEmpty());
    EXPECT_EQ(state.versionText, programVersionText());
    EXPECT_EQ(state.caption, QStringLiteral("Morvane Direct Selling System ") + programVersionText());
    EXPECT_EQ(state.windowColour, 0xFF8080);
    EXPECT_EQ(state.animateSpeed, 1500);
    EXPECT_EQ(state.numOfItems, 21);
    EXPECT_FALSE(state.grants.iconListVisible);
    EXPECT_TRUE(state.reportDatabase.endsWith(QStringLiteral("Systems/dummy/dumrep.mdb")));
    EXPECT_FALSE(state.session.online);
    // Only the word online switches the mode on. OFFLINE is refused.
    EXPECT_TRUE(isOnlineCommandLine(QStringLiteral("online")));
    EXPECT_FALSE(isOnlineCommandLine(QStringLiteral("OFFLINE")));
}

TEST(Startup, OneOfTwoPicturesIsChosenAndAMissingOneIsSkipped)
{
    test::ServerFixture server;
    // chopped(1) removes the trailing x, leaving the dummy folder with its slash, which is where
    // the pictures are looked for.
    const QString dummy = server.env.path(QStringLiteral("install/Systems/dummy/x")).chopped(1);
    EXPECT_TRUE(server.startup(QString(), 30).startupPicture.isEmpty()); // no pictures: the built-in one
    test::writeFile(dummy + QStringLiteral("lumo1.jpg"), "jpeg");
    test::writeFile(dummy + QStringLiteral("lumo2.jpg"), "jpeg");
    // With both pictures present, roll 50 picks the second and roll 51 the first, so the choice
    // flips between these two rolls.
    EXPECT_TRUE(server.startup(QString(), 50).startupPicture.endsWith(QStringLiteral("lumo2.jpg")));
    EXPECT_TRUE(server.startup(QString(), 51).startupPicture.endsWith(QStringLiteral("lumo1.jpg")));
    QFile::remove(dummy + QStringLiteral("lumo1.jpg"));
    // After lumo1 is removed, roll 99 yields no picture at all rather than falling back to lumo2.
    EXPECT_TRUE(server.startup(QString(), 99).startupPicture.isEmpty());
}

TEST(SupervisorCheck, OnlyLevelFourAndFiveOpenTheEntry)
{
    test::ServerFixture server;
    test::ScriptedPrompter prompter;
    // Accounts are read from the fixture's user database. Names match without case (boss finds
    // BOSS), while the password must match exactly.
    SupervisorCheck check(server.userDatabase(), *server.settings, prompter);
    const QString password = QString::fromLatin1(test::ServerFixture::Password);
    EXPECT_TRUE(check.attempt(QStringLiteral("boss"), password));
    EXPECT_TRUE(check.attempt(QStringLiteral("DEV"), password));
    // Successful attempts show no message at all.
    EXPECT_TRUE(prompter.shown.isEmpty());

    // ANNA has the right password, but her level 3 is refused with a message that quotes the name
    // as typed.
    EXPECT_FALSE(check.attempt(QStringLiteral("anna"), password));
    // A blank name gets the blank-user message instead of a lookup.
    EXPECT_FALSE(check.attempt(QStringLiteral(" "), password));
    // The password in the wrong case gets the not-recognised message, not a level message.
    EXPECT_FALSE(check.attempt(QStringLiteral("boss"), QStringLiteral("PA55WORD")));
    EXPECT_EQ(prompter.shown,
        (QStringList { QStringLiteral("\nSorry anna.\n\nYour Level Access is only 3."),
            loginMessages::blankUserName().text,
            loginMessages::notRecognised(QStringLiteral("boss")).text }));

    // Once the database file is gone, every attempt fails with the data-server failure message.
    QFile::remove(server.userDatabase());
    prompter.shown.clear();
    EXPECT_FALSE(check.attempt(QStringLiteral("boss"), password));
    EXPECT_EQ(prompter.shown, QStringList { loginMessages::dataServerFailure().text });
    // The intro text quotes the name as typed and the menu caption, line breaks included.
    EXPECT_EQ(SupervisorCheck::introText(QStringLiteral("anna"), menuCaption(8)),
        QStringLiteral(
            "Hello anna.\n\nYou clicked the\nSupervisor Menu:\n\nSystem Options\n(System Settings)\n\n"
            "Enter the right User\nand Password for this."));
}

TEST(SupervisorCheck, ADatabaseFailureShowsTheOkButton)
{
    // Recorder keeps the last whole Message, because the shown list holds only text and not
    // buttons or width.
    struct Recorder : test::ScriptedPrompter
    {
        int showMessage(const Message& message) override
        {
            last = message;
            return ScriptedPrompter::showMessage(message);
        }
        Message last;
    } prompter;
    test::ServerFixture server;
    QFile::remove(server.userDatabase());
    SupervisorCheck(server.userDatabase(), *server.settings, prompter)
        .attempt(QStringLiteral("boss"), QStringLiteral("x"));
    // A database failure shows a single OK button at width 2000.
    EXPECT_EQ(prompter.last.caption1, QStringLiteral("&OK"));
    EXPECT_EQ(prompter.last.width, 2000);
}

namespace {

class OptionsTest : public ::testing::Test
{
protected:
    // Reads editor.rows() on every call, so it reflects the settings as they are at that moment.
    QList<int> checkedOptions() const
    {
        QList<int> result;
        for (const SystemOptionsEditor::Row& row : editor.rows()) {
            if (row.checked)
                result << row.number;
        }
        return result;
    }
    // Sets session.level first, because each row's editable flag is judged against the session
    // level when rows() is called.
    QList<int> editableAt(int level)
    {
        session.level = level;
        QList<int> result;
        for (const SystemOptionsEditor::Row& row : editor.rows()) {
            if (row.editable)
                result << row.number;
        }
        return result;
    }

    test::TestEnvironment env;
    Settings settings;
    Session session;
    test::RecordingSpeaker speaker;
    // The voice starts disabled, so the speaker hears something only when option 15 switches it.
    Voice voice { speaker, false };
    SystemOptionsEditor editor { settings, session, voice };
};

} // namespace

TEST_F(OptionsTest, DefaultsAndLevelsDecideWhatIsShownAndChangeable)
{
    // Defaults with no settings written: six of the eighteen options are on.
    EXPECT_EQ(checkedOptions(), (QList<int> { 0, 2, 5, 12, 14, 17 }));
    EXPECT_EQ(editor.rows().size(), 18);
    EXPECT_EQ(editor.rows().at(15).caption, QStringLiteral("Enable Morvane Robot Audio Assistant"));
    // Level 3 may change only options 0 to 3 and 13 to 15. Level 4 may change every option but 17,
    // and level 5 all eighteen.
    EXPECT_EQ(editableAt(3), (QList<int> { 0, 1, 2, 3, 13, 14, 15 }));
    QList<int> allButSeventeen;
    for (int n = 0; n < 17; ++n)
        allButSeventeen << n;
    EXPECT_EQ(editableAt(4), allButSeventeen);
    EXPECT_EQ(editableAt(5).size(), 18);

    // "2" written by hand turns option 13 off, but counts as on for options 4 and 15.
    settings.writeNumber(QStringLiteral("Options"), QStringLiteral("SysOption13"), 2);
    // The checkbox treats only 1 as on, while options 4 and 15 accept any non-zero value.
    EXPECT_FALSE(checkedOptions().contains(13));
}

TEST_F(OptionsTest, AClickIsStoredAtOnceWithItsImmediateEffects)
{
    session.level = 3;
    // A refused click writes nothing, so the key never appears in settings.
    EXPECT_FALSE(editor.setOption(4, true)); // level 4 needed
    EXPECT_FALSE(settings.contains(QStringLiteral("Options"), QStringLiteral("SysOption4")));

    // An allowed click is written at once as the text 0 or 1 and applied to the session in the
    // same call.
    EXPECT_TRUE(editor.setOption(14, false));
    EXPECT_EQ(
        settings.readText(QStringLiteral("Options"), QStringLiteral("SysOption14")), QStringLiteral("0"));
    EXPECT_FALSE(session.animateWindows);

    EXPECT_TRUE(editor.setOption(15, true));
    EXPECT_TRUE(voice.enabled());
    EXPECT_TRUE(editor.setOption(15, false));
    EXPECT_FALSE(voice.enabled());
    // Switched on it greets; switched off it says goodbye before it falls silent.
    EXPECT_EQ(speaker.spoken, (QStringList { Voice::switchedOn(), Voice::switchedOff() }));
    // Switching option 0 adds nothing to what is spoken, so the count stays at two.
    editor.setOption(0, false);
    EXPECT_EQ(speaker.spoken.size(), 2);

    session.level = 4;
    // At level 4, option 4 is accepted and sets duesCheckOnCash in the session straight away.
    EXPECT_TRUE(editor.setOption(4, true));
    EXPECT_TRUE(session.duesCheckOnCash);
}

TEST(LevelRule, OnlyLevelFourAndAboveOptions)
{
    // The first argument switches the rule on. With it off, level 3 passes but level 2 does not.
    // With it on, level 4 is the lowest that passes.
    EXPECT_TRUE(Settings::levelRuleAllows(false, 3));
    EXPECT_FALSE(Settings::levelRuleAllows(true, 3));
    EXPECT_TRUE(Settings::levelRuleAllows(true, 4));
    EXPECT_FALSE(Settings::levelRuleAllows(false, 2));
}

TEST(MemberDisplayName, NamesAndTheirCutForm)
{
    // The middle name gives its first letter followed by a dot. An actives value of yes adds
    // nothing, while NO appends (IN-ACTIVE).
    EXPECT_EQ(memberDisplayName(QStringLiteral("REYES"), QStringLiteral("ANNA"), QStringLiteral("bautista"),
                  QStringLiteral("yes")),
        QStringLiteral("REYES, ANNA b."));
    EXPECT_EQ(
        memberDisplayName(QStringLiteral("CRUZ"), QStringLiteral("JO"), QString(), QStringLiteral("NO")),
        QStringLiteral("CRUZ, JO (IN-ACTIVE)"));
    // cutDisplayName removes the inactive marker, a slash part up to the comma, a trailing dollar
    // part, a leading starred surname, and anything from a colon on.
    EXPECT_EQ(cutDisplayName(QStringLiteral("CRUZ, JO (IN-ACTIVE)")), QStringLiteral("CRUZ, JO"));
    EXPECT_EQ(
        cutDisplayName(QStringLiteral("DE LA PAZ/TRADING, MARIA $ 2")), QStringLiteral("DE LA PAZ, MARIA"));
    EXPECT_EQ(cutDisplayName(QStringLiteral("*HOUSE, ACCOUNT")), QStringLiteral(", ACCOUNT"));
    EXPECT_EQ(cutDisplayName(QStringLiteral("SOLO: NAME")), QStringLiteral("SOLO"));
    test::TestEnvironment env;
    // A transaction database that does not exist gives an encoder with an empty name rather than
    // an error.
    EXPECT_TRUE(
        readEncoder(env.path(QStringLiteral("none/KORB.mdb")), QStringLiteral("000001")).name.isEmpty());
}

TEST(AlertNumbers, DeliveryNumbersComeFromTheLibraryOrTheDeployment)
{
    test::ServerFixture server;
    // Only the two DEL rows count, with the area code in either case and the 10 to 19 row first.
    // The APP row is ignored, and the third entry is empty.
    EXPECT_EQ(loadAlertNumbers(server.libraryDatabase(), QStringLiteral("09998887777")),
        (QStringList { QStringLiteral("09170000001"), QStringLiteral("09170000003"), QString() }));
    {
        Database library(server.libraryDatabase());
        // A new DEL row starting at 1 with a non-number description comes first and yields an
        // empty first number.
        library.exec("INSERT INTO SETUPTRA (tralow, areacode, areadesc) VALUES (1, 'DEL', 'none')");
    }
    EXPECT_EQ(loadAlertNumbers(server.libraryDatabase(), QStringLiteral("09998887777")).first(), QString());
    // A library that cannot be opened falls back to the deployment number passed in, followed by
    // two empty entries.
    EXPECT_EQ(loadAlertNumbers(server.env.path(QStringLiteral("gone.mdb")), QStringLiteral("09998887777")),
        (QStringList { QStringLiteral("09998887777"), QString(), QString() }));
}

TEST(MissionVision, TheFileOrTheBuiltInTextsAndTheSeasonsGreeting)
{
    test::TestEnvironment env;
    const QString file = env.path(QStringLiteral("misvismorvane.txt"));
    const QDate plainDay(2026, 6, 10);
    EXPECT_FALSE(readMissionVision(file, plainDay).mission.isEmpty()); // built in
    // The first line is the mission and the second the vision, each trimmed of surrounding spaces.
    test::writeFile(file, "  Serve every member well.  \nGrow together.\n");
    const MissionVision texts = readMissionVision(file, plainDay);
    EXPECT_EQ(texts.mission, QStringLiteral("Serve every member well."));
    EXPECT_EQ(texts.vision, QStringLiteral("Grow together."));
    // In the Christmas season the seasonal greeting replaces the mission read from the file.
    EXPECT_EQ(readMissionVision(file, QDate(2026, 12, 20)).mission,
        QStringLiteral("Merry Christmas To All !!! -From Morvane Corporation\n\nGod bless us all!!!"));
    struct Row
    {
        QDate day;
        const char* start;
    };
    // The rows test the first and last days of each greeting window. The next loop checks that the
    // days just outside them give an empty greeting.
    for (const Row& row :
        { Row { QDate(2026, 1, 7), "Happy New Year" }, Row { QDate(2026, 12, 26), "Happy New Year" },
            Row { QDate(2026, 2, 13), "Advance Happy Valentines" },
            Row { QDate(2026, 2, 14), "Happy Valentines" }, Row { QDate(2026, 2, 15), "Belated" },
            Row { QDate(2026, 12, 16), "Merry Christmas" } })
        EXPECT_TRUE(seasonalGreeting(row.day).startsWith(QString::fromLatin1(row.start))) << row.start;
    for (const QDate& day : { QDate(2026, 1, 8), QDate(2026, 2, 12), QDate(2026, 12, 15) })
        EXPECT_TRUE(seasonalGreeting(day).isEmpty()) << day.toString().toStdString();
}

TEST(Voice, GreetingsAndGoodbyesByRoll)
{
    // Rolls 1 and 2 share a greeting, while 3 and 10 each have their own.
    EXPECT_EQ(Voice::greeting(1), Voice::greeting(2));
    EXPECT_EQ(Voice::greeting(3),
        QStringLiteral("welcome to morvane corporation system. thank you very much, have a nice day."));
    EXPECT_EQ(Voice::greeting(10),
        QStringLiteral("hello everybody, welcome to morvane corporation system. enjoy the rest of the day."));
    EXPECT_EQ(
        Voice::goodbye(5), QStringLiteral("i will be shutting down for now, see you again later. goodbye."));
    EXPECT_EQ(Voice::goodbye(8),
        QStringLiteral("you shut me down, i have no choice but to say goodbye. i will be missing you."));
    // Ten goodbye rolls map to only five distinct sentences.
    QStringList distinct;
    for (int roll = 1; roll <= 10; ++roll) {
        if (!distinct.contains(Voice::goodbye(roll)))
            distinct << Voice::goodbye(roll);
    }
    EXPECT_EQ(distinct.size(), 5);
}
