#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <stdexcept>

namespace drav {
namespace paths {
struct ProgramFolders;
}
namespace report {
class ReportWorkFolder;
}
class Clock;
class Query;
class Settings;
struct Session;
} // namespace drav

namespace drav::ctl {

// The parsed command line. Options may repeat (--formula a=1 --formula b=2); value() gives the last one.
struct Arguments
{
    QMap<QString, QStringList> values;
    QSet<QString> flags;
    QStringList positional; // the command word first, then its own words

    bool json() const { return flags.contains(QStringLiteral("--json")); }
    bool flag(const char* name) const { return flags.contains(QString::fromLatin1(name)); }
    bool has(const char* name) const { return values.contains(QString::fromLatin1(name)); }
    QString value(const char* name) const;
    QStringList all(const char* name) const { return values.value(QString::fromLatin1(name)); }
};

// A mistake in the command line: printed with a hint, exit code 2.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString& message)
        : std::runtime_error(message.toStdString())
    { }
};

// An action the system refused (a right, a rule, a validation): the system's message on stderr, exit code 1.
class Refusal : public std::runtime_error
{
public:
    explicit Refusal(const QString& message)
        : std::runtime_error(message.toStdString())
    { }
};

// One command word of dravctl and the options it takes besides the global ones.
struct Command
{
    QString name;
    QString usage; // one or more lines for `dravctl help`
    QStringList valueOptions;
    QStringList flagOptions;
    std::function<int(const Arguments&)> run;
};

// Output helpers: plain text for people, JSON with --json, errors on stderr.
void out(const QString& text);
void err(const QString& text);
void outJson(const QJsonObject& object);
// The current row of a query as JSON, keyed by the table's column names: text, numbers and NULL as they are
// stored (dates as YYYY-MM-DD).
QJsonObject rowJson(const Query& row);
// Every row a query returns, in its order.
QJsonArray rowsJson(Query& rows);
// The same from rows a store read.
QJsonArray rowsJson(const QList<QVariantMap>& rows);

// The program folder of the installation this dravctl belongs to (its Systems folder).
paths::ProgramFolders ctlProgramFolders();
// The folder whose temp1/temp2 give the printed company header: private copies written from the settings
// when they name a company, so the program folder's files stay as the main program left them; otherwise the
// program folder's own.
QString companyHeaderFolder(
    const Settings& settings, report::ReportWorkFolder& work, const paths::ProgramFolders& folders);

// The clock of this run: --today fixes the date.
std::unique_ptr<Clock> makeClock(const Arguments& args);

// `dravctl doc print dr|str|rep NUMBER --pdf OUT`: lives with the report commands, reached through the "doc"
// command of the documents. Options it reads: --pdf.
int commandDocPrint(const Arguments& args);

// The stock figures of one item at one outlet (--outlet, else the branch's own), as text or JSON.
int printStock(const Arguments& args, const Session& session, Settings& settings, const QString& typedItem);

// `doc submit tra NUMBER [--pdf OUT]`: the T.R.A. branch of the documents' submit, with the member's account
// computation; prints "submitted" or the hold warning, and the account state.
int submitTra(const Arguments& args, const Session& session, Settings& settings, const Clock& clock,
    const QString& number);

// Every command of dravctl, in the order `dravctl help` lists them.
QList<Command> commandList();

// Each subsystem adds its commands here (one function per file, listed in CtlApp.cpp).
void addFoundationCommands(QList<Command>& commands);
void addReportCommands(QList<Command>& commands);
void addMemberCommands(QList<Command>& commands);
void addDocumentCommands(QList<Command>& commands);
void addBranchCommands(QList<Command>& commands);
// account, statement, receipt print. Registered after the payments' commands: it joins `receipt print` to
// their receipt command.
void addAccountCommands(QList<Command>& commands);
void addUserCommands(QList<Command>& commands);
// pay, receipt edit|delete, ledger, calc: the cashier's payments, P.R. editor and calculators.
void addPaymentCommands(QList<Command>& commands);
// chat post|show|collect: the chat room and the company's collector.
void addChatCommands(QList<Command>& commands);
// launcher status, server setup, service, maintenance: the branch launcher's work without its window.
void addLauncherCommands(QList<Command>& commands);
// sms send|history|pastdue|batch|count: the past-due SMS alerts.
void addSmsCommands(QList<Command>& commands);
// deposit add|delete|list, cash report: the expenses, deposits and cash management.
void addDepositCommands(QList<Command>& commands);
// inventory [trace]: the inventory of the branch's outlet and the documents behind its figures.
void addInventoryCommands(QList<Command>& commands);
// sales top: the members ranked by their purchases or their payments on time.
void addSalesCommands(QList<Command>& commands);
// library import|export|TAB ...: the library exchange file and the library setup's tabs.
void addLibraryCommands(QList<Command>& commands);
// exchange import-docs|export-docs|override|users|clean-wrong: the exchange files.
void addExchangeCommands(QList<Command>& commands);
// backup, restore: the backup of a server folder and its restore.
void addBackupCommands(QList<Command>& commands);

} // namespace drav::ctl
