/*
 * Reads and writes provisional receipt rows in OFR, reached through a StoreTable that prefixes the
 * attached schema when one is given. Rows are read column by column into a Receipt, and the time
 * is converted to and from its stored text form. Updates and deletes match on the receipt number
 * alone, so every row under a repeated number changes together, while find returns only the
 * earliest stored one. Number allocation reads the last eight characters of orno as an integer and
 * passes that expression to the shared helpers of StoreTable.
 */
#include "records/ReceiptStore.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"

namespace drav {

using namespace receipt_column;

namespace {

// The value of the number's last eight characters, written exactly as the expression index on OFR so the
// engine reads the index instead of scanning the payments.
const std::string NumberValue = std::string("CAST(substr(") + Orno + ", -8) AS INTEGER)";

Receipt readReceipt(const Query& q)
{
    Receipt r;
    r.orno = q.text(Orno);
    r.dates = q.date(Dates);
    r.tracode = q.text(TraCode);
    r.tradesc = q.text(TraDesc);
    r.paycode = q.text(PayCode);
    r.paydesc = q.text(PayDesc);
    r.amount = q.money(Amount);
    r.surcharge = q.money(Surcharge);
    r.reccode = q.text(RecCode);
    r.recdesc = q.text(RecDesc);
    r.remarks = q.text(Remarks);
    r.areacode = q.text(AreaCode);
    r.areadesc = q.text(AreaDesc);
    r.charpay = q.text(CharPay);
    r.duedate = q.date(DueDate);
    r.times = fromStorageTime(q.text(Times));
    r.promptz = q.money(Promptz);
    r.dateposted = q.date(DatePosted);
    return r;
}

} // namespace

ReceiptStore::ReceiptStore(Database& db, const QString& schema)
    : m_db(db)
    , m_table("OFR", schema)
{ }

std::optional<Receipt> ReceiptStore::find(const QString& number)
{
    // ORDER BY rowid makes the first row the earliest inserted one when a number repeats.
    Query q(m_db, "SELECT *" + m_table.from() + " WHERE " + Orno + " = ? ORDER BY rowid LIMIT 1", number);
    if (!q.next())
        return std::nullopt;
    return readReceipt(q);
}

QList<QVariantMap> ReceiptStore::storedRows(const QString& number)
{
    Query q(m_db, "SELECT *" + m_table.from() + " WHERE " + Orno + " = ? ORDER BY rowid", number);
    QList<QVariantMap> rows;
    while (q.next())
        rows << rowValues(q);
    return rows;
}

void ReceiptStore::insert(const Receipt& r)
{
    // The column list and the bound values must stay in the same order and count; placeholders(18)
    // matches the eighteen columns named.
    m_db.exec("INSERT INTO " + m_table.name() + " ("
            + columnList({ Orno, Dates, TraCode, TraDesc, PayCode, PayDesc, Amount, Surcharge, RecCode,
                RecDesc, Remarks, AreaCode, AreaDesc, CharPay, DueDate, Times, Promptz, DatePosted })
            + ") VALUES (" + placeholders(18) + ")",
        r.orno, r.dates, r.tracode, r.tradesc, r.paycode, r.paydesc, r.amount, r.surcharge, r.reccode,
        r.recdesc, r.remarks, r.areacode, r.areadesc, r.charpay, r.duedate, toStorageTime(r.times), r.promptz,
        r.dateposted);
}

int ReceiptStore::update(const QString& number, const ReceiptEdit& edit)
{
    // Matches every row under the number; the count is 0 when the number is not stored.
    return m_db.exec("UPDATE " + m_table.name() + " SET " + Amount + " = ?, " + Surcharge + " = ?, " + Dates
            + " = ?, " + DueDate + " = ?, " + CharPay + " = ?, " + Remarks + " = ? WHERE " + Orno + " = ?",
        edit.amount, edit.surcharge, edit.dates, edit.duedate, edit.charpay, edit.remarks, number);
}

int ReceiptStore::remove(const QString& number)
{
    return m_db.exec("DELETE" + m_table.from() + " WHERE " + Orno + " = ?", number);
}

QList<ReceiptListRow> ReceiptStore::memberReceipts(const QString& memberCode)
{
    // DISTINCT folds rows repeating the same number, date, time, due date and kind into one line;
    // the number breaks ties between payments at the same date and time.
    Query q(m_db,
        "SELECT DISTINCT " + columnList({ Orno, Dates, Times, DueDate, TraDesc }) + m_table.from() + " WHERE "
            + PayCode + " = ? ORDER BY " + Dates + " DESC, " + Times + " DESC, " + Orno + " DESC",
        memberCode);
    QList<ReceiptListRow> rows;
    while (q.next())
        rows << ReceiptListRow { q.text(Orno), q.date(Dates), fromStorageTime(q.text(Times)), q.date(DueDate),
            q.text(TraDesc) };
    return rows;
}

std::optional<qint64> ReceiptStore::highestNumber()
{
    // For example, orno "PR00012345" counts as 12345.
    return highestValue(m_db, NumberValue, m_table);
}

std::optional<qint64> ReceiptStore::highestFreeNumberBelow(qint64 ceiling)
{
    // No extra filter, so every OFR row counts. With 5, 6 and 9 in use and a ceiling of 10, this
    // gives 8.
    return highestFreeValueBelow(m_db, NumberValue, m_table, {}, ceiling);
}

} // namespace drav
