/*
 * Drives the main window through real key and mouse events against a fixture server, checking the
 * login panel, what appears after a login, the Escape and close questions, the supervisor-gated
 * options screen, branch changes and the help window. Every test gets a fresh server, scripted
 * prompter and branch chooser, a silent voice, a shell and a form from init(), so nothing carries
 * over between tests. Modal dialogs are answered by callbacks registered before the key that opens
 * them, and prompts by answers queued on the prompter before the action that asks.
 */
#include "session/ui/MainForm.h"

#include "ServerFixture.h"
#include "foundation/Settings.h"
#include "foundation/ui/FocusHighlight.h"
#include "foundation/ui/WindowConventions.h"
#include "foundation/ui/WindowHelpers.h"
#include "session/MainShell.h"
#include "session/Voice.h"
#include "session/ui/HelpLauncher.h"
#include "session/ui/OptionForm.h"
#include "session/ui/SuperForm.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace drav;
using namespace drav::ui;

class MainFormTest : public QObject
{
    Q_OBJECT

private slots:
    // Installed once for the whole run, before any form exists, so every widget created later gets
    // the focus highlighting.
    void initTestCase() { FocusHighlight::install(); }
    void init()
    {
        m_server = std::make_unique<test::ServerFixture>();
        m_prompter = std::make_unique<test::ScriptedPrompter>();
        m_chooser = std::make_unique<test::ScriptedChooser>();
        m_started = std::make_unique<test::StartedPrograms>();
        m_voice = std::make_unique<Voice>(m_speaker, false);
        m_server->settings->setSysOption(14, false); // screens appear at once
        // The roll callback always returns 1, so any greeting or goodbye picked by it is fixed,
        // and the starter collects the programs the shell would start into m_started for the quit
        // tests to read.
        m_shell = std::make_unique<MainShell>(
            *m_server->settings, *m_prompter, m_server->clock, *m_voice, m_server->startup(),
            [](int, int) { return 1; }, m_started->starter());
        // The form is built on the same settings, prompter, clock and voice as the shell, so
        // answers queued on m_prompter serve questions from either.
        m_form = std::make_unique<MainForm>(
            *m_shell, *m_server->settings, *m_prompter, m_server->clock, *m_voice);
        // The form asks this chooser for a branch, and tests queue its answers on m_chooser before
        // clicking.
        m_form->setBranchChooser(m_chooser.get());
        m_form->resize(1100, 760);
        m_form->show();
        // Events sent before the window is active could go nowhere; waiting for activation and
        // then polling for focus in the user-name box makes every test start from the same state.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QTRY_VERIFY(m_form->userNameBox()->hasFocus());
    }
    void cleanup()
    {
        // Destroyed in reverse of how they were built on one another: the form on the shell and
        // the server's settings, the shell on the server; the prompter, chooser, voice and started
        // list are replaced by the next init().
        m_form.reset();
        m_shell.reset();
        m_server.reset();
    }

    void loginWithTheKeyboard();
    void theBoxesKeepTheirLimitsAndArrowsMoveBetweenThem();
    void aRefusalKeepsThePanelAndTheTypedTexts();
    void quittingBeforeAnyLoginAsksNothing();
    void escapeOffersQuitAndSwitchUser();
    void systemOptionsOpenThroughTheSupervisorCheck();
    void entryKeysActOnlyForEntriesShown();
    void theChangeBranchButtonLogsInAgain();
    void helpFindsItsWindowOrGivesUp();

private:
    // Logs in as a user would: Return in the user-name box must move focus to the password box,
    // checked before typing, and F5 in the password box submits with the fixture's shared
    // password.
    void logIn(const QString& user)
    {
        QTest::keyClicks(m_form->userNameBox(), user);
        QTest::keyClick(m_form->userNameBox(), Qt::Key_Return);
        QVERIFY(m_form->passwordBox()->hasFocus());
        QTest::keyClicks(m_form->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
        QTest::keyClick(m_form->passwordBox(), Qt::Key_F5);
    }

    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::ScriptedPrompter> m_prompter;
    std::unique_ptr<test::ScriptedChooser> m_chooser;
    std::unique_ptr<test::StartedPrograms> m_started;
    // A plain member rather than a per-test object, so it outlives every Voice built on it.
    test::RecordingSpeaker m_speaker;
    std::unique_ptr<Voice> m_voice;
    std::unique_ptr<MainShell> m_shell;
    std::unique_ptr<MainForm> m_form;
};

// Before login only the panel shows; a correct login hides it, clears only the password, fills the
// user and status lines and shows the granted entries in display order.
void MainFormTest::loginWithTheKeyboard()
{
    QVERIFY(m_form->loginPanelShown());
    QVERIFY(!m_form->iconList()->isVisible());
    QVERIFY(m_form->changeBranchLabel()->isHidden());
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Morvane Direct Selling System ") + programVersionText());

    logIn(QStringLiteral("Anna"));
    QVERIFY(!m_form->loginPanelShown());
    QVERIFY(m_prompter->shown.isEmpty());
    QVERIFY(m_form->passwordBox()->text().isEmpty());
    QCOMPARE(m_form->userNameBox()->text(), QStringLiteral("Anna"));
    QCOMPARE(m_form->userLineLabel()->text(), QStringLiteral("User: Anna (ANNA REYES), Access: Level 3"));
    QCOMPARE(m_form->statusLineLabel()->text(), QStringLiteral("Active Database: MAIN (2026)     "));
    QVERIFY(m_form->iconList()->isVisible());
    QVERIFY(m_form->changeBranchLabel()->isVisible());
    QCOMPARE(m_form->changeBranchLabel()->toolTip(), QStringLiteral(" Click to Change Branch Databaase. "));
    // The order is not ascending: the shell grants 0, 3, 4, 5 and 7 at this level, and 1, 8, 9 and
    // 11 follow them.
    QCOMPARE(m_form->shownEntries(), (QList<int> { 0, 3, 4, 5, 7, 1, 8, 9, 11 }));
    // Off because system option 13 is off by default.
    QCOMPARE(m_form->cashValueLabel()->text(), QStringLiteral("Off"));
    // The logged-in name is also published process-wide, with the case it was typed in.
    QCOMPARE(WindowConventions::userName(), QStringLiteral("Anna"));
}

// Sixteen characters are typed and fifteen kept, and 24 digits give 20, so the boxes cap at 15 and
// 20; Down and Up move focus without submitting.
void MainFormTest::theBoxesKeepTheirLimitsAndArrowsMoveBetweenThem()
{
    QTest::keyClicks(m_form->userNameBox(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    QCOMPARE(m_form->userNameBox()->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
    QTest::keyClick(m_form->userNameBox(), Qt::Key_Down);
    QVERIFY(m_form->passwordBox()->hasFocus());
    QTest::keyClicks(m_form->passwordBox(), QStringLiteral("123456789012345678901234"));
    QCOMPARE(m_form->passwordBox()->text().size(), 20);
    QCOMPARE(m_form->passwordBox()->echoMode(), QLineEdit::Password);
    QTest::keyClick(m_form->passwordBox(), Qt::Key_Up);
    QVERIFY(m_form->userNameBox()->hasFocus());
}

// A wrong password shows exactly one refusal and keeps the panel, both typed texts and no session;
// the apostrophe appears as a backquote in the message.
void MainFormTest::aRefusalKeepsThePanelAndTheTypedTexts()
{
    QTest::keyClicks(m_form->userNameBox(), QStringLiteral("O'BRIEN-SANTOS1"));
    QTest::keyClick(m_form->userNameBox(), Qt::Key_Return);
    QTest::keyClicks(m_form->passwordBox(), QStringLiteral("wrong"));
    QTest::keyClick(m_form->passwordBox(), Qt::Key_Return);
    QCOMPARE(m_prompter->shown,
        QStringList { QStringLiteral(
            "\nSorry O`BRIEN-SANTOS1.\n\nYour Username or Password\nis not recognized by the server.") });
    QVERIFY(m_form->loginPanelShown());
    QCOMPARE(m_form->userNameBox()->text(), QStringLiteral("O`BRIEN-SANTOS1")); // cleaned on leaving the box
    QCOMPARE(m_form->passwordBox()->text(), QStringLiteral("wrong"));
    QVERIFY(m_form->userNameBox()->hasFocus());
    QVERIFY(!m_shell->loggedIn());
}

// With nobody ever logged in, the panel's close label quits at once: one quitting signal, no
// question, exactly one program started, the launcher, and the form hidden.
void MainFormTest::quittingBeforeAnyLoginAsksNothing()
{
    QSignalSpy quitting(m_form.get(), &MainForm::quitting);
    // Found by object name, so renaming the label breaks this lookup.
    auto* close = m_form->loginPanel()->findChild<QLabel*>(QStringLiteral("loginCloseLabel"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(quitting.count(), 1);
    QVERIFY(m_prompter->shown.isEmpty());
    QCOMPARE(m_started->programs.size(), 1);
    QVERIFY(m_started->programs.first().contains(QStringLiteral("dravmenu")));
    QVERIFY(!m_form->isVisible());
}

void MainFormTest::escapeOffersQuitAndSwitchUser()
{
    logIn(QStringLiteral("anna"));
    QVERIFY(!m_form->loginPanelShown());
    // Each Escape while logged in uses one queued answer in order: 3 keeps the session, 2 switches
    // user and brings the login panel back with the user line, change-branch label and icon list
    // hidden.
    m_prompter->messageAnswers = { 3, 2 };
    QTest::keyClick(m_form.get(), Qt::Key_Escape); // ESC = Cancel
    QVERIFY(!m_form->loginPanelShown());
    QTest::keyClick(m_form.get(), Qt::Key_Escape); // I want to Switch User.
    QVERIFY(m_form->loginPanelShown());
    // Focus may arrive only after the event loop runs, so it is polled.
    QTRY_VERIFY(m_form->userNameBox()->hasFocus());
    QVERIFY(m_form->userLineLabel()->isHidden());
    QVERIFY(m_form->changeBranchLabel()->isHidden());
    QVERIFY(!m_form->iconList()->isVisible());
    // One question per Escape, two in all.
    QCOMPARE(m_prompter->shown.size(), 2);

    // Escape does nothing on the login panel; its "X" asks whether to quit.
    QTest::keyClick(m_form->userNameBox(), Qt::Key_Escape);
    QCOMPARE(m_prompter->shown.size(), 2);
    QSignalSpy quitting(m_form.get(), &MainForm::quitting);
    // Somebody was logged in earlier, so the close label now asks the quit question, and answer 1
    // confirms it.
    m_prompter->messageAnswers = { 1 };
    QTest::mouseClick(
        m_form->loginPanel()->findChild<QLabel*>(QStringLiteral("loginCloseLabel")), Qt::LeftButton);
    QCOMPARE(m_prompter->shown.last(),
        QStringLiteral("\n\nDo you really want to QUIT\nthis program and say goodbye?"));
    QCOMPARE(quitting.count(), 1);
    // Still one launcher start, this time after the question.
    QCOMPARE(m_started->programs.size(), 1);
}

// F11 opens the supervisor check as a modal dialog, and the options form opens inside it after F5;
// both callbacks are registered before the key that opens their dialog, and the results are
// gathered into locals and checked after the dialogs have closed.
void MainFormTest::systemOptionsOpenThroughTheSupervisorCheck()
{
    logIn(QStringLiteral("anna"));
    bool superSeen = false;
    bool animationAfterClick = false;
    QStringList optionStates;
    test::whenModal<SuperForm>([&](SuperForm* check) {
        superSeen = true;
        QVERIFY(check->introLabel()->text().startsWith(QStringLiteral("Hello anna.\n\nYou clicked the")));
        QTest::keyClicks(check->userNameBox(), QStringLiteral("boss"));
        QTest::keyClick(check->userNameBox(), Qt::Key_Return);
        QTest::keyClicks(check->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
        test::whenModal<OptionForm>([&](OptionForm* options) {
            QCOMPARE(options->windowTitle(), QStringLiteral("System Options  "));
            QCOMPARE(options->boxes().size(), 18);
            // The screen follows the logged-in user's level, not the supervisor's.
            for (QCheckBox* box : options->boxes())
                optionStates << QStringLiteral("%1%2")
                                    .arg(box->isChecked() ? 1 : 0)
                                    .arg(box->isEnabled() ? QStringLiteral("e") : QString());
            // Screens do not slide in this test; switching option 14 on takes effect at once.
            QCheckBox* animate = options->boxes().at(14);
            // The click lands 6 pixels from the left edge at mid-height, on the indicator rather
            // than the label text, so the box toggles.
            QTest::mouseClick(animate, Qt::LeftButton, {}, QPoint(6, animate->height() / 2));
            // Read while the form is still open, showing the click applied the option at once.
            animationAfterClick = WindowConventions::animate();
            WindowConventions::setAnimate(false); // keep the close quick
            QTest::keyClick(options, Qt::Key_Escape);
        });
        QTest::keyClick(check->passwordBox(), Qt::Key_F5);
    });
    QTest::keyClick(m_form.get(), Qt::Key_F11);
    QVERIFY(superSeen);
    QCOMPARE(optionStates.size(), 18);
    QCOMPARE(optionStates.at(0), QStringLiteral("1e"));
    QCOMPARE(optionStates.at(4), QStringLiteral("0")); // level 4 option, shown but not changeable
    // Option 14 was switched off in init() and is editable at this level; the click stored "1" in
    // the settings and turned window animation on for the session.
    QCOMPARE(optionStates.at(14), QStringLiteral("0e"));
    QCOMPARE(optionStates.at(17), QStringLiteral("1"));
    QCOMPARE(m_server->settings->readText(QStringLiteral("Options"), QStringLiteral("SysOption14")),
        QStringLiteral("1"));
    QVERIFY(animationAfterClick);
    QVERIFY(m_shell->session().animateWindows);
}

void MainFormTest::entryKeysActOnlyForEntriesShown()
{
    logIn(QStringLiteral("viewer"));
    // A level-1 user sees only these five entries.
    QCOMPARE(m_form->shownEntries(), (QList<int> { 4, 1, 8, 9, 11 }));
    // Keys for entries not shown must neither prompt nor open any modal dialog.
    QTest::keyClick(m_form.get(), Qt::Key_F3); // cashier: not shown to level 1
    QTest::keyClick(m_form.get(), Qt::Key_F3, Qt::ControlModifier); // password editor: "ONLINE" only
    QVERIFY(m_prompter->shown.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
}

void MainFormTest::theChangeBranchButtonLogsInAgain()
{
    // The second branch and year must exist before the chooser can pick them.
    m_server->addYear(QStringLiteral("NORTH"), QStringLiteral("2025"), programVersionText());
    logIn(QStringLiteral("anna"));
    m_chooser->answers = { BranchSelection { QStringLiteral("NORTH"), QStringLiteral("2025") } };
    // One click asks the chooser once and logs the same user in again on the chosen database, with
    // no password typed and no message.
    QTest::mouseClick(m_form->changeBranchLabel(), Qt::LeftButton);
    QCOMPARE(m_chooser->asked.size(), 1);
    QVERIFY(!m_form->loginPanelShown());
    QCOMPARE(m_form->statusLineLabel()->text(), QStringLiteral("Active Database: NORTH (2025)     "));
    QCOMPARE(m_shell->session().userName, QStringLiteral("anna"));
    QVERIFY(m_form->passwordBox()->text().isEmpty());
    QVERIFY(m_prompter->shown.isEmpty());
}

void MainFormTest::helpFindsItsWindowOrGivesUp()
{
    logIn(QStringLiteral("anna"));
    QSignalSpy finished(m_form->helpLauncher(), &HelpLauncher::searchFinished);
    // F1 starts a search that runs on after the key press, so the launcher is still searching when
    // the key returns.
    QTest::keyClick(m_form.get(), Qt::Key_F1); // no help pages in this program folder
    QVERIFY(m_form->helpLauncher()->searching());
    // With no index file the search gives up after MaxTries tries within the six-second wait and
    // reports false.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 6000);
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(m_form->helpLauncher()->tries(), HelpLauncher::MaxTries);
    QVERIFY(!findWindowByTitle(QStringLiteral("Morvane Help")));

    // Once the index file exists the next search succeeds on its first try.
    test::writeFile(m_form->helpLauncher()->indexFile(), "<html><body><h1>Help</h1></body></html>");
    QTest::keyClick(m_form.get(), Qt::Key_F1);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 2000);
    QCOMPARE(finished.last().first().toBool(), true);
    QCOMPARE(m_form->helpLauncher()->tries(), 1);
    QWidget* help = findWindowByTitle(QStringLiteral("Morvane Help"));
    QVERIFY(help);
    QTest::keyClick(m_form.get(), Qt::Key_F1); // an open help window is brought forward, not opened twice
    int windows = 0;
    // Counts visible top-level windows with the help title; each true comparison adds one.
    for (QWidget* widget : QApplication::topLevelWidgets())
        windows += widget->isVisible() && widget->windowTitle() == QStringLiteral("Morvane Help");
    QCOMPARE(windows, 1);
    // Closing returns how many windows it closed, confirming there was one and leaving none
    // behind.
    QCOMPARE(closeWindowsByTitle(QStringLiteral("Morvane Help")), 1);
}

// QTEST_MAIN supplies main() with an application object for the widgets; the moc include provides
// the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
