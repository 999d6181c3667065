#pragma once

#include <QDate>
#include <QString>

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

// The two formulas of the trace's print (print kind 4, tracing.rpt).
QString traceMeFormula0(const TraceResult& trace); // aaNax='<period> (Including Not Yet Submitted TRAs)'
QString traceMeFormula1(); // aaNax2='1'

// The warning when a trace found nothing.
QString nothingToPrintMessage();

} // namespace drav
