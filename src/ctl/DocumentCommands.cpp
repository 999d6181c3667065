/*
 * Runs the `doc`, `due-dates` and `schedules` console commands over the document screen's logic.
 * commandDoc and commandDueDates read the second positional word and open a session; the flag they
 * pass to openSession is true only for the commands that change data. They then call one handler
 * per action. Each handler builds a CtlPrompter, and where needed a CtlAlertSender, then works
 * through DocumentHeaders, ItemLines, DocumentSubmission, RecordSearch or the trace report.
 * Document results pass through finish, which turns a cancelled or failed outcome into a Refusal
 * and otherwise prints JSON or text, with notices and warnings on stderr.
 */
#include "ctl/CtlAlertSender.h"
#include "ctl/CtlCommand.h"
#include "ctl/CtlPrompter.h"
#include "ctl/CtlSession.h"
#include "documents/DocumentHeaders.h"
#include "documents/DocumentNumbering.h"
#include "documents/DocumentPrinter.h"
#include "documents/DocumentSubmission.h"
#include "documents/ItemLines.h"
#include "documents/print/MainPrintMe.h"
#include "duedates/AssignDueDate.h"
#include "duedates/DueDateSchedules.h"
#include "duedates/SetupDueDateSchedules.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/report/ReportWorkFolder.h"
#include "members/MemberCodes.h"
#include "members/RecordSearch.h"
#include "members/RecordingAlertSender.h"
#include "records/DocumentStore.h"
#include "records/TraType.h"
#include "reports/InventoryTrace.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

// `dravctl doc ...` and `dravctl due-dates ...`: the document screen and the due-date tools.
namespace drav::ctl {

namespace {

using namespace Qt::StringLiterals;

// Registered as the `doc` help and also thrown as the usage error when the subcommand or line
// action is not recognised.
const QString DocUsage
    = u"doc add tra --date DATE --outlet AREACODE --member CODE --type OTC|CSH|IOU [--upline CODE] [--time "
      u"T]\n"
      "  doc add dr|str|rep --date DATE --to AREACODE --from CODE [--sino NO] [--remarks TEXT] "
      "[--discount N]\n"
      "    save a new document (the outlet defaults to the branch's; an S.T.R. sends from --from)\n"
      "  doc update KIND NUMBER [the same options]    change a document's header (withdraws its submission)\n"
      "  doc show KIND NUMBER | doc list KIND [--limit N] | doc search KIND [TEXT] | doc next-number KIND\n"
      "  doc delete KIND NUMBER [--yes]               delete a document without items\n"
      "  doc line KIND NUMBER --item CODE --qty N [--price-code C] [--price P] [--discount N] [--return]\n"
      "    (without --price-code the first price valid on the document's date; --return answers Yes to\n"
      "    the return question)\n"
      "  doc remove-line KIND NUMBER --row N | doc clear KIND NUMBER\n"
      "  doc stock ITEM [--outlet CODE]               available quantity of an item at an outlet\n"
      "  doc submit KIND NUMBER [--yes] [--pdf OUT]   submit (and print to a PDF file)\n"
      "  doc print dr|str|rep NUMBER --pdf OUT        print a document to a PDF file\n"
      "  doc trace ITEM [--pdf OUT]                   the item's movements at the branch's outlet this "
      "year,\n"
      "    T.R.A.s not yet submitted included (printed with tracing.rpt to a PDF file)\n"
      "    KIND is tra, dr, str or rep"_s;

// The `due-dates` help, also thrown for an unknown due-dates subcommand.
const QString DueDateUsage
    = u"due-dates setup --start DATE     regenerate the five due-date schedules (level 5)\n"
      "  due-dates show --date DATE [--status CODE]   the due date of a purchase"_s;

QJsonArray toJson(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

// The kind is the positional word at position: 2 for most forms, or 3 after `doc line
// add|remove|clear`. Anything documentKindFromWord maps to a kind that isDocumentKind rejects is a
// usage error.
RecordKind kindArgument(const Arguments& args, int position)
{
    const RecordKind kind = documentKindFromWord(args.positional.value(position));
    if (!isDocumentKind(kind))
        throw UsageError(u"the document kind is tra, dr, str or rep"_s);
    return kind;
}

// "123" means "000123", as the number field shows it.
QString numberArgument(const Arguments& args, int position)
{
    QString number = args.positional.value(position).trimmed();
    if (number.isEmpty())
        throw UsageError(u"give the document number"_s);
    // Only an all-digit number shorter than six characters is padded. "123" becomes "000123",
    // while "000123", "1234567" and "12A" are returned as typed, only trimmed.
    bool digits = number.size() < 6;
    for (const QChar c : number)
        digits = digits && c.isDigit();
    return digits ? number.rightJustified(6, u'0') : number;
}

// In JSON mode nothing is printed here: the notices and unsent-alert lines are added as arrays to
// the caller's json, which the caller then outputs. Each alert line reads "number: text".
void printNotices(
    const Arguments& args, const CtlPrompter& prompter, const RecordingAlertSender* alerts, QJsonObject& json)
{
    QStringList alertLines;
    if (alerts)
        for (const auto& a : alerts->alerts())
            alertLines << a.number + u": "_s + a.text;
    if (args.json()) {
        if (!prompter.notices().isEmpty())
            json.insert(u"notices"_s, toJson(prompter.notices()));
        if (!alertLines.isEmpty())
            json.insert(u"alertsNotSent"_s, toJson(alertLines));
        return;
    }
    // Talk goes to stderr, so stdout carries only the result.
    for (const QString& n : prompter.notices())
        err(n);
    for (const QString& a : alertLines)
        err(u"Alert not sent to "_s + a);
}

// Prints an outcome: the refusal on stderr with exit 1, or the result. printNumber: the result is the
// document's number alone (a new document), its message goes to stderr.
void finish(const Arguments& args, const CtlPrompter& prompter, const RecordingAlertSender* alerts,
    const DocumentOutcome& outcome, QJsonObject json = {}, bool printNumber = false)
{
    // Cancellation is checked first, so a declined question reports the prompter's unchanged text
    // rather than the outcome's own message.
    if (outcome.status == DocumentOutcome::Status::Cancelled) {
        throw Refusal(prompter.unchangedText());
    }
    // Any other outcome that is not done refuses with its trimmed message, and nothing else is
    // printed.
    if (!outcome.done())
        throw Refusal(outcome.message.trimmed());
    // Notices, alerts and warnings are printed only after success. Warnings go to stderr even in
    // JSON mode.
    printNotices(args, prompter, alerts, json);
    for (const QString& w : outcome.warnings)
        err(w);
    // The number is always put in the JSON, even for updates, next to any fields the caller put in
    // json beforehand, such as submitted.
    if (args.json()) {
        json.insert(u"number"_s, outcome.number);
        if (!outcome.message.isEmpty())
            json.insert(u"message"_s, outcome.message);
        outJson(json);
    } else if (printNumber) {
        if (!outcome.message.isEmpty())
            err(outcome.message);
        out(outcome.number);
    } else if (!outcome.message.isEmpty()) {
        out(outcome.message);
    }
}

// The date is only checked, not rewritten, so the typed text is returned unchanged. An empty value
// is returned as is without parsing.
QString dateOption(const Arguments& args)
{
    const QString value = args.value("--date");
    if (!value.isEmpty() && !parseUserDate(value))
        throw UsageError(u"--date needs a date such as 03/05/2026 or 2026-03-05"_s);
    return value;
}

// Fills a DocumentEntry from the options. With adding true it also applies the new-document
// defaults; on update the entry comes from the stored header, so only the options given change it.
void applyHeaderOptions(const Arguments& args, const Session& session, DocumentEntry& e, bool adding)
{
    // A new document without a date takes today's, as the date box does.
    if (args.has("--date"))
        e.date = dateOption(args);
    // --to names the receiving outlet of a D.R., S.T.R. or REP.; --outlet is the same field.
    if (args.has("--to") && e.kind == RecordKind::Tra)
        throw UsageError(u"a T.R.A. names its outlet with --outlet"_s);
    // --to wins over --outlet when both are given. A new S.T.R. with neither keeps an empty
    // outlet, because its branch is the sender, not the receiver.
    if (args.has("--to"))
        e.outletCode = args.value("--to");
    else if (args.has("--outlet"))
        e.outletCode = args.value("--outlet");
    else if (adding && e.kind != RecordKind::Str)
        e.outletCode = session.areaCode;
    // A T.R.A. returns early, so --sino, --remarks and --discount are ignored for it.
    if (e.kind == RecordKind::Tra) {
        if (args.has("--from"))
            throw UsageError(u"a T.R.A. names its member with --member"_s);
        if (args.has("--member")) {
            e.partyCode = args.value("--member");
            // Another member brings his own uplines.
            if (!args.has("--upline"))
                e.uplineCode.clear();
        }
        if (args.has("--upline"))
            e.uplineCode = args.value("--upline");
        // The type is trimmed and upper-cased before checking, so " iou " is stored as "IOU". A
        // new T.R.A. without --type gets the OTC text.
        if (args.has("--type")) {
            e.traType = args.value("--type").trimmed().toUpper();
            if (!parseTraType(e.traType))
                throw UsageError(u"--type is OTC, IOU or CSH"_s);
        } else if (adding) {
            e.traType = traTypeText(TraType::Otc);
        }
        // The time is validated but stored as typed.
        if (args.has("--time")) {
            if (!parseUserTime(args.value("--time")))
                throw UsageError(u"--time needs a time such as 09:15:30 AM"_s);
            e.time = args.value("--time");
        }
        return;
    }
    // A REP. also takes --member. --from is applied after it, so --from wins when both are given.
    // A D.R. or S.T.R. ignores --member.
    if (args.has("--member") && e.kind == RecordKind::Rep)
        e.partyCode = args.value("--member");
    if (args.has("--from"))
        e.partyCode = args.value("--from");
    else if (adding && e.kind == RecordKind::Str)
        e.partyCode = session.areaCode;
    if (args.has("--sino"))
        e.sino = args.value("--sino");
    if (args.has("--remarks"))
        e.remarks = args.value("--remarks");
    // The discount stays text here; whether it is a number is left to the save.
    if (args.has("--discount"))
        e.discount = args.value("--discount");
}

// Turns a loaded header back into an entry for update. The date is converted to storage form and
// the numeric discount to text, so applyHeaderOptions and save see the same shapes as for a new
// document.
DocumentEntry entryFromHeader(const DocumentHeader& h)
{
    DocumentEntry e;
    e.kind = h.kind;
    e.date = toStorageDate(h.date);
    e.outletCode = h.outletCode;
    e.partyCode = h.partyCode;
    e.sino = h.sino;
    e.remarks = h.remarks;
    e.discount = QString::number(h.discount);
    e.traType = h.traType;
    e.uplineCode = h.upCode;
    return e;
}

// Prints through the report commands' document print, which renders a PDF file; without --pdf nothing is
// printed (a console has no preview window).
class CtlDocumentPrinter : public DocumentPrinter
{
public:
    // Keeps a reference to args, so the printer must not outlive the arguments it was built from.
    explicit CtlDocumentPrinter(const Arguments& args)
        : m_args(args)
    { }
    // Prints only when --pdf is given and the submission allows printing. The arguments are copied
    // with the positional words rewritten to `doc print <kind word> NUMBER`, and options such as
    // --pdf are kept. Only an exit code of 0 from commandDocPrint counts as printed.
    void printDocument(RecordKind kind, const QString& number, bool printingAllowed) override
    {
        if (m_args.value("--pdf").isEmpty() || !printingAllowed)
            return;
        Arguments print = m_args;
        print.positional
            = { u"doc"_s, u"print"_s, QString::fromLatin1(documentTables(kind).word).toLower(), number };
        if (commandDocPrint(print) == 0)
            m_printed = true;
    }
    bool printed() const { return m_printed; }

private:
    const Arguments& m_args;
    bool m_printed = false;
};

// Saving without a number creates a new document. The party check comes after the defaults, so an
// S.T.R. without --from passes with the branch's code. A T.R.A. or REP. needs --member (a REP. may
// use --from), and a D.R. needs --from.
int docAdd(const Arguments& args, const Session& session, Settings& settings, const Clock& clock)
{
    DocumentEntry entry;
    entry.kind = kindArgument(args, 2);
    applyHeaderOptions(args, session, entry, true);
    if (entry.partyCode.isEmpty())
        throw UsageError(entry.kind == RecordKind::Tra || entry.kind == RecordKind::Rep
                ? u"give the member with --member"_s
                : u"give the source with --from"_s);
    CtlPrompter prompter(args.flag("--yes"));
    CtlAlertSender alerts(settings);
    // printNumber is true, so stdout carries only the new number. No alert sender is passed, so
    // add reports no unsent alerts.
    finish(args, prompter, nullptr, DocumentHeaders(session, settings, clock, prompter, alerts).save(entry),
        {}, true);
    return 0;
}

// The stored header is loaded first, so any field not named by an option keeps its saved value.
// Saving with the number changes that document instead of creating one.
int docUpdate(const Arguments& args, const Session& session, Settings& settings, const Clock& clock)
{
    const RecordKind kind = kindArgument(args, 2);
    const QString number = numberArgument(args, 3);
    CtlPrompter prompter(args.flag("--yes"));
    CtlAlertSender alerts(settings);
    DocumentHeaders headers(session, settings, clock, prompter, alerts);
    const std::optional<DocumentHeader> stored = headers.load(kind, number);
    if (!stored)
        throw Refusal(RecordSearch::notFoundMessage(number));
    DocumentEntry entry = entryFromHeader(*stored);
    applyHeaderOptions(args, session, entry, false);
    finish(args, prompter, nullptr, headers.save(entry, number));
    return 0;
}

// On success the outcome's message is replaced by the caption, number and " deleted.". Delete is
// the only document command here that passes its alert sender to finish, so only its unsent alerts
// are listed.
int docDelete(const Arguments& args, const Session& session, Settings& settings, const Clock& clock)
{
    const RecordKind kind = kindArgument(args, 2);
    const QString number = numberArgument(args, 3);
    CtlPrompter prompter(args.flag("--yes"));
    CtlAlertSender alerts(settings);
    DocumentOutcome outcome
        = DocumentHeaders(session, settings, clock, prompter, alerts).deleteDocument(kind, number);
    if (outcome.done())
        outcome.message = documentTables(kind).numberCaption() + number + u" deleted."_s;
    finish(args, prompter, &alerts, outcome);
    return 0;
}

// One document as stored: its header row and its item rows keyed by their column names, with the totals
// and marks the screen shows.
QJsonObject documentJson(const Session& session, RecordKind kind, const QString& number,
    const DocumentHeader& header, const DocumentTotals& totals)
{
    const DocumentTables& t = documentTables(kind);
    // Reads the stored rows through a separate read-only connection. JSON therefore shows the raw
    // column names and values, not the screen's formatted fields.
    Database db(session.paths.transactionDatabase, Database::Mode::ReadOnly);
    DocumentStore store(db, kind);
    const std::optional<QVariantMap> head = store.storedHeader(number);
    QJsonObject o;
    // If the stored header row is missing, the header key is set to null instead of being left
    // out.
    o.insert(
        QLatin1String(t.headerTable), head ? QJsonValue(QJsonObject::fromVariantMap(*head)) : QJsonValue());
    o.insert(QLatin1String(t.itemTable), rowsJson(store.storedLines(number)));
    // The gross and net amounts are converted to double for JSON. The net after the header
    // discount comes from the totals object.
    o.insert(u"totals"_s,
        QJsonObject { { u"count"_s, totals.count }, { u"qty"_s, totals.qty },
            { u"grossamount"_s, totals.gross.toDouble() }, { u"netamount"_s, totals.net.toDouble() },
            { u"discount"_s, totals.headerDiscount }, { u"net"_s, totals.netAfterDiscount() } });
    o.insert(u"submitted"_s, header.submitted());
    o.insert(u"held"_s, header.held());
    return o;
}

int docShow(const Arguments& args, const Session& session, Settings& settings, const Clock& clock)
{
    const RecordKind kind = kindArgument(args, 2);
    const QString number = numberArgument(args, 3);
    // A show asks nothing, so the prompter is built without --yes.
    CtlPrompter prompter(false);
    CtlAlertSender alerts(settings);
    const std::optional<DocumentHeader> h
        = DocumentHeaders(session, settings, clock, prompter, alerts).load(kind, number);
    if (!h)
        throw Refusal(RecordSearch::notFoundMessage(number));
    const ItemLines items(session, settings, prompter);
    const QList<ItemLine> lines = items.lines(kind, number);
    const DocumentTotals totals = items.totals(kind, number);

    // Label and value pairs for text output, in screen order. JSON output ignores them.
    QList<QPair<QString, QString>> fields = {
        { documentTables(kind).numberCaption().trimmed(), h->number },
        { u"Date"_s, formatDate(h->date, patterns::longDate) },
        { u"Outlet"_s, h->outletCode + u" "_s + h->outletName },
        { kind == RecordKind::Dr          ? u"From Source"_s
                : kind == RecordKind::Str ? u"From Outlet"_s
                                          : u"Name"_s,
            h->partyCode + u" "_s + h->partyName },
        { u"Encoder"_s, h->recCode + u" "_s + h->recDesc },
        { u"Submitted"_s,
            h->submitted()  ? u"YES"_s
                : h->held() ? u"HELD"_s
                            : u"NO"_s },
    };
    if (kind == RecordKind::Tra) {
        // Only the last character of the T.R.A.'s status code is shown.
        fields += { { u"Time"_s, formatTime(h->time, patterns::stampTime) }, { u"Type"_s, h->traType },
            { u"Address"_s, h->address }, { u"Status"_s, h->statCode.right(1) },
            { u"Upline"_s, h->upCode + u" "_s + h->upDesc },
            { u"Due Date"_s, formatDate(h->dueDate, patterns::longDate) } };
    } else {
        fields += { { u"S.I. No."_s, h->sino }, { u"Remarks"_s, h->remarks },
            { u"% Discount"_s, formatNumber(h->discount, u"##0.00"_s) } };
    }

    if (args.json()) {
        outJson(documentJson(session, kind, number, *h, totals));
        return 0;
    }
    // Labels are padded to 12 characters so the values line up in one column.
    for (const auto& [name, value] : fields)
        out(name.leftJustified(12) + u' ' + value);
    // Rows are numbered from 1 in list order. These are the numbers that `doc remove-line --row`
    // expects.
    int row = 0;
    for (const ItemLine& l : lines)
        out(u"%1. %2 %3  %4 x %5 = %6  less %7% = %8  (%9)"_s.arg(++row).arg(l.itemCode, l.itemDesc,
            formatNumber(l.qty, u"#,##0.##"_s), formatAmount(l.price), formatAmount(l.grossAmount),
            formatAmount(l.discount), formatAmount(l.netAmount), l.priceDesc));
    out(totals.lines().join(u"   "_s));
    return 0;
}

// The line commands' prompter: --return answers Yes to the return question only; every other question
// follows --yes.
class LinePrompter : public CtlPrompter
{
public:
    LinePrompter(bool yes, bool isReturn)
        : CtlPrompter(yes)
        , m_return(isReturn)
    { }
    // Only a yes/no question whose text exactly matches ReturnQuestion is answered Yes by
    // --return. Any other question, or any text that differs, goes to CtlPrompter, which follows
    // the yes flag given at construction.
    bool messageBox(Icon icon, const QString& text, bool yesNo, bool defaultNo) override
    {
        if (yesNo && m_return && text == ReturnQuestion)
            return true;
        return CtlPrompter::messageBox(icon, text, yesNo, defaultNo);
    }

private:
    inline static const QString ReturnQuestion = u"Is this a Return of Purchase Transaction?"_s;
    bool m_return;
};

// `doc line KIND NUMBER ...`, `doc remove-line KIND NUMBER --row N` and `doc clear KIND NUMBER`; the older
// `doc line add|remove|clear KIND NUMBER` forms come here too. position is where KIND stands.
int docLine(const Arguments& args, const Session& session, Settings& settings, const Clock& clock,
    const QString& action, int position)
{
    // Positions depend on the form. For `doc line dr 123` the kind is at 2 and the number at 3;
    // for `doc line add dr 123` they are at 3 and 4.
    const RecordKind kind = kindArgument(args, position);
    const QString number = numberArgument(args, position + 1);
    // Naming the removal on the command line is the confirmation the screen asks for.
    const bool confirmed = args.flag("--yes") || action == u"remove"_s || action == u"clear"_s;
    LinePrompter prompter(confirmed, args.flag("--return"));
    ItemLines items(session, settings, prompter);
    if (action == u"add"_s) {
        // Both --item and --qty must be present and non-empty before anything is looked up.
        if (args.value("--item").isEmpty() || args.value("--qty").isEmpty())
            throw UsageError(u"doc line KIND NUMBER --item CODE --qty N"_s);
        LineEntry entry;
        entry.itemCode = args.value("--item");
        // The price code is chosen in order: an explicit --price-code; then code "000" when only
        // --price is given, so the typed unit price applies; otherwise a lookup.
        if (args.has("--price-code")) {
            entry.priceCode = args.value("--price-code");
        } else if (args.has("--price")) {
            entry.priceCode = u"000"_s;
        } else {
            // As barcode entry does: the first price valid on the document's date.
            CtlAlertSender alerts(settings);
            // The header is loaded only to get the document's date. A missing document is refused
            // here, before any line is added.
            const std::optional<DocumentHeader> h
                = DocumentHeaders(session, settings, clock, prompter, alerts).load(kind, number);
            if (!h)
                throw Refusal(RecordSearch::notFoundMessage(number));
            const QList<ItemPriceRow> prices
                = items.pricesOn(ItemLines::itemCodeFromTyped(entry.itemCode), h->date);
            // The typed item code is normalised first. If no price is valid on the date, code
            // "001" is used.
            entry.priceCode = prices.isEmpty() ? u"001"_s : prices.first().code;
        }
        entry.unitPrice = args.value("--price");
        entry.quantity = args.value("--qty");
        // A return takes items back: a quantity typed without its sign is made negative.
        if (args.flag("--return")) {
            const std::optional<double> qty = parseAmount(entry.quantity);
            if (qty && *qty > 0)
                entry.quantity = u"-"_s + entry.quantity.trimmed();
        }
        entry.discount = args.value("--discount");
        DocumentOutcome outcome = items.addLine(kind, number, entry);
        // On success the message is replaced by the document's new totals, joined by three spaces.
        if (outcome.done())
            outcome.message = items.totals(kind, number).lines().join(u"   "_s);
        finish(args, prompter, nullptr, outcome);
        return 0;
    }
    if (action == u"remove"_s) {
        bool ok = false;
        // --row counts from 1 over the current lines, as `doc show` numbers them. With three
        // lines, --row 2 removes lines.at(1). A missing or non-numeric row fails toInt and gets
        // the usage error; with no lines at all the range reads "1 to 0".
        const int row = args.value("--row").toInt(&ok);
        const QList<ItemLine> lines = items.lines(kind, number);
        if (!ok || row < 1 || row > lines.size())
            throw UsageError(u"--row is the line's position on the document, 1 to %1"_s.arg(lines.size()));
        // The row position is turned into the stored row id before removal, so removal depends on
        // the same line order that `lines` returns.
        DocumentOutcome outcome = items.removeLine(kind, number, lines.at(row - 1).rowId).outcome;
        if (outcome.done())
            outcome.message = items.totals(kind, number).lines().join(u"   "_s);
        finish(args, prompter, nullptr, outcome);
        return 0;
    }
    if (action == u"clear"_s) {
        DocumentOutcome outcome = items.removeAllLines(kind, number);
        if (outcome.done())
            outcome.message = u"All items removed."_s;
        finish(args, prompter, nullptr, outcome);
        return 0;
    }
    // Any action other than add, remove or clear is a usage error.
    throw UsageError(DocUsage);
}

int docSubmit(const Arguments& args, const Session& session, Settings& settings)
{
    const RecordKind kind = kindArgument(args, 2);
    const QString number = numberArgument(args, 3);
    // A T.R.A. is submitted through submitTra with its own clock. The other kinds go through
    // DocumentSubmission, with CtlDocumentPrinter standing in for the print step.
    if (kind == RecordKind::Tra)
        return submitTra(args, session, settings, *makeClock(args), number);
    CtlPrompter prompter(args.flag("--yes"));
    CtlDocumentPrinter printer(args);
    const SubmissionOutcome result
        = DocumentSubmission(session, settings, prompter, printer, nullptr).submit(kind, number);
    DocumentOutcome outcome = result.outcome;
    // The message tells a new submission from a repeated one. When nothing was printed it adds a
    // hint about --pdf, so a submit without --pdf reads "... submitted. Nothing printed (give
    // --pdf OUT to print)."
    if (outcome.done())
        outcome.message = documentTables(kind).numberCaption() + number
            + (result.newlySubmitted ? u" submitted."_s : u" was already submitted."_s)
            + (printer.printed() ? QString() : u" Nothing printed (give --pdf OUT to print)."_s);
    // The JSON result also carries whether this call did the submitting.
    finish(args, prompter, nullptr, outcome, { { u"submitted"_s, result.newlySubmitted } });
    return 0;
}

int docList(const Arguments& args, const Session& session, const Settings& settings, bool search)
{
    const RecordKind kind = kindArgument(args, 2);
    const RecordSearch finder(session.paths, settings.companyWebAddress());
    if (search) {
        // Every positional word after the kind forms the search text, so `doc search dr acme
        // supply` searches for "acme supply". With no words the text is empty.
        const QString text = args.positional.mid(3).join(u' ');
        const SearchList list = finder.LoadSearch(kind, text);
        if (list.lines.isEmpty())
            throw Refusal(RecordSearch::nothingListedMessage(kind, text));
        if (args.json())
            outJson({ { u"matches"_s, list.matches }, { u"lines"_s, toJson(list.lines.mid(1)) } });
        else
            for (const QString& line : list.lines)
                out(line);
        return 0;
    }
    // An empty --limit gives 0. A value that is not a number also gives 0 through toInt.
    const int limit = args.value("--limit").isEmpty() ? 0 : args.value("--limit").toInt();
    const QList<DocumentListRow> rows = finder.documentList(kind, DocumentListOrder::Default, limit);
    QJsonArray json;
    // Text rows show the number, the numeric date and the name, separated by two spaces. JSON
    // gives the date in storage form.
    for (const DocumentListRow& r : rows) {
        if (args.json())
            json.append(QJsonObject {
                { u"number"_s, r.number }, { u"date"_s, toStorageDate(r.date) }, { u"name"_s, r.name } });
        else
            out(r.number + u"  "_s + formatDate(r.date, patterns::numericDate) + u"  "_s + r.name);
    }
    if (args.json())
        outJson({ { u"documents"_s, json } });
    return 0;
}

int docStock(const Arguments& args, const Session& session, Settings& settings, const QString& typed = {})
{
    // The item comes from the positional word when commandDoc passed one, otherwise from --item.
    // If both are empty it is a usage error.
    const QString itemTyped = typed.isEmpty() ? args.value("--item") : typed;
    if (itemTyped.isEmpty())
        throw UsageError(u"doc stock --item CODE [--outlet CODE]"_s);
    return printStock(args, session, settings, itemTyped);
}

// The document screen's item trace: the year to date at the branch's outlet, unsubmitted T.R.A.s included.
int docTrace(const Arguments& args, const Session& session, const Clock& clock)
{
    const QString typed = args.positional.value(2);
    // Exactly three positional words are accepted, `doc trace ITEM`; a second item word is a usage
    // error.
    if (typed.trimmed().isEmpty() || args.positional.size() != 3)
        throw UsageError(u"doc trace ITEM [--json] [--pdf OUT]"_s);
    const QString item = ItemLines::itemCodeFromTyped(typed);
    const paths::ProgramFolders folders = ctlProgramFolders();
    // PutInventoryTraceMe fills the tracer table of the work folder's report database. The lines
    // below read it back, and the PDF run prints from the same file.
    report::ReportWorkFolder work(folders.dummyFolder());
    const TraceFiles files { session.paths.transactionDatabase, session.paths.libraryDatabase,
        work.reportDatabase() };
    const TraceResult trace = PutInventoryTraceMe(files, session.areaCode, item, clock.today());
    // A trace with no rows is refused before anything is printed or written.
    if (trace.rows == 0)
        throw Refusal(nothingToPrintMessage());

    QJsonArray rows;
    QStringList lines;
    {
        Database db(files.reportDatabase, Database::Mode::ReadOnly);
        Query q(db,
            "SELECT dates, docno, outcode, begbal, drqty, repqty, strtraqty, traqty FROM tracer ORDER BY "
            "dates, "
            "docno, rowid");
        // The five names follow columns 3 to 7 of the SELECT in order. They are used both as JSON
        // keys and as the labels in text output.
        const char* names[5] = { "begbal", "drqty", "repqty", "strtraqty", "traqty" };
        while (q.next()) {
            QJsonObject row { { u"date"_s, formatDate(q.date(0), patterns::numericDate) },
                { u"docno"_s, q.text(1) }, { u"counterpart"_s, q.text(2) } };
            QString quantities;
            for (int c = 0; c < 5; ++c) {
                const double value = q.number(3 + c);
                row.insert(QString::fromLatin1(names[c]), value);
                // Text output lists only the non-zero quantities; JSON keeps all five. A row with
                // begbal 0 and drqty 5 shows only "drqty" followed by the quantity text of 5.
                if (value != 0)
                    quantities += u"  "_s + QString::fromLatin1(names[c]) + u" "_s + quantityText(value);
            }
            rows.append(row);
            lines << formatDate(q.date(0), patterns::numericDate) + u"  "_s + q.text(1) + u"  "_s + q.text(2)
                    + quantities;
        }
    }
    int pages = 0;
    const QString pdf = args.value("--pdf");
    // The PDF is rendered only when --pdf is given. Its page count later decides whether the file
    // is reported.
    if (!pdf.isEmpty()) {
        report::PdfReportRunner runner(pdf);
        PrintContext context;
        context.runner = &runner;
        context.programFolder = folders.programFolder;
        context.reportDatabase = files.reportDatabase;
        Settings settings;
        context.headerFolder = companyHeaderFolder(settings, work, folders);
        context.versionText = session.versionText;
        // An error from the runner becomes a refusal, so neither JSON nor text output is printed.
        if (const auto error
            = runner.run(mainPrintJob(context, 4, 0, traceMeFormula0(trace), traceMeFormula1())))
            throw Refusal(*error);
        pages = runner.pageCount();
    }
    if (args.json()) {
        QJsonObject o { { u"itemcode"_s, item }, { u"areacode"_s, session.areaCode },
            { u"period"_s, trace.periodText }, { u"rows"_s, rows } };
        // The PDF's absolute path and page count are added only when at least one page was
        // written.
        if (pages > 0) {
            o.insert(u"pdf"_s, QFileInfo(pdf).absoluteFilePath());
            o.insert(u"pages"_s, pages);
        }
        outJson(o);
        return 0;
    }
    out(u"Item "_s + item + u" at "_s + session.areaCode + u", "_s + trace.periodText
        + u" (Including Not Yet Submitted TRAs)"_s);
    for (const QString& line : lines)
        out(line);
    if (pages > 0)
        out(u"Wrote "_s + QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath()) + u" ("_s
            + QString::number(pages) + (pages == 1 ? u" page)."_s : u" pages)."_s));
    return 0;
}

int commandDoc(const Arguments& args)
{
    const QString sub = args.positional.value(1);
    // print is dispatched before Settings and the clock are created, because commandDocPrint
    // handles its own setup.
    if (sub == u"print"_s)
        return commandDocPrint(args);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    if (sub == u"add"_s)
        return docAdd(args, openSession(args, *clock, settings, true), settings, *clock);
    if (sub == u"update"_s)
        return docUpdate(args, openSession(args, *clock, settings, true), settings, *clock);
    if (sub == u"delete"_s)
        return docDelete(args, openSession(args, *clock, settings, true), settings, *clock);
    if (sub == u"line"_s) {
        // `doc line KIND NUMBER ...` adds a line; `doc line add|remove|clear KIND NUMBER` also work.
        const QString word = args.positional.value(2);
        // If the word after `line` is not a verb, it is taken as the kind, and the action defaults
        // to add.
        const bool verb = word == u"add"_s || word == u"remove"_s || word == u"clear"_s;
        return docLine(args, openSession(args, *clock, settings, true), settings, *clock,
            verb ? word : u"add"_s, verb ? 3 : 2);
    }
    if (sub == u"remove-line"_s)
        return docLine(args, openSession(args, *clock, settings, true), settings, *clock, u"remove"_s, 2);
    if (sub == u"clear"_s)
        return docLine(args, openSession(args, *clock, settings, true), settings, *clock, u"clear"_s, 2);
    if (sub == u"trace"_s)
        return docTrace(args, openSession(args, *clock, settings, false), *clock);
    if (sub == u"submit"_s)
        return docSubmit(args, openSession(args, *clock, settings, true), settings);
    if (sub == u"show"_s)
        return docShow(args, openSession(args, *clock, settings, false), settings, *clock);
    if (sub == u"list"_s || sub == u"search"_s)
        return docList(args, openSession(args, *clock, settings, false), settings, sub == u"search"_s);
    // `doc stock ITEM` is the positional form only when there are exactly three positional words
    // and no --item. Every other stock form goes through --item.
    if (sub == u"stock"_s && args.positional.size() == 3 && !args.has("--item"))
        return docStock(args, openSession(args, *clock, settings, false), settings, args.positional.value(2));
    if (sub == u"stock"_s)
        return docStock(args, openSession(args, *clock, settings, false), settings);
    if (sub == u"next-number"_s) {
        const RecordKind kind = kindArgument(args, 2);
        // Even with the session unused beyond its paths, the session is opened before the number
        // is read.
        const Session session = openSession(args, *clock, settings, false);
        // Only a proposal: the save takes a fresh number inside its transaction.
        Database db(session.paths.transactionDatabase, Database::Mode::ReadOnly);
        const QString number = NextDocumentNumber(db, kind);
        if (args.json())
            outJson({ { u"number"_s, number } });
        else
            out(number);
        return 0;
    }
    throw UsageError(DocUsage);
}

int commandDueDates(const Arguments& args)
{
    // Also serves `schedules`, which registers this same function, so `schedules setup` works the
    // same as `due-dates setup`.
    const QString sub = args.positional.value(1);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    if (sub == u"setup"_s) {
        // --start is required before a session is opened.
        if (args.value("--start").isEmpty())
            throw UsageError(u"due-dates setup --start DATE"_s);
        const Session session = openSession(args, *clock, settings, true);
        CtlPrompter prompter(args.flag("--yes"));
        // The start date is queued on the prompter as typed input for SetupDueDateSchedules to
        // read.
        prompter.queueInput(args.value("--start"));
        const ScheduleSetupResult result = SetupDueDateSchedules(session, settings, *clock, prompter);
        // Any result other than Updated is refused, with the collected notices joined by newlines
        // or, if there are none, "Nothing was changed.".
        if (result != ScheduleSetupResult::Updated)
            throw Refusal(
                prompter.notices().isEmpty() ? u"Nothing was changed."_s : prompter.notices().join(u'\n'));
        QJsonObject json;
        // On success, text mode sends the notices to stderr and prints nothing on stdout. JSON
        // mode prints an object holding only those notices.
        printNotices(args, prompter, nullptr, json);
        if (args.json())
            outJson(json);
        return 0;
    }
    if (sub == u"show"_s) {
        // --date is required and must parse; --status may be empty and is passed to the schedule
        // lookup as given.
        const std::optional<QDate> date = parseUserDate(args.value("--date"));
        if (!date)
            throw UsageError(u"due-dates show --date DATE [--status CODE]"_s);
        const Session session = openSession(args, *clock, settings, false);
        const QString status = args.value("--status");
        const std::optional<QDate> due = scheduledDueDate(session.paths.libraryDatabase, status, *date);
        // If there is no due date for the date and status, the command refuses and asks for the
        // due-date library to be set up.
        if (!due)
            throw Refusal(u"Please setup Due Date library for new set of Schedules."_s);
        if (args.json())
            outJson(
                { { u"table"_s, scheduleTableForStatus(status) }, { u"dueDate"_s, toStorageDate(*due) } });
        else
            out(scheduleTableForStatus(status) + u": "_s + formatDate(*due, patterns::longDate));
        return 0;
    }
    throw UsageError(DueDateUsage);
}

} // namespace

void addDocumentCommands(QList<Command>& commands)
{
    // The first list holds the options that take a value and the second the flags. --return is the
    // only flag registered for `doc`.
    commands << Command { u"doc"_s, DocUsage,
        { u"--member"_s, u"--from"_s, u"--outlet"_s, u"--date"_s, u"--type"_s, u"--upline"_s, u"--time"_s,
            u"--sino"_s, u"--remarks"_s, u"--discount"_s, u"--item"_s, u"--price-code"_s, u"--price"_s,
            u"--qty"_s, u"--row"_s, u"--limit"_s, u"--pdf"_s, u"--to"_s },
        { u"--return"_s }, commandDoc };
    commands << Command { u"due-dates"_s, DueDateUsage, { u"--start"_s, u"--date"_s, u"--status"_s }, {},
        commandDueDates };
    // `schedules` is registered with only --start, as an alias for the setup form.
    commands << Command { u"schedules"_s, u"schedules setup --start DATE    the same as due-dates setup"_s,
        { u"--start"_s }, {}, commandDueDates };
}

int printStock(const Arguments& args, const Session& session, Settings& settings, const QString& typedItem)
{
    CtlPrompter prompter(false);
    const ItemLines items(session, settings, prompter);
    // The outlet, from --outlet or else the session's area code, goes through padMemberCode before
    // the lookup. The typed item is normalised the same way as for line entry.
    const QString outlet = padMemberCode(args.has("--outlet") ? args.value("--outlet") : session.areaCode);
    const QString item = ItemLines::itemCodeFromTyped(typedItem);
    const StockFigures f = items.availableQuantity(outlet, item);
    if (args.json()) {
        outJson({ { u"areacode"_s, outlet }, { u"itemcode"_s, item }, { u"dr"_s, f.dr }, { u"rep"_s, f.rep },
            { u"str"_s, f.str }, { u"tra"_s, f.tra }, { u"available"_s, f.available() } });
        return 0;
    }
    // The heading states the formula behind the figures: D.R. plus REP. less S.T.R. and running
    // T.R.A.s. With dr 10, rep 2, str 3 and tra 4 it reads 5.
    out(u"(D.R. + REP.) - (S.T.R. + Running T.R.A.) = Available QTY"_s);
    out(f.formula());
    out(u"Available QTY >>> "_s + quantityText(f.available()));
    return 0;
}

} // namespace drav::ctl
