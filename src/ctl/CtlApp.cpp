#include "ctl/CtlApp.h"

#include "ctl/CtlCommand.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>

#include <iostream>

namespace drav::ctl {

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

QJsonObject rowJson(const Query& row)
{
    QJsonObject o;
    for (int c = 0; c < row.columnCount(); ++c)
        o.insert(row.columnName(c), QJsonValue::fromVariant(row.value(c)));
    return o;
}

QJsonArray rowsJson(Query& rows)
{
    QJsonArray list;
    while (rows.next())
        list.append(rowJson(rows));
    return list;
}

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
const QStringList GlobalFlags = { QStringLiteral("--json"), QStringLiteral("--online"), QStringLiteral("--yes") };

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
    // Last: it joins `receipt print` to the receipt command registered before it.
    addAccountCommands(commands);
    return commands;
}

void printUsage(const QList<Command>& commands)
{
    std::cout << "Usage: dravctl [--server DIR] [--branch NAME] [--year YYYY] [--user NAME] [--today YYYY-MM-DD]\n"
                 "               [--online] [--yes] [--json] <command> ...\n\n"
                 "The password of --user is read from the environment variable DRAVCTL_PASSWORD.\n\nCommands:\n";
    for (const Command& c : commands)
        std::cout << "  " << c.usage.toStdString() << '\n';
}

// Two passes: the command word is the first word that is not a global option or its value; the rest is
// parsed with the command's own options added.
Arguments parse(const QStringList& args, const QList<Command>& commands, const Command** chosen)
{
    *chosen = nullptr;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg.startsWith(QLatin1String("--"))) {
            if (GlobalValueOptions.contains(arg))
                ++i;
            continue;
        }
        for (const Command& c : commands)
            if (c.name == arg)
                *chosen = &c;
        break;
    }
    QStringList valueOptions = GlobalValueOptions;
    QStringList flagOptions = GlobalFlags;
    if (*chosen) {
        valueOptions += (*chosen)->valueOptions;
        flagOptions += (*chosen)->flagOptions;
    }

    Arguments parsed;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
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
        if (valueOptions.contains(name)) {
            if (eq < 0) {
                if (i + 1 >= args.size())
                    throw UsageError(QStringLiteral("option %1 needs a value").arg(name));
                value = args.at(++i);
            }
            parsed.values[name] << value;
        } else if (flagOptions.contains(name) && eq < 0) {
            parsed.flags.insert(name);
        } else {
            throw UsageError(QStringLiteral("unknown option %1").arg(arg));
        }
    }
    return parsed;
}

} // namespace

int run(int argc, char* argv[])
{
    // Rendering reports to PDF needs the GUI module but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dravctl"));
    const QList<Command> commands = allCommands();
    try {
        const Command* command = nullptr;
        const Arguments args = parse(QCoreApplication::arguments(), commands, &command);
        const QString word = args.positional.value(0);
        if (word.isEmpty() || word == QLatin1String("help")) {
            printUsage(commands);
            return word.isEmpty() ? 2 : 0;
        }
        if (!command)
            throw UsageError(QStringLiteral("unknown command %1").arg(word));
        return command->run(args);
    } catch (const UsageError& e) {
        err(QString::fromStdString(e.what()));
        std::cerr << "Run 'dravctl help' for the commands.\n";
        return 2;
    } catch (const Refusal& e) {
        err(QString::fromStdString(e.what()));
        return 1;
    } catch (const DbError& e) {
        err(e.message());
        return 1;
    } catch (const std::exception& e) {
        err(QString::fromUtf8(e.what()));
        return 1;
    }
}

} // namespace drav::ctl
