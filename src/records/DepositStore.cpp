/*
 * Maps DEPOSITS rows to and from DepositEntry values. Each batch has its own amount column, chosen
 * by amountColumn, so a row's batch is known only from which of its two amounts is nonzero. insert
 * writes that one column, remove matches it within half a centavo, and batchEntries reads one
 * batch of a calendar month back.
 */
#include "records/DepositStore.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"

using namespace Qt::StringLiterals;

namespace drav {

using namespace deposit_column;

namespace {

const char* amountColumn(DepositBatch batch)
{
    return batch == DepositBatch::Am ? AmAmount : PmAmount;
}

// Amounts are stored to the centavo, but a row written by another program may carry binary noise; half a
// centavo either way is the same amount.
constexpr double SameAmount = 0.005;

} // namespace

QString depositBatchText(DepositBatch batch)
{
    return batch == DepositBatch::Am ? u"AM"_s : u"PM"_s;
}

std::optional<DepositBatch> parseDepositBatch(const QString& text)
{
    // Trimming and upper-casing first makes " am " parse as Am, while "A.M." gives none.
    const QString t = text.trimmed().toUpper();
    if (t == u"AM"_s)
        return DepositBatch::Am;
    if (t == u"PM"_s)
        return DepositBatch::Pm;
    return std::nullopt;
}

DepositStore::DepositStore(Database& db, const QString& schema)
    : m_db(db)
    , m_table("DEPOSITS", schema)
{ }

void DepositStore::insert(const DepositEntry& entry)
{
    // Only the batch's amount column is named, so the other amount is left to the column's
    // default.
    m_db.exec("INSERT INTO " + m_table.name() + " (" + Dates + ", " + Bank + ", " + amountColumn(entry.batch)
            + ") VALUES (?, ?, ?)",
        entry.date, entry.bank, entry.amount);
}

int DepositStore::remove(const DepositEntry& entry)
{
    const std::string amount = amountColumn(entry.batch);
    // The amount is compared within SameAmount rather than by equality, so a stored 1250.004 still
    // matches 1250.00.
    return m_db.exec("DELETE FROM " + m_table.name() + " WHERE " + Dates + " = ? AND " + Bank
            + " = ? AND abs(" + amount + " - ?) < ?",
        entry.date, entry.bank, entry.amount, SameAmount);
}

QList<DepositEntry> DepositStore::batchEntries(int year, int month, DepositBatch batch)
{
    // The month runs from its first day to the day before the next month's first, e.g. year 2024,
    // month 2 gives the 1st to the 29th.
    const QDate first(year, month, 1);
    const std::string amount = amountColumn(batch);
    // The nonzero test is what picks this batch's rows, since the other batch's rows leave this
    // column empty.
    Query q(m_db,
        "SELECT " + std::string(Dates) + ", " + Bank + ", " + amount + m_table.from() + " WHERE " + Dates
            + " >= ? AND " + Dates + " <= ? AND ifnull(" + amount + ", 0) <> 0 ORDER BY " + Dates + ", "
            + Bank + ", " + amount,
        first, first.addMonths(1).addDays(-1));
    QList<DepositEntry> entries;
    while (q.next()) {
        DepositEntry e;
        e.date = q.date(0);
        e.bank = q.text(1);
        // The batch is not stored in the row; it is set from the column that was read.
        e.batch = batch;
        e.amount = q.money(2);
        entries << e;
    }
    return entries;
}

} // namespace drav
