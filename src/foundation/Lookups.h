#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace drav {

class Prompter;

// Small look-ups and writes that many screens share. Each opens its file, does its work and closes it.
// A look-up whose file is missing returns its empty value (nothing, for the optional ones), as the screens
// expect. A file that is there but cannot be read (in use, damaged) throws DbError: a fault of the file is
// never reported as a record not found.

// "Library file not found. Please download" / "this file from" and the company's web address.
QString libraryNotFoundMessage(const QString& webAddress);

// The member's status code; nothing when the member is not found.
std::optional<QString> memberStatCode(const QString& transactionDatabase, const QString& idNo);
// The item's type description; nothing when the item is not found.
std::optional<QString> itemType(const QString& libraryDatabase, const QString& itemCode);
// The surcharge fraction for an amount due: surpercent of the first bracket holding the amount (to the
// centavo), 0 when none does. When the library is missing, the prompter (if any) warns and 0 is returned.
double surchargePercent(
    const QString& libraryDatabase, double amount, Prompter* prompter, const QString& webAddress);
// True when the member has a T.R.A., a payment, a replacement or a rebate: such a member cannot be deleted.
bool memberInUse(const QString& transactionDatabase, const QString& idNo);
// The outlet code of a branch name: matched on the address first, then on the description; nothing when no
// outlet matches.
std::optional<QString> branchAreaCode(const QString& userDatabase, const QString& branchName);

// Rebuilds the outlet list of the user database from the library's areas, in one transaction.
// Returns false (and changes nothing) when the library is missing.
bool refreshOutletList(const QString& userDatabase, const QString& libraryDatabase);

// What a deletion-log line names.
enum class DeletedRecord { Tra, Dr, Str, Rep, Member };
// The deletion-log line, e.g. "MAIN 2026 TRA# 000123 DELETED by ANNA on 12/12/26 09:05 PM."
QString deletionLogLine(const QString& branch, const QString& year, DeletedRecord kind, const QString& number,
    const QString& userName, const QDateTime& when);
// Appends the line to the deletion log (created when missing). Returns false when it cannot be written.
bool ReadWriteSpy(const QString& deletionLog, const QString& branch, const QString& year, DeletedRecord kind,
    const QString& number, const QString& userName, const QDateTime& when);

// The company header printed on forms.
struct CompanyHeader
{
    QString name;
    QString address;
    QString telephone;
    QString tin;
};
// Writes the header into every row of headers in temp1.mdb and temp2.mdb of the dummy folder.
void PutMyHeaders(const QString& dummyFolder, const CompanyHeader& header);

// Where an SMS to a member goes and how it greets the member; both empty when the member is not found.
struct SmsAddressee
{
    QString number;
    QString name;
};
SmsAddressee MemberSmsAddressee(const QString& transactionDatabase, const QString& idNo);

} // namespace drav
