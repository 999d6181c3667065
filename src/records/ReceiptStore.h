#pragma once

#include "records/Receipt.h"
#include "records/StoreTable.h"

#include <QList>
#include <QVariantMap>
#include <optional>

namespace drav {

class Database;

// The columns of OFR.
namespace receipt_column {
inline constexpr const char* Orno = "orno";
inline constexpr const char* Dates = "dates";
inline constexpr const char* TraCode = "tracode";
inline constexpr const char* TraDesc = "tradesc";
inline constexpr const char* PayCode = "paycode";
inline constexpr const char* PayDesc = "paydesc";
inline constexpr const char* Amount = "amount";
inline constexpr const char* Surcharge = "surcharge";
inline constexpr const char* RecCode = "reccode";
inline constexpr const char* RecDesc = "recdesc";
inline constexpr const char* Remarks = "remarks";
inline constexpr const char* AreaCode = "areacode";
inline constexpr const char* AreaDesc = "areadesc";
inline constexpr const char* CharPay = "charpay";
inline constexpr const char* DueDate = "duedate";
inline constexpr const char* Times = "times";
inline constexpr const char* Promptz = "promptz";
inline constexpr const char* DatePosted = "dateposted";
} // namespace receipt_column

// One line of a member's P.R. list: a receipt number with its date, time, due date and kind.
struct ReceiptListRow
{
    QString orno;
    QDate dates;
    QTime times;
    QDate duedate;
    QString tradesc;
};

// The provisional receipts (OFR) of an open transaction database. Absence comes back as an empty optional;
// engine faults come through as DbError.
class ReceiptStore
{
public:
    // schema names the attached database OFR is reached through; empty for the main one.
    explicit ReceiptStore(Database& db, const QString& schema = {});

    // The first row stored under a P.R. number.
    std::optional<Receipt> find(const QString& number);
    // Every row under a P.R. number in stored order, each column by its name.
    QList<QVariantMap> storedRows(const QString& number);

    void insert(const Receipt& receipt);
    // The member's P.R.s, one line per distinct number, date, time, due date and kind; newest first.
    QList<ReceiptListRow> memberReceipts(const QString& memberCode);
    // Changes the editable fields of every row under the number; returns the rows changed.
    int update(const QString& number, const ReceiptEdit& edit);
    // Returns the rows deleted.
    int remove(const QString& number);

    // The highest number in use, read as the value of the number's last eight characters.
    std::optional<qint64> highestNumber();
    // The highest free number below ceiling whose successor is in use, for when the top is spoken for.
    std::optional<qint64> highestFreeNumberBelow(qint64 ceiling);

private:
    Database& m_db;
    StoreTable m_table;
};

} // namespace drav
