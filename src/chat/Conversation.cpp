/*
 * Turns chat database rows into the bubbles of one pane, kept in m_bubbles in display order. reset
 * starts over with the title bubble. addRows then appends date separators, join and quit notices
 * and message bubbles, but only for rows above the highest autoid seen so far, so repeated polls
 * over overlapping reads add each row once.
 */
#include "chat/Conversation.h"

#include "chat/ChatText.h"
#include "foundation/Formats.h"

namespace drav::chat {

using namespace Qt::StringLiterals;

// Each pair is fill then text, in the 0x00BBGGRR form of BubbleColours; a value outside the enum
// falls through to {} with both zero.
BubbleColours bubbleColours(Bubble::Kind kind)
{
    switch (kind) {
    case Bubble::Kind::Title:
        return { 0x0000FF, 0xFFFFFF };
    case Bubble::Kind::Separator:
        return { 0x0080FF, 0xFFFFFF };
    case Bubble::Kind::Join:
        return { 0x00FF00, 0x000000 };
    case Bubble::Kind::Quit:
        return { 0x0000FF, 0x000000 };
    case Bubble::Kind::Own:
        return { 0xEE7E33, 0xFFFFFF };
    case Bubble::Kind::Other:
        return { 0xE1D5D0, 0x000000 };
    }
    return {};
}

bool standsRight(Bubble::Kind kind)
{
    return kind != Bubble::Kind::Other;
}

void Conversation::reset(const QString& version)
{
    m_bubbles.clear();
    m_highest = 0;
    m_lastDay = QDate();
    Bubble title;
    title.kind = Bubble::Kind::Title;
    title.text = u"Morvane Chat "_s + version;
    m_bubbles.append(title);
}

PollResult Conversation::addRows(
    const QList<ChatRow>& rows, bool incremental, const QString& user, const QString& windowTitle)
{
    PollResult result;
    for (const ChatRow& row : rows) {
        // Rows at or below m_highest were shown already: with m_highest 10 and rows 9, 11 and 12,
        // row 9 is passed over and newRows ends at 2.
        if (row.autoid <= m_highest)
            continue;
        ++result.newRows;
        const QDate day = row.datez.date();
        // The separator is added before the row's kind is known, so a day whose only rows are
        // passed-over joins or quits still gets one.
        if (day.isValid() && day != m_lastDay) {
            Bubble separator;
            separator.kind = Bubble::Kind::Separator;
            separator.text = u"Date of Conversation\n"_s + formatDate(day, patterns::longDate);
            separator.autoid = row.autoid;
            m_bubbles.append(separator);
            m_lastDay = day;
        }
        // Raised for every new row, including those that make no bubble, so they are not read
        // again.
        m_highest = row.autoid;
        const QString time = formatTime(row.datez.time(), patterns::stampTime);
        const bool own = row.userz.compare(user, Qt::CaseInsensitive) == 0;
        // Drops the five-character control mark, leaving for example "Ann joined the chatroom..."
        // for a join.
        const QString rest = row.messagez.mid(5);
        Bubble bubble;
        bubble.autoid = row.autoid;
        switch (rowKind(row.messagez)) {
        case RowKind::Join:
            if (!incremental)
                continue;
            bubble.kind = Bubble::Kind::Join;
            if (own) {
                // With user "ann" and rest "Ann joined the chatroom...", the name is cut without
                // regard to case, giving "You joined the chatroom...".
                const QString tail = rest.startsWith(row.userz, Qt::CaseInsensitive)
                    ? rest.mid(row.userz.size()).trimmed()
                    : rest;
                bubble.text = u"You "_s + tail + u"\nYou are using "_s + windowTitle + u"."_s;
            } else {
                bubble.text = rest + u"\nHe/She is using "_s + windowTitle + u"."_s;
            }
            bubble.caption = time;
            m_bubbles.append(bubble);
            continue;
        case RowKind::Quit:
            if (!incremental)
                continue;
            bubble.kind = Bubble::Kind::Quit;
            bubble.text
                = rest + u'\n' + (isLeaveText(row.messagez) ? u"Goodbye..."_s : u"He/She is busy..."_s);
            bubble.caption = time;
            m_bubbles.append(bubble);
            continue;
        case RowKind::Public:
            // Only a flag: when several public rows arrive in one read, the last one decides.
            result.publicMessage = true;
            continue;
        case RowKind::PublicWithdrawn:
            result.publicMessage = false;
            continue;
        case RowKind::Message:
            break;
        }
        bubble.kind = own ? Bubble::Kind::Own : Bubble::Kind::Other;
        bubble.text = row.messagez;
        bubble.caption = own ? time : time + u" - "_s + row.userz;
        bubble.tutorial = tutorialNumber(row.messagez);
        m_bubbles.append(bubble);
        // A later calling row replaces an earlier caller.
        if (incremental && callsUser(row.messagez, user))
            result.caller = row.userz;
    }
    return result;
}

} // namespace drav::chat
