/*
 * Builds and recognises the texts of chat rows. Control rows begin with the marker prefixes, and
 * rowKind classifies a message by the first of the markers it begins with, in a fixed order. The
 * join, hide and leave texts are built on those markers. isLeaveText tells a leave from a hide,
 * which share the quit marker. The other helpers prepare, sign and read conventions of ordinary
 * messages: a call begins with the user name and "@", and a tutorial link has a fixed wording.
 */
#include "chat/ChatText.h"

#include "foundation/Text.h"

#include <QRegularExpression>

namespace drav::chat {

using namespace Qt::StringLiterals;

namespace {

bool startsWithMark(const QString& text, const char16_t* mark)
{
    return text.startsWith(QString::fromUtf16(mark));
}

const QString LeftTail = u"left the chatroom..."_s;

} // namespace

RowKind rowKind(const QString& messagez)
{
    // The first marker that matches wins, so the order of these tests decides the kind whenever
    // one marker begins another.
    if (startsWithMark(messagez, marker::Join))
        return RowKind::Join;
    if (startsWithMark(messagez, marker::Quit))
        return RowKind::Quit;
    if (startsWithMark(messagez, marker::Public))
        return RowKind::Public;
    if (startsWithMark(messagez, marker::PublicWithdrawn))
        return RowKind::PublicWithdrawn;
    return RowKind::Message;
}

bool isControlText(const QString& text)
{
    // Only the first character is looked at.
    return text.startsWith(u'\u00BA');
}

QString prepareMessage(const QString& typed)
{
    return CleanText(typed);
}

QString joinText(const QString& user)
{
    return QString::fromUtf16(marker::Join) + user + u" joined the chatroom..."_s;
}

QString hideText(const QString& user)
{
    return QString::fromUtf16(marker::Quit) + user + u" hide his/her messenger..."_s;
}

QString leftText(const QString& user)
{
    return QString::fromUtf16(marker::Quit) + user + u" "_s + LeftTail;
}

bool isLeaveText(const QString& messagez)
{
    // Hide and leave rows both begin with the quit marker, so only the tail tells them apart.
    return rowKind(messagez) == RowKind::Quit && messagez.endsWith(LeftTail);
}

QString signedMessage(const QString& text, bool online, const QString& outlet, const QString& version)
{
    // The text is cut before the signature is added. With outlet "X1" and version "v", "hi"
    // becomes "hi -v" online and "hi -X1 v" at a branch.
    if (online)
        return text.left(OnlineTextLimit) + u" -"_s + version;
    return text.left(BranchTextLimit) + u" -"_s + outlet + u" "_s + version;
}

bool callsUser(const QString& messagez, const QString& user)
{
    // Without this test every message beginning with "@" would call an empty user name.
    if (user.isEmpty())
        return false;
    // The comparison ignores case: "ana@ see me" calls "Ana", while "Ana @ see me" does not.
    return messagez.toUpper().startsWith(user.toUpper() + u'@');
}

int tutorialNumber(const QString& text)
{
    // The pattern is anchored at the start and takes one to six digits. "<Click this Message to
    // View Online Tutorial No. 12>" gives 12, and any other text gives -1.
    static const QRegularExpression pattern(
        u"^<Click this Message to View Online Tutorial No\\. (\\d{1,6})>"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString callSentence(const QString& user)
{
    return u"calling user "_s + user
        + u", you have one message in the chat room right now. i repeat, you have one message in the chat "
          u"room right now, thank you."_s;
}

} // namespace drav::chat
