/*
 * Implements the setup commands. init builds a server folder through initServerFolder and then
 * points the stored settings at it. check lists the problems found in each database, settings
 * reads, writes or lists single keys, and master-password stores a hashed master password;
 * seed-program-folder and version complete the set. Passwords never come from the argument list:
 * they come from DRAVCTL_PASSWORD, DRAVCTL_MASTER_PASSWORD or standard input, and a generated
 * password is printed once. Handlers return 0 on success and 1 when the work itself fails, while
 * malformed arguments throw UsageError.
 */
#include "ctl/CtlCommand.h"
#include "ctl/ServerCheck.h"
#include "ctl/ServerInit.h"
#include "foundation/Clock.h"
#include "foundation/DatabasePaths.h"
#include "foundation/PasswordHash.h"
#include "foundation/Settings.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <iostream>
#include <string>

// Commands over the foundation: a new server folder, its check, the settings store.
namespace drav::ctl {

namespace {

// Reads a single line and trims surrounding whitespace. When input ends without a line, the result
// is an empty string.
QString readSecretFromStdin()
{
    std::string line;
    std::getline(std::cin, line);
    return QString::fromStdString(line).trimmed();
}

// A new branch has no members, so its SUPERVISOR stands for none and the document screens refuse every save
// ("Encoder Code not found in library database."). Says what to run once the member exists.
QString supervisorCodeHint(const QString& server, const QString& areaCode)
{
    // Both commands are filled in: every %1 gets the server folder and %2 gets the area code given
    // as the outlet.
    return QStringLiteral(
        "SUPERVISOR has no member code yet, so no document can be saved. Add the supervisor as a member,\n"
        "then give SUPERVISOR that member's code as the master account:\n"
        "  dravctl --server %1 --user SUPERVISOR member add --last NAME --first NAME --status CODE\n"
        "      --outlet %2\n"
        "  DRAVCTL_PASSWORD=<master password> dravctl --server %1 --user MORVANE\n"
        "      user set SUPERVISOR --code CODE\n"
        "(or, on a demo branch, give the code at once with init --supervisor-code CODE)")
        .arg(server, areaCode);
}

// Validates the options, builds the folder and only then writes the settings, so a failed build
// leaves the stored settings as they were.
int commandInit(const Arguments& args)
{
    InitOptions options;
    options.serverFolder = args.value("--server");
    options.branch = args.value("--branch");
    options.demo = args.flag("--demo");
    // --year is optional; when it is absent, options.year keeps its default.
    if (!args.value("--year").isEmpty()) {
        bool ok = false;
        options.year = args.value("--year").toInt(&ok);
        // Both the parse and the length must pass. "2024" passes, "24" fails on length and "20x4"
        // fails on parse.
        if (!ok || args.value("--year").size() != 4)
            throw UsageError(QStringLiteral("--year needs four digits"));
    }
    if (args.has("--supervisor-code")) {
        // Accepts one to six ASCII digits after trimming: " 0042 " becomes "0042" and passes,
        // while "1234567" is refused.
        static const QRegularExpression memberCode(QStringLiteral("^[0-9]{1,6}$"));
        options.supervisorCode = args.value("--supervisor-code").trimmed();
        if (!memberCode.match(options.supervisorCode).hasMatch())
            throw UsageError(QStringLiteral("--supervisor-code takes a member code of up to six digits"));
    }
    // Empty when the variable is unset. Initialisation then reports a generated password in
    // generatedSupervisorPassword, which is shown below.
    options.supervisorPassword = qEnvironmentVariable("DRAVCTL_PASSWORD");
    const auto clock = makeClock(args);

    const InitResult result = initServerFolder(options, *clock);
    // The error goes to standard error and nothing is stored in the settings.
    if (!result.ok) {
        err(result.error);
        return 1;
    }

    // Selects the new folder for later commands. The branch serves as both the server branch and
    // the outlet in use.
    Settings settings;
    settings.setServerPath(result.serverFolder);
    settings.setServerBranch(result.branch);
    settings.setUseOutlet(result.branch);
    settings.setUseYear(result.year);

    QString generatedMaster;
    // A master password from the environment always replaces the stored hash. Without one, an
    // existing hash is kept, and only a store with no hash gets a generated password, so running
    // init again does not change the master password.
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
            { QStringLiteral("users"), result.users },
            { QStringLiteral("supervisorCode"), result.supervisorCode } };
        // In JSON, the same hint is given under supervisorCodeMissing when no supervisor code came
        // back.
        if (result.supervisorCode.isEmpty())
            o.insert(QStringLiteral("supervisorCodeMissing"),
                supervisorCodeHint(result.serverFolder, result.areaCode));
        // Passwords appear only when they were generated in this run.
        if (!result.generatedSupervisorPassword.isEmpty())
            o.insert(QStringLiteral("supervisorPassword"), result.generatedSupervisorPassword);
        if (!generatedMaster.isEmpty())
            o.insert(QStringLiteral("masterPassword"), generatedMaster);
        outJson(o);
    } else {
        out(QStringLiteral("Server folder ready: %1").arg(result.serverFolder));
        // The three strings are filled by one arg call and the two counts by separate calls, so
        // the placeholders %4 and %5 take the numbers.
        out(QStringLiteral("Branch %1 (area %2), year %3; %4 members, %5 users.")
                .arg(result.branch, result.areaCode, result.year)
                .arg(result.members)
                .arg(result.users));
        if (!result.generatedSupervisorPassword.isEmpty())
            out(QStringLiteral("SUPERVISOR password (shown once): %1")
                    .arg(result.generatedSupervisorPassword));
        if (!generatedMaster.isEmpty())
            out(QStringLiteral("Master password (shown once): %1").arg(generatedMaster));
        if (result.supervisorCode.isEmpty())
            out(supervisorCodeHint(result.serverFolder, result.areaCode));
        else
            out(QStringLiteral("SUPERVISOR encodes documents as member %1.").arg(result.supervisorCode));
    }
    return 0;
}

int commandCheck(const Arguments& args)
{
    QString server = args.value("--server");
    // Without --server, the stored settings resolve the path, and --online chooses which of their
    // paths is used.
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
    // Any problem, whether for the folder or for a file, gives exit code 1, so scripts can test
    // the result.
    return report.ok() ? 0 : 1;
}

int commandSettings(const Arguments& args)
{
    const QStringList& p = args.positional;
    const QString verb = p.value(1);
    Settings settings;
    // Lists every known key with its default value and secret mark, not the values stored in the
    // settings file.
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
    // For a secret key, only whether it is set is reported, never its value, in both text and
    // JSON.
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
    // Takes four words (read the value from standard input) or five (value on the command line).
    // For example, "settings set SECTION KEY VALUE" is five words and is accepted only for a key
    // that is not secret.
    if (verb == QLatin1String("set") && (p.size() == 4 || p.size() == 5)) {
        const QString section = p.at(2), key = p.at(3);
        const bool secret = Settings::isSecretKey(section, key);
        QString value;
        if (p.size() == 5) {
            if (secret)
                throw UsageError(QStringLiteral("a secret is never given on the command line; leave VALUE out and "
                                                "type it on standard input"));
            value = p.at(4);
        } else {
            if (!secret)
                throw UsageError(QStringLiteral("settings set needs SECTION KEY VALUE"));
            value = readSecretFromStdin();
        }
        // The comparison ignores case, so "security/masterpasswordhash" is refused too. This keeps
        // the stored hash coming from hashPassword through master-password.
        if (section.compare(QLatin1String("Security"), Qt::CaseInsensitive) == 0
            && key.compare(QLatin1String("MasterPasswordHash"), Qt::CaseInsensitive) == 0)
            throw UsageError(QStringLiteral("use 'dravctl master-password' to set the master password"));
        // A failed write returns 1 and names the settings file that could not be written.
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
    throw UsageError(QStringLiteral("settings get SECTION KEY | settings set SECTION KEY [VALUE] | settings list"));
}

int commandMasterPassword(const Arguments& args)
{
    // Only the environment supplies the password, which keeps it out of the argument list.
    const QString password = qEnvironmentVariable("DRAVCTL_MASTER_PASSWORD");
    if (password.isEmpty()) {
        err(QStringLiteral(
            "Put the new master password in the environment variable DRAVCTL_MASTER_PASSWORD."));
        return 1;
    }
    Settings settings;
    // Replaces any stored hash without asking for the old password.
    settings.setMasterPasswordHash(hashPassword(password));
    if (args.json())
        outJson(QJsonObject { { QStringLiteral("stored"), true } });
    else
        out(QStringLiteral("Master password stored."));
    return 0;
}

int commandSeedProgramFolder(const Arguments& args)
{
    // Needs exactly one folder after the command word.
    if (args.positional.size() != 2)
        throw UsageError(QStringLiteral("seed-program-folder DIR"));
    QString error;
    // On failure the message filled in by seedProgramFolder goes to standard error and the exit
    // code is 1.
    if (!seedProgramFolder(args.positional.at(1), error)) {
        err(error);
        return 1;
    }
    return 0;
}

int commandVersion(const Arguments&)
{
    out(programVersionText());
    return 0;
}

} // namespace

void addFoundationCommands(QList<Command>& commands)
{
    // The first list names --supervisor-code and the second --demo, following the layout of the
    // other registrations.
    commands << Command { QStringLiteral("init"),
        QStringLiteral(
            "init --server DIR --branch NAME [--year YYYY] [--demo] [--supervisor-code CODE]\n"
            "    build a ready server folder (SUPERVISOR's password from DRAVCTL_PASSWORD, the master\n"
            "    password from DRAVCTL_MASTER_PASSWORD; generated and shown once when not given);\n"
            "    --supervisor-code: the member SUPERVISOR encodes documents as (the member must exist,\n"
            "    so only with --demo; otherwise add the member and run 'user set SUPERVISOR --code')"),
        { QStringLiteral("--supervisor-code") }, { QStringLiteral("--demo") }, commandInit };
    commands << Command { QStringLiteral("check"),
        QStringLiteral("check [--server DIR]\n    check every database of the server folder"), {}, {}, commandCheck };
    commands << Command { QStringLiteral("settings"),
        QStringLiteral("settings get SECTION KEY | settings set SECTION KEY [VALUE] | settings list\n"
                       "    secret values are read from standard input, never from the command line"),
        {}, {}, commandSettings };
    commands << Command { QStringLiteral("master-password"),
        QStringLiteral("master-password\n    set the master account's password from DRAVCTL_MASTER_PASSWORD"), {}, {},
        commandMasterPassword };
    commands << Command { QStringLiteral("seed-program-folder"),
        QStringLiteral("seed-program-folder DIR\n    write the program folder's report and seed databases (the build)"),
        {}, {}, commandSeedProgramFolder };
    commands << Command { QStringLiteral("version"), QStringLiteral("version\n    print the program version"), {}, {},
        commandVersion };
}

} // namespace drav::ctl
