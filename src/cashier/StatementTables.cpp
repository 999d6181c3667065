/*
 * Fills the report database's tables tra1 to tra5, which the statement and receipt prints read.
 * statement_tables::fill empties all five tables. It then writes the heading (tra1) from a T.R.A.
 * or an O.R. row, the item lines (tra2) paged by the items-per-page setting, the discount block
 * (tra3) and the summary with its due slots (tra4) from figures computed beforehand. The cash and
 * receipt blocks (tra5) come from separate calls, and each of them clears tra5 first. The cash
 * block also appends a suffix to tra1's TRANo, so it expects the heading to be filled already. The
 * queries read the attached korb and lib schemas.
 */
#include "cashier/AccountJournal.h"
#include "cashier/JournalConnection.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Text.h"
#include "records/TraType.h"

#include <QVariant>
#include <algorithm>

// The statement and receipt print tables tra1 to tra5 of the report database.
namespace drav {

using namespace Qt::StringLiterals;

namespace {

// Upper bound of the items-per-page setting, and also the page size used when the setting is out
// of range.
constexpr int MaxItemsPerPage = 21;
// Cap on items per page when the full-page T.R.A. format is off.
constexpr int HalfPageItems = 12;

// The receipt block's labels, always the same whatever the receipt.
constexpr const char* LabelColumns = "cop1, aop1, form2, cop2, aop2, form3, cop3, aop3, form4, cop4, aop4";
// Pairs one for one with LabelColumns, eleven entries each, so cop1 gets 'A/R Balance:' and every
// form column gets an empty string. Both strings are spliced into the INSERT text, so a new column
// needs its value at the same position.
constexpr const char* LabelValues = "'A/R Balance:', 'Past Due:', '', 'Less Payment:', 'On-Time:', '', "
                                    "'Prompt Disc:', 'Adv. Payment:', '', 'New A/R Bal:', 'Misc. A/R:'";

// Cuts a name part at the first of the characters that start a note in a stored name ("(SPONSOR)",
// "/BRANCH", "*VIP" ...).
QString cutPart(const QString& part)
{
    static const QString stops = u"/$(*=\\|:"_s;
    // With no stop character the whole part is kept. For example, "SMITH (SPONSOR)" stops at "("
    // giving "SMITH ", which the trim turns into "SMITH".
    qsizetype end = part.size();
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (stops.contains(part.at(i))) {
            end = i;
            break;
        }
    }
    return part.left(end).trimmed();
}

// Item lines per page. A setting of 0 or 30 reads as 21, then drops to 12 without the full-page
// format. A setting of 15 stays 15 on a full page and becomes 12 otherwise.
int pageSize(const AccountContext& context)
{
    // Out of range reads as the most a page holds, as the setting does.
    int lines = context.itemsPerPage >= 1 && context.itemsPerPage <= MaxItemsPerPage ? context.itemsPerPage
                                                                                     : MaxItemsPerPage;
    if (!context.fullPageTra)
        lines = std::min(lines, HalfPageItems);
    return lines;
}

// Writes the single heading row of tra1 from the T.R.A. or from the O.R., as kind chooses; only
// that document's number is used. The address comes from the first matching MEMBERS row and is
// empty when there is none. If no source row matches, tra1 stays empty and the rename pass does
// nothing.
void fillHeading(Database& db, const QString& traNumber, JournalDocument kind, const QString& receiptNumber)
{
    if (kind == JournalDocument::Tra) {
        db.exec(
            "INSERT INTO tra1 (FID, FDName, Address, FDNumber, Location, TRANo, Dates, Times) "
            "SELECT 1, t.namedesc, ifnull((SELECT m.address FROM korb.MEMBERS m WHERE m.IDNo = t.NameCode "
            "ORDER BY m.rowid LIMIT 1), ''), t.NameCode, t.outdesc, t.TRANo, t.Dates, t.times "
            "FROM korb.TRA t WHERE t.TRANo = ?1 ORDER BY t.rowid LIMIT 1",
            traNumber);
    } else {
        // The remarks ride after an "@" so that the print name shows them after " - ".
        db.exec("INSERT INTO tra1 (FID, FDName, Address, FDNumber, Location, TRANo, Dates, Times) "
                "SELECT 1, ifnull(o.paydesc, '') || CASE WHEN trim(ifnull(o.remarks, '')) <> '' "
                "THEN '@' || o.remarks ELSE '' END, "
                "ifnull((SELECT m.address FROM korb.MEMBERS m WHERE m.IDNo = o.paycode ORDER BY m.rowid "
                "LIMIT 1), ''), o.paycode, o.areadesc, 'NONE', o.dates, o.times "
                "FROM korb.OFR o WHERE o.orno = ?1 ORDER BY o.rowid LIMIT 1",
            receiptNumber);
    }
    // FDName gets its print form in a second pass through printName. All rows are read before any
    // UPDATE, so no update runs while the select over the same table is still stepping.
    Query names(db, "SELECT rowid, FDName FROM tra1");
    QList<std::pair<qint64, QString>> rows;
    while (names.next())
        rows.append({ names.integer(0), printName(names.text(1)) });
    for (const auto& [row, name] : rows)
        db.exec("UPDATE tra1 SET FDName = ?1 WHERE rowid = ?2", name, row);
}

// Documents other than a T.R.A. get one blank placeholder line on page 1, with zero amounts.
void fillItemLines(
    Database& db, const AccountContext& context, const QString& traNumber, JournalDocument kind)
{
    if (kind != JournalDocument::Tra) {
        db.exec(
            "INSERT INTO tra2 (FID, Pages, FSCode, Description, Types, QTY, Price, Amount, Discount, Net) "
            "VALUES (1, 1, '', '', '', 0, 0, 0, 0, 0)");
        return;
    }
    // Lines are sorted by description, with rowid as the tiebreak so equal descriptions keep their
    // insertion order. The item type comes from the first matching lib.ITEMS row and is null when
    // there is none.
    Query lines(db,
        "SELECT d.itemcode, d.itemdesc, (SELECT i.itemtype FROM lib.ITEMS i WHERE i.itemcode = d.itemcode "
        "ORDER BY i.rowid LIMIT 1), d.qty, d.price, d.grossamount, d.discount, d.netamount "
        "FROM korb.TRADetails d WHERE d.trano = ?1 ORDER BY d.itemdesc, d.rowid",
        traNumber);
    QList<QVariantList> rows;
    while (lines.next()) {
        QVariantList row;
        for (int c = 0; c < 8; ++c)
            row << lines.value(c);
        // Column 1 is the description; it is cleaned before it is stored.
        row[1] = CleanText(row[1].toString());
        rows << row;
    }
    const int perPage = pageSize(context);
    Query insert(db,
        "INSERT INTO tra2 (FID, Pages, FSCode, Description, Types, QTY, Price, Amount, Discount, "
        "Net) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The prepared insert is reused for every row, so it is reset before rebinding.
        insert.reset();
        // Page numbers start at 1. With 12 per page, rows 0 to 11 go to page 1, row 12 to page 2
        // and row 24 to page 3.
        insert.bind(1, int(i / perPage) + 1);
        for (int c = 0; c < 8; ++c)
            insert.bind(c + 2, rows[i][c]);
        insert.exec();
    }
}

// Inserts one tra3 row per distinct (types, orders) pair of lib.DISCOUNT, then writes figure slot
// k into every row whose orders is k, for k from 1 to 5. Rows with other orders values keep null
// figures.
void fillDiscountBlock(Database& db, const AccountFigures& f)
{
    db.exec("INSERT INTO tra3 (FID, orders, types) SELECT 1, orders, types FROM "
            "(SELECT DISTINCT types, orders FROM lib.DISCOUNT) ORDER BY orders");
    for (int k = 1; k <= 5; ++k) {
        QVariant percent;
        // The percent stays null when the account is marked noDiscount or the slot holds no
        // percent.
        if (!f.noDiscount && f.discountPercent[k - 1])
            percent = *f.discountPercent[k - 1];
        Query update(
            db, "UPDATE tra3 SET ctddps = ?1, discount = ?2, ytddps = ?3, invoice = ?4 WHERE orders = ?5");
        update.bind(1, f.monthToDate[k - 1]);
        update.bind(2, percent);
        update.bind(3, f.yearToDate[k - 1]);
        update.bind(4, f.document[k - 1]);
        update.bind(5, k);
        update.exec();
    }
}

// tra4 holds a single row, so the UPDATEs carry no WHERE. This relies on the table having just
// been emptied before the one row was inserted.
void fillSummary(Database& db, const AccountFigures& f)
{
    db.exec("INSERT INTO tra4 (fid) VALUES (1)");
    Query update(db,
        "UPDATE tra4 SET ycl = ?1, total = ?2, discount = ?3, invoiceamt = ?4, pab = ?5, ati = ?6, "
        "cab = ?7, aclao = ?8");
    // A missing credit limit is written as null, not as zero.
    update.bind(1, f.creditLimit ? QVariant(f.creditLimit->toDouble()) : QVariant());
    update.bind(2, f.documentTotal);
    update.bind(3, f.promptDiscount);
    update.bind(4, f.netInvoice);
    update.bind(5, f.previousBalance);
    update.bind(6, f.amountAdded);
    update.bind(7, f.currentBalance);
    update.bind(8, f.availableCredit);
    update.exec();
    // The slot columns are the table's own names, sop1..sop7, sop11..sop17 and pd1..pd7.
    for (qsizetype k = 1; k <= f.dueSlots.size() && k <= 7; ++k) {
        const DueSlot& slot = f.dueSlots[k - 1];
        const std::string n = std::to_string(k);
        // At most seven slots are written, and any beyond seven are ignored. Slot 3, for example,
        // fills sop3, sop13 and pd3.
        db.exec("UPDATE tra4 SET sop" + n + " = ?1, sop1" + n + " = ?2, pd" + n + " = ?3", slot.dueDate,
            slot.amountDue, slot.promptDiscount);
    }
}

} // namespace

namespace statement_tables {

// Runs no transaction of its own; the caller's connection decides that. tra5 is emptied here and
// left empty, and the four fill steps then write tra1 to tra4 in order.
void fill(Database& db, const AccountContext& context, const AccountFigures& figures, const QString& member,
    const QString& traNumber, JournalDocument kind, const QString& receiptNumber)
{
    Q_UNUSED(member);
    for (const char* table : { "tra1", "tra2", "tra3", "tra4", "tra5" })
        db.exec(std::string("DELETE FROM ") + table);
    fillHeading(db, traNumber, kind, receiptNumber);
    fillItemLines(db, context, traNumber, kind);
    fillDiscountBlock(db, figures);
    fillSummary(db, figures);
}

} // namespace statement_tables

// Opens the report database itself and empties all five tables in one transaction. This leaves the
// tables empty for a blank print.
void clearStatementTables(const QString& reportDatabase)
{
    Database db(reportDatabase);
    Transaction tx(db);
    for (const char* table : { "tra1", "tra2", "tra3", "tra4", "tra5" })
        db.exec(std::string("DELETE FROM ") + table);
    tx.commit();
}

// tra5 is emptied on every call, but only the cash suffix refills it. With any other suffix,
// tra1's TRANo still gets the suffix appended (a null TRANo counts as empty) and the receipt block
// stays empty.
void statement_tables::fillCashBlock(
    Database& db, const AccountContext& context, const QString& traNumber, const QString& suffix)
{
    db.exec("DELETE FROM tra5");
    db.exec("UPDATE tra1 SET TRANo = ifnull(TRANo, '') || ?1", suffix);
    if (suffix == statementSuffix(TraType::Cash)) {
        // The cash receipt number rides at the end of the address; the whole net amount is paid on time.
        db.exec(std::string("INSERT INTO tra5 (FID, ReceiptNo, AmtPaid, Cashier, form1, amount1, copamt2, "
                            "aopamt2, ")
                + LabelColumns
                + ") SELECT 1, substr(ifnull(nameadd, ''), -8) || '-CSH', nets, ?2, 'CASH', nets, "
                + "nets, nets, " + LabelValues + " FROM korb.TRA WHERE TRANo = ?1 ORDER BY rowid LIMIT 1",
            traNumber, context.cashierName);
    }
}

// Standalone form: opens its own work-table connection and wraps the fill in a deferred
// transaction, committed once the fill returns.
void FillCashBlock(const AccountFiles& files, const AccountContext& context, const QString& memberCode,
    const QString& traNumber, const QString& suffix)
{
    Q_UNUSED(memberCode);
    JournalConnection connection(files, JournalConnection::Access::WorkTables);
    Transaction tx(connection.db(), Begin::Deferred);
    statement_tables::fillCashBlock(connection.db(), context, traNumber, suffix);
    tx.commit();
}

// Builds one tra5 row per payment type (charpay) from the receipt's OFR lines for this member. The
// amount paid includes surcharges.
void FillReceiptBlock(const AccountFiles& files, const AccountContext& context, const QString& memberCode,
    const QString& receiptNumber, const QDate& receiptDate, const QDate& receiptDueDate)
{
    JournalConnection connection(files, JournalConnection::Access::WorkTables);
    Database& db = connection.db();
    Transaction tx(db, Begin::Deferred);
    db.exec("DELETE FROM tra5");
    // Paid on its due date, after it or before it; no Sunday rule on a receipt.
    const char* column = "aopamt2";
    // The paid amount lands in one of three columns by date. After the due date it goes to
    // aopamt1, on the due date to aopamt2, and before it to aopamt3. For example, a payment on the
    // 12th against a due date of the 10th goes to aopamt1.
    if (receiptDate > receiptDueDate)
        column = "aopamt1";
    else if (receiptDate < receiptDueDate)
        column = "aopamt3";
    // Sums amount plus surcharge over the grouped lines, counting nulls as zero. The same
    // expression fills AmtPaid, amount1, copamt2 and the chosen date column.
    const std::string paid = "sum(ifnull(amount, 0) + ifnull(surcharge, 0))";
    db.exec(std::string("INSERT INTO tra5 (FID, ReceiptNo, AmtPaid, Cashier, form1, amount1, copamt2, ")
            + column + ", " + LabelColumns + ") SELECT 1, orno, " + paid + ", ?3, charpay, " + paid + ", "
            + paid + ", " + paid + ", " + LabelValues
            + " FROM korb.OFR WHERE orno = ?1 AND paycode = ?2 GROUP BY orno, charpay",
        receiptNumber, memberCode, context.cashierName);
    QVariant prompt;
    QString kind;
    {
        // promptz and tradesc come from the receipt's first line by rowid. With no lines, copamt3
        // becomes null and kind stays empty, so the BAL rewrite is skipped.
        Query first(db,
            "SELECT promptz, tradesc FROM korb.OFR WHERE orno = ?1 AND paycode = ?2 ORDER BY rowid",
            receiptNumber, memberCode);
        if (first.next()) {
            prompt = first.value(0);
            kind = first.text(1).trimmed();
        }
    }
    db.exec("UPDATE tra5 SET copamt3 = ?1", prompt);
    // A payment without T.R.A. record shows only as "Misc. A/R:".
    if (kind.compare(u"BAL"_s, Qt::CaseInsensitive) == 0)
        db.exec("UPDATE tra5 SET aopamt1 = 0, aopamt2 = 0, aopamt3 = 0, aopamt4 = amount1, copamt1 = 0, "
                "copamt2 = 0, copamt3 = 0, copamt4 = 0");
    tx.commit();
}

// Text after the first '@' becomes a " - " suffix. A name that does not end in '.' is otherwise
// returned as it is. A name ending in '.' has each side of its first comma cut by cutPart.
QString printName(const QString& storedName)
{
    QString name = storedName;
    QString suffix;
    const qsizetype at = storedName.indexOf(u'@');
    if (at >= 0) {
        name = storedName.left(at);
        suffix = u" - "_s + storedName.mid(at + 1).trimmed();
    }
    if (!name.endsWith(u'.'))
        return name + suffix;
    const qsizetype comma = name.indexOf(u',');
    // Example: "CRUZ (SPONSOR), JUAN A." splits at the comma. The left side "CRUZ (SPONSOR)" cuts
    // to "CRUZ", the right side ", JUAN A." has no stop character, and the result is "CRUZ, JUAN
    // A.".
    QString cut = comma < 0 ? cutPart(name) : cutPart(name.left(comma)) + cutPart(name.mid(comma));
    // If cutting dropped the final '.', the name's last two characters come back after a space.
    // For example, "DELA CRUZ/BRANCH A." cuts to "DELA CRUZ" and ends as "DELA CRUZ A.".
    if (!cut.endsWith(u'.'))
        cut += u' ' + name.right(2);
    return cut + suffix;
}

} // namespace drav
