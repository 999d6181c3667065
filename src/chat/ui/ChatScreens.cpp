/*
 * Connects the main window to a chat room. Opening a session builds a ChatRoom from the session
 * and settings, and closing the session leaves the room and drops it. In between, the pane is
 * shown or hidden while a timer keeps calling poll, which redraws the pane and answers calls to
 * this user. The object also carries out the room's printing and public-message actions, and
 * attachChatScreens sets it up with an FTP sender that works in a temporary folder.
 */
#include "chat/ui/ChatScreens.h"

#include "agents/CurlFtpClient.h"
#include "agents/FtpTimeouts.h"
#include "chat/ChatLog.h"
#include "chat/ChatRoom.h"
#include "chat/ChatText.h"
#include "chat/FtpChatSender.h"
#include "chat/ui/ChatPane.h"
#include "chat/ui/ChatView.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/report/ui/GuiReportRunner.h"
#include "session/Session.h"
#include "session/Voice.h"
#include "session/ui/HelpLauncher.h"
#include "session/ui/MainForm.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace drav::ui {

using namespace Qt::StringLiterals;

ChatScreens::ChatScreens(MainForm& form, const Session& session, Settings& settings, Prompter& prompter,
    const Clock& clock, Voice& voice, std::unique_ptr<chat::ChatSender> sender, paths::ProgramFolders folders)
    : QObject(&form)
    , m_form(form)
    , m_session(session)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_clock(clock)
    , m_voice(voice)
    , m_sender(std::move(sender))
    , m_folders(std::move(folders))
    , m_pane(new ChatPane)
    , m_timer(new QTimer(this))
{
    // The pane is made without a parent and handed to the form here.
    form.setChatPane(m_pane);
    connect(m_timer, &QTimer::timeout, this, &ChatScreens::poll);
    connect(m_pane, &ChatPane::sendRequested, this, &ChatScreens::send);
    connect(m_pane, &ChatPane::closeRequested, this, &ChatScreens::close);
    connect(m_pane->view(), &ChatView::bubbleClicked, this, &ChatScreens::bubbleClicked);
    connect(&form, &MainForm::sessionOpened, this, &ChatScreens::join);
    connect(&form, &MainForm::sessionClosing, this, &ChatScreens::leave);
    connect(&form, &MainForm::chatToggleRequested, this, &ChatScreens::toggle);
}

ChatScreens::~ChatScreens() = default;

QString ChatScreens::windowTitle() const
{
    return m_form.windowTitle();
}

void ChatScreens::join()
{
    chat::ChatContext context;
    context.user = m_session.userName;
    context.level = m_session.level;
    context.online = m_session.online;
    context.outlet = m_session.userOutlet;
    context.version = m_session.versionText;
    context.chatDatabase = m_session.paths.chatDatabase;
    context.holvardFolder = paths::ServerLayout(m_session.paths.serverFolder).holvardFolder();
    context.programFolder = m_folders.programFolder;
    // A new room per session; joining opens the pane at once.
    m_room = std::make_unique<chat::ChatRoom>(context, m_settings, m_prompter, m_clock, *m_sender, *this);
    // The view reads the room's own Conversation, so it must be detached before the room goes (see
    // leave).
    m_pane->view()->setConversation(&m_room->conversation());
    m_pane->setLengthLimit(m_session.chatLengthLimit());
    open();
}

void ChatScreens::toggle()
{
    if (!m_room)
        return;
    if (m_room->shown())
        close();
    else
        open();
}

void ChatScreens::open()
{
    if (!m_room)
        return;
    // open returns a poll result too, so a public message found while opening reaches the main
    // screen.
    const chat::PollResult result = m_room->open(windowTitle());
    if (result.publicMessage)
        m_form.showAdminMessage(*result.publicMessage);
    // A full redraw: the view rebuilds from the conversation.
    showRoom(true, 0);
    m_pane->show();
    m_form.setChatOpen(true);
    // Polling restarts at the room's interval each time the pane is shown or hidden.
    m_timer->start(m_room->interval());
    m_pane->messageBox()->setFocus();
}

bool ChatScreens::placeText(const QString& text)
{
    if (!m_room)
        return false;
    if (!m_room->shown())
        open();
    QLineEdit* box = m_pane->messageBox();
    box->setText(text);
    box->setFocus();
    // Moves the cursor to the end without selecting, so typing continues after the placed text.
    box->end(false);
    return true;
}

void ChatScreens::close()
{
    // Only a shown room is hidden; a second close does nothing.
    if (!m_room || !m_room->shown())
        return;
    m_room->hide();
    m_pane->hide();
    m_pane->resetBox();
    m_pane->setNewMessages(false);
    m_form.setChatOpen(false);
    // The timer keeps running while the pane is hidden, so new rows still light the label and
    // calls can still open the pane.
    m_timer->start(m_room->interval());
}

void ChatScreens::leave()
{
    // Stopped first so no poll runs during or after the leave.
    m_timer->stop();
    if (!m_room)
        return;
    m_room->leave();
    m_pane->hide();
    m_pane->resetBox();
    m_pane->setNewMessages(false);
    m_form.setChatOpen(false);
    // Detached before m_room.reset, which destroys the conversation the view points at.
    m_pane->view()->setConversation(nullptr);
    m_room.reset();
}

void ChatScreens::poll()
{
    // A screen over the window or a question under way: the chat waits for the next tick.
    if (!m_room || m_form.menuActionRunning())
        return;
    const chat::PollResult result = m_room->poll(windowTitle());
    if (result.publicMessage)
        m_form.showAdminMessage(*result.publicMessage);
    showRoom(false, result.newRows);
    // A call only pulls the pane open while it is hidden; an open pane already shows the message.
    if (result.caller && !m_room->shown())
        answerCall();
}

void ChatScreens::answerCall()
{
    open();
    // A minimised window is restored first, so raise and activate can bring it forward.
    if (m_form.isMinimized())
        m_form.showNormal();
    m_form.raise();
    m_form.activateWindow();
    m_voice.say(chat::callSentence(m_session.userName));
}

void ChatScreens::send(const QString& text)
{
    if (!m_room)
        return;
    m_room->post(text, windowTitle());
    // m_room is checked again after post because showRoom dereferences it without a check.
    if (m_room)
        showRoom(false, 0);
}

void ChatScreens::showRoom(bool reset, int newRows)
{
    // With reset false and newRows 0 the bubbles are left untouched; the problem, online line and
    // label are refreshed in every case.
    if (reset)
        m_pane->view()->conversationReset();
    else if (newRows > 0)
        m_pane->view()->conversationGrew();
    m_pane->view()->setProblem(m_room->problem());
    m_pane->setOnlineLine(m_room->onlineLine());
    m_pane->setNewMessages(m_room->newMessages());
}

void ChatScreens::bubbleClicked(int index)
{
    // The index comes from the view; an index outside the room's bubbles, or a missing room, is
    // ignored.
    if (!m_room || index < 0 || index >= m_room->conversation().bubbles().size())
        return;
    const int number = m_room->conversation().bubbles()[index].tutorial;
    // Bubbles without a tutorial carry -1 and do nothing.
    if (number < 0)
        return;
    m_tutorial = number;
    emit tutorialSelected(number);
    if (HelpLauncher* help = m_form.helpLauncher())
        help->showTopic(number);
}

void ChatScreens::setReportRunnerSetup(std::function<void(report::GuiReportRunner&)> setup)
{
    m_runnerSetup = std::move(setup);
}

void ChatScreens::printChatLog(const QString& database)
{
    report::ReportJob job = chat::chatLogJob(database, m_folders.dummyFolder());
    job.destination = report::ReportJob::destinationFrom(m_settings.printDestination());
    report::GuiReportRunner runner(&m_prompter, &m_form);
    // The optional setup hook sees the runner before it runs.
    if (m_runnerSetup)
        m_runnerSetup(runner);
    if (const auto error = runner.run(job))
        m_prompter.messageBox(Prompter::Icon::Warning, *error);
}

void ChatScreens::publicMessageChanged(bool shown)
{
    m_form.showAdminMessage(shown);
}

ChatScreens* attachChatScreens(MainForm& form, const Session& session, Settings& settings, Prompter& prompter,
    const Clock& clock, Voice& voice, paths::ProgramFolders folders)
{
    // Made on the heap so the folder outlives this function; QTemporaryDir makes the XXXXXX part
    // unique and removes the folder when deleted.
    auto* work = new QTemporaryDir(QDir::tempPath() + u"/dravenle-chat-XXXXXX"_s);
    const agents::FtpTimeouts timeouts = agents::FtpTimeouts::fromSettings(settings);
    auto sender = std::make_unique<chat::FtpChatSender>(
        settings, [timeouts] { return std::make_unique<agents::CurlFtpClient>(timeouts); }, work->path());
    auto* screens = new ChatScreens(
        form, session, settings, prompter, clock, voice, std::move(sender), std::move(folders));
    // The folder goes after the screens, and with them the sender that writes into it.
    QObject::connect(screens, &QObject::destroyed, [work] { delete work; });
    return screens;
}

} // namespace drav::ui
