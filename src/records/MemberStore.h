#pragma once

#include "foundation/Formats.h"
#include "records/LookupList.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <optional>
#include <utility>

namespace drav {

class Database;

// The column names of the members, their details and their upline links, spelt as the tables declare them.
namespace members_table {
inline constexpr char Table[] = "MEMBERS";
inline constexpr char Code[] = "IDNo";
inline constexpr char LastName[] = "lastname";
inline constexpr char FirstName[] = "firstname";
inline constexpr char MiddleName[] = "middlename";
inline constexpr char Sex[] = "sex";
inline constexpr char StatCode[] = "statcode";
inline constexpr char StatDesc[] = "statdesc";
inline constexpr char Address[] = "address";
inline constexpr char Address2[] = "address2";
inline constexpr char Outlet[] = "outlet";
inline constexpr char Telephone[] = "telno";
inline constexpr char DateRegistered[] = "datereg";
inline constexpr char DateCI[] = "dateci";
inline constexpr char CreditMax[] = "credits";
inline constexpr char CreditMin[] = "credits2";
inline constexpr char PercentDown[] = "percentdown";
inline constexpr char Remarks[] = "remarks";
inline constexpr char Active[] = "actives";
inline constexpr char StreetNo[] = "streetno";
} // namespace members_table

namespace member_details_table {
inline constexpr char Table[] = "MEMBERSExt";
inline constexpr char Code[] = "IDNo";
inline constexpr char BirthDate[] = "bdate";
inline constexpr char Contact[] = "contact";
inline constexpr char Email[] = "email";
inline constexpr std::array<const char*, 5> Reserved
    = { "reserved1", "reserved2", "reserved3", "reserved4", "reserved5" };
} // namespace member_details_table

namespace uplines_table {
inline constexpr char Table[] = "xUplines"; // in a database with a version record
inline constexpr char OldTable[] = "Uplines"; // in an older one
inline constexpr char Code[] = "IDNo";
inline constexpr char UplineCode[] = "IDNo2";
inline constexpr char LastName[] = "lastname";
inline constexpr char FirstName[] = "firstname";
inline constexpr char MiddleName[] = "middlename";
inline constexpr char StatDesc[] = "statdesc";
} // namespace uplines_table

// One MEMBERS row.
struct MemberRow
{
    QString code;
    QString lastName;
    QString firstName;
    QString middleName;
    QString sex;
    QString statCode;
    QString statDesc;
    QString address;
    QString address2;
    QString outlet;
    QString telno;
    QDate dateRegistered;
    QDate dateCI;
    Money creditMax;
    Money creditMin;
    double percentDown = 0; // percent
    QString remarks;
    QString active;
    QString streetNo;
};

// One MEMBERSExt row.
struct MemberDetailsRow
{
    QDate birthDate;
    QString contact;
    QString email;
    std::array<QString, 5> reserved;
};

// A member's upline link: the upline's code and the names and status copied from it.
struct UplineRow
{
    QString code;
    QString lastName;
    QString firstName;
    QString middleName;
    QString statDesc;
};

// The members of the transaction database. Works on an open connection (the caller holds any transaction);
// schema names the alias the file is attached under, empty when it is the connection's main file. Look-ups
// give nothing for a member not found; engine faults come out as DbError.
class MemberStore
{
public:
    explicit MemberStore(Database& db, QString schema = {});

    // The first member stored under the code.
    std::optional<MemberRow> find(const QString& code) const;
    bool exists(const QString& code) const;
    std::optional<MemberDetailsRow> details(const QString& code) const;
    // The member's upline link (the first by last name when there are several).
    std::optional<UplineRow> upline(const QString& code) const;
    // Every upline link of the member, by last name, ties in stored order.
    QList<UplineRow> uplines(const QString& code) const;
    // True when the member has a T.R.A., a payment, a replacement or a rebate: such a member cannot be
    // deleted.
    bool hasLedgerRecords(const QString& code) const;
    // Every member's code and names, by code.
    QList<MemberRow> namesByCode() const;
    // The code and names of the members holding one of the status codes, by name (each code and names once).
    QList<MemberRow> namesWithStatus(const QStringList& statCodes) const;

    // The member's rows as stored, every column under its name: the member table, the details table and the
    // upline table in use, in that order, each with nothing when the member has no row there.
    QList<std::pair<QString, std::optional<QVariantMap>>> storedRows(const QString& code) const;

    // The search list's lines of a typed text, "LAST, FIRST (MIDDLE) - CODE", by name, at most 500: every
    // member for an empty text; those registered on the day for a date (the date then stands before the
    // code); else those whose last, first or middle name or status begins with the text, whose sex is the
    // text, whose code holds it, or whose name as the lists write it begins with it.
    QStringList searchLines(const QString& text) const;
    // The member picker's lines, "LAST, FIRST (MIDDLE) - CODE" with "(IN-ACTIVE) - " before the code of an
    // in-active member, by name, at most 500: those whose names begin with the text or whose code holds it
    // (every member for an empty text). With submittedMark, only members named on an I.O.U. T.R.A. whose
    // encoder field ends in that mark.
    QStringList pickerLines(const QString& text, const std::optional<QString>& submittedMark) const;

    // "LAST, FIRST M." as the account statements name a member (no initial for a middle name of "."; an
    // empty text when a name part is missing); nothing when the member is not found.
    std::optional<QString> statementName(const QString& code) const;
    // Every member: "LAST, FIRST (MIDDLE)" and the code, by name unless asked otherwise.
    QList<NamedCode> lookupList(LookupListOrder order) const;
    // Every member as the cashier's list shows it: the statement name ("LAST, FIRST M.") and the code, by
    // last, first and middle name.
    QList<NamedCode> cashierList() const;
    // The approval screen's list: every member's row by last, first and middle name, or only the member of
    // that code.
    QList<MemberRow> approvalList(const std::optional<QString>& code = std::nullopt) const;

    // The upline table in use: "xUplines" when the database has a version record, "Uplines" in an older one.
    QString uplineTable() const;

    // The lowest free member code, "000001" to "999999"; empty when every code is taken.
    QString lowestFreeCode() const;
    // Duplicate names: 0 none, 1 a member with the same last and first name, 2 one with the same full name
    // (a middle name that is empty never counts). Names compare without regard to case.
    int nameClash(const QString& lastName, const QString& firstName, const QString& middleName) const;

    void insert(const MemberRow& row);
    // Writes every column but the code and the street number; returns the rows changed (0: not found).
    int update(const MemberRow& row);
    // Inserts the details row, or (replace) updates the one stored when there is one.
    void writeDetails(const QString& code, const MemberDetailsRow& row, bool replace);
    // Makes up the member's only upline link.
    void setUpline(const QString& code, const UplineRow& row);
    // Removes the member with its details and upline links.
    void remove(const QString& code);

private:
    std::string table(const char* name) const;

    Database& m_db;
    QString m_schema;
};

// The member's status code; nothing when the member or the file is missing. A file that is there but cannot
// be read throws DbError.
std::optional<QString> memberStatCode(const QString& transactionDatabase, const QString& idNo);

// Where an SMS to a member goes and how it greets the member; both empty when the member (or the file) is not
// found. A file that is there but cannot be read throws DbError.
struct SmsAddressee
{
    QString number;
    QString name;
};
SmsAddressee MemberSmsAddressee(const QString& transactionDatabase, const QString& idNo);

} // namespace drav
