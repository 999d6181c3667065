#pragma once

#include <QDate>
#include <QString>

namespace drav {

// The files the cash management report reads and fills: the receipts, T.R.A.s and deposits of the
// transaction database, and the work tables manage2 and manage of a report database.
struct CashManagementFiles
{
    QString transactionDatabase;
    QString reportDatabase;
};

// The period label every row of a run carries: "For the Month of March" (no year).
QString monthPeriodLabel(int month);
// "Date: March 3, 2026" for one day, "Range: From March 1, 2026 to March 31, 2026" otherwise.
QString rangePeriodLabel(const QDate& start, const QDate& end);

// Fills manage with the cash management rows of one month of a year (the expenses and deposits screen's
// report). True when at least one row was written: nothing to print otherwise.
//
// Per day at most three rows: the collections (cash receipts and submitted cash T.R.A.s as cash, every other
// receipt as checks; a receipt counts its amount with its surcharge), written when either total is not 0;
// the AM outflows and the PM outflows, each the day's total with the names of the banks or expenses in
// name order joined by ", ", written when the total is not 0. A deposit row with both amounts counts as AM
// only. manage2 keeps the scratch rows the days are summed from. All in one transaction on the report
// database; throws DbError.
bool BuildMonthCashManagement(const CashManagementFiles& files, int year, int month);

// The same for the days from start to end inclusive (report 18 of the catalogue). A start after the end, or
// an invalid date, writes nothing and leaves the work tables as they were.
bool BuildCashManagement(const CashManagementFiles& files, const QDate& start, const QDate& end);

} // namespace drav
