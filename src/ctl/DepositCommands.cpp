/*
 * Each subcommand parses and checks its options, opens a session, and hands the work to
 * DepositDesk, DepositStore, PutDepTemp or the cash management builders. It then prints the
 * outcome as text or as JSON with --json. Add and delete require a login; list and report open a
 * session without one. Most usage mistakes are caught before any database is opened. Refusals
 * carry the desk's or builder's own message, or the prompter's unchanged text when a question was
 * answered No.
 */
#include "ctl/CtlCommand.h"
#include "ctl/CtlPrompter.h"
#include "ctl/CtlSession.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/report/ReportWorkFolder.h"
#include "reports/CashManagement.h"
#include "reports/CashManagementPrint.h"
#include "reports/DepositDesk.h"
#include "reports/DepositList.h"
#include "reports/InventoryTrace.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>

// `dravctl deposit` and `dravctl cash`: the expenses and deposits entry and the cash management report,
// through the same rules and builders as the screen.
namespace drav::ctl {

using namespace Qt::StringLiterals;

namespace {

// Shown when the subcommand is missing or unknown, and listed by `dravctl help`.
const QString DepositUsage
    = u"deposit add --date D --bank NAME (--am AMOUNT | --pm AMOUNT)\n"
      "    | deposit delete --date D --bank NAME --batch AM|PM [--amount AMOUNT] --yes\n"
      "    | deposit list --month M --batch AM|PM [--json]\n"
      "    the expenses and cash deposits of the active year (a month is 1 to 12 or its name)"_s;
const QString CashUsage
    = u"cash report (--month M | --from D --to D) --pdf OUT\n"
      "    the cash management report of a month of the active year, a date or a range of dates"_s;

// An option that is absent or empty gives the "give ... DATE" error. Any text parseUserDate
// rejects gives the format error quoting what was typed.
QDate dateOption(const Arguments& args, const char* name)
{
    const QString typed = args.value(name);
    if (typed.isEmpty())
        throw UsageError(u"give "_s + QString::fromLatin1(name) + u" DATE"_s);
    const std::optional<QDate> date = parseUserDate(typed);
    if (!date)
        throw UsageError(
            QString::fromLatin1(name) + u" needs a date (mm/dd/yyyy or YYYY-MM-DD), not: "_s + typed);
    return *date;
}

// A number from 1 to 12 is taken first. Otherwise the text is matched case-insensitively against
// each month's list name or that name's first three letters. So "3", the full name and its
// three-letter start all give 3.
int monthOption(const Arguments& args)
{
    const QString typed = args.value("--month").trimmed();
    if (typed.isEmpty())
        throw UsageError(u"give the month with --month M (1 to 12 or its name)"_s);
    bool ok = false;
    const int number = typed.toInt(&ok);
    // "0" or "13" parse as numbers but fall through to the name match, which then fails with the
    // usage error.
    if (ok && number >= 1 && number <= 12)
        return number;
    for (int m = 1; m <= 12; ++m) {
        const QString name = DepositDesk::monthListText(m);
        if (typed.compare(name, Qt::CaseInsensitive) == 0
            || typed.compare(name.left(3), Qt::CaseInsensitive) == 0)
            return m;
    }
    throw UsageError(u"--month needs 1 to 12 or a month's name, not: "_s + typed);
}

DepositBatch batchOption(const Arguments& args)
{
    const std::optional<DepositBatch> batch = parseDepositBatch(args.value("--batch"));
    if (!batch)
        throw UsageError(u"give the batch with --batch AM or --batch PM"_s);
    return *batch;
}

QString bankOption(const Arguments& args)
{
    // has() checks presence only, so `--bank ""` passes here and is left for the desk to judge.
    if (!args.has("--bank"))
        throw UsageError(u"give the bank or expense with --bank NAME"_s);
    return args.value("--bank");
}

// The screen lists the months of the active year only.
int monthInYear(const DepositDesk& desk, const QDate& date)
{
    // Rejects a date outside the desk's year, for example a 2023 date while the active year is
    // 2024, before the desk is asked to save or remove anything.
    if (date.year() != desk.year())
        throw Refusal(u"Expenses and deposits are entered for the active year "_s
            + QString::number(desk.year()) + u" only; "_s + formatDate(date, patterns::longDate)
            + u" is not in it."_s);
    return date.month();
}

QJsonObject entryJson(const DepositEntry& e)
{
    return { { u"date"_s, toStorageDate(e.date) }, { u"bank"_s, e.bank },
        { u"batch"_s, depositBatchText(e.batch) }, { u"amount"_s, e.amount.toDouble() } };
}

QString entryText(const DepositEntry& e)
{
    return depositBatchText(e.batch) + u" "_s + formatDate(e.date, patterns::numericDate) + u" "_s + e.bank
        + u" "_s + formatAmount(e.amount);
}

int depositAdd(const Arguments& args)
{
    // Both options or neither compare equal, so exactly one of --am and --pm must be given.
    if (args.has("--am") == args.has("--pm"))
        throw UsageError(u"give the amount with either --am AMOUNT or --pm AMOUNT"_s);
    const DepositBatch batch = args.has("--am") ? DepositBatch::Am : DepositBatch::Pm;
    const QString amount = args.value(batch == DepositBatch::Am ? "--am" : "--pm");
    const QDate date = dateOption(args, "--date");
    const QString bank = bankOption(args);

    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    CtlPrompter prompter(args.flag("--yes"));
    DepositDesk desk(session, settings, *clock, prompter);
    const int month = monthInYear(desk, date);
    // The desk receives the month and day as text, as the screen's fields hold them. The amount
    // goes through unparsed, for the desk to validate.
    const DepositDesk::Outcome outcome = desk.save(month, QString::number(date.day()), bank, amount, batch);
    if (!outcome.done)
        throw Refusal(outcome.message);
    if (args.json())
        outJson({ { u"added"_s, entryJson(outcome.entry) } });
    else
        out(u"Added "_s + entryText(outcome.entry) + u"."_s);
    return 0;
}

int depositDelete(const Arguments& args)
{
    const QDate date = dateOption(args, "--date");
    const QString bank = bankOption(args);
    const DepositBatch batch = batchOption(args);
    // --amount is parsed only when given; without it, entries of any amount match.
    std::optional<double> amount;
    if (args.has("--amount")) {
        amount = parseAmount(args.value("--amount"));
        if (!amount)
            throw UsageError(u"--amount needs an amount, not: "_s + args.value("--amount"));
    }

    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    CtlPrompter prompter(args.flag("--yes"));
    DepositDesk desk(session, settings, *clock, prompter);
    const int month = monthInYear(desk, date);

    // The entries of that day and bank in the batch, one per amount, as the screen's list offers them.
    QList<DepositEntry> matching;
    {
        Database korb(session.paths.transactionDatabase, Database::Mode::ReadOnly);
        // Keeps the month's batch entries of that day whose bank equals the cleaned --bank text,
        // ignoring case, with one entry per distinct amount. Two 500.00 entries count once; a
        // 500.00 and a 300.00 count as two.
        for (const DepositEntry& e : DepositStore(korb).batchEntries(desk.year(), month, batch)) {
            if (e.date != date || e.bank.compare(CleanText(bank), Qt::CaseInsensitive) != 0)
                continue;
            if (amount && e.amount != Money::fromDouble(*amount))
                continue;
            if (std::none_of(matching.cbegin(), matching.cend(),
                    [&e](const DepositEntry& m) { return m.amount == e.amount; }))
                matching << e;
        }
    }
    // Two distinct amounts without --amount are ambiguous, so the error lists them, for example
    // "500.00, 300.00", and asks for one.
    if (matching.size() > 1) {
        QStringList amounts;
        for (const DepositEntry& e : matching)
            amounts << formatAmount(e.amount);
        throw UsageError(
            u"there are entries of several amounts; give one with --amount: "_s + amounts.join(u", "_s));
    }
    // No match is still passed on, as nullopt, so the refusal comes from the desk.
    const DepositDesk::Outcome outcome
        = desk.remove(matching.isEmpty() ? std::nullopt : std::optional<DepositEntry>(matching.first()));
    // An empty message is taken as a stop on a question answered No, so the prompter's text
    // explains the stop and how to answer Yes.
    if (!outcome.done)
        throw Refusal(outcome.message.isEmpty() ? prompter.unchangedText() : outcome.message);
    if (args.json())
        outJson({ { u"deleted"_s, entryJson(outcome.entry) }, { u"rows"_s, outcome.removed } });
    else
        out(u"Deleted "_s + entryText(outcome.entry) + u" ("_s + QString::number(outcome.removed)
            + (outcome.removed == 1 ? u" entry)."_s : u" entries)."_s));
    return 0;
}

int depositList(const Arguments& args)
{
    const int month = monthOption(args);
    const DepositBatch batch = batchOption(args);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    // Read-only, so no login is required; the rows are built through the work folder's report
    // database.
    const Session session = openSession(args, *clock, settings, false);
    CtlPrompter prompter(false);
    const DepositDesk desk(session, settings, *clock, prompter);
    report::ReportWorkFolder work(ctlProgramFolders().dummyFolder());
    const QList<DepositListRow> rows
        = PutDepTemp(session.paths.transactionDatabase, work.reportDatabase(), desk.year(), month, batch);
    if (args.json()) {
        QJsonArray entries;
        for (const DepositListRow& r : rows)
            entries.append(
                QJsonObject { { u"day"_s, r.day }, { u"bank"_s, r.bank }, { u"amount"_s, r.amount } });
        outJson({ { u"year"_s, desk.year() }, { u"month"_s, month }, { u"batch"_s, depositBatchText(batch) },
            { u"entries"_s, entries } });
        return 0;
    }
    out(DepositDesk::monthListText(month) + u" "_s + QString::number(desk.year()) + u", "_s
        + depositBatchText(batch));
    if (rows.isEmpty()) {
        out(u"No entries."_s);
        return 0;
    }
    out(u"Day  Bank / Expense                            Amount"_s);
    // The widths (day 3, bank 30, amount 16) line the rows up under the header line above.
    for (const DepositListRow& r : rows)
        out(QString::number(r.day).rightJustified(3) + u"  "_s + r.bank.leftJustified(30) + u" "_s
            + formatAmount(r.amount).rightJustified(16));
    return 0;
}

int commandDeposit(const Arguments& args)
{
    // positional[0] is the command word, so the subcommand sits at index 1; a missing one is empty
    // and gets the usage.
    const QString sub = args.positional.value(1);
    if (sub == u"add"_s)
        return depositAdd(args);
    if (sub == u"delete"_s)
        return depositDelete(args);
    if (sub == u"list"_s)
        return depositList(args);
    throw UsageError(DepositUsage);
}

int commandCash(const Arguments& args)
{
    if (args.positional.value(1) != u"report"_s)
        throw UsageError(CashUsage);
    const bool byMonth = args.has("--month");
    // Either --month alone, or a range. --from without --to passes this check, then fails in
    // dateOption for --to.
    if (byMonth == (args.has("--from") || args.has("--to")))
        throw UsageError(u"give either --month M or --from D --to D"_s);
    const QString pdfText = args.value("--pdf");
    if (pdfText.isEmpty())
        throw UsageError(u"give the PDF file to write with --pdf OUT"_s);
    // Made absolute up front, so the text output and the JSON both give the full path.
    const QString pdf = QFileInfo(pdfText).absoluteFilePath();
    int month = 0;
    QDate from;
    QDate to;
    if (byMonth) {
        month = monthOption(args);
    } else {
        from = dateOption(args, "--from");
        to = dateOption(args, "--to");
        if (from > to)
            throw Refusal(u"Starting Date should not be greater than the Ending Date."_s);
    }

    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, false);
    CtlPrompter prompter(false);
    const DepositDesk desk(session, settings, *clock, prompter);
    const paths::ProgramFolders folders = ctlProgramFolders();
    report::ReportWorkFolder work(folders.dummyFolder());
    const CashManagementFiles files { session.paths.transactionDatabase, work.reportDatabase() };
    // A false result means the period has nothing to print, reported with the shared
    // nothing-to-print message.
    const bool prepared = byMonth ? BuildMonthCashManagement(files, desk.year(), month)
                                  : BuildCashManagement(files, from, to);
    if (!prepared)
        throw Refusal(nothingToPrintMessage());

    report::PdfReportRunner runner(pdf);
    PrintContext context;
    context.runner = &runner;
    context.programFolder = folders.programFolder;
    context.reportDatabase = files.reportDatabase;
    context.headerFolder = companyHeaderFolder(settings, work, folders);
    context.versionText = session.versionText;
    const QString templateName = byMonth ? cashManagementMonthTemplate() : cashManagementRangeTemplate();
    // run() returns an error text on failure and nothing on success; the page count is read only
    // after success.
    if (const std::optional<QString> error = runner.run(cashManagementJob(context, templateName, 0)))
        throw Refusal(*error);
    if (args.json()) {
        outJson({ { u"pdf"_s, pdf }, { u"pages"_s, runner.pageCount() }, { u"report"_s, templateName } });
        return 0;
    }
    out(u"Wrote "_s + QDir::toNativeSeparators(pdf) + u" ("_s + QString::number(runner.pageCount())
        + (runner.pageCount() == 1 ? u" page)."_s : u" pages)."_s));
    return 0;
}

} // namespace

// Registers both commands with their value options; neither lists any flag options of its own.
void addDepositCommands(QList<Command>& commands)
{
    commands << Command { u"deposit"_s, DepositUsage,
        { u"--date"_s, u"--bank"_s, u"--am"_s, u"--pm"_s, u"--batch"_s, u"--amount"_s, u"--month"_s }, {},
        commandDeposit };
    commands << Command { u"cash"_s, CashUsage, { u"--month"_s, u"--from"_s, u"--to"_s, u"--pdf"_s }, {},
        commandCash };
}

} // namespace drav::ctl
