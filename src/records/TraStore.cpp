/*
 * Reads and writes T.R.A. headers in the TRA table, reached through an optional schema alias by
 * way of StoreTable, and answers member-level questions built on them. Header lookups go through
 * the private first(): it fetches one filtered row, fills a DocumentHeader with readTraColumns and
 * asks DocumentStore for the posted state. Submission and holding are each recorded as a single
 * trailing mark character on recdesc, so most queries compare substr(recdesc, -1) with the
 * submitted or held mark. The balance figures combine TRA, REP., OFR and Rebates in single
 * statements.
 */
#include "records/TraStore.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "records/DocumentMarks.h"
#include "records/DocumentStore.h"

namespace drav {

using namespace tra_column;

namespace {

// The last eight digits of a cash T.R.A.'s address. The partial index covers cash T.R.A.s only; value and
// condition must read as they do there.
const std::string CashNumberValue = std::string("CAST(substr(") + NameAdd + ", -8) AS INTEGER)";
const std::string CashOnly = std::string(TraType) + " = 'CSH'";

// Turns the submitted mark into a QString so it is bound as a text parameter, like the recdesc
// character it is compared with.
QString submittedText()
{
    return QString(submittedMark());
}

} // namespace

// Copies the header columns by name and converts the stored time text with fromStorageTime. The
// kind and posted state are left to the caller, as first() shows.
void readTraColumns(const Query& q, DocumentHeader& h)
{
    h.number = q.text(TraNo);
    h.recCode = q.text(RecCode);
    h.recDesc = q.text(RecDesc);
    h.discount = q.number(Discount);
    h.date = q.date(Dates);
    h.time = fromStorageTime(q.text(Times));
    h.outletCode = q.text(OutCode);
    h.outletName = q.text(OutDesc);
    h.partyCode = q.text(NameCode);
    h.partyName = q.text(NameDesc);
    h.address = q.text(NameAdd);
    h.statCode = q.text(StatCode);
    h.traType = q.text(TraType);
    h.upCode = q.text(UpCode);
    h.upDesc = q.text(UpDesc);
    h.discount2 = q.number(Discount2);
    h.discount3 = q.number(Discount3);
    h.dueDate = q.date(DueDate);
    h.nets = q.money(Nets);
    h.prompt = q.money(Prompt);
}

TraStore::TraStore(Database& db, const QString& schema)
    : m_db(db)
    , m_schema(schema)
    , m_table("TRA", schema)
{ }

// whereAndOrder is spliced in as SQL text. It must hold a condition with exactly one placeholder
// (?1 or ?) for value, plus any ORDER BY. LIMIT 1 keeps only the first row in that order.
std::optional<DocumentHeader> TraStore::first(const std::string& whereAndOrder, const QString& value)
{
    Query q(m_db, "SELECT *" + m_table.from() + " WHERE " + whereAndOrder + " LIMIT 1", value);
    if (!q.next())
        return std::nullopt;
    DocumentHeader h;
    h.kind = RecordKind::Tra;
    readTraColumns(q, h);
    // posted comes from a second query through DocumentStore on the same connection and schema,
    // not from a TRA column.
    h.posted = DocumentStore(m_db, RecordKind::Tra, m_schema).arrivedPosted(h.number);
    return h;
}

std::optional<DocumentHeader> TraStore::find(const QString& number)
{
    // When a number is stored more than once, ORDER BY rowid returns the row stored first.
    return first(std::string(TraNo) + " = ?1 ORDER BY rowid", number);
}

std::optional<DocumentHeader> TraStore::newestOfMember(const QString& memberCode)
{
    return first(std::string(NameCode) + " = ? ORDER BY " + Dates + " DESC, " + Times + " DESC", memberCode);
}

std::optional<QDate> TraStore::newestDueDateOfMember(const QString& memberCode, const QDate& dueBy)
{
    // Reads only the due date, so no header or posted lookup is made. The filter is on the due
    // date but the order is by creation date and time. So a T.R.A. due earlier but made later
    // beats one due later but made earlier.
    Query q(m_db,
        "SELECT " + std::string(DueDate) + m_table.from() + " WHERE " + NameCode + " = ?1 AND " + DueDate
            + " <= ?2 ORDER BY " + Dates + " DESC, " + Times + " DESC, rowid LIMIT 1",
        memberCode, dueBy);
    if (!q.next())
        return std::nullopt;
    return q.date(0);
}

std::optional<DocumentHeader> TraStore::firstOfMember(const QString& memberCode)
{
    return first(std::string(NameCode) + " = ? ORDER BY rowid", memberCode);
}

bool TraStore::namesMember(const QString& memberCode)
{
    // Stops at the first match. It is true when any row names the member, whatever its type or
    // mark.
    Query q(
        m_db, std::string("SELECT 1") + m_table.from() + " WHERE " + NameCode + " = ? LIMIT 1", memberCode);
    return q.next();
}

std::string TraStore::iouMembersMarked(const std::string& traTable)
{
    // Static because it only builds text. :mark is left for the enclosing statement to bind, and
    // the last character of recdesc is the same mark slot that setHeld and the submitted queries
    // use.
    return std::string("SELECT ") + NameCode + " FROM " + traTable + " WHERE " + TraType
        + " = 'IOU' AND substr(" + RecDesc + ", -1) = :mark";
}

void TraStore::insert(const DocumentHeader& h)
{
    // Names eighteen columns but binds fifteen placeholders. The three discounts are written as
    // literal 0, so the bound values must follow the column order through DueDate exactly. nets
    // and prompt are not written here.
    m_db.exec("INSERT INTO " + m_table.name() + " ("
            + columnList({ TraNo, Dates, OutCode, OutDesc, NameCode, NameDesc, NameAdd, RecCode, RecDesc,
                StatCode, TraType, UpCode, UpDesc, Times, DueDate, Discount, Discount2, Discount3 })
            + ") VALUES (" + placeholders(15) + ", 0, 0, 0)",
        h.number, h.date, h.outletCode, h.outletName, h.partyCode, h.partyName, h.address, h.recCode,
        h.recDesc, h.statCode, h.traType, h.upCode, h.upDesc, toStorageTime(h.time), h.dueDate);
}

int TraStore::update(const DocumentHeader& h)
{
    std::string set;
    // Builds "Dates = ?, OutCode = ?, ..." for fourteen columns. The values below are bound in
    // this list's order, with the number last for the WHERE.
    for (const char* column : { Dates, OutCode, OutDesc, NameCode, NameDesc, NameAdd, RecCode, RecDesc,
             StatCode, TraType, UpCode, UpDesc, Times, DueDate })
        set += (set.empty() ? "" : ", ") + std::string(column) + " = ?";
    // Every row with the number is rewritten and counted. Because recdesc is overwritten, any
    // trailing submitted or held mark is replaced by whatever h.recDesc carries.
    return m_db.exec("UPDATE " + m_table.name() + " SET " + set + " WHERE " + TraNo + " = ?", h.date,
        h.outletCode, h.outletName, h.partyCode, h.partyName, h.address, h.recCode, h.recDesc, h.statCode,
        h.traType, h.upCode, h.upDesc, toStorageTime(h.time), h.dueDate, h.number);
}

void TraStore::setDueDate(const QString& number, const QDate& dueDate)
{
    m_db.exec(
        "UPDATE " + m_table.name() + " SET " + DueDate + " = ? WHERE " + TraNo + " = ?", dueDate, number);
}

int TraStore::setNets(const QString& number, Money nets)
{
    return m_db.exec(
        "UPDATE " + m_table.name() + " SET " + Nets + " = ? WHERE " + TraNo + " = ?", nets, number);
}

// Adds or removes the held mark as the last character of recdesc, and reports false when no row
// qualifies.
bool TraStore::setHeld(const QString& number, bool held)
{
    const std::string update = "UPDATE " + m_table.name() + " SET " + RecDesc + " = ";
    const std::string where = " WHERE " + std::string(TraNo) + " = ?2 AND ";
    // Adding matches only rows whose last character is not already the mark, so a second call
    // changes nothing. ifnull turns a NULL recdesc into just the mark. Adding the held mark after
    // a submitted mark puts the held mark last, so the submitted queries stop matching that row
    // until the held mark is removed.
    if (held)
        return m_db.exec(update + "ifnull(" + RecDesc + ", '') || ?1" + where + "ifnull(substr(" + RecDesc
                       + ", -1), '') <> ?1",
                   QString(heldMark()), number)
            > 0;
    // Removing matches only rows that end in the mark and drops that one character. For example,
    // "ABC" plus the mark goes back to "ABC".
    return m_db.exec(update + "substr(" + RecDesc + ", 1, length(" + RecDesc + ") - 1)" + where + "substr("
                   + RecDesc + ", -1) = ?1",
               QString(heldMark()), number)
        > 0;
}

std::optional<qint64> TraStore::highestCashNumber()
{
    // The shared helpers do the scanning; this class supplies only the cash-number expression and
    // the cash-only condition.
    return highestValue(m_db, CashNumberValue, m_table, CashOnly);
}

std::optional<qint64> TraStore::highestFreeCashNumberBelow(qint64 top)
{
    return highestFreeValueBelow(m_db, CashNumberValue, m_table, CashOnly, top);
}

QList<std::pair<QString, QString>> TraStore::submittedReceipts(const QString& memberCode, bool cashOnly)
{
    // ORDER BY 1 DESC sorts the first column as text. With cashOnly that column is the last eight
    // address characters, not the integer that CashNumberValue reads.
    const std::string number = cashOnly ? std::string("substr(") + NameAdd + ", -8)" : std::string(TraNo);
    Query q(m_db,
        "SELECT " + number + ", " + TraNo + m_table.from() + " WHERE " + NameCode + " = ? AND substr("
            + RecDesc + ", -1) = ?" + (cashOnly ? " AND " + CashOnly : std::string()) + " ORDER BY 1 DESC",
        memberCode, submittedText());
    QList<std::pair<QString, QString>> receipts;
    while (q.next())
        receipts.append({ q.text(0), q.text(1) });
    return receipts;
}

bool TraStore::memberHasSubmittedIou(const QString& memberCode)
{
    // The type is compared through ucase, so a stored "iou" also counts, unlike CashOnly's exact
    // match.
    Query q(m_db,
        std::string("SELECT 1") + m_table.from() + " WHERE " + NameCode + " = ? AND ucase(" + TraType
            + ") = 'IOU' AND substr(" + RecDesc + ", -1) = ? LIMIT 1",
        memberCode, submittedText());
    return q.next();
}

bool TraStore::memberHasSubmittedDueDate(const QString& memberCode, const QDate& dueDate)
{
    // The bound values follow the order of the placeholders: mark, member, then due date.
    Query q(m_db,
        std::string("SELECT 1") + m_table.from() + " WHERE substr(" + RecDesc + ", -1) = ? AND " + NameCode
            + " = ? AND " + DueDate + " = ? LIMIT 1",
        submittedText(), memberCode, dueDate);
    return q.next();
}

std::optional<QDate> TraStore::latestSubmittedDueDate(const QString& memberCode)
{
    // An aggregate without GROUP BY returns one row even when nothing matches, so q.next() alone
    // cannot show absence. The validity check below handles that case.
    Query q(m_db,
        std::string("SELECT max(") + DueDate + ")" + m_table.from() + " WHERE substr(" + RecDesc
            + ", -1) = ? AND " + NameCode + " = ? AND " + DueDate + " IS NOT NULL",
        submittedText(), memberCode);
    if (!q.next())
        return std::nullopt;
    const QDate latest = q.date(0);
    if (!latest.isValid())
        return std::nullopt;
    return latest;
}

Money TraStore::submittedCashSales(const QDate& date)
{
    Query q(m_db,
        std::string("SELECT sum(") + Nets + ")" + m_table.from() + " WHERE substr(" + RecDesc
            + ", -1) = ? AND ucase(" + TraType + ") = 'CSH' AND " + Dates + " = ?",
        submittedText(), date);
    // sum() over no rows is NULL. isNull catches it, so a day without submitted cash sales gives a
    // default Money.
    return q.next() && !q.isNull(0) ? q.money(0) : Money {};
}

double TraStore::quantityAt(const QString& outletCode, const QString& itemCode)
{
    const DocumentTables& t = documentTables(RecordKind::Tra);
    // The line table and its number column come from documentTables for the T.R.A. kind, qualified
    // with the same schema as TRA. Lines count whether submitted or not and whatever their type.
    // ifnull makes an item with no lines at the outlet read 0.
    Query q(m_db,
        std::string("SELECT ifnull(sum(d.qty), 0)") + StoreTable(t.itemTable, m_schema).from() + " d JOIN "
            + m_table.name() + " h ON h." + TraNo + " = d." + t.itemNumberColumn
            + " WHERE d.itemcode = ?1 AND h." + OutCode + " = ?2",
        itemCode, outletCode);
    return q.next() ? q.number(0) : 0.0;
}

// The balance statements below read across TRA, REP. and the receipts; they are kept whole so the figures
// come from one snapshot of the file.

double TraStore::iouBalance(const QString& memberCode)
{
    // Each line is reduced by its header's percent discount, netamount - netamount × discount /
    // 100; for example, 200 at 5 gives 190. REP lines are matched by fromcode rather than
    // NameCode. Each side falls back to 0, so a member with only REP lines comes out negative.
    Query q(m_db,
        "SELECT ifnull((SELECT sum(d.netamount - d.netamount * ifnull(h.discount, 0) / 100) FROM TRADetails "
        "d JOIN TRA h ON h.TRANo = d.trano WHERE h.NameCode = ?1 AND ucase(h.tratype) = 'IOU' AND "
        "substr(h.recdesc, -1) = ?2), 0) - ifnull((SELECT sum(d.netamount - d.netamount * ifnull(h.discount, "
        "0) / 100) FROM REPDetails d JOIN REP h ON h.drno = d.drno WHERE h.fromcode = ?1 AND "
        "substr(h.recdesc, -1) = ?2), 0)",
        memberCode, submittedText());
    return q.next() ? q.number(0) : 0.0;
}

QList<std::pair<QString, double>> TraStore::iouBalanceByType(
    const QString& memberCode, const QString& libSchema)
{
    // libSchema is spliced in as the qualifier of ITEMS and TYPEZ, so it must be the alias the
    // library is attached under. Every type gets a row, at 0 when it has no lines. A line whose
    // item is not in ITEMS drops out of both sums through the inner join.
    const std::string lib = libSchema.toStdString();
    Query q(m_db,
        "SELECT t.typedesc, ifnull((SELECT sum(d.netamount - d.netamount * ifnull(h.discount, 0) / 100) FROM "
        "TRADetails d JOIN TRA h ON h.TRANo = d.trano JOIN "
            + lib
            + ".ITEMS i ON i.itemcode = d.itemcode WHERE "
              "h.NameCode = ?1 AND ucase(h.tratype) = 'IOU' AND substr(h.recdesc, -1) = ?2 AND i.typecode = "
              "t.typecode), 0) - ifnull((SELECT sum(d.netamount - d.netamount * ifnull(h.discount, 0) / 100) "
              "FROM "
              "REPDetails d JOIN REP h ON h.drno = d.drno JOIN "
            + lib
            + ".ITEMS i ON i.itemcode = d.itemcode WHERE "
              "h.fromcode = ?1 AND substr(h.recdesc, -1) = ?2 AND i.typecode = t.typecode), 0) FROM "
            + lib + ".TYPEZ t ORDER BY t.typecode",
        memberCode, submittedText());
    QList<std::pair<QString, double>> amounts;
    while (q.next())
        amounts.append({ q.text(0), q.number(1) });
    return amounts;
}

OtcFigures TraStore::otcFigures(const QString& memberCode)
{
    // Both figures come from one statement. The balance is the submitted O.T.C. lines, with no
    // discount applied, less the OFR payments whose charpay is CASH in any case (except those
    // whose tradesc is "BAL"), less all of the member's rebates. For example, 500 submitted, 120
    // paid and 30 rebated gives 350. unposted sums the O.T.C. lines not ending in the mark, and a
    // NULL recdesc counts as unposted.
    Query q(m_db,
        "SELECT ifnull((SELECT sum(d.netamount) FROM TRADetails d JOIN TRA h ON h.TRANo = d.trano WHERE "
        "h.NameCode = ?1 AND ucase(h.tratype) = 'OTC' AND substr(h.recdesc, -1) = ?2), 0) - ifnull((SELECT "
        "sum(amount) FROM OFR WHERE paycode = ?1 AND ifnull(tradesc, '') <> 'BAL' AND ucase(charpay) = "
        "'CASH'), 0) - ifnull((SELECT sum(discamount) FROM Rebates WHERE fdcode = ?1), 0), ifnull((SELECT "
        "sum(d.netamount) FROM TRADetails d JOIN TRA h ON h.TRANo = d.trano WHERE h.NameCode = ?1 AND "
        "ucase(h.tratype) = 'OTC' AND ifnull(substr(h.recdesc, -1), '') <> ?2), 0)",
        memberCode, submittedText());
    OtcFigures figures;
    if (q.next()) {
        figures.balance = q.money(0);
        figures.unposted = q.money(1);
    }
    return figures;
}

} // namespace drav
