// The member screens in their places on the main window: shown after the login, with the search bar's
// keys and Escape handed over by the window.
#include "members/ui/MainFormMembers.h"

#include "foundation/Database.h"
#include "foundation/Settings.h"
#include "foundation/ui/WindowConventions.h"
#include "members/RecordingAlertSender.h"
#include "members/ui/AddForm.h"
#include "members/ui/DocumentList.h"
#include "members/ui/DocumentPanel.h"
#include "members/ui/LookupGrid.h"
#include "members/ui/MemberViewPanel.h"
#include "members/ui/SearchBar.h"
#include "session/MainShell.h"
#include "session/ServerFixture.h"
#include "session/Voice.h"
#include "session/ui/MainForm.h"
#include "support/FileFaults.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace drav;
using namespace drav::ui;

// Drives the real MainForm with the member screens attached, using a server fixture, a scripted
// prompter and a recording speaker. A new set of objects is built in init() for every test
// function.
class MainFormMembersTest : public QObject
{
    Q_OBJECT

private slots:
    // Turning animation off lets visibility checks right after a key or click see the final state.
    void initTestCase() { WindowConventions::setAnimate(false); }
    void init()
    {
        // The objects are built in dependency order. The shell takes the server's settings, clock
        // and startup, the prompter and the voice. The form is built over the shell, and the
        // context takes the shell's session.
        m_server = std::make_unique<test::ServerFixture>();
        m_server->settings->setSysOption(14, false); // screens appear at once
        m_prompter = std::make_unique<test::ScriptedPrompter>();
        m_voice = std::make_unique<Voice>(m_speaker, false);
        m_shell = std::make_unique<MainShell>(
            *m_server->settings, *m_prompter, m_server->clock, *m_voice, m_server->startup(),
            [](int, int) { return 1; }, m_started.starter());
        m_form = std::make_unique<MainForm>(
            *m_shell, *m_server->settings, *m_prompter, m_server->clock, *m_voice);
        m_form->setBranchChooser(&m_chooser);
        m_context = std::make_unique<MemberScreenContext>(MemberScreenContext {
            m_shell->session(), *m_server->settings, m_server->clock, *m_prompter, m_alerts });
        // attachMemberScreens returns the screen pointers kept in m_screens, which the tests use
        // to reach the search bar, member view and document panel.
        m_screens = attachMemberScreens(*m_form, *m_context);
        m_form->resize(1200, 780);
        m_form->show();
        // Waits until the window is active, so that the key clicks the tests send reach its
        // widgets.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    // Objects are destroyed in reverse order of dependence: the form before the shell it was built
    // over, the context before the server whose settings and clock it refers to.
    void cleanup()
    {
        m_form.reset();
        m_shell.reset();
        m_context.reset();
        m_server.reset();
    }

    void theSearchBarAppearsAfterTheLoginAndOwnsItsKeys();
    void aDamagedFileIsSaidAsSuchNotAsNothingFound();
    void theWindowControlsHideWhileTheMemberScreenIsOpen_data();
    void theWindowControlsHideWhileTheMemberScreenIsOpen();
    void savingALongAddressKeepsTheWindowOnTheScreen_data();
    void savingALongAddressKeepsTheWindowOnTheScreen();
    void doubleClickingADocumentOpensTheRowClicked();

private:
    // Return in the user-name box moves on to the password. F5 in the password box submits, as the
    // loggedIn() checks after these keys show.
    void logIn(const QString& user)
    {
        QTest::keyClicks(m_form->userNameBox(), user);
        QTest::keyClick(m_form->userNameBox(), Qt::Key_Return);
        QTest::keyClicks(m_form->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
        QTest::keyClick(m_form->passwordBox(), Qt::Key_F5);
    }
    // The labels of the header that act on the main window itself, as shown now.
    QStringList shownWindowControls() const
    {
        // Collects the texts of the visible header labels in a fixed order, so comparisons of the
        // result depend on order too.
        QStringList shown;
        for (QLabel* label :
            { m_form->iconsLabel(), m_form->infoToggleLabel(), m_form->minimizeLabel(), m_form->quitLabel() })
            if (label->isVisible())
                shown << label->text();
        return shown;
    }
    // Where a widget stands in the main window.
    QRect inWindow(const QWidget* widget) const
    {
        // Maps the widget's origin into form coordinates, so its rectangle can be tested against
        // m_form->rect().
        return QRect(widget->mapTo(m_form.get(), QPoint(0, 0)), widget->size());
    }

    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::ScriptedPrompter> m_prompter;
    test::ScriptedChooser m_chooser;
    test::StartedPrograms m_started;
    test::RecordingSpeaker m_speaker;
    RecordingAlertSender m_alerts;
    std::unique_ptr<Voice> m_voice;
    std::unique_ptr<MainShell> m_shell;
    std::unique_ptr<MainForm> m_form;
    std::unique_ptr<MemberScreenContext> m_context;
    MainFormMembers m_screens;
};

void MainFormMembersTest::theSearchBarAppearsAfterTheLoginAndOwnsItsKeys()
{
    SearchBar* bar = m_screens.searchBar;
    // The search bar stays hidden until the login succeeds.
    QVERIFY(!bar->isVisible());
    QTest::keyClicks(m_form->userNameBox(), QStringLiteral("Anna"));
    QTest::keyClick(m_form->userNameBox(), Qt::Key_Return);
    QTest::keyClicks(m_form->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
    QTest::keyClick(m_form->passwordBox(), Qt::Key_F5);
    QVERIFY(m_shell->loggedIn());
    QVERIFY(bar->isVisible());
    // The search kind combo offers five entries once logged in.
    QCOMPARE(bar->searchCombo()->count(), 5);

    bar->searchText()->setFocus();
    QTest::keyClicks(bar->searchText(), QStringLiteral("rey"));
    QVERIFY(bar->listShown());
    // Three letters are enough to open the result list. Row 1 holds member 000012.
    QCOMPARE(bar->resultList()->item(1)->text(), QStringLiteral("REYES, ANNA (BAUTISTA) - 000012"));
    // Escape on the main screen closes the list first, then the member view, before any quit question.
    QTest::keyClick(bar->searchText(), Qt::Key_Escape);
    QVERIFY(!bar->listShown());
    // With the list closed, the two Returns open the member view. Escape then closes it without
    // any question reaching the prompter.
    QTest::keyClick(bar->searchText(), Qt::Key_Return);
    QTest::keyClick(bar->searchText(), Qt::Key_Return);
    QVERIFY(m_screens.memberView->isVisible());
    QTest::keyClick(bar->searchText(), Qt::Key_Escape);
    QVERIFY(!m_screens.memberView->isVisible());
    QVERIFY(m_prompter->shown.isEmpty());

    // Ctrl-7 chooses the D.R. position, which shows the rate marker.
    QTest::keyClick(bar->searchText(), Qt::Key_7, Qt::ControlModifier);
    // Ctrl-7 gives position 2 and shows the rate marker. Ctrl-5 goes back to position 0 and hides
    // it.
    QCOMPARE(bar->position(), 2);
    QVERIFY(m_form->rateMarker()->isVisible());
    QTest::keyClick(bar->searchText(), Qt::Key_5, Qt::ControlModifier);
    QCOMPARE(bar->position(), 0);
    QVERIFY(!m_form->rateMarker()->isVisible());
}

// A damaged members page after the login: the search says what is wrong with the file, never that nothing
// was found, and the program goes on.
void MainFormMembersTest::aDamagedFileIsSaidAsSuchNotAsNothingFound()
{
    SearchBar* bar = m_screens.searchBar;
    QTest::keyClicks(m_form->userNameBox(), QStringLiteral("Anna"));
    QTest::keyClick(m_form->userNameBox(), Qt::Key_Return);
    QTest::keyClicks(m_form->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
    QTest::keyClick(m_form->passwordBox(), Qt::Key_F5);
    QVERIFY(m_shell->loggedIn());
    // The MEMBERS table is damaged only after the login, so the failure shows up in the search and
    // not at startup.
    test::spoilTable(m_shell->session().paths.transactionDatabase, QStringLiteral("MEMBERS"));
    const QString damaged = QStringLiteral("KORB.mdb is damaged: database disk image is malformed.");

    bar->searchText()->setFocus();
    // One typed letter already runs a search. The result is the damage message, shown exactly
    // once, with no empty list.
    QTest::keyClicks(bar->searchText(), QStringLiteral("r"));
    QVERIFY(!bar->listShown());
    QCOMPARE(m_prompter->shown, QStringList { damaged });

    m_prompter->shown.clear();
    // Searching directly by code meets the same damaged table and reports the same single message.
    // The member view stays hidden.
    bar->ExecSearch(QStringLiteral("000012"));
    QCOMPARE(m_prompter->shown, QStringList { damaged });
    QVERIFY(!m_screens.memberView->isVisible());
}

void MainFormMembersTest::theWindowControlsHideWhileTheMemberScreenIsOpen_data()
{
    // The button is stored as an int so it fits a QTest data column. It is turned back into the
    // option button in the test.
    QTest::addColumn<int>("button");
    QTest::newRow("adding a member") << int(SearchBar::AddNewButton);
    QTest::newRow("editing the shown member") << int(SearchBar::EditButton);
}

void MainFormMembersTest::theWindowControlsHideWhileTheMemberScreenIsOpen()
{
    QFETCH(int, button);
    logIn(QStringLiteral("Dev"));
    QVERIFY(m_shell->loggedIn());
    SearchBar* bar = m_screens.searchBar;
    bar->ExecSearch(QStringLiteral("000012"));
    QVERIFY(m_screens.memberView->isVisible());
    // With a member shown, all four header labels M, J, _ and X are visible before the form opens.
    const QStringList before = shownWindowControls();
    QCOMPARE(before,
        (QStringList { QStringLiteral("M"), QStringLiteral("J"), QStringLiteral("_"), QStringLiteral("X") }));

    QStringList whileOpen;
    bool opened = false;
    // whenModal runs the callback once an AddForm is running modal. The callback records the
    // visible controls, then rejects the form so the click below returns.
    test::whenModal<AddForm>([&](AddForm* form) {
        opened = true;
        whileOpen = shownWindowControls();
        form->done(QDialog::Rejected);
    });
    QTest::mouseClick(bar->optionButton(button), Qt::LeftButton);
    QVERIFY(opened);
    // "X" and "_" are not offered while the screen stands over the window, and neither are "M" and "J".
    QVERIFY2(whileOpen.isEmpty(), qPrintable(whileOpen.join(QLatin1Char(' '))));
    // QTRY_COMPARE polls for a while rather than checking once, giving the labels time to come
    // back after the form closes.
    QTRY_COMPARE(shownWindowControls(), before);
}

void MainFormMembersTest::savingALongAddressKeepsTheWindowOnTheScreen_data()
{
    QTest::addColumn<QString>("address");
    // Four copies of the phrase are cut to 255 characters and trimmed, so the first row is at most
    // 255 characters and breaks at spaces. The second row is 255 letters with no space at all.
    const QString words
        = QStringLiteral("BLOCK 12 LOT 34 PHASE 2 SAMPAGUITA STREET CORNER ILANG-ILANG ROAD ");
    QTest::newRow("words") << QString(words + words + words + words).left(255).trimmed();
    QTest::newRow("one word of 255 letters") << QString(255, QLatin1Char('W'));
}

void MainFormMembersTest::savingALongAddressKeepsTheWindowOnTheScreen()
{
    QFETCH(QString, address);
    {
        // The status and the area added here give the Status and Outlet look-ups in the add form
        // something to choose. The Database object closes its scope before the login.
        Database library(m_server->libraryDatabase());
        library.exec("INSERT INTO STATCODE (statcode, statdesc) VALUES ('1', 'DEALER')");
        library.exec(
            "INSERT INTO AREA (codes, description, description2) VALUES ('100201', 'MAIN', 'BRANCH')");
    }
    logIn(QStringLiteral("Dev"));
    QVERIFY(m_shell->loggedIn());
    SearchBar* bar = m_screens.searchBar;
    const QSize size = m_form->size();

    // A new member, its status and outlet chosen with the look-up arrows, and a long first address.
    bool saved = false;
    // Fills the names, picks the status and outlet through their arrows, and takes the grid's
    // current row with Return when the grid opens. It then types the address and saves with F2. A
    // non-empty savedCode means the save succeeded. A form still visible after that is rejected so
    // that exec returns.
    test::whenModal<AddForm>([&](AddForm* form) {
        QTest::keyClicks(form->field(MemberField::LastName), QStringLiteral("bautista"));
        QTest::keyClicks(form->field(MemberField::FirstName), QStringLiteral("jose"));
        for (const MemberField f : { MemberField::Status, MemberField::Outlet }) {
            QTest::mouseClick(form->lookupArrow(f), Qt::LeftButton);
            if (form->lookupGrid()->isVisible())
                QTest::keyClick(form->lookupGrid()->table(), Qt::Key_Return);
        }
        form->field(MemberField::Address1)->setFocus();
        QTest::keyClicks(form->field(MemberField::Address1), address);
        QTest::keyClick(form->field(MemberField::Address1), Qt::Key_F2);
        saved = !form->savedCode().isEmpty();
        if (form->isVisible())
            form->done(QDialog::Rejected);
    });
    QTest::mouseClick(bar->optionButton(SearchBar::AddNewButton), Qt::LeftButton);
    // On failure, every text the prompter showed is printed, joined by '|'.
    QVERIFY2(saved, qPrintable(m_prompter->shown.join(QLatin1Char('|'))));
    QTRY_VERIFY(m_screens.memberView->isVisible());
    // The member view must show the address exactly as typed, with nothing cut off.
    QCOMPARE(m_screens.memberView->shownValue(QStringLiteral("1stAddress:")), address);

    // The window keeps its size, all it shows fits into it, and its controls stay inside it.
    auto checkFits = [&](const char* when) {
        QApplication::processEvents();
        QVERIFY2(m_form->size() == size, when);
        QVERIFY2(m_form->layout()->minimumSize().width() <= size.width(), when);
        QVERIFY2(m_form->rect().contains(inWindow(m_form->quitLabel())), when);
        QCOMPARE(m_form->quitLabel()->size(), QSize(34, 34));
        QVERIFY2(m_form->rect().contains(inWindow(m_form->cashValueLabel())), when);
        QVERIFY2(m_form->rect().contains(inWindow(m_form->memberViewHost())), when);
    };
    checkFits("after saving");
    // A window this wide has room for the picture and the signature side by side.
    QVERIFY(m_screens.memberView->picturesSideBySide());

    // Opening the member again and closing the screen changes nothing.
    test::whenModal<AddForm>(
        [](AddForm* form) { QTest::keyClick(form->field(MemberField::LastName), Qt::Key_Escape); });
    QTest::mouseClick(bar->optionButton(SearchBar::EditButton), Qt::LeftButton);
    checkFits("after the member screen closed");
}

void MainFormMembersTest::doubleClickingADocumentOpensTheRowClicked()
{
    {
        // Parties of every length, so that opening one changes the lines above the list.
        Database korb(m_server->transactionDatabase(QStringLiteral("MAIN"), QStringLiteral("2026")));
        // Rows 11 to 24 cycle through three party shapes. When n % 3 is 0 the name is long, with
        // n*3 X's appended (n = 12 gives 36). When it is 1 the name is empty, otherwise short.
        // Opening different documents therefore changes the lines above the list.
        for (int n = 11; n <= 24; ++n) {
            const QString party = n % 3 == 0
                ? QStringLiteral("DELA CRUZ-BAUTISTA Y SANTOS DE LOS REYES, MARIA CONCEPCION DEL ROSARIO %1")
                      .arg(QString(n * 3, QLatin1Char('X')))
                : n % 3 == 1 ? QString()
                             : QStringLiteral("REYES, ANNA B.");
            // Each number is n zero-padded to six digits (11 gives "000011"), dated n days after
            // 2026-03-01, so all 14 belong to member 000012.
            korb.exec(
                "INSERT INTO TRA (TRANo, Dates, OutCode, outdesc, NameCode, namedesc, reccode, recdesc, "
                "tratype, discount) VALUES (?, ?, '100201', 'MAIN', '000012', ?, '000001', 'ANNA', 'OTC', "
                "0)",
                QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')), QDate(2026, 3, 1).addDays(n), party);
        }
    }
    logIn(QStringLiteral("Dev"));
    SearchBar* bar = m_screens.searchBar;
    // After choosing the search kind, searching 000017 opens one of the seeded documents in the
    // panel.
    bar->chooseKind(1);
    bar->ExecSearch(QStringLiteral("000017"));
    DocumentPanel* panel = m_screens.documents;
    QVERIFY(panel->isVisible());
    const QSize size = m_form->size();
    DocumentList* list = panel->documentList();

    // Each row that shows, the one cut by the list's lower edge too, is double-clicked as a person does:
    // press and release, the program carries on between the clicks, then the second press.
    QTest::mouseClick(panel->listArrow(), Qt::LeftButton);
    // The list holds all 14 documents, numbered 11 to 24.
    QCOMPARE(list->rowCount(), 14);
    QStringList wrong;
    int tried = 0;
    for (int row = 0; row < list->rowCount(); ++row) {
        // Opening a document closes the list, so the arrow is clicked again before each row is
        // tried.
        if (!panel->listOpen())
            QTest::mouseClick(panel->listArrow(), Qt::LeftButton);
        QVERIFY(panel->listOpen());
        // A row's rectangle is clipped to the viewport. Rows showing less than 3 pixels are
        // skipped, while a partly cut row that still shows 3 or more is tried.
        const QRect line
            = list->visualRect(list->model()->index(row, 1)).intersected(list->viewport()->rect());
        if (line.height() < 3)
            continue;
        const QString clicked = list->number(row);
        const QPoint at = line.center();
        QWidget* viewport = list->viewport();
        // Press, release, a 20 ms pause, then a second press, a double-click event and a release:
        // the event order of a real double click.
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QTest::qWait(20);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        ++tried;
        // After the double click the list must be closed, and the number field must show the row
        // that was clicked. Any mismatch is listed.
        if (panel->listOpen() || panel->numberField()->text() != clicked)
            wrong << clicked + QStringLiteral(" opened ") + panel->numberField()->text();
    }
    // The rows move by one between the two clicks (as when the window is moved under the pointer): the
    // row the first click chose is opened, not the one that came under the pointer.
    QTest::mouseClick(panel->listArrow(), Qt::LeftButton);
    QVERIFY(panel->listOpen());
    list->scrollToTop();
    QScrollBar* scroll = list->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    QWidget* viewport = list->viewport();
    const QPoint at = list->visualRect(list->model()->index(1, 1)).center();
    const QString first = list->number(1);
    // Events are sent with explicit timestamps, so the gap between the two clicks is fixed and
    // does not depend on real time.
    const ulong time = 500000;
    auto send = [&](QEvent::Type type, Qt::MouseButtons held, ulong when) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(when);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, time);
    send(QEvent::MouseButtonRelease, Qt::NoButton, time + 60);
    QCOMPARE(panel->numberField()->text(), first);
    // Scrolling by one between the clicks puts row 2 under the pointer. The second click must
    // still open the row chosen by the first.
    scroll->setValue(scroll->value() + 1);
    QCOMPARE(list->indexAt(at).row(), 2);
    send(QEvent::MouseButtonPress, Qt::LeftButton, time + 150);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, time + 150);
    send(QEvent::MouseButtonRelease, Qt::NoButton, time + 210);
    QVERIFY(!panel->listOpen());
    QCOMPARE(panel->numberField()->text(), first);

    // At least three rows must have been tried, so the loop cannot pass without testing anything.
    // The failure text gives the row count and the list height.
    QVERIFY2(tried >= 3,
        qPrintable(
            QStringLiteral("%1 rows, list %2 high").arg(list->rowCount()).arg(list->viewport()->height())));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    QCOMPARE(m_form->size(), size);
    // After the last document opens, keyboard focus is back in the search text.
    QVERIFY(bar->searchText()->hasFocus());
}

QTEST_MAIN(MainFormMembersTest)
#include "MainFormMembersTest.moc"
