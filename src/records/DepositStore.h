#pragma once

#include "foundation/Formats.h"
#include "records/StoreTable.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace drav {

class Database;

// The columns of DEPOSITS.
namespace deposit_column {
inline constexpr const char* Dates = "dates";
inline constexpr const char* Bank = "bank";
inline constexpr const char* AmAmount = "amamount";
inline constexpr const char* PmAmount = "pmamount";
} // namespace deposit_column

// The half of the day an outflow of the cashier's drawer belongs to.
enum class DepositBatch { Am, Pm };

// "AM" or "PM".
QString depositBatchText(DepositBatch batch);
// The batch of "AM" or "PM" (any case, blanks around ignored); none for anything else.
std::optional<DepositBatch> parseDepositBatch(const QString& text);

// One outflow: money taken to a bank or spent on an expense, filed under one batch of its day.
struct DepositEntry
{
    QDate date;
    QString bank; // the bank or expense name
    DepositBatch batch = DepositBatch::Am;
    Money amount; // never 0; may be negative
};

// The deposits and expenses (DEPOSITS) of an open transaction database. A row carries the amount of its
// batch; the other amount stays empty, and an empty amount counts as 0. Engine faults come through as
// DbError.
class DepositStore
{
public:
    // schema names the attached database DEPOSITS is reached through; empty for the main one.
    explicit DepositStore(Database& db, const QString& schema = {});

    // Writes one row, the amount to the centavo in the batch's column.
    void insert(const DepositEntry& entry);
    // Removes every row of that date, batch, bank (without regard to case) and amount; returns the rows
    // removed.
    int remove(const DepositEntry& entry);
    // The entries of one batch in a month, those with an amount other than 0, by date, bank and amount.
    QList<DepositEntry> batchEntries(int year, int month, DepositBatch batch);

private:
    Database& m_db;
    StoreTable m_table;
};

} // namespace drav
