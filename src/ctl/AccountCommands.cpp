/*
 * Implements the command-line account commands: `account`, `statement tra`, `receipt print` and
 * the T.R.A. branch of document submission. Each one opens a session, checks access, and runs the
 * shared account computations against a private report database. AccountRun bundles the program
 * folders, a work folder whose report database receives the computed tables, the file paths and
 * the account context. Each command sets the context's switches before computing, then reads the
 * report tables back as text or JSON. PDF output goes through printPdf; addAccountCommands
 * registers the commands and merges `receipt print` into a `receipt` command already in the list.
 */
#include "cashier/AccountJournal.h"
#include "cashier/TraAccountComputation.h"
#include "cashier/print/CashierPrints.h"
#include "cashier/print/PrintMePay.h"
#include "ctl/CtlCommand.h"
#include "ctl/CtlPrompter.h"
#include "ctl/CtlSession.h"
#include "documents/DocumentPrinter.h"
#include "documents/DocumentSubmission.h"
#include "documents/print/MainPrintMe.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/report/ReportWorkFolder.h"
#include "records/AccessLevel.h"
#include "records/MemberStore.h"
#include "records/TraStore.h"
#include "records/TraType.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

// `dravctl account`, `statement tra`, `receipt print` and the T.R.A. branch of `doc submit`: the member's
// account as the cashier screen computes it and the T.R.A. statement as the document screen prints it.
namespace drav::ctl {

using namespace Qt::StringLiterals;

namespace {

// The cashier's module is granted from the encoder's level.
constexpr AccessLevel::Level CashierLevel = AccessLevel::Encoder;

// The usage texts are also the messages of the UsageError thrown when the positional arguments do
// not match.
const QString AccountUsage
    = u"account IDNO [--as-of DATE] [--json]\n"
      "    the member's ledger, dues and account state as the cashier screen shows them"_s;
const QString StatementUsage
    = u"statement tra NUMBER [--json] [--pdf OUT]\n"
      "    the T.R.A.'s statement figures as its print computes them (marks unchanged)"_s;
const QString ReceiptPrintUsage = u"receipt print NUMBER --pdf OUT   reprint a provisional receipt"_s;

QString padded(const QString& typed, int digits)
{
    static const QRegularExpression allDigits(u"^[0-9]+$"_s);
    const QString t = typed.trimmed();
    // Only all-digit input shorter than the width is zero-filled: "123" at 6 becomes "000123".
    // Input like "A12" or "1234567" is returned trimmed and otherwise unchanged.
    return allDigits.match(t).hasMatch() && t.size() < digits ? t.rightJustified(digits, u'0') : t;
}

QDate dateOption(const Arguments& args, const char* name, const QDate& fallback)
{
    // A missing option gives the fallback. An unparsable one throws a usage error naming the
    // option and the typed text.
    const QString typed = args.value(name);
    if (typed.isEmpty())
        return fallback;
    const std::optional<QDate> date = parseUserDate(typed);
    if (!date)
        throw UsageError(
            QString::fromLatin1(name) + u" needs a date (mm/dd/yyyy or YYYY-MM-DD), not: "_s + typed);
    return *date;
}

QString stateText(AccountState state)
{
    // Any state other than past due or over the credit limit reads as clear.
    switch (state) {
    case AccountState::PastDue:
        return u"1 (past due)"_s;
    case AccountState::OverCreditLimit:
        return u"2 (over the credit limit)"_s;
    default:
        return u"0 (clear)"_s;
    }
}

void requireCashier(const Session& session)
{
    // The supervisor check's words, as the payments' commands refuse a user below the cashier's grant.
    if (session.accessLevel().below(CashierLevel))
        throw Refusal(u"Sorry "_s + session.userName + u".\n\nYour Level Access is only "_s
            + QString::number(session.level) + u"."_s);
}

void requireLibrary(const Session& session, const Settings& settings)
{
    // A refusal follows when the library database path is not an existing file.
    if (!QFileInfo(session.paths.libraryDatabase).isFile())
        throw Refusal(libraryNotFoundMessage(settings.companyWebAddress()));
}

// What every computation of a run shares: the private report database and the settings' values.
struct AccountRun
{
    // The work folder is built from folders, which works because folders is declared before work
    // and so is initialised first.
    AccountRun(const Session& session, const Settings& settings, const Clock& clock)
        : folders(ctlProgramFolders())
        , work(folders.dummyFolder())
    {
        files.transactionDatabase = session.paths.transactionDatabase;
        files.libraryDatabase = session.paths.libraryDatabase;
        files.reportDatabase = work.reportDatabase();
        // The context is made for the session user's real name; the commands adjust its switches
        // afterwards.
        context = AccountContext::forUser(settings, clock, session.realName);
    }

    PrintContext printContext(const Session& session, const Settings& settings, report::ReportRunner& runner)
    {
        PrintContext print;
        print.runner = &runner;
        print.programFolder = folders.programFolder;
        print.reportDatabase = files.reportDatabase;
        print.headerFolder = companyHeaderFolder(settings, work, folders);
        print.versionText = session.versionText;
        // All three print options are read with ExactlyOne.
        print.prePrintedTra = settings.option(SystemOption::PrePrintedTra, OptionRead::ExactlyOne);
        print.fullPageTra = settings.option(SystemOption::FullPageTra, OptionRead::ExactlyOne);
        print.separateReceiptPaper
            = settings.option(SystemOption::SeparateReceiptPaper, OptionRead::ExactlyOne);
        return print;
    }

    paths::ProgramFolders folders;
    report::ReportWorkFolder work;
    AccountFiles files;
    AccountContext context;
};

QJsonObject reportRow(const QString& reportDatabase, const char* table)
{
    Database db(reportDatabase, Database::Mode::ReadOnly);
    // Returns the first row by rowid, or an empty object when the table has no rows. The table
    // names are fixed literals from this file.
    Query q(db, std::string("SELECT * FROM ") + table + " ORDER BY rowid LIMIT 1");
    return q.next() ? rowJson(q) : QJsonObject();
}

QJsonArray reportRows(const QString& reportDatabase, const char* table, const char* order)
{
    Database db(reportDatabase, Database::Mode::ReadOnly);
    // Returns every row in the given order.
    Query q(db, std::string("SELECT * FROM ") + table + " ORDER BY " + order);
    return rowsJson(q);
}

QString amount(const QJsonValue& value)
{
    // Null or missing columns print as blank instead of a zero amount.
    return value.isNull() || value.isUndefined() ? QString() : formatAmount(value.toDouble());
}

// Prints what the statement tables hold with a T.R.A. template or a cashier template to a PDF file.
int printPdf(const QString& pdf, AccountRun& run, const Session& session, const Settings& settings,
    const std::function<report::ReportJob(const PrintContext&)>& makeJob)
{
    // The runner writes to the absolute path of the given file, and the page count it reports is
    // returned.
    report::PdfReportRunner runner(QFileInfo(pdf).absoluteFilePath());
    const PrintContext print = run.printContext(session, settings, runner);
    if (const auto error = runner.run(makeJob(print)))
        throw Refusal(*error);
    return runner.pageCount();
}

// ---- account ------------------------------------------------------------------------------------------

int commandAccount(const Arguments& args)
{
    // Position 0 is the command name, so "account IDNO" has exactly two positional arguments.
    if (args.positional.size() != 2)
        throw UsageError(AccountUsage);
    const QString code = padded(args.positional.at(1), 6);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    requireCashier(session);
    // The dues date defaults to the clock's today, while the ledger is computed as of the newest
    // T.R.A.'s date.
    const QDate asOf = dateOption(args, "--as-of", clock->today());

    QString name;
    QString newest;
    QDate newestDate;
    {
        Database db(session.paths.transactionDatabase, Database::Mode::ReadOnly);
        const std::optional<QString> member = MemberStore(db).statementName(code);
        if (!member)
            throw Refusal(u"Member %1 not found in the Member Database."_s.arg(code));
        name = *member;
        // A member with no T.R.A. keeps an empty number and an invalid date, so the ledger stays
        // empty.
        if (const std::optional<DocumentHeader> tra = TraStore(db).newestOfMember(code)) {
            newest = tra->number;
            newestDate = tra->date;
        }
    }

    AccountRun run(session, settings, *clock);
    const bool library = QFileInfo(session.paths.libraryDatabase).isFile();
    QList<JournalLine> ledger;
    Dues dues;
    AccountState state = AccountState::Clear;
    // Without a T.R.A. or a library database nothing is computed: the dues stay at their defaults
    // and the state stays clear.
    if (!newest.isEmpty() && library) {
        // The cashier's display: the dues view, payments at any date, the hold mark kept.
        run.context.asOf = newestDate;
        const AccountFigures figures
            = ComputeAccount(run.files, run.context, code, newest, JournalDocument::Tra);
        state = figures.accountState;
        ledger = readJournal(run.files.reportDatabase);
        // Dues are summed only when the journal produced lines.
        if (!ledger.isEmpty())
            dues = PutDues(run.files.reportDatabase, asOf);
    }

    if (args.json()) {
        QJsonArray rows;
        for (const JournalLine& l : ledger)
            rows.append(QJsonObject { { u"months"_s, l.months }, { u"duedate"_s, toStorageDate(l.dueDate) },
                { u"credits"_s, l.credits }, { u"payment"_s, l.payment }, { u"promptdisc"_s, l.promptDisc },
                { u"paid"_s, l.paid } });
        QJsonObject o { { u"idno"_s, code }, { u"name"_s, name }, { u"trano"_s, newest },
            { u"dates"_s, toStorageDate(newestDate) }, { u"journal"_s, rows },
            { u"asOf"_s, toStorageDate(asOf) }, { u"credit"_s, dues.credit.toDouble() },
            { u"payment"_s, dues.payment.toDouble() }, { u"balance"_s, dues.balance.toDouble() },
            { u"pastDueCredit"_s, dues.pastDueCredit.toDouble() },
            { u"pastDuePayment"_s, dues.pastDuePayment.toDouble() },
            { u"pastDueBalance"_s, dues.pastDueBalance.toDouble() },
            { u"accountState"_s, accountStateNumber(state) } };
        // The JSON carries the missing-library message as a warning; the text output writes it to
        // the error stream instead.
        if (!library)
            o.insert(u"warning"_s, libraryNotFoundMessage(settings.companyWebAddress()));
        outJson(o);
        return 0;
    }
    out(u"Record of: "_s + name + u" - "_s + code);
    if (!library)
        err(libraryNotFoundMessage(settings.companyWebAddress()));
    if (ledger.isEmpty()) {
        out(u"No ledger lines."_s);
    } else {
        out(u"Computed for T.R.A. No. "_s + newest + u" as of "_s
            + formatDate(newestDate, patterns::numericDate));
        out(u"Month - Day     Due Date        Credit       Payment  Prompt Disc.  Paid"_s);
        static const char* const months[]
            = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
        for (const JournalLine& l : ledger) {
            // A month outside 1..12 prints "Unknown", and an invalid due date prints "XXX" as its
            // weekday.
            const QString month
                = l.months >= 1 && l.months <= 12 ? QString::fromLatin1(months[l.months - 1]) : u"Unknown"_s;
            const QString day = l.dueDate.isValid() ? formatDate(l.dueDate, u"ddd"_s) : u"XXX"_s;
            out(u"%1 %2 %3 %4 %5  %6"_s.arg(QString(month + u" - "_s + day).leftJustified(14))
                    .arg(formatDate(l.dueDate, patterns::numericDate).leftJustified(10))
                    .arg(formatAmount(l.credits), 13)
                    .arg(formatAmount(l.payment), 13)
                    .arg(formatAmount(l.promptDisc), 13)
                    .arg(l.paid ? u"Yes"_s : u"No"_s));
        }
    }
    out(u"Total Accounts Receivable As Of "_s + formatDate(asOf, patterns::numericDate) + u":  Credit "_s
        + formatAmount(dues.credit) + u"  Payment "_s + formatAmount(dues.payment) + u"  Balance "_s
        + formatAmount(dues.balance));
    out(u"Past Due:  Credit "_s + formatAmount(dues.pastDueCredit) + u"  Payment "_s
        + formatAmount(dues.pastDuePayment) + u"  Balance "_s + formatAmount(dues.pastDueBalance));
    // This line repeats the past-due balance under the credit heading.
    out(u"Credit As Of "_s + formatDate(asOf, patterns::numericDate) + u": P"_s
        + formatAmount(dues.pastDueBalance));
    out(u"Account state: "_s + stateText(state));
    return 0;
}

// ---- statement tra ------------------------------------------------------------------------------------

int commandStatement(const Arguments& args)
{
    // The command takes exactly "statement tra NUMBER", with "tra" in any case.
    if (args.positional.size() != 3 || args.positional.at(1).compare(u"tra"_s, Qt::CaseInsensitive) != 0)
        throw UsageError(StatementUsage);
    const QString number = padded(args.positional.at(2), 6);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    // Only the library is required here; unlike `account`, no cashier level is checked.
    requireLibrary(session, settings);

    QString member;
    QString type;
    QDate date;
    bool submitted = false;
    {
        Database db(session.paths.transactionDatabase, Database::Mode::ReadOnly);
        const std::optional<DocumentHeader> tra = TraStore(db).find(number);
        // The refusal names the session's active branch and year, where the number was looked up.
        if (!tra)
            throw Refusal(u"There is no T.R.A. numbered "_s + number + u" in "_s + session.activeBranch
                + u" "_s + session.activeYear + u"."_s);
        member = tra->partyCode;
        type = tra->traType.trimmed().toUpper();
        date = tra->date;
        // The T.R.A. counts as submitted when its record description ends with this mark
        // character.
        submitted = tra->recDesc.endsWith(QChar(0x00BA));
    }

    // The document screen's print (run twice, the second seeing what the first wrote back), with the marks
    // left as they are.
    AccountRun run(session, settings, *clock);
    const std::optional<TraType> traType = parseTraType(type);
    // A type that fails to parse gives no TraType, so it is treated as not cash and gets no
    // suffix.
    const bool cash = traType == TraType::Cash;
    // These switches match the document print rather than the cashier display, which `account`
    // uses with the context's defaults.
    run.context.asOf = date;
    run.context.duesView = false;
    run.context.paymentsAtAnyDate = false;
    run.context.cashDocument = cash;
    run.context.keepHoldMark = true;
    for (int i = 0; i < 2; ++i)
        ComputeAccount(run.files, run.context, member, number, JournalDocument::Tra);
    // Only types with a statement suffix get the cash block filled.
    if (const std::optional<QString> suffix = statementSuffix(traType))
        FillCashBlock(run.files, run.context, member, number, *suffix);
    // As the print decides: a cash T.R.A. is not checked for dues unless the dues check on cash purchases is
    // on and it is not submitted yet.
    if (cash && (!run.context.duesCheckOnCash || submitted))
        run.context.accountState = AccountState::Clear;

    const QJsonObject tra4 = reportRow(run.files.reportDatabase, "tra4");
    // The group rows are ordered by their orders column, then by insertion.
    const QJsonArray tra3 = reportRows(run.files.reportDatabase, "tra3", "orders, rowid");
    int pages = 0;
    const QString pdf = args.value("--pdf");
    // Without --pdf nothing is printed and pages stays 0.
    if (!pdf.isEmpty())
        pages = printPdf(pdf, run, session, settings,
            [](const PrintContext& print) { return mainPrintJob(print, 1, 0, QString(), QString()); });

    if (args.json()) {
        // tra5 is added only when that table has a row.
        QJsonObject o { { u"number"_s, number }, { u"tra1"_s, reportRow(run.files.reportDatabase, "tra1") },
            { u"tra3"_s, tra3 }, { u"tra4"_s, tra4 },
            { u"accountState"_s, accountStateNumber(run.context.accountState) } };
        const QJsonObject tra5 = reportRow(run.files.reportDatabase, "tra5");
        if (!tra5.isEmpty())
            o.insert(u"tra5"_s, tra5);
        if (!pdf.isEmpty()) {
            o.insert(u"pdf"_s, QFileInfo(pdf).absoluteFilePath());
            o.insert(u"pages"_s, pages);
        }
        outJson(o);
        return 0;
    }
    out(u"T.R.A. No. "_s + number + u" of "_s + member + u", "_s + formatDate(date, patterns::numericDate));
    out(u"Group  Types                     Month-to-Date  Disc.%   Year-to-Date    This T.R.A."_s);
    for (const QJsonValue& v : tra3) {
        const QJsonObject r = v.toObject();
        // Each group row uses fixed widths. A null discount is blank; otherwise it has two
        // decimals.
        out(u"%1  %2 %3 %4 %5 %6"_s.arg(r.value(u"orders"_s).toInt(), 5)
                .arg(r.value(u"types"_s).toString().leftJustified(25))
                .arg(amount(r.value(u"ctddps"_s)), 14)
                .arg(r.value(u"discount"_s).isNull()
                        ? QString()
                        : formatNumber(r.value(u"discount"_s).toDouble(), u"0.00"_s),
                    7)
                .arg(amount(r.value(u"ytddps"_s)), 14)
                .arg(amount(r.value(u"invoice"_s)), 14));
    }
    const struct
    {
        const char* column;
        const char* label;
    } summary[]
        = { { "ycl", "Credit Limit" }, { "total", "Total Amount" }, { "discount", "Less Prompt Discount" },
              { "invoiceamt", "Net Invoice Amount" }, { "pab", "Previous Balance" },
              { "ati", "Amount Added" }, { "cab", "Current Balance" }, { "aclao", "Available Credit" } };
    // Each summary label is padded to 22 characters, and its tra4 amount is right-aligned in 15.
    for (const auto& s : summary)
        out(QString::fromLatin1(s.label).leftJustified(22)
            + amount(tra4.value(QString::fromLatin1(s.column))).rightJustified(15));
    // There are up to seven due slots. For k = 3, the date comes from sop3, the amount from sop13
    // and the prompt discount from pd3; a slot with an empty date is skipped.
    for (int k = 1; k <= 7; ++k) {
        const QString due = tra4.value(u"sop%1"_s.arg(k)).toString();
        if (due.isEmpty())
            continue;
        out(u"Due "_s + formatDate(fromStorageDate(due), patterns::numericDate) + u"  "_s
            + amount(tra4.value(u"sop1%1"_s.arg(k))).rightJustified(14) + u"  prompt discount "_s
            + amount(tra4.value(u"pd%1"_s.arg(k))));
    }
    out(u"Account state: "_s + stateText(run.context.accountState));
    if (!pdf.isEmpty())
        out(u"Wrote "_s + QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath()) + u" ("_s
            + QString::number(pages) + (pages == 1 ? u" page)."_s : u" pages)."_s));
    return 0;
}

// ---- receipt print ------------------------------------------------------------------------------------

int commandReceiptPrint(const Arguments& args)
{
    if (args.positional.size() != 3)
        throw UsageError(ReceiptPrintUsage);
    // Receipt numbers are zero-filled to 8 digits, unlike the 6 used for members and T.R.A.s.
    const QString number = padded(args.positional.at(2), 8);
    const QString pdf = args.value("--pdf");
    // --pdf is required before any session is opened, because the reprint has no other output.
    if (pdf.isEmpty())
        throw UsageError(u"give the PDF file to write with --pdf OUT"_s);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    requireCashier(session);
    requireLibrary(session, settings);

    AccountRun run(session, settings, *clock);
    // The prompter collects the reprint's notices; any notice afterwards turns into a refusal with
    // one notice per line.
    CtlPrompter prompter(false);
    report::PdfReportRunner runner(QFileInfo(pdf).absoluteFilePath());
    PrintContext print = run.printContext(session, settings, runner);
    print.prompter = &prompter;
    const ReprintResult result
        = ReprintProvisionalReceipt(print, settings, run.files, run.context, number, 0);
    // Only NotFound is refused by name; other results go on to the notice check.
    if (result == ReprintResult::NotFound)
        throw Refusal(u"There is no provisional receipt numbered "_s + number + u" in "_s
            + session.activeBranch + u" "_s + session.activeYear + u"."_s);
    if (!prompter.notices().isEmpty())
        throw Refusal(prompter.notices().join(u'\n'));
    const int pages = runner.pageCount();
    if (args.json()) {
        outJson({ { u"orno"_s, number }, { u"pdf"_s, QFileInfo(pdf).absoluteFilePath() },
            { u"pages"_s, pages }, { u"tra5"_s, reportRow(run.files.reportDatabase, "tra5") } });
        return 0;
    }
    out(u"Wrote "_s + QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath()) + u" ("_s
        + QString::number(pages) + (pages == 1 ? u" page)."_s : u" pages)."_s));
    return 0;
}

// Prints the T.R.A. statement the submission's computation left in the report database.
class TraStatementPrinter : public DocumentPrinter
{
public:
    // The run, session and settings are held by reference, so they must outlive the printer, as
    // they do in submitTra.
    TraStatementPrinter(AccountRun& run, const Session& session, const Settings& settings, QString pdf)
        : m_run(run)
        , m_session(session)
        , m_settings(settings)
        , m_pdf(std::move(pdf))
    { }
    void printDocument(RecordKind, const QString&, bool printingAllowed) override
    {
        // A held T.R.A. is only ever previewed, and a console has no preview.
        if (m_pdf.isEmpty() || !printingAllowed)
            return;
        // Without --pdf, or for a held T.R.A., pages stays 0, and submitTra reports that nothing
        // was printed.
        pages = printPdf(m_pdf, m_run, m_session, m_settings,
            [](const PrintContext& print) { return mainPrintJob(print, 1, 0, QString(), QString()); });
    }
    // Read by submitTra after submission to decide whether a PDF was written.
    int pages = 0;

private:
    AccountRun& m_run;
    const Session& m_session;
    const Settings& m_settings;
    QString m_pdf;
};

} // namespace

int submitTra(const Arguments& args, const Session& session, Settings& settings, const Clock& clock,
    const QString& number)
{
    // --yes lets the prompter answer the submission's questions. The computation and the printer
    // share one AccountRun, so the printer reads the tables the submission's computation wrote.
    CtlPrompter prompter(args.flag("--yes"));
    AccountRun run(session, settings, clock);
    TraAccountComputation accounts(run.files, run.context);
    TraStatementPrinter printer(run, session, settings, args.value("--pdf"));
    const SubmissionOutcome result
        = DocumentSubmission(session, settings, prompter, printer, &accounts).submit(RecordKind::Tra, number);
    const DocumentOutcome& outcome = result.outcome;
    // A cancelled submission is refused with the prompter's text for the unchanged document.
    if (outcome.status == DocumentOutcome::Status::Cancelled) {
        throw Refusal(prompter.unchangedText());
    }
    // Any other outcome that is not done is refused with its trimmed message.
    if (!outcome.done())
        throw Refusal(outcome.message.trimmed());

    const bool held = !result.printingAllowed;
    QString warning;
    // When several notices mention disabled printing, the last one becomes the warning.
    for (const QString& notice : prompter.notices())
        if (notice.contains(u"Printing disabled."_s))
            warning = notice;
    const QString pdf = args.value("--pdf");
    if (args.json()) {
        QJsonObject o { { u"number"_s, number }, { u"submitted"_s, result.newlySubmitted },
            { u"held"_s, held }, { u"printingAllowed"_s, result.printingAllowed },
            { u"accountState"_s, accountStateNumber(result.accountState) } };
        if (!warning.isEmpty())
            o.insert(u"warning"_s, warning);
        if (printer.pages > 0) {
            o.insert(u"pdf"_s, QFileInfo(pdf).absoluteFilePath());
            o.insert(u"pages"_s, printer.pages);
        }
        outJson(o);
        return 0;
    }
    if (held) {
        // With no matching notice, the warning is empty and an empty line is printed.
        out(warning);
        out(u"T.R.A. No. "_s + number + u" is held: it counts as not submitted and its print is disabled"_s
            + (pdf.isEmpty() ? u"."_s : u"; no PDF was written."_s));
    } else {
        out(u"T.R.A. No. "_s + number
            + (result.newlySubmitted ? u" submitted."_s : u" was already submitted; printed again."_s));
        if (printer.pages > 0)
            out(u"Wrote "_s + QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath()) + u" ("_s
                + QString::number(printer.pages) + (printer.pages == 1 ? u" page)."_s : u" pages)."_s));
        else
            out(u"Nothing printed (give --pdf OUT to print)."_s);
    }
    out(u"Account state: "_s + stateText(result.accountState));
    return 0;
}

// Registration order matters. If a `receipt` command is already in the list, its handler is
// wrapped; otherwise a standalone `receipt` accepting only `print` is added.
void addAccountCommands(QList<Command>& commands)
{
    commands << Command { u"account"_s, AccountUsage, { u"--as-of"_s }, {}, commandAccount };
    commands << Command { u"statement"_s, StatementUsage, { u"--pdf"_s }, {}, commandStatement };

    // `receipt print` joins the receipt commands of the payments when they are registered first.
    for (Command& c : commands) {
        if (c.name != u"receipt"_s)
            continue;
        const auto others = c.run;
        // The earlier handler is copied into the closure, and every subcommand other than `print`
        // still goes to it.
        c.run = [others](const Arguments& args) {
            return args.positional.value(1) == u"print"_s ? commandReceiptPrint(args) : others(args);
        };
        c.usage += u"\n  "_s + ReceiptPrintUsage;
        // --pdf is added as a value option only when the existing command lacks it, so the parser
        // accepts its argument.
        if (!c.valueOptions.contains(u"--pdf"_s))
            c.valueOptions << u"--pdf"_s;
        // Only the first `receipt` entry is wrapped.
        return;
    }
    commands << Command { u"receipt"_s, ReceiptPrintUsage, { u"--pdf"_s }, {}, [](const Arguments& args) {
                             // In the standalone form, any subcommand other than `print` is a
                             // usage error.
                             if (args.positional.value(1) != u"print"_s)
                                 throw UsageError(ReceiptPrintUsage);
                             return commandReceiptPrint(args);
                         } };
}

} // namespace drav::ctl
