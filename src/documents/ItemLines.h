#pragma once

#include "documents/DocumentOutcome.h"
#include "documents/StockQuantities.h"
#include "records/DocumentStore.h"
#include "records/ItemLine.h"
#include "records/ItemStore.h"
#include "records/RecordKind.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace drav {

class Prompter;
class Settings;
struct DocumentHeader;
struct Session;

// A line's amounts to the centavo, as they are stored: gross = unit price x quantity, net = gross less the
// line discount in percent.
struct LineAmounts
{
    Money gross;
    Money net;
};

// The answer to the auto discount question of the item editor (F8).
struct AutoDiscountAnswer
{
    std::optional<double> discount; // the percent to put on the line; nothing when the question was left
    std::optional<QString> warning; // a refused answer: the question is asked again after it
};

// The item editor's fields as typed.
struct LineEntry
{
    QString itemCode; // padded to eight digits; a scanned "$" code takes the eight characters after it
    QString priceCode; // "000" takes the typed unit price ("PRICE OVERRIDE")
    QString unitPrice;
    QString quantity;
    QString discount; // line discount in percent; empty is 0
};

// The totals under the item grid.
struct DocumentTotals
{
    int count = 0;
    double qty = 0;
    Money gross;
    Money net;
    double headerDiscount = 0; // the T.R.A.'s first discount or the others' single one
    // Not rounded: the percentage of the net, as the totals line formats it.
    double netAfterDiscount() const { return net.toDouble() - net.toDouble() * headerDiscount / 100.0; }
    // "Count: 3", "QTY: 6.00", "Gross: ...", "Net: ...", and "Less 5.00% Discount: ..." when there is one.
    QStringList lines() const;
};

// A member's O.T.C. balance as the T.R.A. item editor shows it.
struct OtcBalance
{
    Money balance; // submitted O.T.C. lines less cash payments and rebates
    Money unposted; // lines of O.T.C. T.R.A.s not yet submitted
    QString text() const;
};

// A number of the item editor checked on leaving its field: the text to show ("#,###,##0.00", or "0.00" for
// something that is not a number or out of range) and the warning of an out-of-range value.
struct LineFieldCheck
{
    QString shown;
    double value = 0;
    std::optional<QString> warning;
};

// The result of Remove Item: No ("Remove and Edit") asks the editor to open again with the removed item.
struct LineRemoval
{
    DocumentOutcome outcome;
    bool reopenEditor = false;
    ItemLine removed;
};

// The item lines of the four kinds: adding a line with its dated price, discount, quantity rules and stock
// check, removing one or all lines, and the figures around the grid. Adding or removing lines of a
// submitted document withdraws its submission in the same transaction.
class ItemLines
{
public:
    ItemLines(const Session& session, const Settings& settings, Prompter& prompter);

    // The lines in the item table's order, or ordered by a grid column.
    QList<ItemLine> lines(
        RecordKind kind, const QString& number, std::optional<LineColumn> orderBy = std::nullopt) const;
    DocumentTotals totals(RecordKind kind, const QString& number) const;

    // The prices of an item valid on a date, in the list's order.
    QList<ItemPriceRow> pricesOn(const QString& itemCode, const QDate& date) const;
    // The stock of an item at an outlet.
    StockFigures availableQuantity(const QString& outletCode, const QString& itemCode) const;
    OtcBalance otcBalance(const QString& memberCode) const;

    // The library's item under a typed or scanned code; nothing when it is unknown or the library is missing.
    std::optional<ItemRow> item(const QString& typedCode) const;

    // The library's items of one type code ("01", "02", ...; every item when empty), by name: the item
    // look-up list of the editor. Empty when the library is missing.
    QList<ItemRow> itemList(const QString& typeCode) const;

    // Add Item: the rights and guards of a line change, then the submission of a submitted document is
    // withdrawn at once, before any line is typed. Done tells whether a mark was removed in its message
    // ("withdrawn") so that the caller refreshes the cash sales monitor.
    DocumentOutcome beginAdding(RecordKind kind, const QString& number);

    // Save line (F2 of the item editor).
    DocumentOutcome addLine(RecordKind kind, const QString& number, const LineEntry& entry);
    // Remove Item on a grid row: asks Yes (remove) / No (remove and edit) / Cancel.
    LineRemoval removeLine(RecordKind kind, const QString& number, qint64 rowId);
    // Remove All Items, after the question.
    DocumentOutcome removeAllLines(RecordKind kind, const QString& number);

    // Unit price (0 to 99999999), quantity (-99999999 to 99999999) or line discount (0 to 100) on leaving its
    // field; field is Price, Quantity or Discount.
    static LineFieldCheck checkLineField(DocumentField field, const QString& typed);

    // Gross and net of a line, each rounded to the centavo.
    static LineAmounts lineAmounts(double price, double quantity, double discountPercent);

    // One answer to "Enter Percent Discount [0 to 100]:": empty or cancelled leaves the question, a
    // non-number or a value outside 0 to 100 is refused with its warning.
    static AutoDiscountAnswer readAutoDiscount(const std::optional<QString>& typed);
    // Auto discount (F8 of the item editor): asks for the percent until a valid one is given or the question
    // is left; nothing when it was left.
    std::optional<double> askAutoDiscount() const;

    // The eight-digit code of a typed or scanned item code.
    static QString itemCodeFromTyped(const QString& typed);

private:
    // The rules every line change passes; out receives the document's header.
    std::optional<DocumentOutcome> guard(
        RecordKind kind, const QString& number, bool removing, DocumentHeader& out) const;

    const Session& m_session;
    const Settings& m_settings;
    Prompter& m_prompter;
};

} // namespace drav
