#pragma once

#include <QDate>
#include <QString>
#include <functional>

// The report catalogue's own data: each builder empties its report table, fills it for the date range with
// set-based statements across the attached files and says whether anything was produced. The writes of one
// build are one transaction of the report database: a build that is stopped or fails leaves the table as it
// was before, never half-filled. Engine faults come out as DbError.
namespace drav {

// The files the builders read and write.
struct ReportFiles
{
    QString transactionDatabase;
    QString libraryDatabase;
    QString reportDatabase; // the process's private copy of dumrep.mdb
    QString downlineDatabase; // the process's private copy of dummy.mdb
};

// Called between the steps of a build with the steps done and all steps; returns false to stop the build.
using BuildProgress = std::function<bool(int done, int total)>;

struct BuildResult
{
    bool produced = false; // there is something to print
    bool stopped = false; // the build was stopped: nothing is shown, the tables are as they were
};

// The copy reports: 9 D.R.s, 10 T.R.A.s (into the D.R. tables), 11 S.T.R.s, 12 replacements (into the D.R.
// tables), 13 receipts, 17 every T.R.A. and 20 the submitted T.R.A.s, with their lines. Headers of the range
// in file order, then the lines of the copied documents in number order, one statement per table. Produced
// when a document was copied. Other report numbers produce nothing.
BuildResult copyReportDocuments(const ReportFiles& files, int report, const QDate& start, const QDate& end,
    const BuildProgress& progress = {});

// The payment reports: 14 receipts other than "BAL", 15 the "BAL" receipts, 16 the submitted cash T.R.A.s of
// the range, each copied row's recdesc set to builderRangeText.
BuildResult buildPaymentReport(const ReportFiles& files, int report, const QDate& start, const QDate& end,
    const BuildProgress& progress = {});

// The documents not yet submitted (report 19) into tra: T.R.A.s ("TR"), D.R.s ("DR"), S.T.R.s ("ST") and
// replacements ("RE"), each with nameadd = builderRangeText.
BuildResult buildUnsubmittedDocuments(
    const ReportFiles& files, const QDate& start, const QDate& end, const BuildProgress& progress = {});

// Sales per member status (reports 2 and 3) into otc: the item lines of submitted O.T.C. T.R.A.s and the
// members' receipts of the range, and with an area code the balances forwarded per member and outlet.
// statusCode "X" takes every status.
BuildResult buildSalesPerStatus(const ReportFiles& files, const QDate& start, const QDate& end,
    const QString& areaCode, const QString& statusCode, const BuildProgress& progress = {});

// Percent to downline (report 6) into downline: per member with a percentdown other than 0, the payments of
// the range and then the cash purchases, each a row under the member's upline.
BuildResult buildPercentDownline(
    const ReportFiles& files, const QDate& start, const QDate& end, const BuildProgress& progress = {});

// Which dues a dues report lists.
enum class DuesKind {
    Past, // report 7: the report date is after the (Sunday-moved) due date
    Current, // report 8: the report date is from 3 days before the due date to the due date
};

// The dues reports (7 and 8) into downline, one row per member with unpaid dues as of the report date (the
// end date; the date itself in one-date mode): code, name, the T.R.A. number whose due date the journal was
// built to, the unpaid credits and payments, the last due date and the panel's end date. Every member's
// journal is computed at once, as the account journal computes it for one member.
BuildResult buildDues(const ReportFiles& files, DuesKind kind, bool range, const QDate& start,
    const QDate& end, const BuildProgress& progress = {});

// The name of a member as a report prints it: the stored name cut as for one-line fields; when the stored
// name ends with "." and the cut one does not, a blank and the stored name's last two characters follow.
QString reportMemberName(const QString& storedName);

// The private downline database beside the report database's folder: created empty with the current layout
// when missing. Returns its path. Throws DbError.
QString downlineDatabaseIn(const QString& folder);

} // namespace drav
