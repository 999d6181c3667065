/*
 * Implements four commands: `pay`, `receipt`, `ledger` and `calc`. Each handler checks its
 * positional words and required options before opening a session, then hands the real work to
 * PaymentPosting, ReceiptEditor, MemberReports, computeDiscount, or computeApproval and
 * ApprovalPrinting. Pay, receipt and ledger first pass requireCashier. A refusal from the core,
 * returned as an optional string or a failed outcome, becomes a thrown Refusal, and malformed
 * input becomes a UsageError. Reports run in a temporary ReportWorkFolder and are written to PDF
 * through PdfReportRunner. Each command prints plain text or, with JSON on, one JSON object.
 */
#include "ctl/CtlCommand.h"
#include "ctl/CtlPrompter.h"
#include "ctl/CtlSession.h"
#include "documents/DiscountEditor.h"
#include "documents/print/MainPrintMe.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/report/ReportWorkFolder.h"
#include "members/MemberCodes.h"
#include "members/RecordSearch.h"
#include "payments/Approval.h"
#include "payments/MemberReports.h"
#include "payments/PaymentPosting.h"
#include "payments/ReceiptEditor.h"
#include "records/MemberStore.h"
#include "records/ReceiptStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// `dravctl pay`, `receipt edit|delete`, `ledger` and `calc`: the cashier's payment panel, P.R. editor,
// individual ledger, discount editor and approval computation.
namespace drav::ctl {

namespace {

using namespace Qt::StringLiterals;

// PayUsage is shown when the member code is missing; the four usage texts are registered with
// their commands in addPaymentCommands and also thrown as UsageError messages.
const QString PayUsage
    = u"pay IDNO --amount A [--due D] [--surcharge S] [--type TYPE] [--date D] [--remarks R]\n"
      "  pay IDNO --no-tra --amount A [--surcharge S] [--type TYPE] [--date D] [--remarks R]\n"
      "    post a provisional receipt on the ledger's first line (or without T.R.A. record); --date "
      "overrides\n"
      "    the P.R. date (System Option 5); TYPE is CASH, CHECK, \"CHECK (BAD)\", \"GIFT CHECK\" or REBATES"_s;
const QString ReceiptUsage
    = u"receipt edit NUMBER [--amount A] [--surcharge S] [--date D] [--due D] [--type T] [--remarks R]\n"
      "  receipt delete NUMBER [--yes]                correct or delete a provisional receipt"_s;
const QString LedgerUsage
    = u"ledger IDNO --month M [--year Y] [--begbal A] --pdf OUT\n"
      "    the member's individual ledger (Y: the active year or the next); --begbal answers January's\n"
      "    beginning-balance question"_s;
const QString CalcUsage = u"calc discount --gross G --p1 P --divisor D --p2 P\n"
                          "  calc approval IDNO --b1 A --b2 A [--advance A] [--remarks R] [--pdf OUT]"_s;

// The cashier's screen is an entry of levels 3 to 5; a lower level would need a supervisor at the screen.
void requireCashier(const Session& session)
{
    if (session.accessLevel().atLeast(AccessLevel::Encoder))
        return;
    // The refusal names the user and the numeric level the session reports.
    throw Refusal(u"Sorry "_s + session.userName + u".\n\nYour Level Access is only "_s
        + QString::number(session.level) + u"."_s);
}

QString memberArgument(const Arguments& args, const QString& usage)
{
    // Index 1 because pay and ledger take the member code right after the command word; an empty
    // code reports the usage of whichever command asked.
    const QString typed = args.positional.value(1).trimmed();
    if (typed.isEmpty())
        throw UsageError(usage);
    return padMemberCode(typed);
}

// "7" means "00000007", as P.R. numbers are eight digits.
QString receiptArgument(const Arguments& args)
{
    // Index 2 because index 1 is edit or delete.
    QString number = args.positional.value(2).trimmed();
    if (number.isEmpty())
        throw UsageError(ReceiptUsage);
    static const QRegularExpression digits(u"^[0-9]{1,7}$"_s);
    // Only 1 to 7 digits are padded; an eight-digit number or text containing anything but digits,
    // such as "A12", is used exactly as typed.
    if (digits.match(number).hasMatch())
        number = number.rightJustified(8, u'0');
    return number;
}

QDate dateArgument(const Arguments& args, const char* option)
{
    // Called only after the option has been confirmed present, and an unreadable date stops the
    // command.
    const std::optional<QDate> date = parseUserDate(args.value(option));
    if (!date)
        throw UsageError(QString::fromLatin1(option) + u" needs a date such as 03/05/2026 or 2026-03-05"_s);
    return *date;
}

QString typeArgument(const Arguments& args)
{
    // Cleaned and upper-cased so "cash" is sent to the core as "CASH"; which types are accepted is
    // decided later by posting or the editor.
    return CleanText(args.value("--type")).toUpper();
}

QJsonObject paymentJson(const PostedPayment& p)
{
    // Amounts become JSON doubles and dates and times their stored text forms, one key for each
    // field of the posted payment.
    return { { u"orno"_s, p.orno }, { u"dates"_s, toStorageDate(p.dates) }, { u"tracode"_s, p.tracode },
        { u"tradesc"_s, p.tradesc }, { u"paycode"_s, p.paycode }, { u"paydesc"_s, p.paydesc },
        { u"amount"_s, p.amount.toDouble() }, { u"surcharge"_s, p.surcharge.toDouble() },
        { u"reccode"_s, p.reccode }, { u"recdesc"_s, p.recdesc }, { u"remarks"_s, p.remarks },
        { u"areacode"_s, p.areacode }, { u"areadesc"_s, p.areadesc }, { u"charpay"_s, p.charpay },
        { u"duedate"_s, toStorageDate(p.duedate) }, { u"times"_s, toStorageTime(p.times) },
        { u"promptz"_s, p.promptz.toDouble() }, { u"dateposted"_s, toStorageDate(p.dateposted) } };
}

int commandPay(const Arguments& args)
{
    // The member code and --amount are checked before settings, clock or session exist, so a
    // malformed command touches no database.
    const QString code = memberArgument(args, PayUsage);
    if (!args.has("--amount"))
        throw UsageError(u"give the amount paid with --amount"_s);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    requireCashier(session);

    // The work folder supplies the report database PaymentPosting is given, and it lives for the
    // whole command.
    report::ReportWorkFolder work(ctlProgramFolders().dummyFolder());
    CtlPrompter prompter(args.flag("--yes"));
    PaymentPosting posting(session, settings, *clock, prompter, work.reportDatabase());
    // Checked before the member is looked up, so a refused session never reads member data.
    if (const auto refusal = posting.onlineRefusal())
        throw Refusal(*refusal);
    const std::optional<MemberAccountView> view = posting.DisplayMember(code);
    if (!view)
        throw Refusal(RecordSearch::notFoundMessage(code));

    PaymentPanel panel;
    // Two ways to start the panel: --no-tra starts a payment with no ledger line, so a --due date
    // is refused there; otherwise the panel is opened on the ledger's first unpaid line.
    if (args.flag("--no-tra")) {
        if (args.has("--due"))
            throw UsageError(u"a payment without T.R.A. record has no due date to name"_s);
        if (const auto refusal = posting.startWithoutTra(*view, panel))
            throw Refusal(*refusal);
    } else {
        if (const auto refusal = posting.startLinePayment(*view, panel))
            throw Refusal(*refusal);
        // A Closed panel means the member has no unpaid line, and the message points to --no-tra.
        if (panel.kind == PaymentPanel::Kind::Closed)
            throw Refusal(view->name + u" - "_s + view->code
                + u" has no unpaid ledger line to pay. Accept a payment without T.R.A. record with --no-tra."_s);
        if (args.has("--due")) {
            const QDate due = dateArgument(args, "--due");
            // --due only confirms the line and cannot pick another one: if the first line is due
            // 04/05/2026 and --due 03/05/2026 is given, the payment is refused with both dates.
            if (due != panel.line.dueDate)
                throw Refusal(u"Payment is taken on the ledger's first line, due "_s
                    + formatDate(panel.line.dueDate, patterns::numericDate) + u", not "_s
                    + formatDate(due, patterns::numericDate) + u"."_s);
        }
    }
    // The type comes first: a post-dated payment date is allowed for checks only.
    if (args.has("--type"))
        panel.type = typeArgument(args);
    if (args.has("--date")) {
        // dateRefusal decides whether the date may be overridden at all, before applyPaymentDate
        // validates and applies the typed text against the panel, including the type set just
        // above.
        if (const auto refusal = posting.dateRefusal())
            throw Refusal(*refusal);
        if (const auto refusal = posting.applyPaymentDate(panel, args.value("--date")))
            throw Refusal(*refusal);
    }
    // Amount, surcharge and remarks are passed as typed; PostPayment does the checks and returns
    // any refusal in its outcome.
    panel.amount = args.value("--amount");
    if (args.has("--surcharge"))
        panel.surcharge = args.value("--surcharge");
    if (args.has("--remarks"))
        panel.remarks = args.value("--remarks");

    const PostOutcome outcome = posting.PostPayment(panel);
    if (!outcome.done())
        throw Refusal(outcome.message);
    const PostedPayment& p = outcome.payment;
    if (args.json()) {
        outJson(paymentJson(p));
        return 0;
    }
    // The new number alone on stdout, as the other saving commands print theirs; the summary goes to stderr.
    out(p.orno);
    // The summary shows the posted amount with its payment kind, the surcharge, the prompt
    // discount, and the due and P.R. dates.
    err(u"P.R. No. "_s + p.orno + u": "_s + formatAmount(p.amount) + u" ("_s + p.charpay + u") + surcharge "_s
        + formatAmount(p.surcharge) + u", prompt discount "_s + formatAmount(p.promptz) + u", due "_s
        + formatDate(p.duedate, patterns::numericDate) + u", dated "_s
        + formatDate(p.dates, patterns::numericDate) + u", for "_s + p.paydesc + u" - "_s + p.paycode);
    return 0;
}

int receiptOutput(
    const Arguments& args, const Session& session, const QString& number, const QString& message)
{
    if (args.json()) {
        // In JSON mode the receipt's stored rows are read again after the change, so the output
        // shows what is now in the database; the text message is not used.
        Database korb(session.paths.transactionDatabase, Database::Mode::ReadOnly);
        outJson({ { u"orno"_s, number }, { u"rows"_s, rowsJson(ReceiptStore(korb).storedRows(number)) } });
        return 0;
    }
    out(message);
    return 0;
}

int commandReceipt(const Arguments& args)
{
    const QString sub = args.positional.value(1);
    // The subcommand is checked before the number so a wrong word gives the usage text, not a
    // number error.
    if (sub != u"edit"_s && sub != u"delete"_s)
        throw UsageError(ReceiptUsage);
    const QString number = receiptArgument(args);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    requireCashier(session);
    // Receipt changes refuse online sessions outright, after the level check.
    if (session.online)
        throw Refusal(u"Online users have READ-ONLY access only."_s);

    CtlPrompter prompter(args.flag("--yes"));
    ReceiptEditor editor(session, settings, *clock, prompter);
    // A failed load is reported with the session's active branch and year, the scope the number
    // was looked up in.
    if (!editor.load(number))
        throw Refusal(u"There is no provisional receipt numbered "_s + number + u" in "_s
            + session.activeBranch + u" "_s + session.activeYear + u"."_s);

    if (sub == u"delete"_s) {
        const ReceiptEditor::Outcome outcome = editor.remove();
        // A failure with no message is treated as the user declining the confirmation, so the
        // prompter's unchanged text is shown instead.
        if (!outcome.done()) {
            if (!outcome.message.isEmpty())
                throw Refusal(outcome.message);
            throw Refusal(prompter.unchangedText());
        }
        return receiptOutput(args, session, number, u"P.R. No. "_s + number + u" deleted."_s);
    }

    // A reference into the editor's loaded fields: options overwrite only what they name and the
    // rest keep their stored values for update to check and save.
    ReceiptEditor::Fields& f = editor.fields();
    if (args.has("--amount"))
        f.amount = args.value("--amount");
    if (args.has("--surcharge"))
        f.surcharge = args.value("--surcharge");
    if (args.has("--date"))
        f.prDate = args.value("--date");
    if (args.has("--due"))
        f.dueDate = args.value("--due");
    if (args.has("--type"))
        f.type = typeArgument(args);
    if (args.has("--remarks"))
        f.remarks = args.value("--remarks");
    const ReceiptEditor::Outcome outcome = editor.update();
    if (!outcome.done())
        throw Refusal(outcome.message);
    return receiptOutput(args, session, number, u"P.R. No. "_s + number + u" updated."_s);
}

int commandLedger(const Arguments& args)
{
    const QString code = memberArgument(args, LedgerUsage);
    // Both required options are checked before a session is opened; a missing --pdf gets its own
    // message and a missing --month the full usage.
    const QString pdf = args.value("--pdf");
    if (pdf.isEmpty())
        throw UsageError(u"give the PDF file to write with --pdf OUT"_s);
    if (!args.has("--month"))
        throw UsageError(LedgerUsage);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    requireCashier(session);

    bool ok = false;
    // "13", "0" or "Jan" all fail here; surrounding spaces are trimmed first.
    const int month = args.value("--month").trimmed().toInt(&ok);
    if (!ok || month < 1 || month > 12)
        throw Refusal(u"Only numeric values (1 to 12) are allowed here."_s);
    const int activeYear = session.activeYear.toInt();
    // A non-numeric --year becomes 0 and so fails the check below; with active year 2025 only 2025
    // or 2026 is accepted, and the report is told only whether it is the next year.
    const int year = args.has("--year") ? args.value("--year").toInt() : activeYear;
    if (year != activeYear && year != activeYear + 1)
        throw UsageError(u"--year is the active year "_s + session.activeYear + u" or the next"_s);
    {
        // Scoped so this read-only connection is closed before the report opens its own.
        Database korb(session.paths.transactionDatabase, Database::Mode::ReadOnly);
        if (!MemberStore(korb).exists(code))
            throw Refusal(RecordSearch::notFoundMessage(code));
    }

    const paths::ProgramFolders folders = ctlProgramFolders();
    report::ReportWorkFolder work(folders.dummyFolder());
    CtlPrompter prompter(args.flag("--yes"));
    if (args.has("--begbal"))
        prompter.queueInput(args.value("--begbal"));
    MemberReports reports(session, settings, *clock, prompter, work.reportDatabase());
    const QString output = QFileInfo(pdf).absoluteFilePath();
    // The output path is made absolute once, so the runner and the messages name the same file.
    report::PdfReportRunner runner(output);
    PrintContext print;
    print.runner = &runner;
    print.prompter = &prompter;
    print.programFolder = folders.programFolder;
    print.reportDatabase = work.reportDatabase();
    print.headerFolder = companyHeaderFolder(settings, work, folders);
    print.versionText = session.versionText;
    if (!reports.individualLedger(code, month, year != activeYear, print))
        throw Refusal(prompter.notices().isEmpty() ? u"Nothing was printed."_s : prompter.notices().last());
    if (args.json()) {
        outJson(
            { { u"pdf"_s, output }, { u"pages"_s, runner.pageCount() }, { u"report"_s, u"indledge.rpt"_s } });
        return 0;
    }
    // Unlike pay, the ledger's notices go to stdout ahead of the "Wrote" line.
    for (const QString& notice : prompter.notices())
        out(notice);
    out(u"Wrote "_s + QDir::toNativeSeparators(output) + u" ("_s + QString::number(runner.pageCount())
        + (runner.pageCount() == 1 ? u" page)."_s : u" pages)."_s));
    return 0;
}

double numberOption(const Arguments& args, const char* option, const QString& fallback = {})
{
    // The default fallback is a null string, so an option with no fallback is required and its
    // absence is a UsageError, while a fallback such as "0.00" makes it optional.
    const QString typed = args.has(option) ? args.value(option) : fallback;
    if (typed.isNull())
        throw UsageError(u"give "_s + QString::fromLatin1(option) + u" (see dravctl help)"_s);
    // Text that is not numeric, or that parseNumber cannot read, is a Refusal with the screen's
    // message rather than a usage error.
    const std::optional<double> value = isNumericText(typed) ? parseNumber(typed) : std::nullopt;
    if (!value)
        throw Refusal(u"Only numeric values are allowed here."_s);
    return *value;
}

// An amount option: a number, to the centavo, within MaxAmount.
double amountOption(const Arguments& args, const char* option, const QString& fallback = {})
{
    const double value = numberOption(args, option, fallback);
    // The range is tested on the value as typed, before rounding to cents.
    if (!isAmountInRange(value))
        throw Refusal(amountTooLargeMessage());
    return roundToCents(value);
}

int calcDiscount(const Arguments& args)
{
    // Only --gross is required; the others default to 0.00, 1.00 and 0.00, so `calc discount
    // --gross 1000` runs with no discount percentages and a divisor of 1.
    const double gross = amountOption(args, "--gross");
    const double p1 = numberOption(args, "--p1", u"0.00"_s);
    const double divisor = numberOption(args, "--divisor", u"1.00"_s);
    const double p2 = numberOption(args, "--p2", u"0.00"_s);
    // Each value is checked with the discount editor's own rule in the order first percent,
    // divisor, second percent, and the first refusal stops the command.
    for (const auto& [field, value] :
        { std::pair { DiscountEditor::FirstPercent, p1 }, std::pair { DiscountEditor::Divisor, divisor },
            std::pair { DiscountEditor::SecondPercent, p2 } })
        if (const QString refusal = DiscountEditor::refusal(field, value); !refusal.isEmpty())
            throw Refusal(refusal);
    const DiscountFigures f = computeDiscount(gross, p1, divisor, p2);
    if (args.json()) {
        // The intermediate figures are rounded half away from zero to two places for JSON, while
        // gross and result are output as returned.
        outJson({ { u"gross"_s, f.gross }, { u"first"_s, roundHalfAway(f.first, 2) },
            { u"rest"_s, roundHalfAway(f.rest, 2) }, { u"second"_s, roundHalfAway(f.second, 2) },
            { u"net"_s, roundHalfAway(f.net, 2) }, { u"result"_s, f.result() },
            { u"firstFormula"_s, f.firstFormula }, { u"secondFormula"_s, f.secondFormula } });
        return 0;
    }
    out(u"O.T.C. Gross Total >>> "_s + formatAmount(f.gross));
    out(f.firstFormula);
    out(formatAmount(f.rest));
    out(f.secondFormula);
    out(formatAmount(f.net) + u" <<< O.T.C. Net Total"_s);
    out(u"Discount: "_s + formatAmount(f.result()));
    return 0;
}

int calcApproval(const Arguments& args)
{
    // Index 2 because index 1 is "approval".
    const QString typed = args.positional.value(2).trimmed();
    if (typed.isEmpty())
        throw UsageError(CalcUsage);
    const QString code = padMemberCode(typed);
    // The three amounts default to 0.00 and are checked before the session is opened, so a bad
    // number is refused without touching the database.
    const double b1 = amountOption(args, "--b1", u"0.00"_s);
    const double b2 = amountOption(args, "--b2", u"0.00"_s);
    const double advance = amountOption(args, "--advance", u"0.00"_s);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    const std::optional<ApprovalMember> member = loadApprovalMember(session.paths.transactionDatabase, code);
    if (!member)
        throw Refusal(RecordSearch::notFoundMessage(code));
    // The approved limit is computed from the member's stored credit limit and the two balances
    // plus advance given on the command line.
    const ApprovalFigures f = computeApproval(member->limit, b1, b2, advance);
    // The active year labels the two balances, e.g. active 2025 shows b1 as 2024 and b2 as 2025.
    const int year = session.activeYear.toInt();
    const QString remarks = CleanText(args.value("--remarks"));

    // The PDF is optional and is written before any output; in JSON mode the "Wrote" line is left
    // out so stdout holds only the JSON object.
    if (args.has("--pdf")) {
        const paths::ProgramFolders folders = ctlProgramFolders();
        report::ReportWorkFolder work(folders.dummyFolder());
        CtlPrompter prompter(false);
        const QString output = QFileInfo(args.value("--pdf")).absoluteFilePath();
        report::PdfReportRunner runner(output);
        if (!ApprovalPrinting(session, settings)
                 .print(*member, f, remarks, member->address, work.reportDatabase(), folders.dummyFolder(),
                     runner, false, prompter, companyHeaderFolder(settings, work, folders)))
            throw Refusal(
                prompter.notices().isEmpty() ? u"Nothing was printed."_s : prompter.notices().last());
        if (!args.json())
            out(u"Wrote "_s + QDir::toNativeSeparators(output) + u" ("_s + QString::number(runner.pageCount())
                + (runner.pageCount() == 1 ? u" page)."_s : u" pages)."_s));
    }
    if (args.json()) {
        // Keys are numbered fields: field1 and field2 are the two years, field4 is "last, first
        // middle", and num1 to num5 are previous balance, current balance, advance, limit and
        // approved amount.
        outJson({ { u"field1"_s, QString::number(year - 1) }, { u"field2"_s, QString::number(year) },
            { u"field3"_s, member->code },
            { u"field4"_s,
                QString(member->lastName + u", "_s + member->firstName + u" "_s + member->middleName) },
            { u"field5"_s, f.formulaLine }, { u"field6"_s, remarks }, { u"num1"_s, f.previousBalance },
            { u"num2"_s, f.currentBalance }, { u"num3"_s, f.advance }, { u"num4"_s, f.limit },
            { u"num5"_s, f.approved }, { u"field7"_s, member->address }, { u"field8"_s, member->telephone },
            { u"calculation"_s, f.calculation } });
        return 0;
    }
    out(member->lastName + u", "_s + member->firstName + u" "_s + member->middleName + u" - "_s
        + member->code);
    out(u"Credit Limit: "_s + formatAmount(f.limit));
    out(QString::number(year - 1) + u": "_s + formatAmount(f.previousBalance) + u"   "_s
        + QString::number(year) + u": "_s + formatAmount(f.currentBalance) + u"   Advance: "_s
        + formatAmount(f.advance));
    out(f.formulaLine);
    out(u"Calculated Credit Limit: "_s + f.calculation);
    out(u"Approved Credit Limit: "_s + formatAmount(f.approved));
    return 0;
}

int commandCalc(const Arguments& args)
{
    const QString sub = args.positional.value(1);
    // Any other word after calc, or none, gives the usage text.
    if (sub == u"discount"_s)
        return calcDiscount(args);
    if (sub == u"approval"_s)
        return calcApproval(args);
    throw UsageError(CalcUsage);
}

} // namespace

void addPaymentCommands(QList<Command>& commands)
{
    // Options read with args.value go in the first list; --no-tra, read with args.flag, is the
    // only entry in the second.
    commands << Command { u"pay"_s, PayUsage,
        { u"--amount"_s, u"--due"_s, u"--surcharge"_s, u"--type"_s, u"--date"_s, u"--remarks"_s },
        { u"--no-tra"_s }, commandPay };
    commands << Command { u"receipt"_s, ReceiptUsage,
        { u"--amount"_s, u"--surcharge"_s, u"--date"_s, u"--due"_s, u"--type"_s, u"--remarks"_s }, {},
        commandReceipt };
    commands << Command { u"ledger"_s, LedgerUsage, { u"--month"_s, u"--year"_s, u"--begbal"_s, u"--pdf"_s },
        {}, commandLedger };
    commands << Command { u"calc"_s, CalcUsage,
        { u"--gross"_s, u"--p1"_s, u"--divisor"_s, u"--p2"_s, u"--b1"_s, u"--b2"_s, u"--advance"_s,
            u"--remarks"_s, u"--pdf"_s },
        {}, commandCalc };
}

} // namespace drav::ctl
