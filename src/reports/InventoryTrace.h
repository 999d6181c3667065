#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace drav {

// The files an item trace reads and writes: the documents of the transaction database, the library's items
// and the report database's work table tracer.
struct TraceFiles
{
    QString transactionDatabase;
    QString libraryDatabase;
    QString reportDatabase;
};

// What a trace left in tracer.
struct TraceResult
{
    int rows = 0; // nothing to print when 0
    QDate first;
    QDate last;
    QString periodText; // "From January 1, 2026 To March 10, 2026", or "On January 1, 2026"
};

// The period of a report as its heading reads: "On " + the day for a single day, "From " + first + " To " +
// last otherwise, dates as "mmmm d, yyyy".
QString reportPeriodText(const QDate& first, const QDate& last);

// The document screen's item trace: every movement of the item at the outlet from 01/01 of today's year to
// today, into tracer, one row per document: D.R.s and S.T.R.s received, replacements, S.T.R.s sent and
// T.R.A. lines (releases and returns, submitted or not: " (Not Yet Submiited)" after the member's name of a
// release not yet submitted, " (Returned Item)" or " (Returned Item-Not Yet Submiited)" for a return), and
// one forwarded balance of the submitted documents before the period. Only submitted documents count
// otherwise, and only numeric item codes up to 99999994. All set-based statements on one connection to the
// report database, in one transaction. Throws DbError.
TraceResult PutInventoryTraceMe(
    const TraceFiles& files, const QString& areaCode, const QString& itemCode, const QDate& today);

// What a trace of the inventory screen follows: the columns of the grid, 1 to 6.
enum class TraceMovement {
    BeginningBalance = 1, // the documents before the period, each in its own quantity column
    Received = 2, // D.R.s and S.T.R.s received and T.R.A. returns (" (Returned Item)"), into drqty
    Replacements = 3,
    TransfersSent = 4,
    TraReleases = 5, // T.R.A. lines of quantity 0 and up
    Balance = 6, // 2 to 5 and one forwarded balance per outlet name ("BEG. BAL.", "- FORWARDED BALANCE -")
};

// Called after each statement of a trace or an inventory build with the statements done and the statements
// to run; returning false stops the work before the next statement.
using StatementProgress = std::function<bool(int done, int total)>;

// The inventory screen's trace of one item at the outlet over first..last, submitted documents only, into
// tracer (emptied first), one row per document and item: the counterpart is "From: " + the sender for D.R.s
// and S.T.R.s received, the replacement's sender, "To: " + the receiver for S.T.R.s sent and the member's
// name for a T.R.A. All statements run in one transaction on the report database; a stopped trace leaves
// tracer empty (rows 0, stopped set). Throws DbError.
struct InventoryTraceResult
{
    int rows = 0;
    bool stopped = false;
};
InventoryTraceResult PutInventoryTrace(const TraceFiles& files, const QDate& first, const QDate& last,
    const QString& areaCode, const QString& itemCode, TraceMovement movement,
    const StatementProgress& progress = {});

// The two formulas of the trace's print (print kind 4, tracing.rpt).
QString traceMeFormula0(const TraceResult& trace); // aaNax='<period> (Including Not Yet Submitted TRAs)'
QString traceMeFormula1(); // aaNax2='1'

// The warning when a trace found nothing.
QString nothingToPrintMessage();

} // namespace drav
