#pragma once

#include "documents/print/MainPrintMe.h"
#include "reports/InventoryTrace.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace drav {

// How the "Top Sales Report" ranks members.
enum class RankingMode {
    PerProduct, // what they bought: whole T.R.A.s, or the lines of the checked product types
    BasedOnPayment, // what they bought for cash and paid on or before the due date
};

// The files of a ranking: the documents and members, the library's items, the report database (its items
// copy is the product filter) and the rankings database (topdets, temps, topsales).
struct RankingFiles
{
    QString transactionDatabase;
    QString libraryDatabase;
    QString reportDatabase;
    QString rankingDatabase;
};

// One product entry of the screen's list: "REGULAR - 01".
struct ProductEntry
{
    QString text;
    QString typeCode; // the last two characters of the text
    bool checked = false;
};

// What Generate hands to the ranking.
struct RankingRequest
{
    RankingMode mode = RankingMode::PerProduct;
    QDate first;
    QDate last;
    QString statusEntry = QStringLiteral("ALL STATUS - X"); // as shown; its last character is the code
    QString typeEntry = QStringLiteral("ALL TYPES - XXX"); // its last three characters are the code
    bool allProducts = true; // "ALL PRODUCTS - XX" checked
    QList<ProductEntry> products; // the other entries, in list order
    int top = 5; // 0 for "ALL"
    bool groupChecking = false;
    QString userOutlet;
};

// Called after each step with the steps done and the steps to run; returning false cancels the run before
// the next step.
using RankingProgress = std::function<bool(int done, int total)>;

struct RankingResult
{
    bool written = false; // an amount was counted: the report has something to show
    bool cancelled = false; // no totals were written
    int names = 0; // rows of topsales
};

// Fills the rankings database for a request: the heading row of topdets, one temps row per member (or group)
// and source of amounts, and topsales, the total per name. Per product with every product: the T.R.A.s' net
// totals per member (status and type as chosen); with some products: the net amounts of the T.R.A. lines
// whose item is of a checked type. Based on payment: the cash T.R.A.s' net totals (status as chosen) and the
// payments made on or before their due date (a due date on a Sunday counts as the Monday after), of members
// of every status. A code not among the members is ranked as "UNKNOWN". With group checking a member whose
// group name (MEMBERSExt.Reserved5) is set is ranked under that name + " - GROUP".
//
// Amounts are summed in the database, one statement per source; the names are made once per member. The
// rankings database is written in one transaction: a cancelled or failed run leaves it as it was. Throws
// DbError.
RankingResult GetSales(
    const RankingFiles& files, const RankingRequest& request, const RankingProgress& progress = {});

// The heading of topdets: "Top 1,000 Sellers Per Product", "Top Sellers Per Product (ALL)", "Top 5 Sellers
// Based on Payment", "Top Sellers Based on Payment".
QString rankingHeading(RankingMode mode, int top);
// The product line of topdets: the checked entries joined with ", ", cut to 95 characters, then " - XX";
// "ALL PRODUCTS - XX" with every product or with Top "ALL".
QString rankingProductLine(const RankingRequest& request);
// A member's name in the ranking without group checking: the cut last name, ", ", the first name, " ", the
// middle name's first letter and "."; with group checking the group name + " - GROUP", or the cut last name,
// ", ", the first name, " - " and the code when the member has no group.
QString rankingName(bool groupChecking, const QString& code, const QString& lastName,
    const QString& firstName, const QString& middleName, const QString& groupName);

// The entries of the screen's lists: "ALL STATUS - X" then "<STATDESC> - <code>" per status of the members
// (by description); the four type entries; the product types of the library's items ("<ITEMTYPE> - <code>",
// by type, without "ALL PRODUCTS - XX"); the Top list.
QStringList rankingStatusEntries(const QString& transactionDatabase);
QStringList rankingTypeEntries();
QList<ProductEntry> rankingProductEntries(const QString& libraryDatabase);
QStringList rankingTopEntries();

// The engine call of the ranking: top1.rpt of the dummy folder on the rankings database, to the preview (this
// screen never prints directly), formulas empty.
report::ReportJob rankingPrintJob(const PrintContext& context, const QString& rankingDatabase);

// The warnings of Generate.
QString rankingDateOrderWarning(); // "Date Low should not be greater than Date High."
QString rankingNoProductWarning(); // "Please Select at least one Product Name."
QString rankingNothingFound(); // "There's no report to print at this moment" + line break + ...

} // namespace drav
