/*
 * Turns a typed message into a ChatCommand by comparing its upper-cased form with fixed command
 * words. The clearing and public commands are checked only for levels 4 and up. Any text that
 * matches nothing comes back with the default kind, Message, and archiveFileName gives the file
 * name of a numbered archive.
 */
#include "chat/ChatCommand.h"

#include "foundation/Formats.h"

namespace drav::chat {

using namespace Qt::StringLiterals;

ChatCommand parseChatCommand(const QString& text, int level)
{
    const bool supervisor = level >= 4;
    const QString upper = text.toUpper();
    ChatCommand command;
    if (supervisor) {
        if (upper == u"/CLEAR"_s) {
            command.kind = ChatCommand::Kind::Clear;
            return command;
        }
        if (upper == u"/CLEARREM"_s) {
            command.kind = ChatCommand::Kind::ClearRemarks;
            return command;
        }
        if (upper == u"/CLEARPUBLIC"_s) {
            command.kind = ChatCommand::Kind::ClearPublic;
            return command;
        }
        // "/CLEARDATE " has 11 characters and the date 10, hence 21. Only the last ten characters
        // are read, so "/CLEARDATE x 12/13/2026" also clears 12/13/2026.
        if (upper.startsWith(u"/CLEARDATE "_s) && text.size() >= 21) {
            // The last ten characters must be a date; anything else is an ordinary message.
            if (const std::optional<QDate> day = parseUserDate(text.right(10))) {
                command.kind = ChatCommand::Kind::ClearDate;
                command.date = *day;
                return command;
            }
        }
        // "/PUBLIC " has 8 characters, so the text after it is never empty. mid() reads the
        // original text, which keeps the message's case.
        if (upper.startsWith(u"/PUBLIC "_s) && text.size() > 8) {
            command.kind = ChatCommand::Kind::Public;
            command.text = text.mid(8);
            return command;
        }
    }
    if (upper == u"/PRINTLOG"_s) {
        command.kind = ChatCommand::Kind::PrintLog;
        return command;
    }
    if (upper.startsWith(u"/PRINTLOG "_s)) {
        // "/PRINTLOG " has 10 characters. "/PRINTLOG 05" gives archive 5, while "/PRINTLOG 11",
        // "/PRINTLOG +5" and "/PRINTLOG 5 " fall through to an ordinary message.
        const QString number = text.mid(10);
        bool ok = false;
        const int n = number.toInt(&ok);
        const bool digitsOnly = !number.isEmpty() && number.size() <= 2
            && std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
        if (ok && digitsOnly && n >= 1 && n <= 10) {
            command.kind = ChatCommand::Kind::PrintArchive;
            command.archive = n;
            return command;
        }
    }
    if (upper == u"/PAYROLL"_s) {
        command.kind = ChatCommand::Kind::Payroll;
        return command;
    }
    return command;
}

QString archiveFileName(int n)
{
    // The number is padded to two digits: 3 gives "chatter03.mdb" and 10 gives "chatter10.mdb".
    return u"chatter"_s + QString::number(n).rightJustified(2, u'0') + u".mdb"_s;
}

} // namespace drav::chat
