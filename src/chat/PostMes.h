#pragma once

#include "chat/ChatCommand.h"
#include "chat/ChatHandOver.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace drav {
class Clock;
class Prompter;
class Settings;
} // namespace drav

namespace drav::chat {

// Who posts, and where the chat room lives.
struct ChatContext
{
    QString user;
    int level = 0;
    bool online = false; // the company's own installation writes straight into the master chat database
    QString outlet; // the user's outlet, in a branch message's signature
    QString version; // the program's version text
    QString chatDatabase; // Holvard/chatter.mdb
    QString holvardFolder; // for textmorvane.txt and the ChatBack archives
    QString programFolder; // where a payroll program given by name is found
};

// Hands a branch's message to the company. True when the company has the file.
class ChatSender
{
public:
    virtual ~ChatSender() = default;
    virtual bool send(const ChatHandOver& message) = 0;
};

// What the screen (or dravctl) does for the commands that reach beyond the chat database.
class ChatActions
{
public:
    virtual ~ChatActions() = default;
    // Prints the chat log over a chat database (the current one or an archive).
    virtual void printChatLog(const QString& database) = 0;
    // The main screen shows the public message (true) or the mission and vision again (false).
    virtual void publicMessageChanged(bool shown) = 0;
};

// Starts a program without a shell and without waiting for it; false when it could not be started.
using ChatProgramStarter
    = std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)>;
ChatProgramStarter detachedProgramStarter();

enum class PostResult {
    Ignored, // an empty text
    Stored, // written into the chat database (online mode, control rows of online mode)
    Sent, // a branch message handed to the company
    SendFailed, // the company could not be reached: the message is lost, as the user was told
    NotStored, // a control row at a branch: never sent
    CommandDone, // a command ran
    Refused, // a command could not run (an archive or program that is missing), with its message shown
    Failed, // the chat database could not be used
};

struct PostOutcome
{
    PostResult result = PostResult::Ignored;
    ChatCommand command;
    QString message; // what the person was told, if anything
};

// `PostMes`: decides what a prepared text is (a supervisor's command, a command for everybody, a control
// row, an ordinary message) and carries it out. Messages are shown through the prompter.
class ChatPoster
{
public:
    ChatPoster(ChatContext context, Settings& settings, Prompter& prompter, const Clock& clock,
        ChatSender& sender, ChatActions& actions, ChatProgramStarter starter = detachedProgramStarter());

    PostOutcome PostMes(const QString& text);

    const ChatContext& context() const { return m_context; }

    // The archive of "/PRINTLOG n".
    QString archivePath(int n) const;
    // The payroll program Payroll/Program names: a bare name is looked up in the program folder.
    QString payrollProgram() const;

private:
    PostOutcome runCommand(const ChatCommand& command);
    PostOutcome store(const QString& text);
    PostOutcome send(const QString& text);
    PostOutcome startPayroll(PostOutcome outcome);
    PostOutcome tell(PostOutcome outcome, const QString& message, bool warning = false);

    ChatContext m_context;
    Settings& m_settings;
    Prompter& m_prompter;
    const Clock& m_clock;
    ChatSender& m_sender;
    ChatActions& m_actions;
    ChatProgramStarter m_starter;
};

// The texts of a branch message's upload.
QString sentMessage(); // two lines
QString sendFailedMessage(); // two lines

} // namespace drav::chat
