#pragma once

#include "records/DocumentHeader.h"
#include "records/StoreTable.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace drav {

class Database;
class Query;

// The columns of TRA. Its item lines (TRADetails) have the columns every kind's lines have (DocumentStore).
namespace tra_column {
inline constexpr const char* TraNo = "TRANo";
inline constexpr const char* Dates = "Dates";
inline constexpr const char* Times = "times";
inline constexpr const char* OutCode = "OutCode";
inline constexpr const char* OutDesc = "outdesc";
inline constexpr const char* NameCode = "NameCode";
inline constexpr const char* NameDesc = "namedesc";
inline constexpr const char* NameAdd = "nameadd";
inline constexpr const char* RecCode = "reccode";
inline constexpr const char* RecDesc = "recdesc";
inline constexpr const char* StatCode = "StatCode";
inline constexpr const char* TraType = "tratype";
inline constexpr const char* UpCode = "upcode";
inline constexpr const char* UpDesc = "updesc";
inline constexpr const char* Discount = "discount";
inline constexpr const char* Discount2 = "discount2";
inline constexpr const char* Discount3 = "discount3";
inline constexpr const char* DueDate = "duedate";
inline constexpr const char* Nets = "nets";
inline constexpr const char* Prompt = "prompt";
inline constexpr const char* DatePosted = "dateposted";
inline constexpr const char* Posted = "posted";
} // namespace tra_column

// A member's O.T.C. balance: submitted O.T.C. purchases less cash payments and rebates, and the O.T.C.
// purchases not yet submitted.
struct OtcFigures
{
    Money balance;
    Money unposted;
};

// The T.R.A.s (TRA with TRADetails) of an open transaction database: what only a T.R.A. has (its member,
// type, due date, cash number, hold mark). What it shares with the other kinds (lines, submission, numbers,
// deletion) is DocumentStore's with RecordKind::Tra. Absence comes back as an empty optional; engine faults
// come through as DbError.
class TraStore
{
public:
    // schema names the attached database TRA is reached through; empty for the main one.
    explicit TraStore(Database& db, const QString& schema = {});

    // A sub-statement for "IN (...)": the member codes of the I.O.U. T.R.A.s whose encoder field ends with
    // the mark bound as :mark. traTable is TRA as the enclosing statement reaches it.
    static std::string iouMembersMarked(const std::string& traTable);

    // The first row stored under a number.
    std::optional<DocumentHeader> find(const QString& number);
    // The member's newest T.R.A. by date and time.
    std::optional<DocumentHeader> newestOfMember(const QString& memberCode);
    // The due date of the member's newest T.R.A. (by date and time, the first stored of equal ones) among
    // those due on or before the date; nothing when there is none.
    std::optional<QDate> newestDueDateOfMember(const QString& memberCode, const QDate& dueBy);
    // The member's first T.R.A. in stored order.
    std::optional<DocumentHeader> firstOfMember(const QString& memberCode);
    bool namesMember(const QString& memberCode);

    // A new header from its fields (the three discounts start at 0).
    void insert(const DocumentHeader& header);
    // Rewrites date, outlet, member, address, encoder, status, type, upline, time and due date.
    int update(const DocumentHeader& header);
    void setDueDate(const QString& number, const QDate& dueDate);
    // Sets the net invoice amount (the repair of wrong imports; the account computation keeps its own
    // set-based update). Returns the rows changed.
    int setNets(const QString& number, Money nets);
    // Adds (held true) or removes the held mark. Returns true when a row was changed.
    bool setHeld(const QString& number, bool held);

    // The highest cash number (the last eight digits of a cash T.R.A.'s address) and the highest free one
    // below top.
    std::optional<qint64> highestCashNumber();
    std::optional<qint64> highestFreeCashNumberBelow(qint64 top);

    bool memberHasSubmittedIou(const QString& memberCode);
    // The member's submitted receipts, highest number first: with cashOnly, the cash T.R.A.s by their cash
    // receipt number (the last eight characters of the address), else every T.R.A. by its number. Each as
    // (receipt number, T.R.A. number).
    QList<std::pair<QString, QString>> submittedReceipts(const QString& memberCode, bool cashOnly);
    // Whether a submitted T.R.A. of the member falls due on the date, and the latest due date of the
    // member's submitted T.R.A.s.
    bool memberHasSubmittedDueDate(const QString& memberCode, const QDate& dueDate);
    std::optional<QDate> latestSubmittedDueDate(const QString& memberCode);
    // The nets of the submitted cash T.R.A.s of a day.
    Money submittedCashSales(const QDate& date);
    // The quantity of an item on every T.R.A. of an outlet.
    double quantityAt(const QString& outletCode, const QString& itemCode);

    // The member's submitted I.O.U. lines less his submitted REP. lines, each net of its header discount.
    double iouBalance(const QString& memberCode);
    // The same per item type, in the order of the library's types, for a library attached as libSchema:
    // (type description, amount) pairs.
    QList<std::pair<QString, double>> iouBalanceByType(const QString& memberCode, const QString& libSchema);
    OtcFigures otcFigures(const QString& memberCode);

private:
    std::optional<DocumentHeader> first(const std::string& whereAndOrder, const QString& value);

    Database& m_db;
    QString m_schema;
    StoreTable m_table;
};

// Fills the T.R.A. fields of a header from a TRA row.
void readTraColumns(const Query& row, DocumentHeader& header);

} // namespace drav
