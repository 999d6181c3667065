// The chat pane in the main window: joining at login, posting with the box's lock, hiding and showing,
// polling, the call by name and leaving, driven with keys and clicks.

#include "chat/ui/ChatPane.h"

#include "chat/ChatRoom.h"
#include "chat/ChatStore.h"
#include "chat/ChatText.h"
#include "chat/ui/ChatScreens.h"
#include "chat/ui/ChatView.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "foundation/report/ui/GuiReportRunner.h"
#include "foundation/report/ui/ReportPreviewWindow.h"
#include "foundation/ui/ClickableLabel.h"
#include "foundation/ui/FocusHighlight.h"
#include "foundation/ui/WindowHelpers.h"
#include "session/MainShell.h"
#include "session/ServerFixture.h"
#include "session/Voice.h"
#include "session/ui/HelpLauncher.h"
#include "session/ui/HelpWindow.h"
#include "session/ui/MainForm.h"
#include "session/ui/SuperForm.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace drav;
using namespace drav::ui;
using namespace Qt::StringLiterals;

namespace {

// Keeps what would have gone to the company.
class KeptSender : public chat::ChatSender
{
public:
    // Holds a reference to the test's m_sent, which lives as long as the test object and so
    // outlasts the ChatScreens that receives this sender as a unique_ptr.
    explicit KeptSender(QList<chat::ChatHandOver>& kept)
        : m_kept(kept)
    { }
    // Always reports success, so every post counts as sent.
    bool send(const chat::ChatHandOver& message) override
    {
        m_kept.append(message);
        return true;
    }

private:
    QList<chat::ChatHandOver>& m_kept;
};

// The text of a PDF file, as pdftotext reads it.
QString pdfText(const QString& pdf)
{
    // pdftotext with -layout writes the text to standard output ("-"); a run over 60 seconds or a
    // non-zero exit yields an empty string, so the contains checks fail instead of the test
    // hanging.
    QProcess process;
    process.start(u"pdftotext"_s, { u"-layout"_s, pdf, u"-"_s });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Each slot starts from init's fresh server, prompter, voice and chat database, calls start() to
// build the main window, and usually logs in before driving the chat pane through ChatScreens.
class ChatPaneTest : public QObject
{
    Q_OBJECT

private slots:
    // Installed once for the whole run, before any window is built.
    void initTestCase() { FocusHighlight::install(); }
    void init();
    void cleanup();

    void loginJoinsAndShowsTheConversation();
    void enterSendsAndLocksTheBoxForThreeSeconds();
    void closeLabelHidesAndF4ShowsAgain();
    void newRowsBlinkUntilTheUserPosts();
    void aCallByNameOpensTheHiddenPaneAndSpeaks();
    void switchUserLeavesTheRoom();
    void aDamagedChatDatabaseLeavesOneLine();
    void publicMessageFromTheBoxSwitchesTheMainScreen();
    void onlineJoinAndChangeBranchKeepTheOnlineList();
    void clickingATutorialBubbleSelectsItsTopic();
    void printLogGoesToThePreviewOrThePrinter();
    void thePaneAsPeopleSeeIt();
    void aTextLeftByAnotherScreenWaitsInTheBox();

private:
    void start(const QString& commandLine = QString());
    void logIn(const QString& user);
    void addRow(const QString& when, const QString& user, const QString& message);
    // The point of the viewport where bubble index is shown (null when it is out of sight).
    QPoint pointOfBubble(int index) const;

    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::ScriptedPrompter> m_prompter;
    test::RecordingSpeaker m_speaker;
    std::unique_ptr<Voice> m_voice;
    test::ScriptedChooser m_chooser;
    std::unique_ptr<MainShell> m_shell;
    std::unique_ptr<MainForm> m_form;
    ChatScreens* m_chat = nullptr;
    // Filled by KeptSender with every post that would go to the company; init empties it.
    QList<chat::ChatHandOver> m_sent;
    QString m_chatDatabase;
};

void ChatPaneTest::init()
{
    // A new server fixture for each test; its settings and clock are what MainShell and MainForm
    // are built over.
    m_server = std::make_unique<test::ServerFixture>();
    m_prompter = std::make_unique<test::ScriptedPrompter>();
    m_voice = std::make_unique<Voice>(m_speaker, true);
    m_server->settings->setSysOption(14, false);
    m_sent.clear();
    m_speaker.spoken.clear();
    m_chatDatabase = m_server->serverFolder() + u"/Holvard/chatter.mdb"_s;
    // Removed before being created, so each test starts from an empty chat schema whatever the
    // previous one left.
    QFile::remove(m_chatDatabase);
    schema::createDatabaseFile(m_chatDatabase, schema::DbKind::Chat);
    // Three rows dated before any login: a message of BEN's, his join row and one of ANNA's, which
    // the pane later shows as the user's own.
    addRow(u"2026-03-08 09:00:00"_s, u"BEN"_s, u"good morning MAIN -NORTH v5.1"_s);
    addRow(u"2026-03-09 08:00:00"_s, u"BEN"_s, chat::joinText(u"BEN"_s));
    addRow(u"2026-03-09 08:30:00"_s, u"ANNA"_s, u"stock count at noon -MAIN v5.1"_s);
}

void ChatPaneTest::cleanup()
{
    // Form first, then shell, then server: the form was built over the shell, and both over the
    // server's settings and clock, so each goes before what it refers to.
    m_form.reset();
    m_shell.reset();
    m_server.reset();
}

void ChatPaneTest::addRow(const QString& when, const QString& user, const QString& message)
{
    // A connection of its own, separate from the pane's, opened and closed for each row.
    Database db(m_chatDatabase);
    chat::ChatStore(db).insert(fromStorageDateTime(when), user, message);
}

void ChatPaneTest::start(const QString& commandLine)
{
    // The command line goes through the server's startup, which is how start(u"ONLINE") gives the
    // online test its online session; the two callbacks answer 1 and true to every call.
    m_shell = std::make_unique<MainShell>(
        *m_server->settings, *m_prompter, m_server->clock, *m_voice, m_server->startup(commandLine),
        [](int, int) { return 1; }, [](const QString&, const QString&) { return true; });
    m_form
        = std::make_unique<MainForm>(*m_shell, *m_server->settings, *m_prompter, m_server->clock, *m_voice);
    // The scripted chooser answers the change-branch dialog; its answers are queued by the test
    // that clicks it.
    m_form->setBranchChooser(&m_chooser);
    // ChatScreens gets a KeptSender over m_sent, so posts land in that list instead of going out.
    m_chat = new ChatScreens(*m_form, m_shell->session(), *m_server->settings, *m_prompter, m_server->clock,
        *m_voice, std::make_unique<KeptSender>(m_sent), m_shell->startup().folders);
    m_form->resize(1366, 768);
    m_form->show();
    // Waiting for activation and for the user name box's focus makes the key clicks of logIn land
    // in the login fields.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTRY_VERIFY(m_form->userNameBox()->hasFocus());
}

void ChatPaneTest::logIn(const QString& user)
{
    QTest::keyClicks(m_form->userNameBox(), user);
    // Return after the name, the password typed into its box, then F5 submits the login; the
    // hidden login panel confirms it went through.
    QTest::keyClick(m_form->userNameBox(), Qt::Key_Return);
    QTest::keyClicks(m_form->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
    QTest::keyClick(m_form->passwordBox(), Qt::Key_F5);
    QVERIFY(!m_form->loginPanelShown());
}

void ChatPaneTest::loginJoinsAndShowsTheConversation()
{
    start();
    // The pane appears only with a login.
    QVERIFY(!m_chat->pane()->isVisible());
    logIn(u"anna"_s);
    QVERIFY(m_chat->pane()->isVisible());
    QVERIFY(m_form->chatOpen());
    // While the pane is shown the poll runs at the shown interval; hidden, it switches to the
    // hidden one.
    QCOMPARE(m_chat->pollTimer()->interval(), chat::ChatRoom::ShownIntervalMs);
    QVERIFY(m_chat->pollTimer()->isActive());
    // Title, two date separators and the two messages; the join row is passed over on a full redraw.
    const QList<chat::Bubble>& bubbles = m_chat->room()->conversation().bubbles();
    // Worked count: the title 1, separators for 03-08 and 03-09 2, BEN's and ANNA's messages 2,
    // makes 5; ANNA's row is last and counts as the user's own though the login was typed as anna.
    QCOMPARE(bubbles.size(), 5);
    QCOMPARE(bubbles[4].kind, chat::Bubble::Kind::Own);
    QCOMPARE(m_chat->pane()->messageBox()->maxLength(), m_shell->session().chatLengthLimit());
    // At a branch the join row stays local: nothing is sent or stored.
    QVERIFY(m_sent.isEmpty());
    Database db(m_chatDatabase);
    // Still the three rows from init: the local join added nothing to the store.
    QCOMPARE(chat::ChatStore(db).rowsAfter(0).size(), 3);
}

void ChatPaneTest::enterSendsAndLocksTheBoxForThreeSeconds()
{
    start();
    logIn(u"anna"_s);
    QLineEdit* box = m_chat->pane()->messageBox();
    box->setFocus();
    QTest::keyClicks(box, u"it's ready"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(m_sent.size(), 1);
    // The apostrophe is stored as a backtick and the post is signed with the branch and the
    // session's version text.
    QCOMPARE(m_sent[0].messagez, u"it`s ready -MAIN "_s + m_shell->session().versionText);
    QCOMPARE(m_prompter->shown, QStringList { chat::sentMessage() });
    QVERIFY(box->text().isEmpty());
    // After a send the box empties and shows the wait placeholder while it is locked.
    QCOMPARE(box->placeholderText(), u"Wait a second..."_s);
    // Locked: a second message cannot be typed and sent meanwhile.
    QTest::keyClicks(box, u"again"_s);
    QTest::keyClick(box, Qt::Key_Return);
    // Typing and Return during the lock send nothing; the count stays at one.
    QCOMPARE(m_sent.size(), 1);
    // The lock lasts about three seconds; waiting up to five covers it before the send label is
    // tried.
    QTRY_COMPARE_WITH_TIMEOUT(box->placeholderText(), u"Type Message Here"_s, 5000);
    QVERIFY(!m_chat->pane()->locked());
    QTest::keyClicks(box, u"again"_s);
    QTest::mouseClick(m_chat->pane()->sendLabel(), Qt::LeftButton);
    QCOMPARE(m_sent.size(), 2);
}

void ChatPaneTest::aTextLeftByAnotherScreenWaitsInTheBox()
{
    start();
    // Before a login there is no room to place it in.
    QVERIFY(!m_chat->placeText(u"too early"_s));
    logIn(u"anna"_s);
    QTest::mouseClick(m_chat->pane()->closeLabel(), Qt::LeftButton);
    QVERIFY(!m_chat->pane()->isVisible());

    // Placing text on a hidden pane shows it again and marks the chat open in the main form.
    QVERIFY(m_chat->placeText(u"Re: DELA CRUZ, JUAN D. - 000002: "_s));
    QVERIFY(m_chat->pane()->isVisible());
    QVERIFY(m_form->chatOpen());
    QLineEdit* box = m_chat->pane()->messageBox();
    QCOMPARE(box->text(), u"Re: DELA CRUZ, JUAN D. - 000002: "_s);
    QVERIFY(box->hasFocus());
    // Focus and a cursor at the end let the user type straight on after the placed text.
    QCOMPARE(box->cursorPosition(), box->text().size());
    // Placed, not sent: the user finishes the message and sends it.
    QVERIFY(m_sent.isEmpty());
    QTest::keyClicks(box, u"is she paid up?"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(m_sent.size(), 1);
    QVERIFY(m_sent[0].messagez.startsWith(u"Re: DELA CRUZ, JUAN D. - 000002: is she paid up?"_s));

    // A text beyond the box's limit is cut to it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_chat->pane()->locked(), 5000);
    QVERIFY(m_chat->placeText(QString(400, u'x')));
    // 400 characters are cut to the session's chat length limit.
    QCOMPARE(box->text().size(), m_shell->session().chatLengthLimit());
}

void ChatPaneTest::closeLabelHidesAndF4ShowsAgain()
{
    start();
    logIn(u"anna"_s);
    QTest::mouseClick(m_chat->pane()->closeLabel(), Qt::LeftButton);
    QVERIFY(!m_chat->pane()->isVisible());
    QVERIFY(!m_form->chatOpen());
    // Hidden, the poll keeps running but at the hidden interval.
    QCOMPARE(m_chat->pollTimer()->interval(), chat::ChatRoom::HiddenIntervalMs);
    QVERIFY(m_chat->pollTimer()->isActive());
    // The messenger's entry asks the supervisor check, as every entry not granted when logged in does.
    auto passCheck = [](SuperForm* check) {
        QTest::keyClicks(check->userNameBox(), u"dev"_s);
        QTest::keyClicks(check->passwordBox(), QString::fromLatin1(test::ServerFixture::Password));
        QTest::keyClick(check->passwordBox(), Qt::Key_F5);
    };
    m_form->setFocus();
    // whenModal is armed before F4 because the supervisor check is modal and would block the key
    // click until passCheck answers it with the dev login.
    test::whenModal<SuperForm>(passCheck);
    QTest::keyClick(m_form.get(), Qt::Key_F4);
    QVERIFY(m_chat->pane()->isVisible());
    QCOMPARE(m_chat->pollTimer()->interval(), chat::ChatRoom::ShownIntervalMs);
    // Ctrl-F4 leaves the open chat at once.
    m_form->setFocus();
    QTest::keyClick(m_form.get(), Qt::Key_F4, Qt::ControlModifier);
    QVERIFY(!m_chat->pane()->isVisible());
}

void ChatPaneTest::newRowsBlinkUntilTheUserPosts()
{
    start();
    logIn(u"anna"_s);
    QVERIFY(!m_chat->pane()->blinking());
    addRow(u"2026-03-09 10:20:00"_s, u"BEN"_s, u"new stock arrived -NORTH v5.1"_s);
    // poll() is called directly instead of waiting for the timer, so the new row arrives at a
    // known moment.
    m_chat->poll();
    QVERIFY(m_chat->pane()->blinking());
    QCOMPARE(m_chat->pane()->titleLabel()->text(), u"New message received...  "_s);
    // The caption takes the row's time, 10:20:00, in 12-hour form with AM, followed by the
    // poster's name.
    QCOMPARE(m_chat->room()->conversation().bubbles().last().caption, u"10:20:00 AM - BEN"_s);
    // Nothing new: the blinking goes on, nothing is added.
    const qsizetype count = m_chat->room()->conversation().bubbles().size();
    m_chat->poll();
    QCOMPARE(m_chat->room()->conversation().bubbles().size(), count);
    QTest::keyClicks(m_chat->pane()->messageBox(), u"thanks"_s);
    QTest::keyClick(m_chat->pane()->messageBox(), Qt::Key_Return);
    // Posting a message is what stops the blinking and restores the title.
    QVERIFY(!m_chat->pane()->blinking());
    QCOMPARE(m_chat->pane()->titleLabel()->text(), u"Chat, Queries, Suggestions, Etc.  "_s);
}

void ChatPaneTest::aCallByNameOpensTheHiddenPaneAndSpeaks()
{
    start();
    logIn(u"anna"_s);
    QTest::mouseClick(m_chat->pane()->closeLabel(), Qt::LeftButton);
    // Speech from the login is cleared so only the call's sentence is compared.
    m_speaker.spoken.clear();
    // The row writes Anna in a different case from the login anna, and the call is still taken as
    // hers.
    addRow(u"2026-03-09 10:21:00"_s, u"BEN"_s, u"Anna@ please call the office -NORTH v5.1"_s);
    m_chat->poll();
    QVERIFY(m_chat->pane()->isVisible());
    QCOMPARE(m_chat->room()->lastCaller(), u"BEN"_s);
    // The spoken sentence uses the login name as typed, anna.
    QCOMPARE(m_speaker.spoken, QStringList { chat::callSentence(u"anna"_s) });
}

void ChatPaneTest::switchUserLeavesTheRoom()
{
    start();
    logIn(u"anna"_s);
    // Queued before the key, since the prompt that Escape raises takes its answer from this list.
    m_prompter->messageAnswers << 2; // "I want to Switch User."
    m_form->setFocus();
    QTest::keyClick(m_form.get(), Qt::Key_Escape);
    QVERIFY(m_form->loginPanelShown());
    QVERIFY(!m_chat->pane()->isVisible());
    // Leaving also stops the poll timer, unlike hiding, which only slows it.
    QVERIFY(!m_chat->pollTimer()->isActive());
    QVERIFY(!m_chat->joined());
    QVERIFY(!m_form->chatOpen());
}

void ChatPaneTest::aDamagedChatDatabaseLeavesOneLine()
{
    // 4096 bytes of 'x' leave a file that exists but cannot be read as a database.
    test::writeFile(m_chatDatabase, QByteArray(4096, 'x'));
    start();
    logIn(u"anna"_s);
    QVERIFY(m_chat->pane()->isVisible());
    // The pane still opens with a single bubble, and problem() holds the read error.
    QCOMPARE(m_chat->room()->conversation().bubbles().size(), 1);
    QVERIFY(m_chat->room()->problem().startsWith(u"The chat room cannot be read now: "_s));
    QFile::remove(m_chatDatabase);
    // With the file gone the next poll reports a different problem: not unreadable but missing.
    m_chat->poll();
    QCOMPARE(m_chat->room()->problem(), u"The chat room is not available: its database cannot be found."_s);
}

void ChatPaneTest::publicMessageFromTheBoxSwitchesTheMainScreen()
{
    start();
    logIn(u"boss"_s);
    QVERIFY(!m_form->adminMessageShown());
    QLineEdit* box = m_chat->pane()->messageBox();
    QTest::keyClicks(box, u"/PUBLIC Branch closes at 3 PM"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(m_form->adminMessageShown());
    // Only the text after /PUBLIC reaches the main screen's admin message.
    QCOMPARE(m_form->adminMessageLabel()->text(), u"Branch closes at 3 PM"_s);
    QCOMPARE(m_prompter->shown.last(), u"Public message successfully posted."_s);
    // A command is handled locally and never sent to the company.
    QVERIFY(m_sent.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!m_chat->pane()->locked(), 5000);
    // Lower-case /clearpublic is accepted as well.
    QTest::keyClicks(box, u"/clearpublic"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!m_form->adminMessageShown());
    QCOMPARE(m_prompter->shown.last(), u"Public message successfully cleared."_s);
}

void ChatPaneTest::onlineJoinAndChangeBranchKeepTheOnlineList()
{
    // Started with ONLINE, so the join row is written to the chat database instead of staying
    // local as at a branch.
    start(u"ONLINE"_s);
    logIn(u"anna"_s);
    // Right after login the online list is still empty; it fills only once a poll reads it.
    QCOMPARE(m_chat->pane()->onlineLabel()->text(), u"Online User(s): "_s);
    m_chat->poll();
    // The join row is stored at the company's own installation and shows as the user's join bubble.
    QCOMPARE(m_chat->pane()->onlineLabel()->text(), u"Online User(s): anna"_s);
    QCOMPARE(m_chat->room()->conversation().bubbles().last().kind, chat::Bubble::Kind::Join);
    QVERIFY(m_chat->room()->conversation().bubbles().last().text.startsWith(u"You joined the chatroom..."_s));
    // The change-branch button leaves the room and the login that follows joins it again.
    m_chooser.answers << BranchSelection { u"MAIN"_s, u"2026"_s };
    QTest::mouseClick(m_form->changeBranchLabel(), Qt::LeftButton);
    Database db(m_chatDatabase);
    const QList<chat::ChatRow> rows = chat::ChatStore(db).rowsAfter(0);
    QStringList texts;
    for (const chat::ChatRow& row : rows)
        texts << row.messagez;
    // mid(3) skips init's three rows; the join at login, the leave at the branch change and the
    // join at the next login follow in that order.
    QCOMPARE(texts.mid(3),
        (QStringList { chat::joinText(u"anna"_s), chat::leftText(u"anna"_s), chat::joinText(u"anna"_s) }));
    // After leaving and joining again, anna appears once in the online list, neither twice nor
    // missing.
    QCOMPARE(chat::ChatStore(db).onlineUsers(), QStringList { u"anna"_s });
    QVERIFY(m_chat->pane()->isVisible());
}

QPoint ChatPaneTest::pointOfBubble(int index) const
{
    ChatView* view = m_chat->pane()->view();
    // Samples the viewport every 4 px across and 2 px down and returns the first sampled point
    // inside the bubble; with no hit it returns a null QPoint, which is how an out-of-sight bubble
    // shows.
    for (int y = 0; y < view->viewport()->height(); y += 2) {
        for (int x = 0; x < view->viewport()->width(); x += 4) {
            if (view->bubbleAt(QPoint(x, y)) == index)
                return QPoint(x, y);
        }
    }
    return {};
}

void ChatPaneTest::clickingATutorialBubbleSelectsItsTopic()
{
    // Two tutorial rows dated between init's rows and the login; their numbers, 12 and 7, are what
    // the clicks select.
    addRow(u"2026-03-09 09:10:00"_s, u"MORVANE"_s,
        u"<Click this Message to View Online Tutorial No. 12> -v5.1"_s);
    addRow(u"2026-03-09 09:11:00"_s, u"MORVANE"_s,
        u"<Click this Message to View Online Tutorial No. 7> -v5.1"_s);
    start();
    HelpLauncher* help = m_form->helpLauncher();
    // Written after start so the launcher's file paths are known, and before the clicks; topic 7
    // gets no file.
    test::writeFile(help->indexFile(), "<html><body><h1>Help</h1></body></html>");
    test::writeFile(help->topicFile(12), "<html><body><h1>Tutorial twelve</h1></body></html>");
    logIn(u"anna"_s);
    QSignalSpy selected(m_chat, &ChatScreens::tutorialSelected);
    ChatView* view = m_chat->pane()->view();
    const QList<chat::Bubble>& bubbles = m_chat->room()->conversation().bubbles();
    // Finds a bubble by its tutorial number, -1 when none has it.
    auto bubbleOf = [&bubbles](int number) {
        for (int i = 0; i < bubbles.size(); ++i) {
            if (bubbles[i].tutorial == number)
                return i;
        }
        return -1;
    };
    // Topic 12 has its own page; topic 7 has none, so the help opens at its index. The second click finds
    // the window the first one opened and turns its page.
    const struct
    {
        int number;
        QString page;
    } cases[] = { { 12, help->topicFile(12) }, { 7, help->indexFile() } };
    for (const auto& c : cases) {
        const int index = bubbleOf(c.number);
        // Index 0 is the title bubble, so a found tutorial has an index above 0.
        QVERIFY(index > 0);
        const QPoint point = pointOfBubble(index);
        QVERIFY(!point.isNull());
        // The click goes to the viewport at the sampled point, where bubbleAt maps it back to the
        // bubble.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(selected.last().first().toInt(), c.number);
        QCOMPARE(m_chat->selectedTutorial(), c.number);
        // The help window is looked up by its title each time, not held by the test.
        auto* window = qobject_cast<HelpWindow*>(findWindowByTitle(HelpWindow::title()));
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(QFileInfo(window->page()).absoluteFilePath(), QFileInfo(c.page).absoluteFilePath());
    }
    QCOMPARE(selected.count(), 2);
    // Another bubble selects nothing and leaves the help as it is.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(selected.count(), 2);
    QCOMPARE(m_chat->selectedTutorial(), 7);
    // Closed here so the help window does not stay open into later tests.
    findWindowByTitle(HelpWindow::title())->close();
}

void ChatPaneTest::printLogGoesToThePreviewOrThePrinter()
{
    // The chat log template and the company header as the program folder holds them; an archive with a line
    // of its own.
    const paths::ProgramFolders folders = m_server->startup().folders;
    QDir().mkpath(folders.dummyFolder());
    // The report template is copied from the build tree into the program's dummy folder, where the
    // print expects to find chatlog.rpt.
    QVERIFY(QFile::copy(test::TestEnvironment::buildRoot() + u"/Systems/dummy/chatlog.rpt"_s,
        paths::join(folders.dummyFolder(), u"chatlog.rpt"_s)));
    // Both header databases are created before PutMyHeaders writes the company's header into that
    // folder.
    for (const char16_t* file : { paths::name::Headers1Database, paths::name::Headers2Database })
        schema::createDatabaseFile(
            paths::join(folders.dummyFolder(), QString::fromUtf16(file)), schema::DbKind::Headers);
    const QString company = u"MORVANE TRADING NORTH"_s;
    PutMyHeaders(folders.dummyFolder(), CompanyHeader { company, u"12 Rizal Ave."_s, {}, {} });
    // Archive number 3 lives in ChatBack as chatter03.mdb and holds one February line that the
    // current database lacks.
    const QString archive = m_server->serverFolder() + u"/Holvard/ChatBack/chatter03.mdb"_s;
    QDir().mkpath(QFileInfo(archive).absolutePath());
    schema::createDatabaseFile(archive, schema::DbKind::Chat);
    {
        Database db(archive);
        chat::ChatStore(db).insert(fromStorageDateTime(u"2026-02-27 16:00:00"_s), u"BEN"_s,
            u"inventory of February closed -NORTH v5.1"_s);
    }
    start();
    logIn(u"anna"_s);
    const QString printed = m_server->env.path(u"printed/chatlog.pdf"_s);
    int previews = 0;
    // The setup is applied to the report runner the chat uses: previews are counted and checked,
    // and printing is sent to a PDF file.
    m_chat->setReportRunnerSetup([&](report::GuiReportRunner& runner) {
        runner.setPreviewHook([&](report::ReportPreviewWindow& window) {
            ++previews;
            QCOMPARE(window.windowTitle(), u"Chat Log"_s);
            QVERIFY(window.isModal());
            QVERIFY(window.pageCount() >= 1);
            // The Escape is queued with a zero timer, so it reaches the preview once its modal
            // loop runs and closes it, letting the command return.
            QTimer::singleShot(0, &window, [&window] { QTest::keyClick(&window, Qt::Key_Escape); });
        });
        runner.setPrinterSetup([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
        });
    });

    // Texts found only in the current database and only in archive 3, telling which database went
    // onto the page.
    const QString current = u"stock count at noon"_s;
    const QString archived = u"inventory of February closed"_s;
    // Lower-case /printlog 3 works as a command too; the preview cases leave no file, so their
    // page text is not checked.
    const struct
    {
        const char* name;
        QString text;
        int destination; // the settings' print destination: 0 preview, 1 printer
        int previews; // previews shown by this text
        QString shows; // on the printed page
        QString notShown;
    } cases[] = {
        { "current_to_printer", u"/PRINTLOG"_s, 1, 0, current, archived },
        { "archive_to_printer", u"/printlog 3"_s, 1, 0, archived, current },
        { "current_to_preview", u"/PRINTLOG"_s, 0, 1, {}, {} },
        { "archive_to_preview", u"/PRINTLOG 3"_s, 0, 1, {}, {} },
    };
    QLineEdit* box = m_chat->pane()->messageBox();
    for (const auto& c : cases) {
        QFile::remove(printed);
        previews = 0;
        m_server->settings->setPrintDestination(c.destination);
        // Each command locks the box like a post, so every case waits for the unlock first.
        QTRY_VERIFY_WITH_TIMEOUT(!m_chat->pane()->locked(), 5000);
        const qsizetype messages = m_prompter->shown.size();
        QTest::keyClicks(box, c.text);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY2(previews == c.previews, c.name);
        // The prompter's list must not grow: any message shown here would be an error.
        QVERIFY2(m_prompter->shown.size() == messages,
            qPrintable(m_prompter->shown.join(u" | "_s))); // no error shown
        if (c.destination == 1) {
            // The printed PDF is read back as text to prove which database was printed.
            const QString text = pdfText(printed);
            QVERIFY2(text.contains(u"CHAT LOG"_s), qPrintable(text));
            QVERIFY2(text.contains(company), c.name);
            QVERIFY2(text.contains(c.shows), c.name);
            QVERIFY2(!text.contains(c.notShown), c.name);
        } else {
            QVERIFY2(!QFileInfo::exists(printed), c.name);
        }
    }
    // A command never goes to the company.
    QVERIFY(m_sent.isEmpty());

    // An archive that is not there: nothing is printed or shown, the user is told which file is missing.
    QFile::remove(printed);
    previews = 0;
    m_server->settings->setPrintDestination(1);
    QTRY_VERIFY_WITH_TIMEOUT(!m_chat->pane()->locked(), 5000);
    // There is no chatter04.mdb, so this command must stop before any preview or print.
    QTest::keyClicks(box, u"/PRINTLOG 4"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(previews, 0);
    QVERIFY(!QFileInfo::exists(printed));
    QVERIFY(m_prompter->shown.last().contains(u"chatter04.mdb"_s));
}

void ChatPaneTest::thePaneAsPeopleSeeIt()
{
    // A public row with the marker and the matching text file make the admin message show after
    // the poll.
    addRow(u"2026-03-09 09:00:00"_s, u"BOSS"_s,
        QString::fromUtf16(chat::marker::Public) + u"Inventory count on Friday"_s);
    test::writeFile(m_server->serverFolder() + u"/Holvard/textmorvane.txt"_s, "Inventory count on Friday");
    start();
    logIn(u"anna"_s);
    // Rows added after login reach the pane on the poll below: a join, a call to ANNA, her reply,
    // a hide and a leave.
    addRow(u"2026-03-09 10:00:00"_s, u"BEN"_s, chat::joinText(u"BEN"_s));
    addRow(u"2026-03-09 10:01:00"_s, u"BEN"_s, u"ANNA@ can you check the D.R. of yesterday? -NORTH v5.1"_s);
    addRow(u"2026-03-09 10:02:00"_s, u"ANNA"_s, u"Yes, it is posted. -MAIN v5.1"_s);
    addRow(u"2026-03-09 10:03:00"_s, u"CARL"_s, chat::hideText(u"CARL"_s));
    addRow(u"2026-03-09 10:04:00"_s, u"BEN"_s, chat::leftText(u"BEN"_s));
    {
        Database db(m_chatDatabase);
        chat::ChatStore store(db);
        // The online list is set straight in the store; the label shows it in this order.
        store.addOnline(u"BEN"_s);
        store.addOnline(u"BOSS"_s);
    }
    m_chat->poll();
    QVERIFY(m_form->adminMessageShown());
    QCOMPARE(m_chat->pane()->onlineLabel()->text(), u"Online User(s): BEN, BOSS"_s);
    // Screenshots are saved only when DRAV_SCREENSHOT_DIR is set; the third is taken with the view
    // scrolled to the top.
    const QString folder = qEnvironmentVariable("DRAV_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QVERIFY(m_form->grab().save(folder + u"/chat-main-window.png"_s));
        QVERIFY(m_chat->pane()->grab().save(folder + u"/chat-pane.png"_s));
        m_chat->pane()->view()->verticalScrollBar()->setValue(0);
        QVERIFY(m_chat->pane()->grab().save(folder + u"/chat-pane-top.png"_s));
    }
    // The newest bubble is the lowest, and within the view.
    const chat::BubbleLayout& layout = m_chat->pane()->view()->layout();
    // One geometry per bubble: every bubble is laid out.
    QCOMPARE(layout.geometries().size(), m_chat->room()->conversation().bubbles().size());
    // The last row, BEN's leave, comes out as a Quit bubble.
    QCOMPARE(m_chat->room()->conversation().bubbles().last().kind, chat::Bubble::Kind::Quit);
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(ChatPaneTest)
#include "ChatPaneTest.moc"
