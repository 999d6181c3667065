#pragma once

#include "chat/PostMes.h"
#include "foundation/Paths.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTimer;

namespace drav {
class Clock;
class Prompter;
class Settings;
class Voice;
struct Session;
} // namespace drav

namespace drav::chat {
class ChatRoom;
}

namespace drav::report {
class GuiReportRunner;
}

namespace drav::ui {

class ChatPane;
class MainForm;

// The chat room of the main window: joins at login, leaves on quit, switch user and change branch, opens
// and hides the pane (menu entry 1, F4, Ctrl-F4, its close label), polls every 10 s while the pane is shown
// and every 60 s while hidden (never while a menu action runs), and answers a call by name.
class ChatScreens : public QObject, public chat::ChatActions
{
    Q_OBJECT

public:
    // The sender makes a branch's message reach the company; the program passes the FTP one.
    // folders: the program folder (payroll program, chat log template).
    ChatScreens(MainForm& form, const Session& session, Settings& settings, Prompter& prompter,
        const Clock& clock, Voice& voice, std::unique_ptr<chat::ChatSender> sender,
        paths::ProgramFolders folders);
    ~ChatScreens() override;

    ChatPane* pane() const { return m_pane; }
    chat::ChatRoom* room() const { return m_room.get(); }
    QTimer* pollTimer() const { return m_timer; }
    bool joined() const { return m_room != nullptr; }
    // The help topic the last tutorial bubble clicked selected, or -1. The click opens the help at it.
    int selectedTutorial() const { return m_tutorial; }
    // Called with the report runner of each chat log print before it runs (tests drive the preview or print
    // to a file from here).
    void setReportRunnerSetup(std::function<void(report::GuiReportRunner&)> setup);

    // The login joined: the conversation is read, the pane shown and the join row posted.
    void join();
    // Entry 1, F4, Ctrl-F4: shows a hidden pane, hides a shown one.
    void toggle();
    void open();
    // The close label: the pane hides, the "hide" row is posted and polling slows down.
    void close();
    // Quit, switch user, change branch: the leave row is posted, polling stops and the pane hides.
    void leave();
    // One tick of the chat timer.
    void poll();
    // A text another screen leaves for the chat (the cashier's area on closing): the pane opens when hidden
    // and the text waits in the message box, cut to the box's limit, for the user to finish and send. False
    // when no login has joined the room.
    bool placeText(const QString& text);

signals:
    void tutorialSelected(int number);

public:
    // What /PRINTLOG and /PUBLIC do on the main screen.
    void printChatLog(const QString& database) override;
    void publicMessageChanged(bool shown) override;

private:
    void send(const QString& text);
    void showRoom(bool reset, int newRows);
    void answerCall();
    void bubbleClicked(int index);
    QString windowTitle() const;

    MainForm& m_form;
    const Session& m_session;
    Settings& m_settings;
    Prompter& m_prompter;
    const Clock& m_clock;
    Voice& m_voice;
    std::unique_ptr<chat::ChatSender> m_sender;
    paths::ProgramFolders m_folders;
    std::unique_ptr<chat::ChatRoom> m_room;
    ChatPane* m_pane;
    QTimer* m_timer;
    int m_tutorial = -1;
    std::function<void(report::GuiReportRunner&)> m_runnerSetup;
};

// The main program's chat room: a branch's messages go to the company by FTP with the settings' timeouts,
// each file written first in a private temporary folder that lives as long as the window.
ChatScreens* attachChatScreens(MainForm& form, const Session& session, Settings& settings, Prompter& prompter,
    const Clock& clock, Voice& voice, paths::ProgramFolders folders);

} // namespace drav::ui
