// The member screens in their places on the main window: shown after the login, with the search bar's
// keys and Escape handed over by the window.
#include "members/ui/MainFormMembers.h"

#include "foundation/Settings.h"
#include "foundation/ui/WindowConventions.h"
#include "members/RecordingAlertSender.h"
#include "members/ui/MemberViewPanel.h"
#include "members/ui/SearchBar.h"
#include "session/MainShell.h"
#include "session/ServerFixture.h"
#include "session/Voice.h"
#include "session/ui/MainForm.h"
#include "support/FileFaults.h"
#include "support/ScriptedPrompter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

using namespace drav;
using namespace drav::ui;

class MainFormMembersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowConventions::setAnimate(false); }
    void init()
    {
        m_server = std::make_unique<test::ServerFixture>();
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
        m_screens = attachMemberScreens(*m_form, *m_context);
        m_form->resize(1200, 780);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    void cleanup()
    {
        m_form.reset();
        m_shell.reset();
        m_context.reset();
        m_server.reset();
    }

    void theSearchBarAppearsAfterTheLoginAndOwnsItsKeys();
    void aDamagedFileIsSaidAsSuchNotAsNothingFound();

private:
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
    QVERIFY(!bar->isVisible());
    QTest::keyClicks(m_form->userNameBox(), QStringLiteral("Anna"));
    QTest::keyClick(m_form->userNameBox(), Qt::Key_Return);
    QTest::keyClicks(m_form->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
    QTest::keyClick(m_form->passwordBox(), Qt::Key_F5);
    QVERIFY(m_shell->loggedIn());
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->searchCombo()->count(), 5);

    bar->searchText()->setFocus();
    QTest::keyClicks(bar->searchText(), QStringLiteral("rey"));
    QVERIFY(bar->listShown());
    QCOMPARE(bar->resultList()->item(1)->text(), QStringLiteral("REYES, ANNA (BAUTISTA) - 000012"));
    // Escape on the main screen closes the list first, then the member view, before any quit question.
    QTest::keyClick(bar->searchText(), Qt::Key_Escape);
    QVERIFY(!bar->listShown());
    QTest::keyClick(bar->searchText(), Qt::Key_Return);
    QTest::keyClick(bar->searchText(), Qt::Key_Return);
    QVERIFY(m_screens.memberView->isVisible());
    QTest::keyClick(bar->searchText(), Qt::Key_Escape);
    QVERIFY(!m_screens.memberView->isVisible());
    QVERIFY(m_prompter->shown.isEmpty());

    // Ctrl-7 chooses the D.R. position, which shows the rate marker.
    QTest::keyClick(bar->searchText(), Qt::Key_7, Qt::ControlModifier);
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
    test::spoilTable(m_shell->session().paths.transactionDatabase, QStringLiteral("MEMBERS"));
    const QString damaged = QStringLiteral("KORB.mdb is damaged: database disk image is malformed.");

    bar->searchText()->setFocus();
    QTest::keyClicks(bar->searchText(), QStringLiteral("r"));
    QVERIFY(!bar->listShown());
    QCOMPARE(m_prompter->shown, QStringList { damaged });

    m_prompter->shown.clear();
    bar->ExecSearch(QStringLiteral("000012"));
    QCOMPARE(m_prompter->shown, QStringList { damaged });
    QVERIFY(!m_screens.memberView->isVisible());
}

QTEST_MAIN(MainFormMembersTest)
#include "MainFormMembersTest.moc"
