#pragma once

#include "reports/InventoryTrace.h"

#include <QDate>
#include <QList>
#include <QString>

namespace drav {

// What an inventory build left in the report database's table inventory.
struct InventoryResult
{
    int rows = 0; // nothing to print when 0
    bool stopped = false; // stopped between statements: inventory is left empty
    bool libraryMissing = false; // no library file: no item is known, inventory is left empty
};

// Builds the stock of the outlet areaCode over first..last into inventory, one row per movement, outlet name
// and item with one quantity column filled (the sum of the lines), from the submitted stock documents of the
// transaction database (numeric item codes up to 99999994, quantities other than 0): in the period D.R.s and
// replacements received, S.T.R.s sent and received, T.R.A. releases and returns (a return of -2 adds 2 to
// drqty); before the period the same documents as one signed beginning balance each (begbal). An empty
// itemCode takes every item.
//
// Eleven set-based statements, one per movement, in one transaction on the report database with the
// transaction database and the library attached; progress hears of each (done, 11) and may stop the build
// between statements, which leaves inventory empty. With reuse set nothing is rebuilt: the rows of the last
// build are counted. Throws DbError when a file cannot be read or written (inventory keeps its last build).
InventoryResult PutInventory(const TraceFiles& files, const QString& areaCode, const QDate& first,
    const QDate& last, const QString& itemCode, bool reuse, const StatementProgress& progress = {});

// One entry of the "Detected Area" list: an outlet as the documents name it. One code written with two names
// gives two entries.
struct DetectedArea
{
    QString name;
    QString code;
    friend bool operator==(const DetectedArea&, const DetectedArea&) = default;
};

// The outlets of the last build, by name.
QList<DetectedArea> detectedAreas(const QString& reportDatabase);
// The entry to select first: the one of the branch's area code, otherwise the first; -1 when there is none.
int preferredArea(const QList<DetectedArea>& areas, const QString& branchAreaCode);

// The columns the grid sorts by: the item name or one of the six sums.
enum class InventorySort {
    ItemName = 0,
    BeginningBalance = 1,
    Received = 2, // D.R./S.T.R.
    Replacements = 3,
    TransfersSent = 4,
    TraReleases = 5,
    Balance = 6,
};

// One grid row: an item of one outlet name and its sums.
struct InventoryRow
{
    QString itemz; // item name + " (" + item type + ")"
    QString itemCode;
    double beginning = 0; // tot1
    double received = 0; // tot2: D.R.s and S.T.R.s received, returns
    double replacements = 0; // tot3
    double transfersSent = 0; // tot4
    double traReleases = 0; // tot5
    double balance = 0; // tot6: beginning + received + replacements - sent - released

    // The figure of a column 1 to 6 (the order of InventorySort).
    double column(int index) const;
};

// The grid of one outlet name, sorted by the column (ties by item code), descending when asked.
QList<InventoryRow> inventoryRows(
    const QString& reportDatabase, const QString& areaName, InventorySort sort, bool descending);

// A quantity of the grid with 0 to 3 decimals: grouped thousands, a negative value in parentheses without a
// minus, and a zero as an empty text (3.5 -> "3.5", -3.5 -> "(3.5)", with no decimals -3.5 -> "(4)").
QString inventoryQuantityText(double value, int decimals);

// The number pattern of that text, for the printed report ("#,###,##0.0;(#,###,##0.0);\"\"").
QString inventoryQuantityPattern(int decimals);

// The heading of the first sorted column's second line: "Sorted: ASCENDING", "Sorted @Bal. QTY: DESCENDING"
// and so on.
QString inventorySortCaption(InventorySort sort, bool descending);

// The labels of the trace buttons' reports (" (Delivery Receipts)" ...; none for the balance column) and
// the warnings when a trace finds nothing ("There's No Delivery Receipts for: " ...; the balance column
// warns as the beginning balance does).
QString traceColumnLabel(TraceMovement movement);
QString traceNothingFound(TraceMovement movement, const QString& itemName, const QString& periodText);

// The two formulas of invent.rpt and tracing.rpt: aaNax='<period><label>' and aaNax2='<decimals>'.
QString inventoryFormula1(const QString& periodText, const QString& label = {});
QString inventoryFormula2(int decimals);

} // namespace drav
