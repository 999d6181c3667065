#include "reports/InventoryTrace.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"

namespace drav {

namespace {

// The columns every tracer row is written with; the quantity column is the statement's own.
constexpr char TracerColumns[]
    = "dates, docno, outcode, areacode, areadesc, itemcode, itemdesc, desccode, descdesc, "
      "typecode, typetype";

// The item's library columns, by the item code of the line.
constexpr char ItemColumns[] = "i.itemname, i.desccode, i.itemdesc, i.typecode, i.itemtype";
constexpr char ItemJoin[] = " JOIN lib.ITEMS i ON i.itemcode = d.itemcode";
// A stock line: a numeric code not above the charges and rebates.
constexpr char StockLine[] = " AND d.itemcode = :item AND CAST(d.itemcode AS INTEGER) <= 99999994";
constexpr char Submitted[] = "substr(h.recdesc, -1, 1) = :mark";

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

// The movements of the period, submitted documents only.
const Movement PeriodMovements[] = {
    { "drqty", "DR", "DRDetails", "drno", "tocode", "todesc", "DR #", "'From: ' || ifnull(h.fromdesc, '')",
        "d.qty", "" },
    { "drqty", "STR", "STRDetails", "strno", "tocode", "todesc", "STR #",
        "'From: ' || ifnull(h.fromdesc, '')", "d.qty", "" },
    { "repqty", "REP", "REPDetails", "drno", "tocode", "todesc", "REP #", "ifnull(h.fromdesc, '')", "d.qty",
        "" },
    { "strtraqty", "STR", "STRDetails", "strno", "fromcode", "fromdesc", "STR #",
        "'To: ' || ifnull(h.todesc, '')", "d.qty", "" },
};

// The beginning balance's sources, each with its sign.
const Movement BalanceSources[] = {
    { "begbal", "DR", "DRDetails", "drno", "tocode", "todesc", "", "", "d.qty", "" },
    { "begbal", "REP", "REPDetails", "drno", "tocode", "todesc", "", "", "d.qty", "" },
    { "begbal", "STR", "STRDetails", "strno", "tocode", "todesc", "", "", "d.qty", "" },
    { "begbal", "STR", "STRDetails", "strno", "fromcode", "fromdesc", "", "", "-d.qty", "" },
    { "begbal", "TRA", "TRADetails", "trano", "OutCode", "outdesc", "", "", "-d.qty", "" },
};

std::string periodInsert(const Movement& m)
{
    const std::string number = std::string("h.") + m.number;
    return std::string("INSERT INTO main.tracer (") + TracerColumns + ", " + m.column + ") SELECT h.dates, '"
        + m.docno + "' || " + number + ", " + m.counterpart + ", h." + m.outletCode + ", h." + m.outletName
        + ", d.itemcode, " + ItemColumns + ", sum(" + m.quantity + ") FROM korb." + m.header + " h JOIN korb."
        + m.lines + " d ON d." + m.number + " = " + number + ItemJoin + " WHERE h." + m.outletCode
        + " = :area AND h.dates >= :first AND h.dates <= :last AND " + Submitted + StockLine + m.condition
        + " GROUP BY h.dates, " + number + ", h." + m.outletCode + ", h." + m.outletName + ", d.itemcode";
}

} // namespace

QString reportPeriodText(const QDate& first, const QDate& last)
{
    if (first == last)
        return QStringLiteral("On ") + formatDate(first, patterns::longDate);
    return QStringLiteral("From ") + formatDate(first, patterns::longDate) + QStringLiteral(" To ")
        + formatDate(last, patterns::longDate);
}

TraceResult PutInventoryTraceMe(
    const TraceFiles& files, const QString& areaCode, const QString& itemCode, const QDate& today)
{
    TraceResult result;
    result.first = QDate(today.year(), 1, 1);
    result.last = today;
    result.periodText = reportPeriodText(result.first, result.last);

    Database db(files.reportDatabase);
    db.attach(files.transactionDatabase, QStringLiteral("korb"));
    db.attach(files.libraryDatabase, QStringLiteral("lib"));
    const QString first = toStorageDate(result.first);
    const QString last = toStorageDate(result.last);
    const QString mark = QStringLiteral("\u00BA");
    {
        Transaction tx(db);
        db.exec("DELETE FROM main.tracer");
        for (const Movement& m : PeriodMovements)
            db.exec(periodInsert(m), areaCode, first, last, mark, itemCode);

        // T.R.A. lines count from the moment they are written, submitted or not.
        const std::string traSelect
            = std::string(" FROM korb.TRA h JOIN korb.TRADetails d ON d.trano = h.TRANo") + ItemJoin
            + " WHERE h.OutCode = :area AND h.Dates >= :first AND h.Dates <= :last" + StockLine;
        const std::string traGroup
            = " GROUP BY h.Dates, h.TRANo, h.OutCode, h.outdesc, h.namedesc, h.recdesc, d.itemcode";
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
        std::string sources;
        for (const Movement& m : BalanceSources) {
            if (!sources.empty())
                sources += " UNION ALL ";
            sources += std::string("SELECT h.") + m.outletCode + " AS areacode, h." + m.outletName
                + " AS areadesc, d.itemcode AS itemcode, " + m.quantity + " AS qty FROM korb." + m.header
                + " h JOIN korb." + m.lines + " d ON d." + m.number + " = h." + m.number + " WHERE h."
                + m.outletCode + " = :area AND h.dates < :first AND " + Submitted + StockLine;
        }
        db.exec(std::string("INSERT INTO main.tracer (") + TracerColumns
                + ", begbal) SELECT :before, 'BEG. BAL.', '- FORWARDED BALANCE -', s.areacode, s.areadesc, "
                  "s.itemcode, "
                + ItemColumns + ", sum(s.qty) FROM (" + sources
                + ") s JOIN lib.ITEMS i ON i.itemcode = s.itemcode GROUP BY s.areacode, s.areadesc, "
                  "s.itemcode",
            toStorageDate(result.first.addDays(-1)), areaCode, first, mark, itemCode);
        tx.commit();
    }
    Query count(db, "SELECT count(*) FROM main.tracer");
    result.rows = count.next() ? int(count.integer(0)) : 0;
    return result;
}

QString traceMeFormula0(const TraceResult& trace)
{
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
