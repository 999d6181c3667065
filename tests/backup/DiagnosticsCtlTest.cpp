/*
 * Runs a full demo day through dravctl child processes with the diagnostic log on, then checks
 * that the log records starts, stops, commands, a refusal, slow operations and an engine error.
 * The known secrets from the settings and the environment, together with stored passwords and
 * member fields read back from the databases, are then searched for in the log text without regard
 * to case. A private install root links to the build's Systems folder, so the log file is written
 * under this test's own directory and holds only this run's lines.
 */
#include "foundation/Database.h"
#include "foundation/Diagnostics.h"
#include "foundation/Settings.h"
#include "support/CtlProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

// Distinctive texts that cannot appear by chance, so finding one in the log means it was written
// there.
const QString SupervisorPassword = u"Sup3r-Diag-Secret"_s;
const QString MasterPassword = u"M4ster-Diag-Secret"_s;
const QString NewUserPassword = u"D3fault-Diag-Secret"_s; // new accounts' password
const QString SmsAccountCode = u"ACCT-4711-SECRET"_s;

// Collects every non-blank value of every column the query returns, trimmed, in row order.
QStringList textColumn(const QString& file, const std::string& sql)
{
    QStringList values;
    Database db(file, Database::Mode::ReadOnly);
    Query q(db, sql);
    while (q.next())
        for (int c = 0; c < q.columnCount(); ++c)
            if (!q.text(c).trimmed().isEmpty())
                values << q.text(c).trimmed();
    return values;
}

} // namespace

// A day at the branch through dravctl with the diagnostic log on: the log tells what ran and what failed,
// and holds none of the secrets or personal data the day handled.
TEST(DiagnosticLog, ADemoDayLeavesNoSecretInTheLog)
{
    test::TestEnvironment env;
    // A private installation root (its Systems folder is the build's), so the log is this test's own.
    const QString root = env.path(u"install"_s);
    QDir().mkpath(root);
    // QFile::link makes a symbolic link, so the Systems folder is shared with the build and not
    // copied.
    ASSERT_TRUE(QFile::link(test::TestEnvironment::buildRoot() + u"/Systems"_s, root + u"/Systems"_s));
    Settings settings;
    settings.writeYesNo(u"Diagnostics"_s, u"Enabled"_s, true);
    settings.writeNumber(u"Diagnostics"_s, u"SlowMs"_s, 0); // every operation counts as slow: the most lines
    settings.writeText(u"SMSGateway"_s, u"AccountCode"_s, SmsAccountCode);
    settings.writeText(u"Security"_s, u"DefaultPassphrase"_s, NewUserPassword);
    settings.writeText(u"SMSGateway"_s, u"URL"_s, u"http://127.0.0.1:9/none"_s);

    const QString server = env.path(u"server"_s);
    // The password and the install root reach the child through its environment, not its
    // arguments.
    const QMap<QString, QString> asSupervisor
        = { { u"DRAVCTL_PASSWORD"_s, SupervisorPassword }, { u"DRAVENLE_INSTALL_ROOT"_s, root } };
    const auto run = [&](const QStringList& args, const QMap<QString, QString>& environment) {
        return test::runDravctl(
            QStringList { u"--server"_s, server, u"--today"_s, u"2026-03-10"_s } + args, environment);
    };
    const auto supervisor = [&](const QStringList& args) {
        return run(QStringList { u"--user"_s, u"SUPERVISOR"_s } + args, asSupervisor);
    };

    // init also takes the master password; --demo fills the branch with demo data.
    const test::CtlRun init
        = run({ u"init"_s, u"--branch"_s, u"MAIN"_s, u"--year"_s, u"2026"_s, u"--demo"_s },
            { { u"DRAVCTL_PASSWORD"_s, SupervisorPassword }, { u"DRAVCTL_MASTER_PASSWORD"_s, MasterPassword },
                { u"DRAVENLE_INSTALL_ROOT"_s, root } });
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();

    // The day adds a member with address, phone and email, shows one, creates, fills and submits a
    // document, pays, tries a malformed amount and lists reports.
    const QStringList day[] = {
        { u"member"_s, u"add"_s, u"--last"_s, u"Zamora-Quintos"_s, u"--first"_s, u"Evangelina"_s,
            u"--status"_s, u"2"_s, u"--outlet"_s, u"130001"_s, u"--address"_s, u"77 Calle Narra Secreta"_s,
            u"--sms"_s, u"09179876543"_s, u"--email"_s, u"evangelina.zq@example.org"_s },
        { u"member"_s, u"show"_s, u"7"_s },
        { u"doc"_s, u"add"_s, u"dr"_s, u"--from"_s, u"130001"_s, u"--sino"_s, u"SI-90"_s },
        { u"doc"_s, u"line"_s, u"add"_s, u"dr"_s, u"4"_s, u"--item"_s, u"10000011"_s, u"--qty"_s, u"3"_s },
        { u"--yes"_s, u"doc"_s, u"submit"_s, u"dr"_s, u"4"_s },
        { u"pay"_s, u"000055"_s, u"--no-tra"_s, u"--amount"_s, u"100"_s },
        { u"pay"_s, u"000055"_s, u"--no-tra"_s, u"--amount"_s, u"NaN"_s }, // refused
        { u"report"_s, u"list"_s },
    };
    QStringList failed;
    for (const QStringList& args : day) {
        const test::CtlRun result = supervisor(args);
        if (result.exitCode != 0)
            failed << args.join(u' ') + u": "_s + result.err.trimmed();
    }
    // Exactly one command, the NaN payment, may fail, so every other step of the day reaches the
    // log.
    ASSERT_EQ(failed.size(), 1) << failed.join(u'\n').toStdString();
    EXPECT_TRUE(failed.first().contains(u"NaN"_s)) << "only the refused payment fails";
    // A wrong password and a new user with its own password.
    EXPECT_NE(
        run({ u"--user"_s, u"SUPERVISOR"_s, u"member"_s, u"show"_s, u"7"_s },
            { { u"DRAVCTL_PASSWORD"_s, u"Wr0ng-Guess-Secret"_s }, { u"DRAVENLE_INSTALL_ROOT"_s, root } })
            .exitCode,
        0);
    // Its exit code is not checked; only the password it handles matters for the log.
    run({ u"--user"_s, u"MORVANE"_s, u"user"_s, u"add"_s, u"DIAGUSER"_s },
        { { u"DRAVCTL_PASSWORD"_s, MasterPassword }, { u"DRAVENLE_INSTALL_ROOT"_s, root } });
    // A damaged file: the engine's failure is logged with the file's name.
    QFile::resize(server + u"/DataServ/MAIN/2026/KORBSMS.mdb"_s, 100);
    supervisor({ u"sms"_s, u"history"_s, u"000007"_s });

    const QString logFile = diagnostics::logFileOf(root);
    ASSERT_TRUE(QFileInfo::exists(logFile));
    const QString log = QString::fromUtf8(test::readFile(logFile));
    EXPECT_TRUE(log.contains(u"dravctl["_s) && log.contains(u"] start\n"_s) && log.contains(u"] stop\n"_s));
    EXPECT_TRUE(log.contains(u"] command member\n"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"command pay refused"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"slow: dravctl doc took"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"error: KORBSMS.mdb: "_s)) << log.toStdString();

    // Every secret and every piece of personal data the day knew.
    QStringList secrets { SupervisorPassword, MasterPassword, NewUserPassword, SmsAccountCode,
        u"Wr0ng-Guess-Secret"_s };
    // Stored passwords and the member fields read from the databases join the list, so the demo's
    // own data is checked as well.
    secrets += textColumn(server + u"/Holvard/holvard.mdb"_s, "SELECT password FROM logger");
    const QString korb = server + u"/DataServ/MAIN/2026/KORB.mdb"_s;
    secrets += textColumn(korb,
        "SELECT lastname, firstname, middlename, address, address2, telno, Landline, streetno FROM MEMBERS");
    secrets += textColumn(korb, "SELECT contact, email FROM MEMBERSExt");
    secrets.removeDuplicates();
    // The day's member must be among the values read, which proves the queries reach the new row;
    // the phone is matched by its last digits.
    for (const char* written : { "Zamora-Quintos", "Evangelina", "77 Calle Narra Secreta", "9876543" })
        ASSERT_FALSE(secrets.filter(QString::fromLatin1(written), Qt::CaseInsensitive).isEmpty())
            << "the day's member is read: " << written;
    // More than 50 values shows the demo's members were read, not just the day's one.
    ASSERT_GT(secrets.size(), 50) << "the demo's members are read";
    for (const QString& secret : std::as_const(secrets)) {
        // Texts of up to three letters would match parts of the log's own words.
        if (secret.size() < 4)
            continue;
        EXPECT_FALSE(log.contains(secret, Qt::CaseInsensitive)) << "the log holds: " << secret.toStdString();
    }
}
