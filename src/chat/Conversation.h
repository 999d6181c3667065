#pragma once

#include "chat/ChatStore.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace drav::chat {

// One bubble of the chat pane.
struct Bubble
{
    enum class Kind {
        Title, // "Morvane Chat <version>"
        Separator, // "Date of Conversation"
        Join,
        Quit,
        Own, // the user's own message
        Other, // another user's message
    };
    Kind kind = Kind::Other;
    QString text;
    QString caption; // the line above the bubble: time, or time and sender; empty for none
    qint64 autoid = 0; // the row it shows; 0 for the title
    int tutorial = -1; // the help topic a click selects, or -1
};

// Colours as 0x00BBGGRR numbers.
struct BubbleColours
{
    int fill = 0;
    int text = 0;
};
BubbleColours bubbleColours(Bubble::Kind kind);
// Own messages, separators, joins, quits and the title stand at the right; others' messages at the left.
bool standsRight(Bubble::Kind kind);

// What one read of new rows brought.
struct PollResult
{
    int newRows = 0;
    // The sender of the last row that called this user, if one did.
    std::optional<QString> caller;
    // The last public-message row: true for a message, false for its withdrawal.
    std::optional<bool> publicMessage;
};

// The conversation of one chat pane: the bubbles, the highest autoid shown and the day of the last date
// separator. It is fed rows read from the chat database and never reads it itself.
class Conversation
{
public:
    // Clears everything and puts the title bubble.
    void reset(const QString& version);

    // Adds the bubbles of rows read after highestAutoId(). On a full redraw (incremental false) join and
    // quit rows are passed over and nobody is called.
    PollResult addRows(
        const QList<ChatRow>& rows, bool incremental, const QString& user, const QString& windowTitle);

    const QList<Bubble>& bubbles() const { return m_bubbles; }
    qint64 highestAutoId() const { return m_highest; }
    QDate lastSeparatorDay() const { return m_lastDay; }

private:
    QList<Bubble> m_bubbles;
    qint64 m_highest = 0;
    QDate m_lastDay;
};

} // namespace drav::chat
