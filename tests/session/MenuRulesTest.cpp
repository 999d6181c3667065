/*
 * Checks the pure rules behind the main menu without opening any window. They cover which action
 * each key and modifier gives in each screen state, when a session may open an entry, which
 * reports a level gets, how captions and the shortcut list are built, how the information-area
 * texts come from files and settings, and how the cash-sales monitor totals a day's submitted cash
 * rows. Each test passes its inputs straight to a free function and compares the result, so the
 * tests do not depend on each other. Only the last one needs a server fixture, for its transaction
 * database.
 */
#include "ServerFixture.h"
#include "foundation/Database.h"
#include "foundation/LockDate.h"
#include "session/CashSalesMonitor.h"
#include "session/InfoArea.h"
#include "session/MenuDispatch.h"
#include "session/Session.h"

#include <gtest/gtest.h>

using namespace drav;

// Each row gives a key, its modifiers, a screen state, the expected action and the expected menu
// entry index, where -1 means no entry. The rows show the precedence: while the login panel is up
// only F5 does anything, and the chat state turns Ctrl-F4 from entry 1 into leaving the chat.
TEST(MainKeys, TheKeyTableAndItsPrecedence)
{
    // The three flags are, in order, login panel shown, document screen shown, and the flag the
    // chat rows set. A default state has all three off.
    const MainScreenState main {};
    const MainScreenState login { true, false, false };
    const MainScreenState document { false, true, false };
    const MainScreenState chat { false, false, true };
    using A = MainKeyAction;
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        MainScreenState state;
        MainKeyAction action;
        int entry;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // F3, F4, F6, F9 and F12 give entries 0, 1, 3, 6 and 9. Ctrl-F3 and Ctrl-F10 give 10 and 11.
    // F5 on the main screen gives nothing, because it only logs in.
    const Case cases[] = {
        { Qt::Key_F5, none, login, A::Login, -1 },
        { Qt::Key_F3, none, login, A::None, -1 },
        { Qt::Key_F1, none, login, A::None, -1 },
        { Qt::Key_Escape, none, login, A::None, -1 },
        { Qt::Key_F1, none, main, A::Help, -1 },
        { Qt::Key_F1, Qt::ControlModifier, main, A::Help, -1 },
        { Qt::Key_F2, none, main, A::IconsWindow, -1 },
        { Qt::Key_F3, none, main, A::OpenEntry, 0 },
        { Qt::Key_F4, none, main, A::OpenEntry, 1 },
        { Qt::Key_F5, none, main, A::None, -1 },
        { Qt::Key_F6, none, main, A::OpenEntry, 3 },
        { Qt::Key_F9, none, main, A::OpenEntry, 6 },
        { Qt::Key_F12, none, main, A::OpenEntry, 9 },
        { Qt::Key_F3, Qt::ControlModifier, main, A::OpenEntry, 10 },
        { Qt::Key_F10, Qt::ControlModifier, main, A::OpenEntry, 11 },
        { Qt::Key_F4, Qt::ControlModifier, main, A::OpenEntry, 1 },
        { Qt::Key_F4, Qt::ControlModifier, chat, A::LeaveChat, -1 },
        { Qt::Key_7, Qt::ControlModifier, main, A::SearchBar, -1 },
        { Qt::Key_F9, Qt::ControlModifier, main, A::SearchBar, -1 },
        { Qt::Key_F4, Qt::ShiftModifier, main, A::SearchBar, -1 },
        { Qt::Key_Delete, none, main, A::SearchBar, -1 },
        { Qt::Key_F8, Qt::ShiftModifier, main, A::Minimize, -1 },
        { Qt::Key_F9, Qt::ShiftModifier, main, A::ToggleInfoArea, -1 },
        { Qt::Key_Escape, none, main, A::Escape, -1 },
        // The document screen owns F2 to F9 and Escape; F10 to F12 and the Ctrl entries stay the menu's.
        { Qt::Key_F2, none, document, A::DocumentScreen, -1 },
        { Qt::Key_F3, none, document, A::DocumentScreen, 0 },
        { Qt::Key_F7, none, document, A::DocumentScreen, -1 },
        { Qt::Key_F11, none, document, A::OpenEntry, 8 },
        { Qt::Key_F3, Qt::ControlModifier, document, A::OpenEntry, 10 },
        { Qt::Key_F9, Qt::ShiftModifier, document, A::None, -1 },
        { Qt::Key_Escape, none, document, A::DocumentScreen, -1 },
        { Qt::Key_5, Qt::ControlModifier, document, A::SearchBar, -1 },
    };
    for (const Case& c : cases) {
        // Key and modifiers are printed in hex so that a failure can be matched to its row in the
        // table.
        SCOPED_TRACE(QStringLiteral("key %1 mods %2 login %3 document %4")
                         .arg(c.key, 0, 16)
                         .arg(int(c.mods), 0, 16)
                         .arg(c.state.loginPanelShown)
                         .arg(c.state.documentScreenShown)
                         .toStdString());
        // Both fields are compared for every row, so a non-entry action must also leave the entry
        // at -1. The document-screen F3 row expects entry 0 together with DocumentScreen.
        const MainKey key = mainKeyAction(c.key, c.mods, c.state);
        EXPECT_EQ(key.action, c.action);
        EXPECT_EQ(key.entry, c.entry);
    }
}

// Entry 6 is the one guarded here. Entry 7 stands as a control that a level-4 offline session may
// open.
TEST(MenuDispatch, TheLibrarySetupIsForLevelFiveOrTheOnlineMode)
{
    Session session;
    session.level = 4;
    const QString online = QStringLiteral("Only Online Users can access the Library Setup.");
    // At level 4 offline the refusal is the same whatever the third argument is, so the level
    // check comes before anything else.
    EXPECT_EQ(menuEntryRefusal(6, session, true, QString()), online);
    EXPECT_EQ(menuEntryRefusal(6, session, false, QString()), online);
    EXPECT_FALSE(menuEntryRefusal(7, session, false, QString()));
    session.level = 5;
    EXPECT_FALSE(menuEntryRefusal(6, session, true, QString()));
    // With the third argument false, even a level-5 session is refused. The message has two lines
    // and ends with the fourth argument, so that text is appended as given.
    const std::optional<QString> missing
        = menuEntryRefusal(6, session, false, QStringLiteral("www.example.com"));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->startsWith(QStringLiteral("Library file not found. Please download")));
    EXPECT_TRUE(missing->contains(QStringLiteral("\n")));
    EXPECT_TRUE(missing->endsWith(QStringLiteral("www.example.com")));
    session.level = 4;
    // Being online lifts the level requirement: a level-4 online session gets no refusal.
    session.online = true;
    EXPECT_FALSE(menuEntryRefusal(6, session, true, QString()));
}

// Level 3 with the flag set gets a cut-down list. Level 3 without the flag, and levels 4 and 5,
// get all 24 reports.
TEST(MenuDispatch, ReportsOfTheCatalogueFollowOptionTwelve)
{
    // 16 of the 24 indices remain; 2 to 6 and 14 to 16 are left out.
    const QList<int> limited { 0, 1, 7, 8, 9, 10, 11, 12, 13, 17, 18, 19, 20, 21, 22, 23 };
    EXPECT_EQ(availableReports(3, true), limited);
    EXPECT_EQ(availableReports(3, false).size(), 24);
    EXPECT_EQ(availableReports(4, true).size(), 24);
    EXPECT_EQ(availableReports(5, true).size(), 24);
}

TEST(MenuDispatch, CaptionsNameTheBranchAndThePrinter)
{
    // The branch name is cut to its first twelve characters and framed by dashes on a line above
    // entry 3's caption.
    EXPECT_EQ(iconCaption(3, QStringLiteral("CAGAYAN DE ORO CITY"), std::nullopt),
        QStringLiteral("- CAGAYAN DE O -\nMembers Past Dues\n(Manual SMS Alert)"));
    EXPECT_EQ(iconCaption(11, QString(), std::nullopt), QStringLiteral("Printer Setup\n(Print Properties)"));
    // A printer choice replaces entry 11's caption with the printer name and, on the next line,
    // "at:" and the port.
    const PrinterChoice printer { QStringLiteral("Epson LX-310"), QStringLiteral("LPT1:"), QString() };
    EXPECT_EQ(iconCaption(11, QString(), printer), QStringLiteral("Epson LX-310\nat: LPT1:"));
    // oneLineCaption joins the same parts with a space instead of a line break. Entries other than
    // 11 ignore the printer.
    EXPECT_EQ(oneLineCaption(11, printer), QStringLiteral("Epson LX-310 at: LPT1:"));
    EXPECT_EQ(oneLineCaption(5, printer), QStringLiteral("Credit Management (Approval Printing"));
    // The status comes as separate lines, but the entry caption keeps its own line break inside a
    // single element.
    EXPECT_EQ(modalStatusLines(9, std::nullopt),
        (QStringList { QStringLiteral("Status: On Modal"),
            QStringLiteral("User Administration\n(Supervisor Area)"), QStringLiteral("Window"),
            QStringLiteral("  Active => "), QStringLiteral("Current") }));
    EXPECT_EQ(
        iconsWindowLine(10, std::nullopt), QStringLiteral("Ctrl-F3 = Password Editor (Update Passwords)"));
    // Only keys that open an entry give an index. F5 logs in and F2 opens the icons window itself,
    // so both give -1.
    EXPECT_EQ(iconsWindowEntryForKey(Qt::Key_F3), 0);
    EXPECT_EQ(iconsWindowEntryForKey(Qt::Key_F12), 9);
    EXPECT_EQ(iconsWindowEntryForKey(Qt::Key_F5), -1);
    EXPECT_EQ(iconsWindowEntryForKey(Qt::Key_F2), -1);
}

TEST(MenuDispatch, TheShortcutListIsGroupedByBlankLines)
{
    const QStringList lines = shortcutListLines();
    EXPECT_EQ(lines.first(), QStringLiteral("List of Available Main Screen Keyboard Shortcuts:"));
    EXPECT_EQ(lines.last(), QStringLiteral("ESC = Close Any Current Window/Screen"));
    QStringList beforeBlank;
    // The loop starts at 1 so that the line before each blank always exists.
    for (int i = 1; i < lines.size(); ++i)
        if (lines.at(i).isEmpty())
            beforeBlank << lines.at(i - 1);
    EXPECT_EQ(beforeBlank,
        (QStringList { QStringLiteral("F12 = Display User Administration"),
            QStringLiteral("Ctrl-F10 = Printer Setup (Print Properties)"),
            QStringLiteral("Shift-F10 = Right-Click For All Text Fields") }));
    // 35 lines in all: the heading, 31 shortcuts and 3 blank separators.
    EXPECT_EQ(lines.size(), 1 + 31 + 3); // the heading, the shortcuts, the blank lines
}

// The file holds a date line and then a name. A future date counts the days, one day ahead uses
// the singular, the same day gives a greeting, and a past date, an unreadable date, a missing name
// or a missing file give an empty string.
TEST(InfoArea, TheAdvertisementCountsTheDays)
{
    test::TestEnvironment env;
    const QString file = env.path(QStringLiteral("adtext.txt"));
    // Today is fixed, so every day count in the table can be checked; for example, a date 21 days
    // ahead yields "21 days to Christmas...".
    const QDate today(2026, 12, 4);
    struct Case
    {
        const char* content;
        const char* line;
    };
    for (const Case& c : { Case { "12/25/2026\nChristmas\n", "21 days to Christmas..." },
             Case { "12/05/2026\nFounders Day", "1 day to Founders Day..." },
             Case { "12/04/2026\nFounders Day", "Happy Founders Day!!!" },
             Case { "12/03/2026\nFounders Day", "" }, Case { "not a date\nChristmas", "" },
             Case { "12/25/2026\n", "" }, Case { "12/25/2026", "" } }) {
        SCOPED_TRACE(c.content);
        // The same file is rewritten for each case, so each case sees only its own content.
        test::writeFile(file, c.content);
        EXPECT_EQ(advertisementLine(file, today), QString::fromLatin1(c.line));
    }
    // A file that does not exist gives an empty line rather than an error.
    EXPECT_EQ(advertisementLine(env.path(QStringLiteral("none.txt")), today), QString());
}

// Outside the season the file's lines come back with the trailing newline dropped. On a
// late-December date a fixed greeting replaces the file's text.
TEST(InfoArea, TheAdminMessageGivesWayToTheSeasonsGreeting)
{
    test::TestEnvironment env;
    const QString file = env.path(QStringLiteral("textmorvane.txt"));
    test::writeFile(file, "Stock count on Saturday.\nBring your receipts.\n");
    EXPECT_EQ(adminMessage(file, QDate(2026, 3, 9)),
        QStringLiteral("Stock count on Saturday.\nBring your receipts."));
    EXPECT_EQ(adminMessage(file, QDate(2026, 12, 20)),
        QStringLiteral("Merry Christmas To All !!! -From Morvane Corporation\n\nGod bless us all!!!"));
}

// toggleInformationArea flips the stored visibility and returns the new state. When the second
// argument is true it returns true and stores that the area is shown.
TEST(InfoArea, ShiftF9TogglesAndStoresButNotOverTheAdminMessage)
{
    test::TestEnvironment env;
    Settings settings;
    // Fresh settings start with the area shown.
    EXPECT_TRUE(settings.matrixPicVisible());
    EXPECT_FALSE(toggleInformationArea(settings, false));
    EXPECT_FALSE(settings.matrixPicVisible());
    EXPECT_TRUE(toggleInformationArea(settings, false));
    EXPECT_TRUE(toggleInformationArea(settings, true)); // stays shown
    EXPECT_TRUE(settings.matrixPicVisible());
    EXPECT_EQ(
        informationToggleTip(true), QStringLiteral("Click to Hide the Main Screen InfoText = Shift-F9..."));

    // informationPicture stays empty until the setting names a file that exists; naming a missing
    // file is not enough.
    EXPECT_TRUE(informationPicture(settings).isEmpty());
    settings.writeText(
        QStringLiteral("DataPath"), QStringLiteral("MatrixPicPath"), env.path(QStringLiteral("no.png")));
    EXPECT_TRUE(informationPicture(settings).isEmpty());
    test::writeFile(env.path(QStringLiteral("yes.png")), "x");
    settings.writeText(
        QStringLiteral("DataPath"), QStringLiteral("MatrixPicPath"), env.path(QStringLiteral("yes.png")));
    EXPECT_EQ(informationPicture(settings), env.path(QStringLiteral("yes.png")));

    // The marker reads "7" while rates are shown and "$" while hidden. toggleRateMarker stores the
    // flipped flag and returns it.
    EXPECT_EQ(rateMarkerText(settings.xCashHideRate()), QStringLiteral("7"));
    EXPECT_TRUE(toggleRateMarker(settings));
    EXPECT_TRUE(settings.xCashHideRate());
    EXPECT_EQ(rateMarkerText(true), QStringLiteral("$"));
    EXPECT_EQ(rateMarkerTip(true), QStringLiteral(" Click to Display Rates during Printing... "));
    EXPECT_EQ(rateMarkerTip(false), QStringLiteral(" Click to Hide Rates during Printing... "));
}

// Only rows dated on the given day, of type CSH in either letter case, whose description ends with
// the submitted mark are summed. The total is shown with a P prefix, thousands separator and two
// decimals, or "Off" when the option flag is false.
TEST(CashSalesMonitor, OnlySubmittedCashSalesOfTheDayCountAndOnlyWithOptionThirteen)
{
    test::ServerFixture server;
    const QString korb = server.transactionDatabase(QStringLiteral("MAIN"), QStringLiteral("2026"));
    const QDate today = server.clock.today();
    {
        // The connection is scoped so that it closes before cashMonitorValue opens the same file.
        Database db(korb);
        const QString submitted = QStringLiteral("PAID \u00BA");
        db.exec(
            "INSERT INTO TRA (TRANo, tratype, recdesc, Dates, nets) VALUES ('000001', 'csh', ?, ?, 1234.5)",
            submitted, today);
        db.exec("INSERT INTO TRA (TRANo, tratype, recdesc, Dates, nets) VALUES ('000002', 'CSH', ?, ?, 100)",
            submitted, today);
        db.exec(
            "INSERT INTO TRA (TRANo, tratype, recdesc, Dates, nets) VALUES ('000003', 'CSH', 'open', ?, 50)",
            today);
        db.exec("INSERT INTO TRA (TRANo, tratype, recdesc, Dates, nets) VALUES ('000004', 'OTC', ?, ?, 70)",
            submitted, today);
        db.exec("INSERT INTO TRA (TRANo, tratype, recdesc, Dates, nets) VALUES ('000005', 'CSH', ?, ?, 80)",
            submitted, today.addDays(-1));
        // Held: the submitted mark is not the last character.
        db.exec("INSERT INTO TRA (TRANo, tratype, recdesc, Dates, nets) VALUES ('000006', 'CSH', ?, ?, 90)",
            QStringLiteral("\u00BA*"), today);
    }
    EXPECT_EQ(cashMonitorValue(korb, today, false), QStringLiteral("Off"));
    // 1234.50 + 100 = 1334.50. The open row, the OTC row, yesterday's row and the held row all
    // fall out.
    EXPECT_EQ(cashMonitorValue(korb, today, true), QStringLiteral("P1,334.50"));
    // With the option on and no matching rows, the result is a zero amount, not "Off".
    EXPECT_EQ(cashMonitorValue(korb, today.addDays(1), true), QStringLiteral("P0.00"));
}
