/*
 * Runs dravctl: run starts Qt offscreen and the diagnostics log, builds the command table and
 * parses the arguments in two passes. It answers help, then checks the maintenance lock and
 * registers the program before the chosen command runs. Exceptions become exit codes: 2 for usage
 * errors, 1 for refusals, database errors and any other std::exception. Commands share the helpers
 * here: out and outJson write to stdout, err writes prefixed lines to stderr, rowsJson turns query
 * rows into JSON, and makeClock gives the clock a command works with.
 */
#include "ctl/CtlApp.h"

#include "ctl/CtlCommand.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Diagnostics.h"
#include "foundation/MaintenanceLock.h"
#include "foundation/Paths.h"
#include "foundation/ProgramRegistration.h"
#include "foundation/Settings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <iostream>

namespace drav::ctl {

// A repeated option keeps every value, and the last one wins: "--keep 3 --keep 5" gives "5".
QString Arguments::value(const char* name) const
{
    const QStringList list = values.value(QString::fromLatin1(name));
    return list.isEmpty() ? QString() : list.last();
}

void out(const QString& text)
{
    std::cout << text.toStdString() << '\n';
}

void err(const QString& text)
{
    std::cerr << "dravctl: " << text.toStdString() << '\n';
}

void outJson(const QJsonObject& object)
{
    std::cout << QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

// Column names become the keys. A repeated name keeps the value of its last column.
QJsonObject rowJson(const Query& row)
{
    QJsonObject o;
    for (int c = 0; c < row.columnCount(); ++c)
        o.insert(row.columnName(c), QJsonValue::fromVariant(row.value(c)));
    return o;
}

// Advances the query to its end, so the rows cannot be read again afterward.
QJsonArray rowsJson(Query& rows)
{
    QJsonArray list;
    while (rows.next())
        list.append(rowJson(rows));
    return list;
}

QJsonArray rowsJson(const QList<QVariantMap>& rows)
{
    QJsonArray list;
    for (const QVariantMap& row : rows)
        list.append(QJsonObject::fromVariantMap(row));
    return list;
}

// --today fixes the date but keeps the current time of day. A value not written YYYY-MM-DD, such
// as "03/01", is a usage error.
std::unique_ptr<Clock> makeClock(const Arguments& args)
{
    const QString today = args.value("--today");
    if (today.isEmpty())
        return std::make_unique<SystemClock>();
    const QDate date = QDate::fromString(today, Qt::ISODate);
    if (!date.isValid())
        throw UsageError(QStringLiteral("--today needs a date written YYYY-MM-DD"));
    return std::make_unique<FixedClock>(QDateTime(date, QTime::currentTime()));
}

namespace {

// Options every command takes.
const QStringList GlobalValueOptions = { QStringLiteral("--server"), QStringLiteral("--branch"),
    QStringLiteral("--year"), QStringLiteral("--user"), QStringLiteral("--today") };
const QStringList GlobalFlags
    = { QStringLiteral("--json"), QStringLiteral("--online"), QStringLiteral("--yes") };
// The order is used by parse: "-h" (last) is stored as the flag "--help" (first).
const QStringList HelpFlags = { QStringLiteral("--help"), QStringLiteral("-h") };

const char GlobalOptionsHelp[]
    = "Options every command takes:\n"
      "  --server DIR         the server folder (default: the one in the settings)\n"
      "  --branch NAME        the branch (default: the user's outlet, then the settings' branch)\n"
      "  --year YYYY          the year (default: the settings' year, then the current one)\n"
      "  --user NAME          log in as NAME; the password is read from the environment variable\n"
      "                       DRAVCTL_PASSWORD\n"
      "  --today YYYY-MM-DD   the date the command works on (default: today)\n"
      "  --online             work as the company's central site does\n"
      "  --yes                answer Yes to every question (without it: No)\n"
      "  --json               print the result as JSON\n"
      "  --help               print the help of the command\n";

// The order here is the order of the usage listing. findCommand returns the first command of a
// given name.
QList<Command> allCommands()
{
    QList<Command> commands;
    addFoundationCommands(commands);
    addReportCommands(commands);
    addMemberCommands(commands);
    addDocumentCommands(commands);
    addBranchCommands(commands);
    addUserCommands(commands);
    addPaymentCommands(commands);
    addChatCommands(commands);
    addLauncherCommands(commands);
    addSmsCommands(commands);
    addDepositCommands(commands);
    addInventoryCommands(commands);
    addSalesCommands(commands);
    addLibraryCommands(commands);
    addExchangeCommands(commands);
    addBackupCommands(commands);
    // Last: it joins `receipt print` to the receipt command registered before it.
    addAccountCommands(commands);
    return commands;
}

void printUsage(const QList<Command>& commands)
{
    std::cout
        << "Usage: dravctl [--server DIR] [--branch NAME] [--year YYYY] [--user NAME] [--today YYYY-MM-DD]\n"
           "               [--online] [--yes] [--json] <command> ...\n"
           "       dravctl help [COMMAND]\n\n"
        << GlobalOptionsHelp << "\nCommands:\n";
    for (const Command& c : commands)
        std::cout << "  " << c.usage.toStdString() << '\n';
    std::cout << "\nRun 'dravctl help COMMAND' for one command.\n";
}

void printCommandHelp(const Command& command)
{
    std::cout << "Usage of dravctl " << command.name.toStdString() << ":\n  " << command.usage.toStdString()
              << "\n\n"
              << GlobalOptionsHelp;
}

// The pointer points into the list, which must stay alive while it is used, as the const list in
// run does.
const Command* findCommand(const QList<Command>& commands, const QString& name)
{
    for (const Command& c : commands)
        if (c.name == name)
            return &c;
    return nullptr;
}

// Two passes: the command word is the first word that is not a global option or its value; the rest is
// parsed with the command's own options added.
Arguments parse(const QStringList& args, const QList<Command>& commands, const Command** chosen)
{
    *chosen = nullptr;
    // First pass: any word starting with "-" is skipped, a global value option together with its
    // value. The first other word picks the command, or none if it is unknown.
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg.startsWith(QLatin1String("-"))) {
            if (GlobalValueOptions.contains(arg))
                ++i;
            continue;
        }
        *chosen = findCommand(commands, arg);
        break;
    }
    QStringList valueOptions = GlobalValueOptions;
    QStringList flagOptions = GlobalFlags;
    if (*chosen) {
        valueOptions += (*chosen)->valueOptions;
        flagOptions += (*chosen)->flagOptions;
    }

    Arguments parsed;
    // Second pass: in "dravctl --server /s backup --to /b", --server and --to get values and
    // "backup" becomes positional[0].
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == HelpFlags.last()) {
            parsed.flags.insert(HelpFlags.first());
            continue;
        }
        // Single-dash words other than -h, and a bare "--", are positional words.
        if (!arg.startsWith(QLatin1String("--")) || arg == QLatin1String("--")) {
            parsed.positional << arg;
            continue;
        }
        QString name = arg;
        QString value;
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
        }
        // Without "=" the next word is taken as the value even if it starts with "--". A value
        // option that is the last word is a usage error.
        if (valueOptions.contains(name)) {
            if (eq < 0) {
                if (i + 1 >= args.size())
                    throw UsageError(QStringLiteral("option %1 needs a value").arg(name));
                value = args.at(++i);
            }
            parsed.values[name] << value;
        } else if ((flagOptions.contains(name) || name == HelpFlags.first()) && eq < 0) {
            parsed.flags.insert(name);
        } else {
            throw UsageError(QStringLiteral("unknown option %1").arg(arg));
        }
    }
    return parsed;
}

} // namespace

QList<Command> commandList()
{
    return allCommands();
}

namespace {

// The commands that make a server folder, work on the program folder or restore (and so take the
// maintenance lock themselves) neither wait for the lock nor register.
bool worksOnServerFolder(const QString& command)
{
    // These commands neither wait for the maintenance lock nor register on the server folder.
    // worksOnServerFolder is true for every other name.
    static const QStringList others
        = { QStringLiteral("init"), QStringLiteral("restore"), QStringLiteral("seed-program-folder"),
              QStringLiteral("version"), QStringLiteral("settings"), QStringLiteral("server") };
    return !others.contains(command);
}

// Runs a command registered on its server folder, after the maintenance lock's check.
int runRegistered(const Command& command, const Arguments& args)
{
    // The registration object lives until command.run returns, so the program stays registered for
    // the whole command.
    maintenance::ProgramRegistration registration;
    if (worksOnServerFolder(command.name)) {
        QString server = args.value("--server");
        if (server.isEmpty())
            server = Settings().serverPath();
        // A non-empty text means the server folder may not be used now. The command is refused
        // before it runs.
        const QString refusal = maintenance::startRefusal(server);
        if (!refusal.isEmpty())
            throw Refusal(refusal);
        registration.registerOn(server, QStringLiteral("dravctl ") + command.name);
    }
    const diagnostics::SlowOperation timing(QStringLiteral("dravctl ") + command.name);
    return command.run(args);
}

} // namespace

int run(int argc, char* argv[])
{
    // Rendering reports to PDF needs the GUI module but no display. Runs without a login session (cron, ssh)
    // have no runtime folder; the private one keeps Qt from warning about it on every command.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must run before the QGuiApplication is created, like the platform variable above. A platform
    // already set in the environment is kept.
    paths::usePrivateRuntimeFolder();
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dravctl"));
    diagnostics::start(ctlProgramFolders().installRoot, QStringLiteral("dravctl"));
    // The destructor stops the diagnostics log on every return below, including those from the
    // catch blocks.
    struct StopLog
    {
        ~StopLog() { diagnostics::stop(); }
    } stopLog;
    const QList<Command> commands = allCommands();
    const Command* command = nullptr;
    try {
        const Arguments args = parse(QCoreApplication::arguments(), commands, &command);
        const QString word = args.positional.value(0);
        // Help is checked before the command word, so "help COMMAND" works even though "help"
        // itself is not a registered command.
        const bool help = args.flag("--help") || word == QLatin1String("help");
        if (help) {
            // `help COMMAND`, `COMMAND --help` and `--help COMMAND` name the command the same way.
            const QString asked = word == QLatin1String("help") ? args.positional.value(1) : word;
            // "dravctl help" and "dravctl help help" both print the full usage with exit code 0.
            if (asked.isEmpty() || asked == QLatin1String("help")) {
                printUsage(commands);
                return 0;
            }
            const Command* wanted = findCommand(commands, asked);
            if (!wanted)
                throw UsageError(QStringLiteral("unknown command %1").arg(asked));
            printCommandHelp(*wanted);
            return 0;
        }
        // No command word at all prints the usage but ends with 2, as a usage error does.
        if (word.isEmpty()) {
            printUsage(commands);
            return 2;
        }
        // An unknown word gets here only if parse found no unknown option. "dravctl bogus --to x"
        // fails in parse on --to instead.
        if (!command)
            throw UsageError(QStringLiteral("unknown command %1").arg(word));
        diagnostics::note(QStringLiteral("command ") + command->name);
        const int code = runRegistered(*command, args);
        if (code != 0)
            diagnostics::note(
                QStringLiteral("command %1 ended with exit code %2").arg(command->name).arg(code));
        return code;
    } catch (const UsageError& e) {
        err(QString::fromStdString(e.what()));
        if (command)
            std::cerr << "Run 'dravctl help " << command->name.toStdString() << "' for its options.\n";
        else
            std::cerr << "Run 'dravctl help' for the commands.\n";
        return 2;
    } catch (const Refusal& e) {
        // The refusal's text may name a record: the log keeps only that there was one.
        diagnostics::failure(QStringLiteral("command %1 refused").arg(command ? command->name : QString()));
        err(QString::fromStdString(e.what()));
        return 1;
    } catch (const DbError& e) {
        diagnostics::failure(
            QStringLiteral("command %1: database error").arg(command ? command->name : QString()));
        err(e.message());
        return 1;
    } catch (const std::exception& e) {
        err(QString::fromUtf8(e.what()));
        return 1;
    }
}

} // namespace drav::ctl
