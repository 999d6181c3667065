/*
 * Keeps the chat pane's state between polls and passes posts to the ChatPoster it owns. Every
 * database read goes through read(), which opens the chat database read-only and fetches the rows
 * after the conversation's highest autoid together with the online users. It then hands the rows
 * to Conversation. redraw empties the conversation first so that read fetches every row, while
 * poll and post read incrementally. open, hide and leave post a join or quit row and switch the
 * shown flag that sets the polling interval.
 */
#include "chat/ChatRoom.h"

#include "chat/ChatStore.h"
#include "chat/ChatText.h"
#include "foundation/Database.h"

#include <QFileInfo>

namespace drav::chat {

using namespace Qt::StringLiterals;

ChatRoom::ChatRoom(ChatContext context, Settings& settings, Prompter& prompter, const Clock& clock,
    ChatSender& sender, ChatActions& actions, ChatProgramStarter starter)
    : m_poster(std::move(context), settings, prompter, clock, sender, actions, std::move(starter))
{
    m_conversation.reset(m_poster.context().version);
}

QString ChatRoom::idleLabel()
{
    return u"Chat, Queries, Suggestions, Etc.  "_s;
}

QString ChatRoom::newMessageLabel()
{
    return u"New message received...  "_s;
}

QString ChatRoom::onlineLine() const
{
    return u"Online User(s): "_s + m_online.join(u", "_s);
}

PollResult ChatRoom::open(const QString& windowTitle)
{
    m_shown = true;
    // The read happens before the join row is posted, so the user's own join row comes with the
    // next poll rather than in this result.
    const PollResult result = redraw(windowTitle);
    m_poster.PostMes(joinText(context().user));
    return result;
}

void ChatRoom::hide()
{
    m_shown = false;
    m_newMessages = false;
    m_poster.PostMes(hideText(context().user));
}

void ChatRoom::leave()
{
    m_shown = false;
    m_newMessages = false;
    m_poster.PostMes(leftText(context().user));
}

PollResult ChatRoom::redraw(const QString& windowTitle)
{
    m_conversation.reset(context().version);
    return read(false, windowTitle);
}

PollResult ChatRoom::poll(const QString& windowTitle)
{
    const PollResult result = read(true, windowTitle);
    // Rows arriving while the pane is hidden do not set the new-message state.
    if (result.newRows > 0 && m_shown)
        m_newMessages = true;
    return result;
}

PostOutcome ChatRoom::post(const QString& typed, const QString& windowTitle)
{
    const PostOutcome outcome = m_poster.PostMes(prepareMessage(typed));
    // The poll shows the user's own message at once. Its result is dropped, and the new-message
    // state ends even if others' rows came in the same read.
    read(true, windowTitle);
    m_newMessages = false;
    return outcome;
}

PollResult ChatRoom::read(bool incremental, const QString& windowTitle)
{
    PollResult result;
    const QString& file = context().chatDatabase;
    // A missing file leaves the conversation and the online users as they were.
    if (!QFileInfo::exists(file)) {
        m_problem = u"The chat room is not available: its database cannot be found."_s;
        return result;
    }
    try {
        Database db(file, Database::Mode::ReadOnly);
        ChatStore store(db);
        // After a reset, highestAutoId is 0, so every row is fetched.
        const QList<ChatRow> rows = store.rowsAfter(m_conversation.highestAutoId());
        m_online = store.onlineUsers();
        result = m_conversation.addRows(rows, incremental, context().user, windowTitle);
        // The problem line is cleared only once both queries and the conversation update have
        // succeeded.
        m_problem.clear();
    } catch (const DbError& e) {
        m_problem = u"The chat room cannot be read now: "_s + e.message();
        return result;
    }
    if (result.caller)
        m_lastCaller = *result.caller;
    return result;
}

} // namespace drav::chat
