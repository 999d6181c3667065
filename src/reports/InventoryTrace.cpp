/*
 * Fills the report database's tracer table with one item's movements at one outlet by building
 * INSERT ... SELECT statements from Movement descriptors. Each descriptor names a header and line
 * table of the transaction database attached as korb, and items are read from the library attached
 * as lib. tracerInsert turns one descriptor into a grouped insert for the period or for the days
 * before it, and insertForwardedBalance unions the signed sources into one balance row per outlet
 * name. PutInventoryTraceMe and PutInventoryTrace each empty tracer, run their statements in one
 * transaction, commit and then count the rows.
 */
#include "reports/InventoryTrace.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "reports/InventorySql.h"

#include <vector>

namespace drav {

namespace {

using namespace inventory_sql;

// The columns every tracer row is written with; the quantity column is the statement's own.
constexpr char TracerColumns[]
    = "dates, docno, outcode, areacode, areadesc, itemcode, itemdesc, desccode, descdesc, "
      "typecode, typetype";

// One movement as SQL fragments pasted into the statement text, not bound as parameters. Every
// fragment uses h for the header and d for the lines.
struct Movement
{
    const char* column; // the quantity column filled
    const char* header; // header table
    const char* lines; // item table
    const char* number; // number column in both
    const char* outletCode; // the outlet the movement happens at
    const char* outletName;
    const char* docno; // "DR #" and so on, followed by the number
    const char* counterpart; // SQL giving outcode
    const char* quantity; // SQL summed
    const char* condition; // further condition
};

const Movement DrReceived { "drqty", "DR", "DRDetails", "drno", "tocode", "todesc", "DR #",
    "'From: ' || ifnull(h.fromdesc, '')", "d.qty", "" };
const Movement StrReceived { "drqty", "STR", "STRDetails", "strno", "tocode", "todesc", "STR #",
    "'From: ' || ifnull(h.fromdesc, '')", "d.qty", "" };
const Movement RepReceived { "repqty", "REP", "REPDetails", "drno", "tocode", "todesc", "REP #",
    "ifnull(h.fromdesc, '')", "d.qty", "" };
const Movement StrSent { "strtraqty", "STR", "STRDetails", "strno", "fromcode", "fromdesc", "STR #",
    "'To: ' || ifnull(h.todesc, '')", "d.qty", "" };
// Submitted T.R.A. lines: a negative quantity is an item returned to the outlet.
const Movement TraReturned { "drqty", "TRA", "TRADetails", "trano", "OutCode", "outdesc", "TRA #",
    "ifnull(h.namedesc, '') || ' (Returned Item)'", "-d.qty", " AND d.qty < 0" };
// Lines of quantity 0 fall here and not with the returns, so the two T.R.A. movements between them
// take each line exactly once.
const Movement TraReleased { "traqty", "TRA", "TRADetails", "trano", "OutCode", "outdesc", "TRA #",
    "ifnull(h.namedesc, '')", "d.qty", " AND d.qty >= 0" };

// The movements of the period the document screen's trace takes from submitted documents.
const Movement PeriodMovements[] = { DrReceived, StrReceived, RepReceived, StrSent };

// The beginning balance's sources, each with its sign.
const Movement BalanceSources[] = {
    { "begbal", "DR", "DRDetails", "drno", "tocode", "todesc", "", "", "d.qty", "" },
    { "begbal", "REP", "REPDetails", "drno", "tocode", "todesc", "", "", "d.qty", "" },
    { "begbal", "STR", "STRDetails", "strno", "tocode", "todesc", "", "", "d.qty", "" },
    { "begbal", "STR", "STRDetails", "strno", "fromcode", "fromdesc", "", "", "-d.qty", "" },
    { "begbal", "TRA", "TRADetails", "trano", "OutCode", "outdesc", "", "", "-d.qty", "" },
};

// Both ends are inclusive, and BeforePeriod is the exact complement on the low side: a document
// dated first belongs to the period, not to the balance.
constexpr char InPeriod[] = "h.dates >= :first AND h.dates <= :last";
constexpr char BeforePeriod[] = "h.dates < :first";

// One grouped insert into tracer: a row per document and item of the movement, dated by dateCondition.
std::string tracerInsert(const Movement& m, const char* dateCondition)
{
    // For StrSent this gives docno 'STR #' || h.strno, outcode 'To: ' || ifnull(h.todesc, '') and
    // h.fromcode = :area. The inner join to lib.ITEMS drops lines whose item is not in the
    // library. Grouping by date, number and outlet sums the lines of one document and item into
    // one row. m.condition starts with its own " AND", so an empty one adds nothing.
    const std::string number = std::string("h.") + m.number;
    return std::string("INSERT INTO main.tracer (") + TracerColumns + ", " + m.column + ") SELECT h.dates, '"
        + m.docno + "' || " + number + ", " + m.counterpart + ", h." + m.outletCode + ", h." + m.outletName
        + ", d.itemcode, " + ItemColumns + ", sum(" + m.quantity + ") FROM korb." + m.header + " h JOIN korb."
        + m.lines + " d ON d." + m.number + " = " + number + ItemJoin + " WHERE h." + m.outletCode
        + " = :area AND " + dateCondition + " AND " + Submitted + " AND d.itemcode = :item AND " + StockCode
        + m.condition + " GROUP BY h.dates, " + number + ", h." + m.outletCode + ", h." + m.outletName
        + ", d.itemcode";
}

std::string periodInsert(const Movement& m)
{
    return tracerInsert(m, InPeriod);
}

// The submitted documents before the period, forwarded as one balance row per outlet name and item dated the
// day before the period.
void insertForwardedBalance(
    Database& db, const QString& areaCode, const QString& itemCode, const QDate& first, const QString& mark)
{
    // Every source names its columns alike so UNION ALL can stack them. Receipts of D.R.s,
    // replacements and S.T.R.s count positive, while S.T.R.s sent and every T.R.A. line count
    // negative, so a T.R.A. return of -2 adds 2.
    std::string sources;
    for (const Movement& m : BalanceSources) {
        if (!sources.empty())
            sources += " UNION ALL ";
        sources += std::string("SELECT h.") + m.outletCode + " AS areacode, h." + m.outletName
            + " AS areadesc, d.itemcode AS itemcode, " + m.quantity + " AS qty FROM korb." + m.header
            + " h JOIN korb." + m.lines + " d ON d." + m.number + " = h." + m.number + " WHERE h."
            + m.outletCode + " = :area AND " + BeforePeriod + " AND " + Submitted
            + " AND d.itemcode = :item AND " + StockCode;
    }
    // Grouping by code and name gives one row per outlet name, so a code written with two names
    // forwards two balances. The item join runs after the union, so items missing from the library
    // drop out of the balance.
    Query insert(db,
        std::string("INSERT INTO main.tracer (") + TracerColumns
            + ", begbal) SELECT :before, 'BEG. BAL.', '- FORWARDED BALANCE -', s.areacode, s.areadesc, "
              "s.itemcode, "
            + ItemColumns + ", sum(s.qty) FROM (" + sources
            + ") s JOIN lib.ITEMS i ON i.itemcode = s.itemcode GROUP BY s.areacode, s.areadesc, s.itemcode");
    // The row is dated first.addDays(-1), the last day outside the period: a period starting on
    // the 10th gives a balance dated the 9th.
    insert.bind(":before", toStorageDate(first.addDays(-1)))
        .bind(":area", areaCode)
        .bind(":first", toStorageDate(first))
        .bind(":mark", mark)
        .bind(":item", itemCode);
    insert.exec();
}

} // namespace

QString reportPeriodText(const QDate& first, const QDate& last)
{
    // PutInventoryTraceMe reaches this branch on the first day of the year, when its first day and
    // today coincide.
    if (first == last)
        return QStringLiteral("On ") + formatDate(first, patterns::longDate);
    return QStringLiteral("From ") + formatDate(first, patterns::longDate) + QStringLiteral(" To ")
        + formatDate(last, patterns::longDate);
}

TraceResult PutInventoryTraceMe(
    const TraceFiles& files, const QString& areaCode, const QString& itemCode, const QDate& today)
{
    TraceResult result;
    // The period always runs from the first day of today's year to today.
    result.first = QDate(today.year(), 1, 1);
    result.last = today;
    result.periodText = reportPeriodText(result.first, result.last);

    Database db(files.reportDatabase);
    db.attach(files.transactionDatabase, QStringLiteral("korb"));
    db.attach(files.libraryDatabase, QStringLiteral("lib"));
    const QString first = toStorageDate(result.first);
    const QString last = toStorageDate(result.last);
    const QString mark = QString(QChar(SubmittedMark));
    {
        Transaction tx(db);
        db.exec("DELETE FROM main.tracer");
        // PeriodMovements holds no T.R.A. descriptor, so TraReleased and TraReturned are not used
        // here. The statements below replace them without the Submitted filter.
        for (const Movement& m : PeriodMovements) {
            Query insert(db, periodInsert(m));
            insert.bind(":area", areaCode)
                .bind(":first", first)
                .bind(":last", last)
                .bind(":mark", mark)
                .bind(":item", itemCode);
            insert.exec();
        }

        // T.R.A. lines count from the moment they are written, submitted or not.
        const std::string traSelect
            = std::string(" FROM korb.TRA h JOIN korb.TRADetails d ON d.trano = h.TRANo") + ItemJoin
            + " WHERE h.OutCode = :area AND h.Dates >= :first AND h.Dates <= :last AND d.itemcode = :item "
              "AND "
            + StockCode;
        const std::string traGroup
            = " GROUP BY h.Dates, h.TRANo, h.OutCode, h.outdesc, h.namedesc, h.recdesc, d.itemcode";
        // Releases (quantity 0 and up) go to traqty and returns go to drqty as sum(-d.qty), so a
        // returned line of -3 shows as 3 received. The CASE only labels the row with the mark. The
        // arguments follow the order in which :mark, :area, :first, :last and :item first appear
        // in the text.
        db.exec(std::string("INSERT INTO main.tracer (") + TracerColumns
                + ", traqty) SELECT h.Dates, 'TRA #' || h.TRANo, ifnull(h.namedesc, '') || CASE WHEN "
                  "substr(h.recdesc, "
                  "-1, 1) = :mark THEN '' ELSE ' (Not Yet Submiited)' END AS outcode, h.OutCode, h.outdesc, "
                  "d.itemcode, "
                + ItemColumns + ", sum(d.qty)" + traSelect + " AND d.qty >= 0" + traGroup,
            mark, areaCode, first, last, itemCode);
        db.exec(std::string("INSERT INTO main.tracer (") + TracerColumns
                + ", drqty) SELECT h.Dates, 'TRA #' || h.TRANo, ifnull(h.namedesc, '') || ' (Returned Item' "
                  "|| CASE "
                  "WHEN substr(h.recdesc, -1, 1) = :mark THEN ')' ELSE '-Not Yet Submiited)' END AS outcode, "
                  "h.OutCode, "
                  "h.outdesc, d.itemcode, "
                + ItemColumns + ", sum(-d.qty)" + traSelect + " AND d.qty < 0" + traGroup,
            mark, areaCode, first, last, itemCode);

        // The submitted documents before the period, forwarded as one balance per outlet name and item.
        insertForwardedBalance(db, areaCode, itemCode, result.first, mark);
        tx.commit();
    }
    Query count(db, "SELECT count(*) FROM main.tracer");
    // Counted after the commit; when count gives no row, rows is 0.
    result.rows = count.next() ? int(count.integer(0)) : 0;
    return result;
}

InventoryTraceResult PutInventoryTrace(const TraceFiles& files, const QDate& first, const QDate& last,
    const QString& areaCode, const QString& itemCode, TraceMovement movement,
    const StatementProgress& progress)
{
    std::vector<const Movement*> period;
    // Both balance columns run all six movements: BeginningBalance over the days before first, and
    // Balance over the period plus the forwarded balance. TraReturned feeds drqty, which is why
    // Received takes three movements.
    switch (movement) {
    case TraceMovement::BeginningBalance:
    case TraceMovement::Balance:
        period = { &DrReceived, &StrReceived, &TraReturned, &RepReceived, &StrSent, &TraReleased };
        break;
    case TraceMovement::Received:
        period = { &DrReceived, &StrReceived, &TraReturned };
        break;
    case TraceMovement::Replacements:
        period = { &RepReceived };
        break;
    case TraceMovement::TransfersSent:
        period = { &StrSent };
        break;
    case TraceMovement::TraReleases:
        period = { &TraReleased };
        break;
    }
    const bool before = movement == TraceMovement::BeginningBalance;
    const bool forward = movement == TraceMovement::Balance;
    // For example, Balance runs 6 inserts plus the forwarded balance, a total of 7, while Received
    // runs 3.
    const int total = int(period.size()) + (forward ? 1 : 0);

    Database db(files.reportDatabase);
    db.attach(files.transactionDatabase, QStringLiteral("korb"));
    db.attach(files.libraryDatabase, QStringLiteral("lib"));
    const QString mark = QString(QChar(SubmittedMark));
    InventoryTraceResult result;
    {
        // Only the report database is written: the shared files are never locked for writing.
        Transaction tx(db, Begin::Deferred);
        db.exec("DELETE FROM main.tracer");
        int done = 0;
        // A stop asked for after the last statement comes too late to stop anything.
        auto step = [&] {
            ++done;
            // progress is still called for the last statement, so it sees (total, total); only its
            // answer is ignored then.
            return !progress || progress(done, total) || done == total;
        };
        for (const Movement* m : period) {
            // :last is bound only for the period, since BeforePeriod has no :last parameter.
            Query insert(db, tracerInsert(*m, before ? BeforePeriod : InPeriod));
            insert.bind(":area", areaCode).bind(":first", toStorageDate(first));
            if (!before)
                insert.bind(":last", toStorageDate(last));
            insert.bind(":mark", mark).bind(":item", itemCode);
            insert.exec();
            // A stop leaves the remaining statements unrun and the transaction uncommitted.
            if (!step()) {
                result.stopped = true;
                break;
            }
        }
        // The forwarded balance is the last statement, so its step always returns true and the
        // trace is committed.
        if (!result.stopped && forward) {
            insertForwardedBalance(db, areaCode, itemCode, first, mark);
            result.stopped = !step();
        }
        if (!result.stopped)
            tx.commit();
    }
    if (result.stopped) {
        // Rolled back; what an earlier trace left must not be shown for this one either.
        db.exec("DELETE FROM main.tracer");
        return result;
    }
    Query count(db, "SELECT count(*) FROM main.tracer");
    result.rows = count.next() ? int(count.integer(0)) : 0;
    return result;
}

QString traceMeFormula0(const TraceResult& trace)
{
    // After the period text comes a fixed note that T.R.A.s not yet submitted are included, in
    // line with PutInventoryTraceMe's T.R.A. statements.
    return QStringLiteral("aaNax='") + trace.periodText
        + QStringLiteral(" (Including Not Yet Submitted TRAs)'");
}

QString traceMeFormula1()
{
    return QStringLiteral("aaNax2='1'");
}

QString nothingToPrintMessage()
{
    return QStringLiteral("There's nothing to print as of this moment.");
}

} // namespace drav
