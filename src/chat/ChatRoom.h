#pragma once

#include "chat/Conversation.h"
#include "chat/PostMes.h"

#include <QString>
#include <QStringList>

namespace drav::chat {

// The chat room of one main window: the conversation read from the chat database, the online users, the
// new-message state and posting. The pane shows this state; it never reads the database itself.
//
// A chat database that is missing, locked or damaged leaves the conversation as it was (empty after a full
// redraw) and puts one line into problem(); the next successful read clears it.
class ChatRoom
{
public:
    static constexpr int ShownIntervalMs = 10'000;
    static constexpr int HiddenIntervalMs = 60'000;

    ChatRoom(ChatContext context, Settings& settings, Prompter& prompter, const Clock& clock,
        ChatSender& sender, ChatActions& actions, ChatProgramStarter starter = detachedProgramStarter());

    const ChatContext& context() const { return m_poster.context(); }

    // Opening the pane: the whole conversation again, then the join row. Returns what the read brought.
    PollResult open(const QString& windowTitle);
    // Closing the pane with its close button: the "hide" row.
    void hide();
    // Leaving (quit, switch user, change branch): the "left the chatroom..." row.
    void leave();
    bool shown() const { return m_shown; }
    // The polling interval of the current state.
    int interval() const { return m_shown ? ShownIntervalMs : HiddenIntervalMs; }

    // Reads the whole conversation again (the title bubble first).
    PollResult redraw(const QString& windowTitle);
    // Reads the rows after the last one shown. Sets the new-message state when rows came while shown.
    PollResult poll(const QString& windowTitle);

    // Enter in the message box: the prepared text through `PostMes`, then a poll; the new-message state
    // ends.
    PostOutcome post(const QString& typed, const QString& windowTitle);

    const Conversation& conversation() const { return m_conversation; }
    const QStringList& onlineUsers() const { return m_online; }
    // "Online User(s): " and the names separated by ", ".
    QString onlineLine() const;
    bool newMessages() const { return m_newMessages; }
    // The label above the conversation when no new message blinks.
    static QString idleLabel();
    static QString newMessageLabel();
    const QString& problem() const { return m_problem; }
    // The sender of the last message that called this user.
    const QString& lastCaller() const { return m_lastCaller; }

private:
    PollResult read(bool incremental, const QString& windowTitle);

    ChatPoster m_poster;
    Conversation m_conversation;
    QStringList m_online;
    QString m_problem;
    QString m_lastCaller;
    bool m_shown = false;
    bool m_newMessages = false;
};

} // namespace drav::chat
