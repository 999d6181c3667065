/*
 * Runs the command-line forms of the exchange jobs. Each subcommand checks its positional
 * arguments and opens a session through openFor, which refuses the entry when exchangeEntryBlocked
 * objects for the session's context. It then hands the chosen file and the session's database
 * paths to one exchange routine. Every routine returns an ExchangeOutcome, which report turns into
 * an exit code, a Refusal, or text or JSON output. The repair of wrong imports needs answers to
 * its questions; AnswerPrompter supplies them from --yes or --no and records each question so it
 * can be printed afterwards.
 */
#include "ctl/CtlCommand.h"
#include "ctl/CtlSession.h"
#include "exchange/CleanWrongImport.h"
#include "exchange/DocumentExchange.h"
#include "exchange/ExchangeMenu.h"
#include "exchange/InventoryOverride.h"
#include "exchange/LibraryExchange.h"
#include "exchange/UserDatabaseImport.h"
#include "foundation/Clock.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"

#include <QFileInfo>

// `dravctl exchange ...` and `dravctl library import|export`: the exchange files of the "&Utilities" menu.
namespace drav::ctl {

namespace {

using namespace Qt::StringLiterals;
using namespace drav::exchange;

// Thrown with every UsageError of the exchange subcommands and registered as the exchange
// command's help text.
const QString Usage
    = u"exchange import-docs FILE | exchange export-docs [--to DIR] | exchange override FILE |\n"
      "  exchange users FILE | exchange clean-wrong FILE [--yes|--no]\n"
      "    the T.R.A./S.T.R. import file of a branch, the head office's export per outlet (--online),\n"
      "    the inventory override, the offline users database and the repair of wrong imports; each\n"
      "    file is checked before anything changes"_s;

// The three-way question of the repair: --yes answers Yes, --no answers No, neither answers Cancel.
class AnswerPrompter : public Prompter
{
public:
    // The answer is the button index handed back, 1, 2 or 3, as chosen in commandExchange.
    explicit AnswerPrompter(int answer)
        : m_answer(answer)
    { }
    // Every message text is recorded. A message with fewer than two buttons gets 0 instead of the
    // chosen answer, so only real questions are answered; for example, three buttons with --no
    // returns 2.
    int showMessage(const Message& message) override
    {
        asked << message.text;
        return message.buttons >= 2 ? m_answer : 0;
    }
    // A yes/no box counts as Yes only when the answer is 1, so both --no and the absence of either
    // flag give No here.
    bool messageBox(Icon, const QString& text, bool, bool) override
    {
        asked << text;
        return m_answer == 1;
    }
    // Nothing can be typed during a command-line run, so every input box is treated as dismissed.
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }

    // Public so that commandExchange can print the questions after the repair, in the order they
    // were asked.
    QStringList asked;

private:
    int m_answer;
};

// Gathers what exchangeEntryBlocked judges. The current year comes from the clock rather than the
// system date, so the clock made from the arguments moves it as well.
ExchangeContext contextOf(const Session& session, const Clock& clock)
{
    return { session.level, session.online, session.activeBranch, session.activeYear, clock.today().year(),
        session.areaCode };
}

// Throws the blocking reason as a Refusal before any file is read. Callers that use no session
// field still call it for this check.
Session openFor(ExchangeEntry entry, const Arguments& args, const Clock& clock, Settings& settings)
{
    const Session session = openSession(args, clock, settings, true);
    if (const std::optional<QString> blocked = exchangeEntryBlocked(entry, contextOf(session, clock)))
        throw Refusal(*blocked);
    return session;
}

// An unfinished outcome becomes a Refusal carrying its message, so failures leave through the
// caller's error path. A finished one prints its message and, when the routine kept a copy of the
// replaced data, that copy's path; JSON puts the path under "kept".
int report(const Arguments& args, const ExchangeOutcome& outcome)
{
    if (!outcome.done)
        throw Refusal(outcome.message);
    if (args.json()) {
        QJsonObject o { { u"message"_s, outcome.message } };
        if (!outcome.keptCopy.isEmpty())
            o.insert(u"kept"_s, outcome.keptCopy);
        outJson(o);
        return 0;
    }
    out(outcome.message);
    if (!outcome.keptCopy.isEmpty())
        out(u"The replaced data is kept in "_s + outcome.keptCopy);
    return 0;
}

// The file is the third positional word, after "exchange" and the subcommand. A missing file or
// any extra word, such as a second file, is a usage error.
QString chosenFile(const Arguments& args, const QString& usage)
{
    const QString file = args.positional.value(2);
    if (file.isEmpty() || args.positional.size() != 3)
        throw UsageError(usage);
    return file;
}

// The StrPort database under the program folder's dummy folder, handed to importDocuments together
// with the chosen file.
QString strportPath()
{
    return paths::join(ctlProgramFolders().dummyFolder(), paths::text(paths::name::StrPortDatabase));
}

int commandExchange(const Arguments& args)
{
    const QString sub = args.positional.value(1);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    if (sub == u"import-docs"_s) {
        const QString file = chosenFile(args, Usage);
        // Only the entry check is wanted here: the import works from the file and the StrPort
        // path, not from the session's databases.
        openFor(ExchangeEntry::Documents, args, *clock, settings);
        return report(args, importDocuments(file, strportPath()));
    }
    if (sub == u"export-docs"_s) {
        if (args.positional.size() != 2)
            throw UsageError(Usage);
        const Session session = openFor(ExchangeEntry::Documents, args, *clock, settings);
        // Without --to, the export goes into STRPort inside the Holvard-named folder of the
        // session's server folder.
        const QString folder = args.has("--to")
            ? args.value("--to")
            : paths::join(
                paths::join(session.paths.serverFolder, paths::text(paths::name::Holvard)), u"STRPort"_s);
        // Progress steps go to standard error, and only in text mode, so a JSON run prints nothing
        // but its final object.
        const ExchangeOutcome outcome = exportDocuments(
            session.paths.transactionDatabase, session.paths.userDatabase, folder, [&](const QString& step) {
                if (!args.json())
                    err(step);
            });
        return report(args, outcome);
    }
    if (sub == u"override"_s) {
        const QString file = chosenFile(args, Usage);
        const Session session = openFor(ExchangeEntry::Override, args, *clock, settings);
        return report(args, importOverride(file, session.paths.transactionDatabase, *clock));
    }
    if (sub == u"users"_s) {
        const QString file = chosenFile(args, Usage);
        const Session session = openFor(ExchangeEntry::Users, args, *clock, settings);
        return report(args, importUserDatabase(file, session.paths.userDatabase, *clock));
    }
    if (sub == u"clean-wrong"_s) {
        const QString file = chosenFile(args, Usage);
        // Checked before the session opens, so a contradictory call never reaches the database.
        if (args.flag("--yes") && args.flag("--no"))
            throw UsageError(u"Give --yes or --no, not both."_s);
        const Session session = openFor(ExchangeEntry::CleanWrong, args, *clock, settings);
        // 1 stands for Yes, 2 for No and 3 for Cancel, matching AnswerPrompter's use of the value.
        AnswerPrompter prompter(args.flag("--yes") ? 1 : args.flag("--no") ? 2 : 3);
        const ExchangeOutcome outcome = cleanWrongImport(file, session.paths.transactionDatabase, prompter);
        // The recorded questions come before the outcome message. JSON output leaves them out.
        if (!args.json())
            for (const QString& question : prompter.asked)
                out(question + u"\n"_s);
        return report(args, outcome);
    }
    // A missing or unknown subcommand falls through to here.
    throw UsageError(Usage);
}

} // namespace

// Has the same shape as the exchange subcommands, with its own usage text; it imports into the
// session's library database.
int commandLibraryImport(const Arguments& args)
{
    const QString file = args.positional.value(2);
    if (file.isEmpty() || args.positional.size() != 3)
        throw UsageError(u"library import FILE"_s);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openFor(ExchangeEntry::LibraryImport, args, *clock, settings);
    return report(args, importLibrary(file, session.paths.libraryDatabase, *clock));
}

int commandLibraryExport(const Arguments& args)
{
    if (args.positional.size() != 2)
        throw UsageError(u"library export [--to FILE]"_s);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openFor(ExchangeEntry::LibraryExport, args, *clock, settings);
    // Empty when --to is not given.
    QString target = args.value("--to");
    if (target.isEmpty()) {
        // The head office publishes to its web folder, a path of the deployment: it must be named.
        if (session.online)
            throw UsageError(u"On the head office give the published library file with --to FILE."_s);
        target = paths::join(ctlProgramFolders().dummyFolder(), paths::text(paths::name::ExportDatabase));
    }
    // The company web address from the settings is handed to exportLibrary together with the
    // source database and the target.
    return report(args, exportLibrary(session.paths.libraryDatabase, target, settings.companyWebAddress()));
}

void addExchangeCommands(QList<Command>& commands)
{
    // Registers the exchange word with its usage text and handler.
    commands << Command { u"exchange"_s, Usage, { u"--to"_s }, { u"--no"_s }, commandExchange };
}

} // namespace drav::ctl
