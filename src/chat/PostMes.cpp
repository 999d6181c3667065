/*
 * Carries out one prepared chat text. PostMes sorts it: commands go to runCommand, online
 * installations store text straight into the chat database, and at a branch ordinary messages are
 * handed to the ChatSender while control rows are dropped. Database work opens a Database,
 * ChatStore and Transaction per call and commits only at the end. Every message shown to the
 * person goes through tell, so the outcome carries what was shown.
 */
#include "chat/PostMes.h"

#include "chat/ChatStore.h"
#include "chat/ChatText.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace drav::chat {

using namespace Qt::StringLiterals;

ChatProgramStarter detachedProgramStarter()
{
    return [](const QString& program, const QStringList& arguments, const QString& workingFolder) {
        return QProcess::startDetached(program, arguments, workingFolder);
    };
}

QString sentMessage()
{
    return u"Your message was successfully sent as OFFLINE message.\n"
           u"It will show on screen once received by the Morvane Server."_s;
}

QString sendFailedMessage()
{
    return u"Server cannot be reached at this very moment.\nCheck your Internet connection and try again later."_s;
}

ChatPoster::ChatPoster(ChatContext context, Settings& settings, Prompter& prompter, const Clock& clock,
    ChatSender& sender, ChatActions& actions, ChatProgramStarter starter)
    : m_context(std::move(context))
    , m_settings(settings)
    , m_prompter(prompter)
    , m_clock(clock)
    , m_sender(sender)
    , m_actions(actions)
    , m_starter(std::move(starter))
{ }

// Copies the shown text into the outcome as well, so callers can tell what the person saw.
PostOutcome ChatPoster::tell(PostOutcome outcome, const QString& message, bool warning)
{
    outcome.message = message;
    m_prompter.messageBox(warning ? Prompter::Icon::Warning : Prompter::Icon::Information, message);
    return outcome;
}

PostOutcome ChatPoster::PostMes(const QString& text)
{
    PostOutcome outcome;
    // An empty text returns the default outcome, Ignored, with no command and nothing shown.
    if (text.isEmpty())
        return outcome;
    // The parse is given the user's level; any kind other than Message is run as a command and
    // never posted.
    outcome.command = parseChatCommand(text, m_context.level);
    if (outcome.command.kind != ChatCommand::Kind::Message)
        return runCommand(outcome.command);
    // Online, typed messages and join or quit rows alike go to the database through store.
    if (m_context.online)
        return store(text);
    if (isControlText(text)) {
        // A branch's own copy changes only when the chat agent replaces it: its joins and quits stay local.
        outcome.result = PostResult::NotStored;
        return outcome;
    }
    return send(text);
}

PostOutcome ChatPoster::runCommand(const ChatCommand& command)
{
    PostOutcome outcome;
    outcome.command = command;
    outcome.result = PostResult::CommandDone;
    using Kind = ChatCommand::Kind;
    switch (command.kind) {
    case Kind::PrintLog:
    case Kind::PrintArchive: {
        // PrintLog uses the live chat database and PrintArchive the numbered archive; a missing
        // file is Refused with a warning and nothing is printed.
        const QString database
            = command.kind == Kind::PrintLog ? m_context.chatDatabase : archivePath(command.archive);
        if (!QFileInfo::exists(database)) {
            outcome.result = PostResult::Refused;
            return tell(outcome,
                u"The chat log "_s + QDir::toNativeSeparators(database) + u" cannot be found."_s, true);
        }
        m_actions.printChatLog(database);
        return outcome;
    }
    case Kind::Payroll:
        return startPayroll(outcome);
    // A Message kind that reaches here does nothing and still reports CommandDone.
    case Kind::Message:
        return outcome;
    default:
        break;
    }

    // The supervisors' commands write the chat database.
    try {
        Database db(m_context.chatDatabase);
        ChatStore store(db);
        Transaction transaction(db);
        QString message;
        switch (command.kind) {
        case Kind::Clear:
            store.deleteAll();
            message = u"Chatroom sucessfully cleared."_s;
            break;
        case Kind::ClearRemarks:
            store.deleteRemarks();
            message = u"Chatroom sucessfully cleared of remarks."_s;
            break;
        case Kind::ClearDate:
            store.deleteDay(command.date);
            message
                = u"Chatroom "_s + formatDate(command.date, patterns::longDate) + u" sucessfully cleared."_s;
            break;
        // Posting removes withdrawal rows and adds a public row; clearing removes public rows and
        // adds a withdrawal row. The last of these in a read sets PollResult::publicMessage.
        case Kind::Public:
            store.deleteMarked(QString::fromUtf16(marker::PublicWithdrawn));
            store.insert(m_clock.now(), m_context.user, QString::fromUtf16(marker::Public) + command.text);
            message = u"Public message successfully posted."_s;
            break;
        case Kind::ClearPublic:
            store.deleteMarked(QString::fromUtf16(marker::Public));
            store.insert(m_clock.now(), m_context.user, QString::fromUtf16(marker::PublicWithdrawn));
            message = u"Public message successfully cleared."_s;
            break;
        default:
            break;
        }
        transaction.commit();
        // The text file and the screen change come after the commit, so they happen only once the
        // rows are written. The file is written only if it opens, and the screen is told either
        // way.
        if (command.kind == Kind::Public) {
            QSaveFile file(paths::join(m_context.holvardFolder, paths::text(paths::name::AdminText)));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(command.text.toUtf8());
                file.commit();
            }
            m_actions.publicMessageChanged(true);
        } else if (command.kind == Kind::ClearPublic) {
            m_actions.publicMessageChanged(false);
        }
        return tell(outcome, message);
    } catch (const DbError& e) {
        outcome.result = PostResult::Failed;
        return tell(outcome, u"The chat room cannot be changed now: "_s + e.message(), true);
    }
}

PostOutcome ChatPoster::store(const QString& text)
{
    PostOutcome outcome;
    try {
        Database db(m_context.chatDatabase);
        ChatStore store(db);
        Transaction transaction(db);
        const RowKind kind = rowKind(text);
        // A join marks the user online; only a leave quit removes them, so a quit from hiding the
        // pane leaves the user marked online.
        if (kind == RowKind::Join)
            store.addOnline(m_context.user);
        else if (kind == RowKind::Quit && isLeaveText(text))
            store.removeOnline(m_context.user);
        // Control rows are stored as they are; messages carry the signature.
        const QString messagez = isControlText(text)
            ? text.left(OnlineTextLimit)
            : signedMessage(text, true, m_context.outlet, m_context.version);
        // Control rows are only cut to OnlineTextLimit characters; typed messages are signed with
        // the online form of signedMessage.
        store.insert(m_clock.now(), m_context.user, messagez);
        transaction.commit();
        outcome.result = PostResult::Stored;
    } catch (const DbError& e) {
        outcome.result = PostResult::Failed;
        // A join or quit that could not be written is not worth a message box; a typed message is.
        if (!isControlText(text))
            return tell(outcome, u"Your message could not be stored: "_s + e.message(), true);
        // For a control row the error still goes into the outcome, only without a box.
        outcome.message = e.message();
    }
    return outcome;
}

PostOutcome ChatPoster::send(const QString& text)
{
    PostOutcome outcome;
    ChatHandOver message;
    message.datez = m_clock.now();
    message.userz = m_context.user;
    // The branch form of the signature: up to 230 characters of text, then the outlet and the
    // version.
    message.messagez = signedMessage(text, false, m_context.outlet, m_context.version);
    message.outlet = m_context.outlet;
    message.version = m_context.version;
    // Nothing is kept or retried here: a false send ends as SendFailed with a warning.
    if (m_sender.send(message)) {
        outcome.result = PostResult::Sent;
        return tell(outcome, sentMessage());
    }
    outcome.result = PostResult::SendFailed;
    return tell(outcome, sendFailedMessage(), true);
}

QString ChatPoster::archivePath(int n) const
{
    // The file archiveFileName(n) names, inside the ChatBack entry that paths::findEntry finds in
    // the Holvard folder.
    return paths::join(paths::findEntry(m_context.holvardFolder, u"ChatBack"_s), archiveFileName(n));
}

QString ChatPoster::payrollProgram() const
{
    // Trimmed, so a value of blanks counts as unset; for example "pay.exe" becomes
    // programFolder/pay.exe, while an absolute path is kept as it is.
    const QString program = m_settings.readText(u"Payroll"_s, u"Program"_s).trimmed();
    if (program.isEmpty())
        return {};
    if (QFileInfo(program).isAbsolute())
        return program;
    return paths::join(m_context.programFolder, program);
}

PostOutcome ChatPoster::startPayroll(PostOutcome outcome)
{
    const QString program = payrollProgram();
    if (program.isEmpty()) {
        outcome.result = PostResult::Refused;
        return tell(outcome,
            u"The payroll program is not set up on this PC.\nAsk the administrator to set Payroll/Program."_s,
            true);
    }
    const QFileInfo info(program);
    // Checked before starting, so a missing or non-executable file gets its own message rather
    // than the could-not-start one.
    if (!info.isFile() || !info.isExecutable()) {
        outcome.result = PostResult::Refused;
        return tell(outcome,
            u"The payroll program "_s + QDir::toNativeSeparators(program) + u" cannot be found."_s, true);
    }
    const QString passphrase = m_settings.readText(u"Payroll"_s, u"Passphrase"_s);
    QStringList arguments;
    // The passphrase, when set, is the single argument; the program runs in its own folder.
    if (!passphrase.isEmpty())
        arguments << passphrase;
    if (!m_starter(program, arguments, info.absolutePath())) {
        outcome.result = PostResult::Refused;
        return tell(outcome,
            u"The payroll program "_s + QDir::toNativeSeparators(program) + u" could not be started."_s,
            true);
    }
    // Success keeps the CommandDone result that runCommand passed in and shows nothing.
    return outcome;
}

} // namespace drav::chat
