#pragma once

#include <QDate>
#include <QString>

namespace drav::chat {

// What a prepared message asks for. Commands are recognised in upper case; a supervisor's command typed by
// a lower level, a /CLEARDATE whose last ten characters are no date and an archive number outside 1..10
// are no command: they are posted as ordinary messages.
struct ChatCommand
{
    enum class Kind {
        Message, // an ordinary message (or a control row)
        Clear, // /CLEAR: every row
        ClearRemarks, // /CLEARREM: the join and quit rows
        ClearDate, // /CLEARDATE mm/dd/yyyy: the rows of that day
        PrintLog, // /PRINTLOG: the chat log over the current chat database
        PrintArchive, // /PRINTLOG n: the chat log over archive n (1..10)
        Payroll, // /PAYROLL: the branch's payroll program
        Public, // /PUBLIC text: the main screen's public message
        ClearPublic, // /CLEARPUBLIC
    };
    Kind kind = Kind::Message;
    QDate date; // ClearDate
    int archive = 0; // PrintArchive
    QString text; // Public: the message as typed
};

// Decides what a prepared text is for a user of that level (4 and 5 are supervisors).
ChatCommand parseChatCommand(const QString& text, int level);

// The archive of "/PRINTLOG n": ChatBack/chatter01.mdb .. chatter10.mdb.
QString archiveFileName(int n);

} // namespace drav::chat
