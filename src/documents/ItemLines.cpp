/*
 * Backs the item-line editor of a document: reading lines, totals, prices, stock and balances,
 * checking typed fields, and adding or removing lines. Every change starts with guard, which reads
 * the header read-only and applies the right, reserved, imported, posted and lock-date refusals.
 * Any question then goes to the prompter. Only after that does a write transaction read the header
 * again, withdraw the submitted mark and change the lines. Checks that depend on other lines,
 * stock and duplicate signs, are made inside that transaction, so a change made meanwhile on
 * another PC is seen.
 */
#include "documents/ItemLines.h"

#include "documents/DocumentRules.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Lookups.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "records/DocumentHeader.h"
#include "records/DocumentMarks.h"
#include "records/DocumentStore.h"
#include "records/ItemStore.h"
#include "records/TraStore.h"
#include "session/Session.h"

#include <QFileInfo>

namespace drav {

namespace {

// Codes above this are charges and rebates, never stock.
constexpr qint64 HighestStockCheckedCode = 99999900;
// The one item code exempt from the duplicate-sign rule: it may appear with both positive and
// negative quantities on one T.R.A.
const QString FreeDuplicateCode = QStringLiteral("99999980");

const QString TryAgain = QStringLiteral("\nPlease try again and be sure to enter a valid number, thank you.");

// The result of readNumber: value when the input is accepted, refusal otherwise; each return path
// sets exactly one of them.
struct Number
{
    std::optional<double> value;
    std::optional<QString> refusal;
};

// A number of the item editor: not a number, or outside its range, is refused with the editor's words. An
// amount is taken to the centavo before its range is checked, as it will be stored.
Number readNumber(
    const QString& typed, double low, double high, const char* range, bool emptyIsZero, bool amount = false)
{
    // Blank input is zero only where emptyIsZero; otherwise it falls through to parseAmount and is
    // refused if that gives no value.
    if (typed.trimmed().isEmpty() && emptyIsZero)
        return { 0.0, std::nullopt };
    std::optional<double> value = parseAmount(typed);
    if (!value)
        return { std::nullopt, QStringLiteral("Only numeric values are allowed here. Re-check entries.") };
    // Rounding comes before the range test, so with a high of 99999999 a typed 99999999.004
    // becomes 99999999.00 and passes.
    if (amount)
        value = roundToCents(*value);
    if (*value < low || *value > high)
        return { std::nullopt,
            QStringLiteral("Only numeric values from %1 are allowed here.").arg(QString::fromLatin1(range))
                + TryAgain };
    return { value, std::nullopt };
}

// Both callers pass the sign opposite to the quantity being added: a negative entry is warned
// about an existing POSITIVE line, and a positive entry about a NEGATIVE one.
QString lineDuplicateWarning(const QString& sign, const QString& code)
{
    return QStringLiteral("Warning!!!\n\nThere's already a ") + sign + QStringLiteral(" entry of Item Code ")
        + code + QStringLiteral(".\nDuplicate entry of this Item Code is not allowed anymore.");
}

QString amount(double value)
{
    return formatAmount(value);
}

QString amount(Money value)
{
    return formatAmount(value);
}

} // namespace

// Count, QTY, Gross and Net always show. The discounted net line appears only for a positive
// header discount; for example, 10 shows as "Less 10.00% Discount:".
QStringList DocumentTotals::lines() const
{
    QStringList out { QStringLiteral("Count: ") + QString::number(count),
        QStringLiteral("QTY: ") + amount(qty), QStringLiteral("Gross: ") + amount(gross),
        QStringLiteral("Net: ") + amount(net) };
    if (headerDiscount > 0)
        out << QStringLiteral("Less ") + formatNumber(headerDiscount, QStringLiteral("0.00"))
                + QStringLiteral("% Discount: ") + amount(netAfterDiscount());
    return out;
}

QString OtcBalance::text() const
{
    // With unposted T.R.A. amounts the text shows both figures and their sum, so a balance of 1000
    // and 250 unposted end in 1250; zero or negative unposted shows the balance alone.
    if (unposted > Money {})
        return amount(balance) + QStringLiteral(" + ") + amount(unposted)
            + QStringLiteral(" (Unposted T.R.A.) = ") + amount(balance + unposted);
    return amount(balance);
}

ItemLines::ItemLines(const Session& session, const Settings& settings, Prompter& prompter)
    : m_session(session)
    , m_settings(settings)
    , m_prompter(prompter)
{ }

QString ItemLines::itemCodeFromTyped(const QString& typed)
{
    // A leading $ keeps at most the next eight characters. The code is then zero-padded on the
    // left to eight, so "$123" and "123" both give "00000123"; a longer code is left as it is, and
    // an empty one stays empty.
    QString code = typed.trimmed();
    if (code.startsWith(QLatin1Char('$')))
        code = code.mid(1, 8);
    if (code.isEmpty())
        return code;
    return code.rightJustified(8, QLatin1Char('0'));
}

QList<ItemLine> ItemLines::lines(
    RecordKind kind, const QString& number, std::optional<LineColumn> orderBy) const
{
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    // Without orderBy the store's own line order is used.
    return orderBy ? DocumentStore(db, kind).lines(number, *orderBy) : DocumentStore(db, kind).lines(number);
}

DocumentTotals ItemLines::totals(RecordKind kind, const QString& number) const
{
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    DocumentTotals totals;
    const LineSums sums = DocumentStore(db, kind).lineSums(number);
    totals.count = sums.count;
    totals.qty = sums.qty;
    totals.gross = sums.gross;
    totals.net = sums.net;
    // The header discount is filled only if the header still exists; otherwise that field keeps
    // its default.
    if (const auto header = DocumentStore(db, kind).header(number))
        totals.headerDiscount = header->discount;
    return totals;
}

QList<ItemPriceRow> ItemLines::pricesOn(const QString& itemCode, const QDate& date) const
{
    // A missing library gives no prices rather than a refusal; addLine then refuses through the
    // empty price description.
    if (!QFileInfo(m_session.paths.libraryDatabase).isFile())
        return {};
    Database db(m_session.paths.libraryDatabase, Database::Mode::ReadOnly);
    return ItemStore(db).pricesOn(itemCode, date);
}

LineAmounts ItemLines::lineAmounts(double price, double quantity, double discountPercent)
{
    // To the centavo: 3.75 x 49.58 is 185.925 on paper, not the 185.92499999999998 of the binary product.
    const double product = quantity * price;
    // Gross and net both come from the same unrounded product, so the net is not derived from the
    // rounded gross.
    return { Money::fromDouble(product), Money::fromDouble(product - product * discountPercent / 100.0) };
}

AutoDiscountAnswer ItemLines::readAutoDiscount(const std::optional<QString>& typed)
{
    // No answer or a blank one gives no discount and no warning, which askAutoDiscount returns as
    // an empty value.
    if (!typed || typed->trimmed().isEmpty())
        return {};
    const std::optional<double> value = parseAmount(*typed);
    if (!value)
        return { std::nullopt, QStringLiteral("Only numeric values are allowed here.") };
    if (*value < 0 || *value > 100)
        return { std::nullopt, QStringLiteral("Only numeric values [0 to 100] are allowed here.") };
    return { value, std::nullopt };
}

std::optional<double> ItemLines::askAutoDiscount() const
{
    // Repeats the question only while the answer carries a warning; a valid, blank or cancelled
    // answer ends the loop.
    for (;;) {
        const AutoDiscountAnswer answer
            = readAutoDiscount(m_prompter.inputBox(QStringLiteral("Enter Percent Discount [0 to 100]:"),
                QStringLiteral("Auto Discount"), QStringLiteral("0.00")));
        if (!answer.warning)
            return answer.discount;
        m_prompter.messageBox(Prompter::Icon::Warning, *answer.warning);
    }
}

StockFigures ItemLines::availableQuantity(const QString& outletCode, const QString& itemCode) const
{
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    return stockFigures(db, outletCode, itemCode);
}

OtcBalance ItemLines::otcBalance(const QString& memberCode) const
{
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    const OtcFigures figures = TraStore(db).otcFigures(memberCode);
    OtcBalance balance;
    balance.balance = figures.balance;
    balance.unposted = figures.unposted;
    return balance;
}

// The right is checked before the header is read. Each refusal returns at once, so only the first
// failing rule is reported. Only the lock refusal carries a field, sending the cursor to Date.
std::optional<DocumentOutcome> ItemLines::guard(
    RecordKind kind, const QString& number, bool removing, DocumentHeader& out) const
{
    if (!isDocumentKind(kind))
        return DocumentOutcome::refused(QStringLiteral("Choose a document kind first."));
    const DocumentRules rules(m_session, m_settings);
    if (auto refusal = rules.rightRefusal(kind))
        return DocumentOutcome::refused(*refusal);
    std::optional<DocumentHeader> header;
    {
        Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
        header = DocumentStore(db, kind).header(number);
    }
    if (!header)
        return DocumentOutcome::refused(
            documentTables(kind).numberCaption() + number + QStringLiteral(" not found."));
    if (auto refusal = rules.reservedRefusal(*header))
        return DocumentOutcome::refused(*refusal);
    // Imported records are refused for both adding and removing; only the wording changes with
    // removing.
    if (header->importedDr())
        return DocumentOutcome::refused(removing
                ? QStringLiteral("You cannot REMOVE an Item from an Imported TRA/STR record.")
                : QStringLiteral("You cannot ADD an Item to an Imported TRA/STR record."));
    if (auto refusal = rules.postedRefusal(*header))
        return DocumentOutcome::refused(*refusal);
    if (auto refusal = rules.lockRefusal(header->date))
        return DocumentOutcome::refused(*refusal, DocumentField::Date);
    // out is written only when every check passes.
    out = *header;
    return std::nullopt;
}

LineFieldCheck ItemLines::checkLineField(DocumentField field, const QString& typed)
{
    Number number;
    // Quantity allows negatives, Discount is a percent from 0 to 100, and any other field is an
    // amount rounded to the centavo; blank reads as 0 in all three.
    if (field == DocumentField::Quantity)
        number = readNumber(typed, -99999999, 99999999, "-99999999 up to 99999999", true);
    else if (field == DocumentField::Discount)
        number = readNumber(typed, 0, 100, "0 up to 100", true);
    else
        number = readNumber(typed, 0, 99999999, "0 up to 99999999", true, true);
    LineFieldCheck check;
    if (number.value) {
        check.value = *number.value;
    } else if (parseAmount(typed)) {
        // A number out of range is refused with the editor's words; anything else quietly becomes 0.00.
        check.warning = number.refusal;
    }
    // shown always comes from check.value, so the caller gets the accepted or zeroed figure in the
    // editor's format.
    check.shown = amount(check.value);
    return check;
}

std::optional<ItemRow> ItemLines::item(const QString& typedCode) const
{
    const QString code = itemCodeFromTyped(typedCode);
    // An empty code or a missing library gives no item instead of an error.
    if (code.isEmpty() || !QFileInfo(m_session.paths.libraryDatabase).isFile())
        return std::nullopt;
    Database lib(m_session.paths.libraryDatabase, Database::Mode::ReadOnly);
    return ItemStore(lib).find(code);
}

QList<ItemRow> ItemLines::itemList(const QString& typeCode) const
{
    if (!QFileInfo(m_session.paths.libraryDatabase).isFile())
        return {};
    Database lib(m_session.paths.libraryDatabase, Database::Mode::ReadOnly);
    return ItemStore(lib).list(typeCode, ItemOrder::Name, false);
}

DocumentOutcome ItemLines::beginAdding(RecordKind kind, const QString& number)
{
    DocumentHeader header;
    if (auto refusal = guard(kind, number, false, header))
        return *refusal;
    // Opening the editor on a submitted document withdraws the submission at once. The "withdrawn"
    // message tells the caller it happened, and it is empty when the mark was already gone.
    if (!header.submitted())
        return DocumentOutcome::success(number);
    Database db(m_session.paths.transactionDatabase);
    Transaction tx(db);
    const bool withdrawn = WithdrawSubmission(db, kind, number);
    tx.commit();
    return DocumentOutcome::success(number, withdrawn ? QStringLiteral("withdrawn") : QString());
}

DocumentOutcome ItemLines::addLine(RecordKind kind, const QString& number, const LineEntry& entry)
{
    DocumentHeader header;
    if (auto refusal = guard(kind, number, false, header))
        return *refusal;
    const QString library = m_session.paths.libraryDatabase;
    if (!QFileInfo(library).isFile())
        return DocumentOutcome::refused(libraryNotFoundMessage(m_settings.companyWebAddress()));

    const QString code = itemCodeFromTyped(entry.itemCode);
    QString itemName;
    QString itemType;
    {
        Database lib(library, Database::Mode::ReadOnly);
        const std::optional<ItemRow> item = ItemStore(lib).find(code);
        // An empty code is refused just like one not in the library, with the ItemCode field
        // focused.
        if (!item || code.isEmpty())
            return DocumentOutcome::refused(QStringLiteral("Item Code ") + code
                    + QStringLiteral(" not found in library database. Re-check entries."),
                DocumentField::ItemCode);
        itemName = item->name;
        itemType = item->type.trimmed();
    }

    const QString priceCode = entry.priceCode.trimmed();
    QString priceDesc;
    Money price;
    // Price code 000 takes the typed unit price, which must be present (blank is not zero here)
    // and lie within 0 to 99999999 after rounding.
    if (priceCode == QLatin1String("000")) {
        priceDesc = QStringLiteral("PRICE OVERRIDE");
        const Number typed = readNumber(entry.unitPrice, 0, 99999999, "0 up to 99999999", false, true);
        if (typed.refusal)
            return DocumentOutcome::refused(*typed.refusal, DocumentField::Price);
        price = Money::fromDouble(*typed.value);
    } else if (!priceCode.isEmpty()) {
        // Other codes take the description and price of the first matching row priced on the
        // document's date; no match leaves the description empty.
        for (const ItemPriceRow& row : pricesOn(code, header.date))
            if (row.code == priceCode) {
                priceDesc = row.description;
                price = row.price;
                break;
            }
    }
    // A blank price code also ends here, since neither branch above sets a description.
    if (priceDesc.isEmpty() || priceDesc == QLatin1String("UNKNOWN"))
        return DocumentOutcome::refused(QStringLiteral("Price Code ") + priceCode
                + QStringLiteral(" not found in library database. Re-check entries."),
            DocumentField::PriceCode);

    // Unlike checkLineField, a blank quantity is not taken as zero here; a typed zero is refused
    // separately below.
    const Number qtyRead = readNumber(entry.quantity, -99999999, 99999999, "-99999999 up to 99999999", false);
    if (qtyRead.refusal)
        return DocumentOutcome::refused(*qtyRead.refusal, DocumentField::Quantity);
    const double qty = *qtyRead.value;
    if (qty == 0)
        return DocumentOutcome::refused(
            QStringLiteral("Zero QTY Value is not allowed here. Re-check entries."), DocumentField::Quantity);
    const Number discountRead = readNumber(entry.discount, 0, 100, "0 up to 100", true);
    if (discountRead.refusal)
        return DocumentOutcome::refused(*discountRead.refusal, DocumentField::Discount);
    const double discount = *discountRead.value;

    const bool tra = kind == RecordKind::Tra;
    const bool anySign = code == FreeDuplicateCode;
    // A negative quantity needs a T.R.A., an item with a type, and no positive line of the same
    // code unless the code is the exempt one. Non-discount items also need Yes to the return
    // question. The duplicate check is made again under the lock below.
    if (qty < 0) {
        if (!tra)
            return DocumentOutcome::refused(
                QStringLiteral("Negative QTY is only allowed on T.R.A. Transactions. Re-check entries."),
                DocumentField::Quantity);
        if (itemType.isEmpty())
            return DocumentOutcome::refused(
                QStringLiteral("Negative QTY is only allowed on T.R.A. Discounts. Re-check entries."),
                DocumentField::Quantity);
        if (!anySign) {
            Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
            if (DocumentStore(db, kind).hasLineWithSign(number, code, false))
                return DocumentOutcome::refused(
                    lineDuplicateWarning(QStringLiteral("POSITIVE"), code), DocumentField::ItemCode);
        }
        if (itemType.toUpper() != QLatin1String("DISCOUNT")
            && !m_prompter.messageBox(
                Prompter::Icon::Question, QStringLiteral("Is this a Return of Purchase Transaction?"), true))
            return DocumentOutcome::cancelled(DocumentField::Quantity);
    }

    const LineAmounts amounts = lineAmounts(price.toDouble(), qty, discount);
    // Stock is checked only for positive T.R.A. quantities, when the negative-stock option is off
    // and the code is not above HighestStockCheckedCode; toLongLong gives 0 for a non-numeric
    // code, so such a code is checked.
    const bool checkStock = tra && qty > 0
        && !m_settings.option(SystemOption::NegativeStock, OptionRead::ExactlyOne)
        && code.toLongLong() <= HighestStockCheckedCode;

    Database db(m_session.paths.transactionDatabase);
    Transaction tx(db);
    // The rules are read again under the lock: another PC may have changed the document or taken the stock
    // since the checks above.
    const std::optional<DocumentHeader> current = DocumentStore(db, kind).header(number);
    if (!current || current->posted)
        return DocumentOutcome::refused(DocumentRules::changedElsewhere(kind, number));
    if (checkStock) {
        const double available = stockFigures(db, current->outletCode, code).available();
        // Example: with 5 available, a quantity of 6 is refused while 5 passes; 0 or less
        // available refuses any quantity.
        if (available <= 0 || qty > available)
            return DocumentOutcome::refused(QStringLiteral("Note:\n\nAvaliable QTY for:\n\n") + itemName
                    + QStringLiteral("\nis only ") + quantityText(available)
                    + QStringLiteral(" item(s).\n\nThere's is a shortage of stock this time."),
                DocumentField::Quantity);
    }
    // Repeats the sign check against the current lines, now for both positive and negative
    // quantities.
    if (tra && !anySign && DocumentStore(db, kind).hasLineWithSign(number, code, qty > 0))
        return DocumentOutcome::refused(
            lineDuplicateWarning(qty > 0 ? QStringLiteral("NEGATIVE") : QStringLiteral("POSITIVE"), code),
            DocumentField::ItemCode);
    // Any change to the lines withdraws a submission in the same transaction, so a changed
    // document must be submitted again. The result is ignored because an unsubmitted document has
    // nothing to withdraw.
    WithdrawSubmission(db, kind, number);
    ItemLine line;
    line.itemCode = code;
    line.itemDesc = itemName;
    line.priceCode = priceCode;
    line.price = price;
    line.priceDesc = priceDesc;
    line.qty = qty;
    line.grossAmount = amounts.gross;
    line.discount = discount;
    line.netAmount = amounts.net;
    // The withdrawal and the insert are committed together by the commit that follows.
    DocumentStore(db, kind).insertLine(number, line);
    tx.commit();
    return DocumentOutcome::success(number);
}

LineRemoval ItemLines::removeLine(RecordKind kind, const QString& number, qint64 rowId)
{
    LineRemoval removal;
    DocumentHeader header;
    if (auto refusal = guard(kind, number, true, header)) {
        removal.outcome = *refusal;
        return removal;
    }
    const DocumentTables& t = documentTables(kind);
    std::optional<ItemLine> line;
    // The row is looked for in a fresh read of the lines, so a row removed elsewhere since the
    // list was shown is refused.
    for (const ItemLine& l : lines(kind, number))
        if (l.rowId == rowId)
            line = l;
    if (!line) {
        removal.outcome = DocumentOutcome::refused(QStringLiteral("The selected row is no longer on ")
            + t.numberCaption() + number + QLatin1Char('.'));
        return removal;
    }

    Prompter::Message question;
    question.text = QStringLiteral("Selected Row Details...\n       Item Code: ") + line->itemCode
        + QStringLiteral("\n       Item Description: ") + line->itemDesc
        + QStringLiteral("\n       Quantity: ") + amount(line->qty) + QStringLiteral("\n       Price: ")
        + amount(line->price) + QStringLiteral("\n       Gross Amount: ") + amount(line->grossAmount)
        + QStringLiteral("\n       % Discount: ") + amount(line->discount)
        + QStringLiteral("\n       Net Amount: ") + amount(line->netAmount)
        + QStringLiteral("\n       Price Description: ") + line->priceDesc
        + QStringLiteral(
            "\n\nYes = Remove selected table row...\nNo = Remove and Edit selected table row...");
    // There are three buttons with Cancel focused. An answer of 1 is Yes, 2 is No (remove, then
    // reopen the editor), and anything else cancels.
    question.buttons = 3;
    question.focused = 3;
    question.caption1 = QStringLiteral("&YES");
    question.caption2 = QStringLiteral("&NO");
    question.caption3 = QStringLiteral("&CANCEL");
    const int answer = m_prompter.showMessage(question);
    if (answer != 1 && answer != 2) {
        removal.outcome = DocumentOutcome::cancelled();
        return removal;
    }

    Database db(m_session.paths.transactionDatabase);
    Transaction tx(db);
    // The header is read again under the write transaction, as in addLine, before anything is
    // removed.
    const std::optional<DocumentHeader> current = DocumentStore(db, kind).header(number);
    if (!current || current->posted) {
        removal.outcome = DocumentOutcome::refused(DocumentRules::changedElsewhere(kind, number));
        return removal;
    }
    WithdrawSubmission(db, kind, number);
    DocumentStore(db, kind).removeLine(number, rowId);
    tx.commit();
    removal.outcome = DocumentOutcome::success(number);
    // reopenEditor and removed let the caller put the removed line back into the editor after a No
    // answer.
    removal.reopenEditor = answer == 2;
    removal.removed = *line;
    return removal;
}

DocumentOutcome ItemLines::removeAllLines(RecordKind kind, const QString& number)
{
    DocumentHeader header;
    // An imported D.R.'s lines came with the import; they go neither one by one nor all at once.
    if (auto refusal = guard(kind, number, true, header))
        return *refusal;
    // One question covers every line, and declining it writes nothing.
    if (!m_prompter.messageBox(
            Prompter::Icon::Question, QStringLiteral("Do you really want to Remove All Items?"), true, true))
        return DocumentOutcome::cancelled();
    Database db(m_session.paths.transactionDatabase);
    Transaction tx(db);
    const std::optional<DocumentHeader> current = DocumentStore(db, kind).header(number);
    if (!current || current->posted)
        return DocumentOutcome::refused(DocumentRules::changedElsewhere(kind, number));
    WithdrawSubmission(db, kind, number);
    // All lines are removed in the same transaction as the withdrawal, and both are committed
    // together.
    DocumentStore(db, kind).removeLines(number);
    tx.commit();
    return DocumentOutcome::success(number);
}

} // namespace drav
