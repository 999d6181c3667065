/*
 * Drives the real main window and the user administration screen with simulated keys and clicks
 * against a server fixture. It covers login, the icon list and top strip per user level, the
 * supervisor check that guards entries, the modal status, the cash monitor, the information area,
 * printer choice, layout in a small window, plug-in areas, the lock date and pick lists. Each test
 * gets a fresh fixture, scripted prompter and voice from init. It then calls start, which builds a
 * MainShell over the fixture and a MainForm over that shell, usually followed by logIn. A modal
 * screen is answered by a whenModal callback registered before the key or click that opens it. The
 * prompter records every message shown, so tests assert on that record instead of on dialogs.
 */
#include "ServerFixture.h"
#include "foundation/Database.h"
#include "foundation/LockDate.h"
#include "foundation/PasswordHash.h"
#include "foundation/Settings.h"
#include "foundation/report/ui/ChosenPrinter.h"
#include "foundation/ui/FocusHighlight.h"
#include "session/MainShell.h"
#include "session/MenuEntries.h"
#include "session/Session.h"
#include "session/UserAdministration.h"
#include "session/Voice.h"
#include "session/ui/IconsForm.h"
#include "session/ui/MainForm.h"
#include "session/ui/ModalStatusLabel.h"
#include "session/ui/MyUserForm.h"
#include "session/ui/SuperForm.h"
#include "session/ui/SupervisorForm.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

using namespace drav;
using namespace drav::ui;

// The main menu, its keys and labels, the information area, and the user administration and password
// editor screens, driven as a person would.
class MenuScreensTest : public QObject
{
    Q_OBJECT

private slots:
    // Installed once for the whole run, before any window is created.
    void initTestCase() { FocusHighlight::install(); }
    void init()
    {
        // A new fixture per test keeps database and settings writes from one test out of the next.
        m_server = std::make_unique<test::ServerFixture>();
        m_prompter = std::make_unique<test::ScriptedPrompter>();
        m_voice = std::make_unique<Voice>(m_speaker, false);
        m_server->settings->setSysOption(14, false); // screens appear at once
    }
    void cleanup()
    {
        // The form goes first because it refers to the shell, and both go before the fixture whose
        // settings and clock they use.
        m_form.reset();
        m_shell.reset();
        m_server.reset();
    }

    void everyMenuEntryHasExactlyOneHandler();
    void aLevelOneUserSeesOnlySystemReports();
    void ctrlF3OpensThePasswordEditorOnlyOnline();
    void f9ByALevelFourUserOnABranchIsRefused();
    void theModalStatusStandsInForTheTopStrip();
    void theMonitorStaysOffWithoutOptionThirteen();
    void theAdvertisementCountsDownAndShiftF9HidesTheTexts();
    void theShortcutsWindowListsKeysAndChoosesAnEntry();
    void thePrinterChosenNamesEntryEleven();
    void theIconListFlowsIntoColumnsAndTheStripScrolls();
    void aSearchAreaAndAMemberViewPlugIn();
    void theCaptionPanelAndTheMessengerEntry();
    void lockDate2000TakesTheDateOffTheStatusBar();
    void aTamperedLockDateRowLocksEverything();
    void theStatusBarShowsTheLockDateAsTyped();
    void aLevelFourAdministratorSeesNoLevelFiveAccounts();
    void pickListsEndWithNothingFollowsAndWrap();

private:
    // The command line reaches the fixture's startup; "ONLINE" gives an online session, as the
    // password editor test relies on. The two callbacks answer with fixed values, 1 and true.
    void start(const QString& commandLine = QString())
    {
        m_shell = std::make_unique<MainShell>(
            *m_server->settings, *m_prompter, m_server->clock, *m_voice, m_server->startup(commandLine),
            [](int, int) { return 1; }, [](const QString&, const QString&) { return true; });
        m_form = std::make_unique<MainForm>(
            *m_shell, *m_server->settings, *m_prompter, m_server->clock, *m_voice);
        m_form->setBranchChooser(&m_chooser);
        m_form->resize(1280, 800);
        m_form->show();
        // Waiting for activation and then for focus in the user name box makes sure the login
        // keystrokes reach that box.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QTRY_VERIFY(m_form->userNameBox()->hasFocus());
    }
    // Return moves from the name to the password, and F5 logs in. Every fixture account shares the
    // same password.
    void logIn(const QString& user)
    {
        QTest::keyClicks(m_form->userNameBox(), user);
        QTest::keyClick(m_form->userNameBox(), Qt::Key_Return);
        QTest::keyClicks(m_form->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
        QTest::keyClick(m_form->passwordBox(), Qt::Key_F5);
        QVERIFY(!m_form->loginPanelShown());
    }
    // Entry numbers are read from the dravEntry property of the icon-list buttons, in the order
    // findChildren returns them.
    QList<int> iconListEntries() const
    {
        QList<int> entries;
        for (QToolButton* b : m_form->iconList()->findChildren<QToolButton*>(QStringLiteral("iconEntry")))
            entries << b->property("dravEntry").toInt();
        return entries;
    }
    // Passes the supervisor check with a level-5 account, then runs the action on the entry's screen.
    template<class Screen> void throughSupervisorCheck(std::function<void(Screen*)> action)
    {
        test::whenModal<SuperForm>([action](SuperForm* check) {
            QTest::keyClicks(check->userNameBox(), QStringLiteral("dev"));
            QTest::keyClicks(check->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
            test::whenModal<Screen>(action);
            QTest::keyClick(check->passwordBox(), Qt::Key_F5);
        });
    }
    // Builds a logged-in online session directly, without the main window, so the administration
    // screen can be tested on its own. The area code is the one the lock-date tests use.
    Session adminSession(const QString& user, int level)
    {
        Session s;
        s.userName = user;
        s.level = level;
        s.online = true;
        s.loggedIn = true;
        s.paths.userDatabase = m_server->userDatabase();
        s.paths.libraryDatabase = m_server->libraryDatabase();
        s.paths.dataPath = m_server->dataPath();
        s.paths.transactionDatabase
            = m_server->transactionDatabase(QStringLiteral("MAIN"), QStringLiteral("2026"));
        s.areaCode = QStringLiteral("100201");
        return s;
    }

    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::ScriptedPrompter> m_prompter;
    // Chooser and speaker are declared before the voice, shell and form that take them, so they
    // are destroyed after those objects.
    test::ScriptedChooser m_chooser;
    test::RecordingSpeaker m_speaker;
    std::unique_ptr<Voice> m_voice;
    std::unique_ptr<MainShell> m_shell;
    std::unique_ptr<MainForm> m_form;
};

void MenuScreensTest::everyMenuEntryHasExactlyOneHandler()
{
    start();
    const MenuHandlerTable& table = m_form->menuHandlers();
    // The handler table must have exactly as many rows as there are menu entries, with no extras
    // and no gaps.
    QCOMPARE(table.size(), menuEntries().size());
    for (const MenuEntry& entry : menuEntries()) {
        const auto rows = std::count_if(
            table.begin(), table.end(), [&](const MenuHandler& h) { return h.entry == entry.number; });
        QVERIFY2(rows == 1, qPrintable(QStringLiteral("entry %1: %2 rows").arg(entry.number).arg(rows)));
        const MenuHandler* handler = findMenuHandler(table, entry.number);
        QVERIFY(handler && handler->open);
        // Only the messenger opens beside the main screen; every other entry is a screen of its own.
        QCOMPARE(handler->opening == MenuOpening::Panel, entry.number == menuentry::Messenger);
    }
    // Number 2 and MenuEntryCount, which is one past the last entry, both have no handler.
    QVERIFY(!findMenuHandler(table, 2));
    QVERIFY(!findMenuHandler(table, MenuEntryCount));

    // The messenger's handler does not open a screen; it only emits the chat toggle request, once.
    QSignalSpy chat(m_form.get(), &MainForm::chatToggleRequested);
    findMenuHandler(table, menuentry::Messenger)->open();
    QCOMPARE(chat.count(), 1);
}

void MenuScreensTest::aLevelOneUserSeesOnlySystemReports()
{
    start();
    logIn(QStringLiteral("viewer"));
    // A level-1 user gets only entry 4 in the icon list.
    QCOMPARE(iconListEntries(), QList<int> { 4 });
    auto* reports = m_form->iconList()->findChild<QToolButton*>(QStringLiteral("iconEntry"));
    QCOMPARE(reports->text(), QStringLiteral("System Reports\n(Cash/Charge Sales\nand Other Reports)"));
    // F3 and F6 belong to entries 0 and 3, which this user was not given. The keys are ignored
    // silently: no message and no modal window.
    QTest::keyClick(m_form.get(), Qt::Key_F3);
    QTest::keyClick(m_form.get(), Qt::Key_F6);
    QVERIFY(m_prompter->shown.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
    // The granted entry opens its placeholder until its screen exists.
    QTest::keyClick(m_form.get(), Qt::Key_F7);
    QCOMPARE(m_prompter->shown,
        QStringList { QStringLiteral("System Reports (Cash/Charge Sales and Other Reports)\n\nThis screen is "
                                     "not available in this build yet.") });
    // A subsystem's screen takes the placeholder's place.
    int opened = 0;
    // Setting a screen for the entry replaces the placeholder. The next F7 runs it once and adds
    // no message.
    m_form->setMenuEntryScreen(menuentry::Reports, [&opened] { ++opened; });
    QTest::keyClick(m_form.get(), Qt::Key_F7);
    QCOMPARE(opened, 1);
    QCOMPARE(m_prompter->shown.size(), 1);
}

void MenuScreensTest::ctrlF3OpensThePasswordEditorOnlyOnline()
{
    start();
    logIn(QStringLiteral("anna"));
    // Offline, entry 10 is neither shown nor reachable by its key.
    QVERIFY(!m_form->shownEntries().contains(10));
    QTest::keyClick(m_form.get(), Qt::Key_F3, Qt::ControlModifier);
    QVERIFY(m_prompter->shown.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
    // Only the window and shell are rebuilt; the fixture stays, so the second start uses the same
    // databases.
    m_form.reset();
    m_shell.reset();

    start(QStringLiteral("ONLINE"));
    logIn(QStringLiteral("anna"));
    QVERIFY(m_form->shownEntries().contains(10));
    QString currentUser;
    throughSupervisorCheck<MyUserForm>([&](MyUserForm* editor) {
        currentUser = editor->userLabel()->text();
        QTest::keyClicks(editor->currentBox(), QString::fromLatin1(test::ServerFixture::Password));
        QTest::keyClick(editor->currentBox(), Qt::Key_Return);
        // In the editor, Return moves focus from the current password to the new one, from there
        // to the confirm box, and from a matching confirm box to the apply button. Applying clears
        // the fields.
        QCOMPARE(editor->focusWidget(), editor->newBox());
        QTest::keyClicks(editor->newBox(), QStringLiteral("S3cond!"));
        QTest::keyClick(editor->newBox(), Qt::Key_Return);
        QTest::keyClicks(editor->confirmBox(), QStringLiteral("S3cond?"));
        QTest::keyClick(editor->confirmBox(), Qt::Key_F2); // does not match: nothing changes
        QVERIFY(!editor->newBox()->text().isEmpty());
        editor->confirmBox()->setText(QStringLiteral("S3cond!"));
        QTest::keyClick(editor->confirmBox(), Qt::Key_Return);
        QCOMPARE(editor->focusWidget(), editor->applyButton());
        QTest::keyClick(editor->applyButton(), Qt::Key_Return);
        QVERIFY(editor->newBox()->text().isEmpty());
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    // This key opens the supervisor check and so runs the callbacks registered above.
    QTest::keyClick(m_form.get(), Qt::Key_F3, Qt::ControlModifier);
    QCOMPARE(currentUser, QStringLiteral("Current User: anna"));
    QCOMPARE(m_prompter->shown.last(),
        QStringLiteral("\nHello anna.\n\nYour password was\nsuccessfully changed."));
    Database users(m_server->userDatabase(), Database::Mode::ReadOnly);
    // The account was typed in lower case but is stored in upper case. The new password is checked
    // through verifyPassword against the stored value, not compared as plain text.
    Query q(users, "SELECT password FROM logger WHERE username = 'ANNA'");
    QVERIFY(q.next());
    QVERIFY(verifyPassword(q.text(0), QStringLiteral("S3cond!")).accepted);
}

void MenuScreensTest::f9ByALevelFourUserOnABranchIsRefused()
{
    start();
    logIn(QStringLiteral("boss"));
    // Entry 6 is in the list for this level-4 user, but opening it still goes through the same
    // refusal rule as menuEntryRefusal, for a session that is offline and below level five.
    QVERIFY(iconListEntries().contains(6));
    QTest::keyClick(m_form.get(), Qt::Key_F9);
    QCOMPARE(
        m_prompter->shown, QStringList { QStringLiteral("Only Online Users can access the Library Setup.") });
}

// While the check guarding F12 is open, the strip and the four header labels are hidden and the
// status label shows the caption text in their place. Header height and content position must not
// move. After Escape everything returns and the entry stays closed.
void MenuScreensTest::theModalStatusStandsInForTheTopStrip()
{
    start();
    logIn(QStringLiteral("anna"));
    QVERIFY(m_form->topStrip()->isVisible());
    QVERIFY(m_form->iconsLabel()->isVisible());
    QVERIFY(m_form->infoToggleLabel()->isVisible());
    QString status;
    bool stripHidden = false;
    bool labelsHidden = false;
    // The header keeps its height while the status stands in for the strip: the window's content stays put.
    auto* header = m_form->findChild<QFrame*>(QStringLiteral("headerBar"));
    QVERIFY(header);
    QWidget* content = m_form->iconList();
    const int headerHeight = header->height();
    const int contentTop = content->mapTo(m_form.get(), QPoint()).y();
    int heightDuring = -1;
    int contentTopDuring = -1;
    QList<QStringList> columns;
    int columnRoom = 0;
    test::whenModal<SuperForm>([&](SuperForm* check) {
        // Pending layout work is processed before anything is measured, so the sizes read are
        // those of the modal state.
        QApplication::processEvents();
        heightDuring = header->height();
        contentTopDuring = content->mapTo(m_form.get(), QPoint()).y();
        // Columns are read only when the status widget is a ModalStatusLabel.
        auto* label = qobject_cast<ModalStatusLabel*>(m_form->modalStatus());
        if (label) {
            columns = label->columns();
            // Room is the number of whole lines that fit in the label; for example, a height of 60
            // px with 15 px line spacing gives 4.
            columnRoom = label->height() / label->fontMetrics().lineSpacing();
        }
        status = m_form->modalStatus()->isVisible() ? m_form->modalStatus()->text() : QString();
        stripHidden = !m_form->topStrip()->isVisible();
        labelsHidden = !m_form->quitLabel()->isVisible() && !m_form->iconsLabel()->isVisible()
            && !m_form->infoToggleLabel()->isVisible() && !m_form->minimizeLabel()->isVisible();
        QTest::keyClick(check, Qt::Key_Escape);
    });
    QTest::keyClick(m_form.get(), Qt::Key_F12);
    QCOMPARE(status,
        QStringLiteral(
            "Status: On Modal\nUser Administration\n(Supervisor Area)\nWindow\n  Active => \nCurrent"));
    QVERIFY(stripHidden);
    QVERIFY(labelsHidden);
    QCOMPARE(heightDuring, headerHeight);
    QCOMPARE(contentTopDuring, contentTop);
    // Every line is shown, in columns no taller than the header's room.
    QStringList shown;
    for (const QStringList& column : columns) {
        QVERIFY(column.size() <= columnRoom);
        shown << column;
    }
    // Joining the columns must give back the full status text: no line may be dropped by the
    // column split.
    QCOMPARE(shown.join(QLatin1Char('\n')), status);
    QVERIFY(!m_form->modalStatus()->isVisible());
    // Retried, because the header's height may settle only after the check has closed.
    QTRY_COMPARE(header->height(), headerHeight);
    QVERIFY(m_form->topStrip()->isVisible());
    QVERIFY(m_form->quitLabel()->isVisible());
    QVERIFY(m_prompter->shown.isEmpty()); // closing the check leaves the entry closed
}

// The cash row is written before start so that the window can find it once the monitor is on.
void MenuScreensTest::theMonitorStaysOffWithoutOptionThirteen()
{
    {
        Database korb(m_server->transactionDatabase(QStringLiteral("MAIN"), QStringLiteral("2026")));
        korb.exec(
            "INSERT INTO TRA (TRANo, tratype, recdesc, Dates, nets) VALUES ('000001', 'CSH', ?, ?, 500)",
            QStringLiteral("\u00BA"), m_server->clock.today());
    }
    start();
    logIn(QStringLiteral("anna"));
    QCOMPARE(m_form->cashValueLabel()->text(), QStringLiteral("Off"));
    // A click on the value does not turn the monitor on while option 13 is off.
    QTest::mouseClick(m_form->cashValueLabel(), Qt::LeftButton);
    QCOMPARE(m_form->cashValueLabel()->text(), QStringLiteral("Off"));
    m_server->settings->setSysOption(13, true);
    // The timer acts on every third tick only.
    m_form->cashTimerTick();
    m_form->cashTimerTick();
    QCOMPARE(m_form->cashValueLabel()->text(), QStringLiteral("Off"));
    m_form->cashTimerTick();
    QCOMPARE(m_form->cashValueLabel()->text(), QStringLiteral("P500.00"));
    // A submitted cash T.R.A. asks the window to read the monitor again at once, between the timer's ticks.
    {
        Database korb(m_server->transactionDatabase(QStringLiteral("MAIN"), QStringLiteral("2026")));
        korb.exec(
            "INSERT INTO TRA (TRANo, tratype, recdesc, Dates, nets) VALUES ('000002', 'CSH', ?, ?, 250.25)",
            QStringLiteral("\u00BA"), m_server->clock.today());
    }
    // The second row is added between ticks; refreshCashMonitor reads it at once, giving 500 +
    // 250.25 = 750.25.
    m_form->refreshCashMonitor();
    QCOMPARE(m_form->cashValueLabel()->text(), QStringLiteral("P750.25"));
}

void MenuScreensTest::theAdvertisementCountsDownAndShiftF9HidesTheTexts()
{
    // The text files are put in the server folder's Holvard subfolder before start, so the window
    // reads them at login.
    const QString holvard = m_server->serverFolder() + QStringLiteral("Holvard/");
    test::writeFile(holvard + QStringLiteral("adtext.txt"), "03/30/2026\nChristmas\n"); // 21 days after 03/09
    test::writeFile(
        holvard + QStringLiteral("textmorvane.txt"), "Inventory on Friday.\nNo sales after 3 PM.\n");
    test::writeFile(holvard + QStringLiteral("misvismorvane.txt"), "  Our mission line  \nOur vision line\n");
    start();
    logIn(QStringLiteral("anna"));
    QCOMPARE(m_form->advertisementLabel()->text(), QStringLiteral("21 days to Christmas..."));
    QVERIFY(m_form->advertisementLabel()->isVisible());
    // The mission line is shown with its surrounding spaces trimmed.
    QCOMPARE(m_form->missionLabel()->text(), QStringLiteral("Our mission line"));
    QVERIFY(m_form->informationArea()->isVisible());
    QCOMPARE(m_form->infoToggleLabel()->toolTip(),
        QStringLiteral("Click to Hide the Main Screen InfoText = Shift-F9..."));

    QTest::keyClick(m_form.get(), Qt::Key_F9, Qt::ShiftModifier);
    QVERIFY(!m_form->informationArea()->isVisible());
    // Shift-F9 also stores the hidden state in the settings, and the tooltip changes to offer
    // showing the area again.
    QVERIFY(!m_server->settings->matrixPicVisible());
    QCOMPARE(m_form->infoToggleLabel()->toolTip(),
        QStringLiteral("Click to Display the Main Screen InfoText = Shift-F9..."));
    // A click on the toggle label does what Shift-F9 does.
    QTest::mouseClick(m_form->infoToggleLabel(), Qt::LeftButton);
    QVERIFY(m_form->informationArea()->isVisible());

    // The administrator's message replaces the mission and vision and cannot be hidden.
    m_form->showAdminMessage(true);
    QCOMPARE(
        m_form->adminMessageLabel()->text(), QStringLiteral("Inventory on Friday.\nNo sales after 3 PM."));
    QVERIFY(m_form->adminMessageLabel()->isVisible());
    QVERIFY(!m_form->missionLabel()->isVisible());
    // With the administrator's message up, Shift-F9 leaves the area shown.
    QTest::keyClick(m_form.get(), Qt::Key_F9, Qt::ShiftModifier);
    QVERIFY(m_form->informationArea()->isVisible());

    // A picture named in the settings takes the place of the texts.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString file = m_server->env.path(QStringLiteral("matrix.png"));
    QVERIFY(picture.save(file));
    // The picture setting is written first; it is the call that turns the administrator's message
    // off that brings the picture into view here.
    m_server->settings->writeText(QStringLiteral("DataPath"), QStringLiteral("MatrixPicPath"), file);
    m_form->showAdminMessage(false);
    QVERIFY(m_form->informationPicture()->isVisible());
    QVERIFY(!m_form->missionLabel()->isVisible());
}

void MenuScreensTest::theShortcutsWindowListsKeysAndChoosesAnEntry()
{
    start();
    logIn(QStringLiteral("viewer"));
    QString list;
    int buttons = 0;
    QString line;
    // The window title includes two trailing spaces, which the comparison keeps.
    test::whenModal<IconsForm>([&](IconsForm* window) {
        QCOMPARE(window->windowTitle(), QStringLiteral("All Icons and Shortcuts  "));
        buttons = int(window->buttons().size());
        list = window->shortcutList()->text();
        // highlight takes an entry number; 9 is the F12 entry, whose line the window then shows.
        window->highlight(9);
        line = window->entryLine()->text();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    QTest::keyClick(m_form.get(), Qt::Key_F2);
    QCOMPARE(buttons, 5); // System Reports and the four entries of the branch's top strip
    QVERIFY(list.startsWith(
        QStringLiteral("List of Available Main Screen Keyboard Shortcuts:\nF1 = Display HELP\n")));
    QVERIFY(list.contains(
        QStringLiteral("F12 = Display User Administration\n\nCtrl-F3 = Display Password Editor")));
    QCOMPARE(line, QStringLiteral("F12 = User Administration (Supervisor Area)"));
    QVERIFY(m_prompter->shown.isEmpty());

    // F3 chooses nothing for this user; F7 chooses the reports, which the main window then opens.
    test::whenModal<IconsForm>([](IconsForm* window) {
        // F3 names entry 0, which this user does not have, so the window stays open. F7 picks
        // entry 4 and closes it.
        QTest::keyClick(window, Qt::Key_F3);
        QVERIFY(window->isVisible());
        QTest::keyClick(window, Qt::Key_F7);
    });
    // A click on the icons label opens the same window as F2. The chosen entry then opens its
    // placeholder, which gives the single message.
    QTest::mouseClick(m_form->iconsLabel(), Qt::LeftButton);
    QCOMPARE(m_prompter->shown.size(), 1);
    QVERIFY(m_prompter->shown.first().startsWith(
        QStringLiteral("System Reports (Cash/Charge Sales and Other Reports)")));
}

void MenuScreensTest::thePrinterChosenNamesEntryEleven()
{
    start();
    int asked = 0;
    std::optional<PrinterChoice> answer;
    // The chooser callback counts each call and returns whatever answer currently holds, so the
    // test can change the outcome between rounds.
    m_form->setPrinterChooser([&] {
        ++asked;
        return answer;
    });
    logIn(QStringLiteral("dev"));
    // Finds the top-strip button whose dravEntry property is 11, the printer entry.
    auto printerButton = [&]() -> QToolButton* {
        for (QToolButton* b : m_form->topStrip()->findChildren<QToolButton*>())
            if (b->property("dravEntry").toInt() == 11)
                return b;
        return nullptr;
    };
    const QString before = printerButton()->text();
    QCOMPARE(before, QStringLiteral("Printer Setup\n(Print Properties)"));
    auto pass = [](SuperForm* check) {
        QTest::keyClicks(check->userNameBox(), QStringLiteral("dev"));
        QTest::keyClicks(check->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
        QTest::keyClick(check->passwordBox(), Qt::Key_F5);
    };
    // Each Ctrl-F10 first needs a passed supervisor check, so a check handler is queued before
    // every key press.
    test::whenModal<SuperForm>(pass);
    QTest::keyClick(m_form.get(), Qt::Key_F10, Qt::ControlModifier); // cancelled: nothing changes
    QCOMPARE(asked, 1);
    QCOMPARE(printerButton()->text(), before);
    // An empty answer leaves the caption unchanged and sets no chosen printer.
    QVERIFY(!report::ChosenPrinter::current());
    answer = PrinterChoice { QStringLiteral("Epson LX-310"), QStringLiteral("LPT1:"), QString() };
    // A click on the "F5 = Login" hint logs in as F5 does.
    test::whenModal<SuperForm>([](SuperForm* check) {
        QTest::keyClicks(check->userNameBox(), QStringLiteral("dev"));
        QTest::keyClicks(check->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
        auto* hint = check->findChild<QLabel*>(QStringLiteral("loginHint"));
        QVERIFY(hint);
        QTest::mouseClick(hint, Qt::LeftButton);
    });
    QTest::keyClick(m_form.get(), Qt::Key_F10, Qt::ControlModifier);
    QCOMPARE(asked, 2);
    QCOMPARE(printerButton()->text(), QStringLiteral("Epson LX-310\nat: LPT1:"));
    // The tooltip is the one-line caption followed by the key.
    QCOMPARE(printerButton()->toolTip(), QStringLiteral("Epson LX-310 at: LPT1: = Ctrl-F10"));
    // Every later print of the run goes to that printer.
    QVERIFY(report::ChosenPrinter::current());
    QCOMPARE(report::ChosenPrinter::current()->printerName, QStringLiteral("Epson LX-310"));
    QVERIFY(report::ChosenPrinter::current()->outputFile.isEmpty());

    // A PDF file chosen in place of a printer takes the later prints instead.
    const QString file = m_server->env.path(QStringLiteral("prints/all.pdf"));
    // The third field repeats the path. With it set, the chosen printer takes an output file and
    // an empty printer name.
    answer = PrinterChoice { QStringLiteral("PDF file"), file, file };
    test::whenModal<SuperForm>(pass);
    QTest::keyClick(m_form.get(), Qt::Key_F10, Qt::ControlModifier);
    QCOMPARE(printerButton()->text(), QStringLiteral("PDF file\nat: ") + file);
    QCOMPARE(report::ChosenPrinter::current()->outputFile, file);
    QVERIFY(report::ChosenPrinter::current()->printerName.isEmpty());
    // Cancelling keeps the choice.
    answer.reset();
    test::whenModal<SuperForm>(pass);
    QTest::keyClick(m_form.get(), Qt::Key_F10, Qt::ControlModifier);
    QCOMPARE(report::ChosenPrinter::current()->outputFile, file);
    // The chosen printer is static state that outlives this window, so it is cleared for later
    // tests.
    report::ChosenPrinter::clear();
}

void MenuScreensTest::theIconListFlowsIntoColumnsAndTheStripScrolls()
{
    start();
    logIn(QStringLiteral("dev"));
    // At the full window size, every icon of the level-5 user fits in one column.
    QCOMPARE(m_form->iconColumns(), 1);
    // A screen smaller than the window's layout would like (the window is laid over the whole screen).
    m_form->setMinimumSize(1, 1);
    m_form->resize(560, 330);
    QTRY_VERIFY(m_form->iconColumns() > 1);
    auto* right = m_form->findChild<QLabel*>(QStringLiteral("stripRightArrow"));
    QVERIFY(right);
    QTRY_VERIFY(right->isVisible());
    QList<QToolButton*> strip = m_form->topStrip()->findChildren<QToolButton*>();
    QVERIFY(!strip.last()->isVisible());
    // Clicking at least as many times as there are buttons is enough to reach the end, as long as
    // each click moves by at least one button.
    for (int i = 0; i < strip.size(); ++i)
        QTest::mouseClick(right, Qt::LeftButton);
    QVERIFY(strip.last()->isVisible());
    QVERIFY(!strip.first()->isVisible());
}

void MenuScreensTest::aSearchAreaAndAMemberViewPlugIn()
{
    start();
    // Plain labels stand in for the two plug-in areas; only their visibility is checked.
    auto* search = new QLabel(QStringLiteral("search bar"));
    auto* member = new QLabel(QStringLiteral("member view"));
    m_form->setSearchArea(search);
    m_form->setMemberView(member);
    QVERIFY(!search->isVisible()); // logged out: the search bar is hidden
    int searchKeys = 0;
    int escapes = 0;
    // The search handler counts each key it gets and returns true, marking it handled.
    m_form->setSearchBarKeyHandler([&](int, Qt::KeyboardModifiers) { return ++searchKeys > 0; });
    // The escape handler reports that it handled the key only on its first call; on the second
    // call the form falls back to the quit question.
    m_form->setEscapeHandler([&] { return ++escapes == 1; });
    logIn(QStringLiteral("anna"));
    QVERIFY(search->isVisible());
    QVERIFY(member->isVisible());
    QTest::keyClick(m_form.get(), Qt::Key_5, Qt::ControlModifier);
    QTest::keyClick(m_form.get(), Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(searchKeys, 2);
    // The first Escape closes something of the member screens; the second asks the quit question.
    m_prompter->messageAnswers = { 3 };
    QTest::keyClick(m_form.get(), Qt::Key_Escape);
    QVERIFY(m_prompter->shown.isEmpty());
    QTest::keyClick(m_form.get(), Qt::Key_Escape);
    QCOMPARE(m_prompter->shown.size(), 1);
}

void MenuScreensTest::theCaptionPanelAndTheMessengerEntry()
{
    start();
    logIn(QStringLiteral("anna"));
    QToolButton* messenger = nullptr;
    // Entry 1 is the messenger's button in the top strip.
    for (QToolButton* b : m_form->topStrip()->findChildren<QToolButton*>())
        if (b->property("dravEntry").toInt() == 1)
            messenger = b;
    QVERIFY(messenger);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    // Enter and leave events are sent directly, standing in for hovering, so the test needs no
    // real pointer movement.
    QApplication::sendEvent(messenger, &enter);
    QCOMPARE(m_form->captionPanel()->text(), QStringLiteral("Morvane Messenger (Official Communicator)"));
    QApplication::sendEvent(messenger, &leave);
    QVERIFY(m_form->captionPanel()->text().isEmpty());
    // While the chat is marked open, the same hover offers to hide it.
    m_form->setChatOpen(true);
    QApplication::sendEvent(messenger, &enter);
    QCOMPARE(m_form->captionPanel()->text(), QStringLiteral("Hide Morvane Messenger"));

    // The messenger is not granted when logged in: it asks the supervisor check first, then the chat is
    // asked to toggle. It shows no modal status: the top strip stays.
    QSignalSpy toggled(m_form.get(), &MainForm::chatToggleRequested);
    bool stripShownDuringCheck = false;
    auto passCheck = [&](SuperForm* check) {
        stripShownDuringCheck = m_form->topStrip()->isVisible();
        QTest::keyClicks(check->userNameBox(), QStringLiteral("dev"));
        QTest::keyClicks(check->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
        QTest::keyClick(check->passwordBox(), Qt::Key_F5);
    };
    test::whenModal<SuperForm>(passCheck);
    QTest::keyClick(m_form.get(), Qt::Key_F4);
    QCOMPARE(toggled.count(), 1);
    QVERIFY(stripShownDuringCheck);
    // Ctrl-F4 while the chat is open leaves it at once: that key is no menu entry then.
    QTest::keyClick(m_form.get(), Qt::Key_F4, Qt::ControlModifier);
    QCOMPARE(toggled.count(), 2);
    QVERIFY(!QApplication::activeModalWidget());
    // A check left with Escape toggles nothing.
    test::whenModal<SuperForm>([](SuperForm* check) { QTest::keyClick(check, Qt::Key_Escape); });
    QTest::keyClick(m_form.get(), Qt::Key_F4);
    QCOMPARE(toggled.count(), 2);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(m_prompter->shown.isEmpty());
    QVERIFY(m_form->topStrip()->isVisible());
}

void MenuScreensTest::lockDate2000TakesTheDateOffTheStatusBar()
{
    start();
    logIn(QStringLiteral("dev"));
    // No lock-date row: everything up to 01/01/2050 is locked.
    QCOMPARE(m_form->lockDateLabel()->text(), QStringLiteral("Lock Date: 01/01/2050"));
    QVERIFY(m_form->lockDateLabel()->isVisible());
    QString caption;
    throughSupervisorCheck<SupervisorForm>([&](SupervisorForm* screen) {
        QVERIFY(screen->lockDateButton()->isVisible()); // a level-5 user
        m_prompter->inputAnswers = { QStringLiteral("01/01/2000") };
        // The prompter supplies the typed date when the lock-date button asks for it. This value
        // switches the lock off, which the check against readLockDate confirms below.
        QTest::mouseClick(screen->lockDateButton(), Qt::LeftButton);
        caption = screen->lockDateButton()->text();
        QTest::keyClick(screen, Qt::Key_Escape);
    });
    QTest::keyClick(m_form.get(), Qt::Key_F12);
    // The button caption keeps its & accelerator before the date.
    QCOMPARE(caption, QStringLiteral("&Lock Date 01/01/2000"));
    QVERIFY(m_form->lockDateLabel()->text().isEmpty());
    // The switched-off lock takes the label off the status bar completely, not only its text.
    QVERIFY(!m_form->lockDateLabel()->isVisible());
    QVERIFY(readLockDate(m_server->libraryDatabase(), QStringLiteral("100201")).disabled());
}

void MenuScreensTest::aTamperedLockDateRowLocksEverything()
{
    // A lock-date row is stored properly for the fixture's area code before the window starts.
    writeLockDate(
        m_server->libraryDatabase(), QStringLiteral("100201"), QDate(2026, 1, 31), QStringLiteral("DEV"));
    start();
    logIn(QStringLiteral("anna"));
    QCOMPARE(m_form->lockDateLabel()->text(), QStringLiteral("Lock Date: 01/31/2026"));
    {
        Database library(m_server->libraryDatabase());
        // The row's date is then changed by raw SQL, without writeLockDate.
        library.exec("UPDATE DUMMY SET areadesc = '01/31/2020' WHERE areacode = '100201'");
    }
    m_prompter->messageAnswers = { 2 }; // I want to Switch User.
    QTest::keyClick(m_form.get(), Qt::Key_Escape);
    QTRY_VERIFY(m_form->loginPanelShown());
    // The second login asks for a branch and year, and the chooser supplies them.
    m_chooser.answers = { BranchSelection { QStringLiteral("MAIN"), QStringLiteral("2026") } };
    // The previous login's name is still in the box; clearing it stops the keystrokes being added
    // to it.
    m_form->userNameBox()->clear();
    logIn(QStringLiteral("anna"));
    // After the direct edit, the next login shows the default lock date rather than the edited
    // one.
    QCOMPARE(m_form->lockDateLabel()->text(), QStringLiteral("Lock Date: 01/01/2050"));
}

void MenuScreensTest::theStatusBarShowsTheLockDateAsTyped()
{
    {
        // A branch missing from the outlet list has no area code, so no lock-date row can hold the date.
        Database users(m_server->userDatabase());
        users.exec("DELETE FROM outlets");
    }
    start();
    logIn(QStringLiteral("dev"));
    QCOMPARE(m_form->lockDateLabel()->text(), QStringLiteral("Lock Date: 01/01/2050"));
    throughSupervisorCheck<SupervisorForm>([&](SupervisorForm* screen) {
        m_prompter->inputAnswers = { QStringLiteral("02/28/2026") };
        QTest::mouseClick(screen->lockDateButton(), Qt::LeftButton);
        QTest::keyClick(screen, Qt::Key_Escape);
    });
    QTest::keyClick(m_form.get(), Qt::Key_F12);
    // The typed date shows even though no row could store it, so the status bar follows the lock
    // date the shell holds.
    QCOMPARE(m_form->lockDateLabel()->text(), QStringLiteral("Lock Date: 02/28/2026"));
    QCOMPARE(m_shell->lockDate().setBy, QStringLiteral("dev")); // the user name as typed at login
}

void MenuScreensTest::aLevelFourAdministratorSeesNoLevelFiveAccounts()
{
    {
        Database users(m_server->userDatabase());
        users.exec(
            "INSERT INTO logger (username, realname, password, levels, namecode, outlet) VALUES ('SUSAN', "
            "'SUPER SUSAN', 'x', 4, '000000', 'MAIN')");
    }
    const Session session = adminSession(QStringLiteral("BOSS"), 4);
    UserAdministration admin(session, *m_server->settings, *m_prompter, m_server->clock);
    SupervisorForm screen(admin, session.userName, *m_server->settings, *m_prompter);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // The screen opens with the signed-in account's name filled in and the grid under a cover.
    QCOMPARE(screen.userNameBox()->text(), QStringLiteral("BOSS"));
    QVERIFY(screen.cover()->isVisible());
    QVERIFY(!screen.lockDateButton()->isVisible()); // level 4
    QVERIFY(!screen.addButton()->isVisible());
    // All seven accounts are listed under the cover, with every password masked.
    QCOMPARE(screen.grid()->rowCount(), 7); // every account under the cover
    for (int r = 0; r < screen.grid()->rowCount(); ++r)
        QCOMPARE(screen.grid()->item(r, 2)->text(), QStringLiteral("********"));

    // Return in the name box moves focus to the password box, and F4 there unlocks the screen.
    QTest::keyClick(screen.userNameBox(), Qt::Key_Return);
    QVERIFY(screen.currentPasswordBox()->hasFocus());
    QTest::keyClicks(screen.currentPasswordBox(), QString::fromLatin1(test::ServerFixture::Password));
    QTest::keyClick(screen.currentPasswordBox(), Qt::Key_F4);
    QVERIFY(!screen.cover()->isVisible());
    QVERIFY(screen.addButton()->isVisible());
    QVERIFY(screen.userNameBox()->isReadOnly());
    QStringList shown;
    for (int r = 0; r < screen.grid()->rowCount(); ++r)
        shown << screen.grid()->item(r, 0)->text();
    // Once unlocked, five accounts are listed, two fewer than under the cover, with the signed-in
    // account first.
    QCOMPARE(shown,
        (QStringList { QStringLiteral("BOSS"), QStringLiteral("ANNA"), QStringLiteral("FARAWAY"),
            QStringLiteral("NOBRANCH"), QStringLiteral("VIEWER") }));

    // Deleting one's own row is refused; Escape locks the list again, then closes the screen.
    screen.selectRow(0);
    QTest::keyClick(screen.grid(), Qt::Key_F7);
    QCOMPARE(m_prompter->shown.last(), QStringLiteral("Sorry, You cannot DELETE your own user account."));
    // Escape in the grid puts the cover back and the full seven rows return. A second Escape, from
    // the name box, closes the screen.
    QTest::keyClick(screen.grid(), Qt::Key_Escape);
    QVERIFY(screen.cover()->isVisible());
    QVERIFY(screen.lockDateButton()->isVisible());
    QCOMPARE(screen.grid()->rowCount(), 7);
    QTest::keyClick(screen.userNameBox(), Qt::Key_Escape);
    QVERIFY(!screen.isVisible());
}

void MenuScreensTest::pickListsEndWithNothingFollowsAndWrap()
{
    const Session session = adminSession(QStringLiteral("DEV"), 5);
    UserAdministration admin(session, *m_server->settings, *m_prompter, m_server->clock);
    SupervisorForm screen(admin, session.userName, *m_server->settings, *m_prompter);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QTest::keyClicks(screen.currentPasswordBox(), QString::fromLatin1(test::ServerFixture::Password));
    QTest::keyClick(screen.currentPasswordBox(), Qt::Key_F4);
    // Same unlock sequence as above, for a level-5 account; locked() on the administration object
    // confirms it.
    QVERIFY(!admin.locked());
    int viewer = -1;
    for (int r = 0; r < screen.grid()->rowCount(); ++r)
        if (screen.grid()->item(r, 0)->text() == QLatin1String("VIEWER"))
            viewer = r;
    QVERIFY(viewer >= 0);
    // Insert on the Level column opens that column's pick list for the row.
    screen.grid()->setCurrentCell(viewer, int(UserColumn::Level));
    QTest::keyClick(screen.grid(), Qt::Key_Insert);
    QVERIFY(screen.pickListShown());
    QListWidget* pick = screen.pickList();
    // Five levels plus a closing line. Navigation skips the closing line in both directions.
    QCOMPARE(pick->count(), 6);
    QCOMPARE(pick->item(5)->text(), QStringLiteral("--- Nothing Follows ---"));
    QCOMPARE(pick->currentRow(), 0);
    QTest::keyClick(pick, Qt::Key_Up); // wraps past the closing line to the last level
    QCOMPARE(pick->currentRow(), 4);
    QTest::keyClick(pick, Qt::Key_Down);
    QCOMPARE(pick->currentRow(), 0);
    QTest::keyClick(pick, Qt::Key_Down);
    QTest::keyClick(pick, Qt::Key_Down);
    QTest::keyClick(pick, Qt::Key_Return); // ENCODERS - 3
    QVERIFY(!screen.pickListShown());
    Database users(m_server->userDatabase(), Database::Mode::ReadOnly);
    Query q(users, "SELECT levels FROM logger WHERE username = 'VIEWER'");
    QVERIFY(q.next());
    // Row 2 stored level 3, so each row is one level above its index, and the choice is written to
    // the database as soon as Return is pressed.
    QCOMPARE(q.integer(0), 3);

    // Escape closes an open pick list before anything else.
    screen.grid()->setCurrentCell(0, int(UserColumn::Outlet));
    QTest::keyClick(screen.grid(), Qt::Key_Insert);
    QVERIFY(screen.pickListShown());
    QTest::keyClick(pick, Qt::Key_Escape);
    QVERIFY(!screen.pickListShown());
    // The pick list consumes the Escape, so the administration stays unlocked.
    QVERIFY(!admin.locked());
}

// QTEST_MAIN creates the application object the widgets need and runs the private slots. The moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(MenuScreensTest)
#include "MenuScreensTest.moc"
