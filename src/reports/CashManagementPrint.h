#pragma once

#include "documents/print/MainPrintMe.h"
#include "reports/CashManagement.h"

namespace drav {

// The template of the expenses and deposits screen's month report, and of report 18 of the catalogue.
QString cashManagementMonthTemplate(); // "manage.rpt"
QString cashManagementRangeTemplate(); // "sysrep18.rpt"

// The engine call of a cash management report: the template of the program's dummy folder, no formulas, the
// report database as data file 0 and no data file 1, the preview's title and every button of the cashier's
// prints, and the destination (0 preview, 1 printer).
report::ReportJob cashManagementJob(
    const PrintContext& context, const QString& templateName, int destination);

// The screen's month report (F5): fills manage for the month of the year and runs manage.rpt, or warns
// "There's nothing to print as of this moment."; a file that cannot be read and an engine error are shown
// in an information box with their text. True when the report ran.
bool printMonthCashManagement(
    const PrintContext& context, const QString& transactionDatabase, int year, int month, int destination);

} // namespace drav
