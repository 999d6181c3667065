#include "ctl/CtlApp.h"

#include "ctl/ServerCheck.h"
#include "ctl/ServerInit.h"
#include "foundation/Clock.h"
#include "foundation/DatabasePaths.h"
#include "foundation/DbError.h"
#include "foundation/PasswordHash.h"
#include "foundation/Settings.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

namespace drav::ctl {

namespace {

const char Usage[] = R"(Usage: dravctl [options] <command> ...

Commands:
  init --server DIR --branch NAME [--year YYYY] [--demo]
                         build a ready server folder (SUPERVISOR's password from DRAVCTL_PASSWORD,
                         the master password from DRAVCTL_MASTER_PASSWORD; generated when not given)
  check [--server DIR]   check every database of the server folder
  settings get SECTION KEY
  settings set SECTION KEY [VALUE]
                         secret values are never taken from the command line: they are read
                         from standard input
  settings list          every key the programs know, with its default
  master-password        set the master account's password from DRAVCTL_MASTER_PASSWORD
  seed-program-folder DIR
                         write the program folder's report and seed databases (used by the build)
  version                print the program version

Options:
  --server DIR  --branch NAME  --year YYYY  --user NAME  --today YYYY-MM-DD  --online  --demo  --yes
  --json        machine-readable output
)";

// Command-line options that take a value.
const QSet<QString> ValueOptions = { QStringLiteral("--server"), QStringLiteral("--branch"),
    QStringLiteral("--year"), QStringLiteral("--user"), QStringLiteral("--today") };
const QSet<QString> FlagOptions = { QStringLiteral("--json"), QStringLiteral("--online"),
    QStringLiteral("--demo"), QStringLiteral("--yes") };

struct Arguments
{
    QMap<QString, QString> values;
    QSet<QString> flags;
    QStringList positional;
    bool json() const { return flags.contains(QStringLiteral("--json")); }
    QString value(const char* name) const { return values.value(QString::fromLatin1(name)); }
    bool flag(const char* name) const { return flags.contains(QString::fromLatin1(name)); }
};

class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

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

Arguments parse(const QStringList& args)
{
    Arguments parsed;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg.startsWith(QLatin1String("--"))) {
            QString name = arg;
            QString value;
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            if (eq > 0) {
                name = arg.left(eq);
                value = arg.mid(eq + 1);
            }
            if (ValueOptions.contains(name)) {
                if (eq < 0) {
                    if (i + 1 >= args.size())
                        throw UsageError("option " + name.toStdString() + " needs a value");
                    value = args.at(++i);
                }
                parsed.values.insert(name, value);
            } else if (FlagOptions.contains(name) && eq < 0) {
                parsed.flags.insert(name);
            } else {
                throw UsageError("unknown option " + arg.toStdString());
            }
        } else {
            parsed.positional << arg;
        }
    }
    return parsed;
}

std::unique_ptr<Clock> makeClock(const Arguments& args)
{
    const QString today = args.value("--today");
    if (today.isEmpty())
        return std::make_unique<SystemClock>();
    const QDate date = QDate::fromString(today, Qt::ISODate);
    if (!date.isValid())
        throw UsageError("--today needs a date written YYYY-MM-DD");
    return std::make_unique<FixedClock>(QDateTime(date, QTime::currentTime()));
}

QString readSecretFromStdin()
{
    std::string line;
    std::getline(std::cin, line);
    return QString::fromStdString(line).trimmed();
}

int commandInit(const Arguments& args)
{
    InitOptions options;
    options.serverFolder = args.value("--server");
    options.branch = args.value("--branch");
    options.demo = args.flag("--demo");
    if (!args.value("--year").isEmpty()) {
        bool ok = false;
        options.year = args.value("--year").toInt(&ok);
        if (!ok || args.value("--year").size() != 4)
            throw UsageError("--year needs four digits");
    }
    options.supervisorPassword = qEnvironmentVariable("DRAVCTL_PASSWORD");
    const auto clock = makeClock(args);

    const InitResult result = initServerFolder(options, *clock);
    if (!result.ok) {
        err(result.error);
        return 1;
    }

    Settings settings;
    settings.setServerPath(result.serverFolder);
    settings.setServerBranch(result.branch);
    settings.setUseOutlet(result.branch);
    settings.setUseYear(result.year);

    QString generatedMaster;
    const QString master = qEnvironmentVariable("DRAVCTL_MASTER_PASSWORD");
    if (!master.isEmpty()) {
        settings.setMasterPasswordHash(hashPassword(master));
    } else if (settings.masterPasswordHash().isEmpty()) {
        generatedMaster = generatePassword();
        settings.setMasterPasswordHash(hashPassword(generatedMaster));
    }

    if (args.json()) {
        QJsonObject o { { QStringLiteral("server"), result.serverFolder },
            { QStringLiteral("branch"), result.branch }, { QStringLiteral("year"), result.year },
            { QStringLiteral("areaCode"), result.areaCode }, { QStringLiteral("members"), result.members },
            { QStringLiteral("users"), result.users } };
        if (!result.generatedSupervisorPassword.isEmpty())
            o.insert(QStringLiteral("supervisorPassword"), result.generatedSupervisorPassword);
        if (!generatedMaster.isEmpty())
            o.insert(QStringLiteral("masterPassword"), generatedMaster);
        outJson(o);
    } else {
        out(QStringLiteral("Server folder ready: %1").arg(result.serverFolder));
        out(QStringLiteral("Branch %1 (area %2), year %3; %4 members, %5 users.")
                .arg(result.branch, result.areaCode, result.year)
                .arg(result.members)
                .arg(result.users));
        if (!result.generatedSupervisorPassword.isEmpty())
            out(QStringLiteral("SUPERVISOR password (shown once): %1")
                    .arg(result.generatedSupervisorPassword));
        if (!generatedMaster.isEmpty())
            out(QStringLiteral("Master password (shown once): %1").arg(generatedMaster));
    }
    return 0;
}

int commandCheck(const Arguments& args)
{
    QString server = args.value("--server");
    if (server.isEmpty()) {
        Settings settings;
        server = settings.resolveServerPath(args.flag("--online"));
    }
    const ServerCheckReport report = checkServerFolder(server);
    if (args.json()) {
        QJsonArray files;
        for (const FileCheck& f : report.files)
            files.append(QJsonObject { { QStringLiteral("path"), f.path }, { QStringLiteral("kind"), f.kind },
                { QStringLiteral("problems"), QJsonArray::fromStringList(f.problems) } });
        outJson(QJsonObject { { QStringLiteral("server"), report.serverFolder },
            { QStringLiteral("ok"), report.ok() },
            { QStringLiteral("problems"), QJsonArray::fromStringList(report.problems) },
            { QStringLiteral("files"), files } });
    } else {
        out(QStringLiteral("Server folder %1").arg(report.serverFolder));
        for (const QString& p : report.problems)
            out(QStringLiteral("  PROBLEM: %1").arg(p));
        for (const FileCheck& f : report.files) {
            if (f.problems.isEmpty())
                out(QStringLiteral("  ok       %1 (%2)").arg(f.path, f.kind));
            else
                for (const QString& p : f.problems)
                    out(QStringLiteral("  PROBLEM  %1 (%2): %3").arg(f.path, f.kind, p));
        }
        out(report.ok() ? QStringLiteral("All is well.") : QStringLiteral("Problems found."));
    }
    return report.ok() ? 0 : 1;
}

int commandSettings(const Arguments& args)
{
    const QStringList& p = args.positional;
    const QString verb = p.value(1);
    Settings settings;
    if (verb == QLatin1String("list") && p.size() == 2) {
        QJsonArray keys;
        for (const SettingKey& k : Settings::knownSettings()) {
            if (args.json()) {
                keys.append(QJsonObject { { QStringLiteral("section"), k.section },
                    { QStringLiteral("key"), k.key }, { QStringLiteral("default"), k.defaultValue },
                    { QStringLiteral("secret"), k.secret }, { QStringLiteral("meaning"), k.meaning } });
            } else {
                out(QStringLiteral("%1/%2 = %3%4")
                        .arg(k.section, k.key, k.defaultValue,
                            k.secret ? QStringLiteral(" (secret)") : QString()));
            }
        }
        if (args.json())
            outJson(QJsonObject { { QStringLiteral("settings"), keys } });
        return 0;
    }
    if (verb == QLatin1String("get") && p.size() == 4) {
        const QString section = p.at(2), key = p.at(3);
        const bool present = settings.contains(section, key);
        const bool secret = Settings::isSecretKey(section, key);
        if (args.json()) {
            QJsonObject o { { QStringLiteral("section"), section }, { QStringLiteral("key"), key },
                { QStringLiteral("set"), present } };
            if (!secret && present)
                o.insert(QStringLiteral("value"), settings.readText(section, key));
            outJson(o);
        } else if (secret) {
            out(present ? QStringLiteral("(set)") : QStringLiteral("(not set)"));
        } else if (present) {
            out(settings.readText(section, key));
        } else {
            out(QStringLiteral("(not set)"));
        }
        return 0;
    }
    if (verb == QLatin1String("set") && (p.size() == 4 || p.size() == 5)) {
        const QString section = p.at(2), key = p.at(3);
        const bool secret = Settings::isSecretKey(section, key);
        QString value;
        if (p.size() == 5) {
            if (secret)
                throw UsageError("a secret is never given on the command line; leave VALUE out and type it "
                                 "on standard input");
            value = p.at(4);
        } else {
            if (!secret)
                throw UsageError("settings set needs SECTION KEY VALUE");
            value = readSecretFromStdin();
        }
        if (section.compare(QLatin1String("Security"), Qt::CaseInsensitive) == 0
            && key.compare(QLatin1String("MasterPasswordHash"), Qt::CaseInsensitive) == 0)
            throw UsageError("use 'dravctl master-password' to set the master password");
        if (!settings.writeText(section, key, value)) {
            err(QStringLiteral("The setting could not be stored in %1.").arg(settings.fileName()));
            return 1;
        }
        if (!args.json())
            out(QStringLiteral("%1/%2 stored.").arg(section, key));
        else
            outJson(QJsonObject { { QStringLiteral("section"), section }, { QStringLiteral("key"), key },
                { QStringLiteral("stored"), true } });
        return 0;
    }
    throw UsageError("settings get SECTION KEY | settings set SECTION KEY [VALUE] | settings list");
}

int commandMasterPassword(const Arguments& args)
{
    const QString password = qEnvironmentVariable("DRAVCTL_MASTER_PASSWORD");
    if (password.isEmpty()) {
        err(QStringLiteral(
            "Put the new master password in the environment variable DRAVCTL_MASTER_PASSWORD."));
        return 1;
    }
    Settings settings;
    settings.setMasterPasswordHash(hashPassword(password));
    if (args.json())
        outJson(QJsonObject { { QStringLiteral("stored"), true } });
    else
        out(QStringLiteral("Master password stored."));
    return 0;
}

int commandSeedProgramFolder(const Arguments& args)
{
    if (args.positional.size() != 2)
        throw UsageError("seed-program-folder DIR");
    QString error;
    if (!seedProgramFolder(args.positional.at(1), error)) {
        err(error);
        return 1;
    }
    return 0;
}

} // namespace

int run(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dravctl"));
    try {
        const Arguments args = parse(QCoreApplication::arguments());
        const QString command = args.positional.value(0);
        if (command.isEmpty() || command == QLatin1String("help")) {
            std::cout << Usage;
            return command.isEmpty() ? 2 : 0;
        }
        if (command == QLatin1String("init"))
            return commandInit(args);
        if (command == QLatin1String("check"))
            return commandCheck(args);
        if (command == QLatin1String("settings"))
            return commandSettings(args);
        if (command == QLatin1String("master-password"))
            return commandMasterPassword(args);
        if (command == QLatin1String("seed-program-folder"))
            return commandSeedProgramFolder(args);
        if (command == QLatin1String("version")) {
            out(programVersionText());
            return 0;
        }
        throw UsageError("unknown command " + command.toStdString());
    } catch (const UsageError& e) {
        err(QString::fromStdString(e.what()));
        std::cerr << "Run 'dravctl help' for the commands.\n";
        return 2;
    } catch (const DbError& e) {
        err(e.message());
        return 1;
    } catch (const std::exception& e) {
        err(QString::fromUtf8(e.what()));
        return 1;
    }
}

} // namespace drav::ctl
