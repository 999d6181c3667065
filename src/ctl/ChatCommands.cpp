/*
 * Implements the chat command, whose post, show and collect words commandChat dispatches. Post
 * opens a session, cuts the text to the session's limit and hands it to ChatPoster. The poster
 * gets the session's context, a prompter that answers by --yes, an FTP sender with one work
 * folder, and CtlChatActions, which turns /PRINTLOG into a PDF file. Show reads the chat rows
 * after an autoid and the online users from the chat database. Collect opens no session: it merges
 * a folder of branch message files into the server's master chat database and can then publish
 * that database.
 */
#include "agents/CurlFtpClient.h"
#include "agents/FtpTimeouts.h"
#include "chat/ChatCollector.h"
#include "chat/ChatLog.h"
#include "chat/ChatStore.h"
#include "chat/ChatText.h"
#include "chat/FtpChatSender.h"
#include "chat/PostMes.h"
#include "ctl/CtlCommand.h"
#include "ctl/CtlPrompter.h"
#include "ctl/CtlSession.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/report/ReportWorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

// `dravctl chat post|show|collect`: the chat room from the command line, with the rules of the chat pane.
namespace drav::ctl {

namespace {

using namespace Qt::StringLiterals;

// The text is both the registered help and the message of every UsageError in this file.
const QString ChatUsage
    = u"chat post TEXT [--pdf OUT] | chat show [--since AUTOID] | chat collect --from DIR "
      u"[--publish DIR]\n"
      u"    post as the logged-in user (the chat pane's commands and rules; /PRINTLOG needs "
      u"--pdf),\n"
      u"    list the conversation, or (at the company) take the branches' message files "
      u"into the\n"
      u"    master chat database and publish it as DIR/chatter.mdb"_s;

// What /PRINTLOG and /PUBLIC do from the command line: the log goes to the --pdf file.
class CtlChatActions : public chat::ChatActions
{
public:
    // Holds references only, so the Arguments and Settings must outlive the object, as they do
    // inside commandPost.
    CtlChatActions(const Arguments& args, Settings& settings)
        : m_args(args)
        , m_settings(settings)
    { }

    // Renders the chat log report for the given database into the --pdf path. A report error
    // becomes a Refusal. printed and pages are set only after a successful run, and commandPost
    // reports them afterward.
    void printChatLog(const QString& database) override
    {
        // The check is made only when /PRINTLOG is actually posted, so other posts need no --pdf.
        const QString pdf = m_args.value("--pdf");
        if (pdf.isEmpty())
            throw UsageError(u"/PRINTLOG needs --pdf OUT"_s);
        const paths::ProgramFolders folders = ctlProgramFolders();
        report::ReportJob job = chat::chatLogJob(database, folders.dummyFolder());
        report::ReportWorkFolder work(folders.dummyFolder());
        job.headerFolder = companyHeaderFolder(m_settings, work, folders);
        report::PdfReportRunner runner(pdf);
        if (const auto error = runner.run(job))
            throw Refusal(*error);
        printed = pdf;
        pages = runner.pageCount();
    }

    // A change of the public message has nothing to update on a command line.
    void publicMessageChanged(bool) override { }

    // Empty until a log has been printed. commandPost tests it to decide whether to report a PDF.
    QString printed;
    int pages = 0;

private:
    const Arguments& m_args;
    Settings& m_settings;
};

// Gives each PostResult a fixed word for the JSON "result" field and for the plain output of a
// post without message. A value outside the enum falls through to an empty string.
QString resultWord(chat::PostResult result)
{
    switch (result) {
    case chat::PostResult::Ignored:
        return u"ignored"_s;
    case chat::PostResult::Stored:
        return u"stored"_s;
    case chat::PostResult::Sent:
        return u"sent"_s;
    case chat::PostResult::SendFailed:
        return u"send-failed"_s;
    case chat::PostResult::NotStored:
        return u"not-stored"_s;
    case chat::PostResult::CommandDone:
        return u"done"_s;
    case chat::PostResult::Refused:
        return u"refused"_s;
    case chat::PostResult::Failed:
        return u"failed"_s;
    }
    return {};
}

// Copies the logged-in session's identity, level, online state and version into the context. The
// chat database and the holvard folder are derived from the session's server folder.
chat::ChatContext chatContext(const Session& session)
{
    chat::ChatContext context;
    context.user = session.userName;
    context.level = session.level;
    context.online = session.online;
    context.outlet = session.userOutlet;
    context.version = session.versionText;
    context.chatDatabase = session.paths.chatDatabase;
    context.holvardFolder = paths::ServerLayout(session.paths.serverFolder).holvardFolder();
    context.programFolder = ctlProgramFolders().programFolder;
    return context;
}

int commandPost(const Arguments& args)
{
    // Exactly three words: "chat", "post" and the text, so a text with spaces must be quoted.
    if (args.positional.size() != 3)
        throw UsageError(ChatUsage);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    // The message box takes no more than the session's limit; the rest of the rules are PostMes's.
    const QString typed = args.positional.at(2).left(session.chatLengthLimit());
    CtlPrompter prompter(args.flag("--yes"));
    // The temporary folder lives until commandPost returns and is removed then, so the sender's
    // files last for this one post only.
    QTemporaryDir work(QDir::tempPath() + u"/dravctl-chat-XXXXXX"_s);
    const agents::FtpTimeouts timeouts = agents::FtpTimeouts::fromSettings(settings);
    // The factory captures the timeouts by value, so each FTP client it makes gets the same
    // timeouts from the settings.
    chat::FtpChatSender sender(
        settings, [timeouts] { return std::make_unique<agents::CurlFtpClient>(timeouts); }, work.path());
    CtlChatActions actions(args, settings);
    chat::ChatPoster poster(chatContext(session), settings, prompter, *clock, sender, actions);
    const chat::PostOutcome outcome = poster.PostMes(chat::prepareMessage(typed));
    // Only these three results count as failure and give exit code 1. Ignored, NotStored and the
    // others end with 0.
    const bool failed = outcome.result == chat::PostResult::SendFailed
        || outcome.result == chat::PostResult::Refused || outcome.result == chat::PostResult::Failed;
    if (args.json()) {
        QJsonObject object { { u"result"_s, resultWord(outcome.result) }, { u"message"_s, outcome.message } };
        // lastFileName is reported only when the message was actually sent.
        if (outcome.result == chat::PostResult::Sent)
            object.insert(u"file"_s, sender.lastFileName());
        if (!actions.printed.isEmpty()) {
            object.insert(u"pdf"_s, actions.printed);
            object.insert(u"pages"_s, actions.pages);
        }
        outJson(object);
    } else {
        // A message goes to stderr on failure and to stdout otherwise. Without one, the printed
        // log or else the result word is shown, so every post prints one line.
        if (!outcome.message.isEmpty())
            (failed ? err(outcome.message) : out(outcome.message));
        else if (!actions.printed.isEmpty())
            out(u"Chat log written to %1 (%2 page(s))."_s.arg(actions.printed).arg(actions.pages));
        else
            out(resultWord(outcome.result));
    }
    return failed ? 1 : 0;
}

int commandShow(const Arguments& args)
{
    if (args.positional.size() != 2)
        throw UsageError(ChatUsage);
    // 0 is the default, so rowsAfter(0) lists the whole conversation.
    qint64 since = 0;
    if (args.has("--since")) {
        bool ok = false;
        since = args.value("--since").toLongLong(&ok);
        // A negative or non-numeric autoid is refused before the session is opened.
        if (!ok || since < 0)
            throw UsageError(u"--since needs an autoid (a whole number)"_s);
    }
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, false);
    QList<chat::ChatRow> rows;
    QStringList online;
    // A database error is turned into a Refusal whose text names the chat room, instead of the
    // generic database error.
    try {
        Database db(session.paths.chatDatabase, Database::Mode::ReadOnly);
        chat::ChatStore store(db);
        rows = store.rowsAfter(since);
        online = store.onlineUsers();
    } catch (const DbError& e) {
        throw Refusal(u"The chat room cannot be read: "_s + e.message());
    }
    if (args.json()) {
        QJsonArray list;
        for (const chat::ChatRow& row : std::as_const(rows))
            list.append(
                QJsonObject { { u"autoid"_s, row.autoid }, { u"datez"_s, toStorageDateTime(row.datez) },
                    { u"userz"_s, row.userz }, { u"messagez"_s, row.messagez } });
        outJson({ { u"rows"_s, list }, { u"online"_s, QJsonArray::fromStringList(online) } });
        return 0;
    }
    // Each row is printed as autoid, date and time, user and message, and one line of online users
    // follows.
    for (const chat::ChatRow& row : std::as_const(rows))
        out(u"%1  %2  %3: %4"_s.arg(row.autoid)
                .arg(formatDateTime(row.datez, u"mm/dd/yyyy hh:mm:ss AM/PM"_s), row.userz, row.messagez));
    out(u"Online User(s): "_s + online.join(u", "_s));
    return 0;
}

int commandCollect(const Arguments& args)
{
    // Needs exactly "chat collect" and --from. --publish is optional.
    if (args.positional.size() != 2 || !args.has("--from"))
        throw UsageError(ChatUsage);
    Settings settings;
    // No session is opened, so no login is needed. A missing server folder is a Refusal here, not
    // a usage error.
    QString server = args.value("--server");
    if (server.isEmpty())
        server = settings.serverPath();
    if (server.isEmpty())
        throw Refusal(u"No server folder is set: give --server DIR."_s);
    // The trailing separator is added before the layout derives the master database path from the
    // server folder.
    const QString master = paths::ServerLayout(paths::withTrailingSeparator(server)).chatDatabase();
    const QString from = args.value("--from");
    if (!QFileInfo(from).isDir())
        throw Refusal(u"The folder %1 does not exist."_s.arg(QDir::toNativeSeparators(from)));
    // A report that is not ok stops before publishing, while individually rejected files are only
    // listed.
    const chat::CollectReport report = chat::collectChatFiles(from, master);
    if (!report.ok())
        throw Refusal(report.error);
    QString publishError;
    const QString publish = args.value("--publish");
    // Publishing runs after the collection has been stored. Its error is kept so the collection is
    // still reported first.
    if (!publish.isEmpty())
        publishError = chat::publishChat(master, publish);
    if (args.json()) {
        QJsonArray rejected;
        for (const chat::CollectReport::Rejected& r : report.rejected)
            rejected.append(QJsonObject { { u"file"_s, r.file }, { u"reason"_s, r.reason } });
        QJsonObject object { { u"stored"_s, QJsonArray::fromStringList(report.stored) },
            { u"rejected"_s, rejected } };
        // "published" appears only when --publish was given and is true only without an error.
        if (!publish.isEmpty())
            object.insert(u"published"_s, publishError.isEmpty());
        outJson(object);
    } else {
        out(u"%1 message(s) stored, %2 file(s) rejected."_s.arg(report.stored.size())
                .arg(report.rejected.size()));
        for (const chat::CollectReport::Rejected& r : report.rejected)
            out(u"rejected %1: %2"_s.arg(r.file, r.reason));
        if (!publish.isEmpty() && publishError.isEmpty())
            out(u"Published %1."_s.arg(QDir::toNativeSeparators(paths::join(publish, u"chatter.mdb"_s))));
    }
    // A failed publish gives exit code 1 even though the collected messages stay stored.
    if (!publishError.isEmpty()) {
        err(publishError);
        return 1;
    }
    return 0;
}

int commandChat(const Arguments& args)
{
    // positional[1] chooses the sub-command. A missing or unknown word prints the chat usage as an
    // error.
    const QString sub = args.positional.value(1);
    if (sub == u"post"_s)
        return commandPost(args);
    if (sub == u"show"_s)
        return commandShow(args);
    if (sub == u"collect"_s)
        return commandCollect(args);
    throw UsageError(ChatUsage);
}

} // namespace

void addChatCommands(QList<Command>& commands)
{
    // All four are value options. The --yes used by post is a global flag.
    commands << Command { u"chat"_s, ChatUsage, { u"--pdf"_s, u"--since"_s, u"--from"_s, u"--publish"_s }, {},
        commandChat };
}

} // namespace drav::ctl
