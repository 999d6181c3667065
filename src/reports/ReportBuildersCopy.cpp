/*
 * Builds the copy-style reports by emptying tables of the report database and refilling them from
 * the transaction database's tables (read through the schema `korb`) for an inclusive date range.
 * copyReportDocuments picks a CopySpec per report number. It hands the spec to copyIntoDrLayout
 * (fixed D.R. column layout) or copyWholeRows (identical columns on both sides), and both end in
 * runCopy: clear, copy headers, copy their lines. buildPaymentReport and buildUnsubmittedDocuments
 * follow the same pattern with their own statements. Every build goes through a BuildRun whose
 * step() gates each stage, so a stop skips the stages after it, and finish() receives whether any
 * row was produced.
 */
#include "foundation/Schema.h"
#include "reports/ReportBuildRun.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportCatalogue.h"

using namespace Qt::StringLiterals;

namespace drav {

namespace {

using report_build::BuildRun;

// Column order of the D.R. header table; copyIntoDrLayout swaps the leading "drno" for the
// target's own number column.
constexpr char HeaderColumns[] = "drno, sino, dates, tocode, todesc, fromcode, fromdesc, reccode, recdesc, "
                                 "remarks, discount, dateposted, "
                                 "posted";
// Line columns without the number column, which copyIntoDrLayout appends last so that it lines up
// with the number it selects from the source.
constexpr char LineColumns[]
    = "itemcode, itemdesc, pricecode, price, pricedesc, qty, grossamount, discount, netamount, posted";

// A copy into the report's header and line tables: the header rows of the range in file order, then the
// lines of every copied number, in number order (the order the documents were copied one by one).
struct CopySpec
{
    const char* target; // header table of the report database
    // Line table of the report database, filled with the lines whose number appears in the target
    // header table.
    const char* targetLines;
    const char* targetNumber; // number column of the report tables
    const char* headerSelect; // what the header insert selects, in the target's column order
    const char* source; // header table of the transaction database
    const char* sourceLines;
    // Number column of the source line table, matched against targetNumber of the already copied
    // headers.
    const char* sourceNumber;
    const char* condition; // further condition on the source header, "" for none
};

// Joins the report schema's column names of the table with ", ", in schema order, so one string
// can serve as both the insert list and (prefixed) the select list.
std::string columnList(const char* table)
{
    const schema::Table* t = schema::findTable(schema::DbKind::Report, QString::fromLatin1(table));
    return schema::columnNames(*t).join(u", "_s).toStdString();
}

// "a, b" -> "h.a, h.b".
std::string prefixed(const std::string& columns, const char* alias)
{
    // The alias carries its own dot, e.g. prefixed("a, b", "h.") gives "h.a, h.b"; the separator
    // is added only once the result is no longer empty.
    std::string result;
    for (const QString& c : QString::fromStdString(columns).split(u", "_s))
        result += (result.empty() ? "" : ", ") + std::string(alias) + c.toStdString();
    return result;
}

// Runs three gated steps: clear both target tables, copy the headers dated from start to end
// (inclusive) in source file order, then copy the lines of those headers. Only the header insert's
// result decides whether the report counts as produced.
BuildResult runCopy(const ReportFiles& files, const CopySpec& spec, const std::string& headerColumns,
    const std::string& headerSelect, const std::string& lineColumns, const std::string& lineSelect,
    const QDate& start, const QDate& end, const BuildProgress& progress)
{
    BuildRun run(files.reportDatabase, files, 3, progress);
    Database& db = run.db();
    // Both tables are cleared first, so the line step's IN subquery sees only the headers of this
    // run and no rows of an earlier build remain.
    if (run.step()) {
        db.exec(std::string("DELETE FROM main.") + spec.target);
        db.exec(std::string("DELETE FROM main.") + spec.targetLines);
    }
    int copied = 0;
    if (run.step()) {
        // The condition is appended as is, so a non-empty one must begin with " AND"; the only one
        // in use binds ?3.
        const std::string insert = std::string("INSERT INTO main.") + spec.target + " (" + headerColumns
            + ") SELECT " + headerSelect + " FROM korb." + spec.source
            + " h WHERE h.dates >= ?1 AND h.dates <= ?2" + spec.condition + " ORDER BY h.rowid";
        // A non-empty condition (first character not the terminator) is the case that uses ?3, so
        // only then is the submitted mark bound.
        copied = *spec.condition ? db.exec(insert, start, end, report_build::submittedMark())
                                 : db.exec(insert, start, end);
    }
    // If a stop skipped the header step, the header table is empty after step one and this step
    // copies nothing.
    if (run.step()) {
        const std::string number = std::string("d.") + spec.sourceNumber;
        db.exec(std::string("INSERT INTO main.") + spec.targetLines + " (" + lineColumns + ") SELECT "
            + lineSelect + " FROM korb." + spec.sourceLines + " d WHERE " + number + " IN (SELECT "
            + spec.targetNumber + " FROM main." + spec.target + ") ORDER BY " + number + ", d.rowid");
    }
    // copied stays 0 when the header step was skipped, so a stopped run never reports output.
    return run.finish(copied > 0);
}

// The D.R. layout's header and line copies (reports 9 to 12).
BuildResult copyIntoDrLayout(const ReportFiles& files, const CopySpec& spec, const QDate& start,
    const QDate& end, const BuildProgress& progress)
{
    // For report 11 the number column is "strno", so both the header list and the line list use it
    // in place of "drno".
    const std::string numberColumn = spec.targetNumber;
    const std::string lines = std::string(LineColumns) + ", " + numberColumn;
    const std::string lineSelect
        = "d.itemcode, d.itemdesc, d.pricecode, d.price, d.pricedesc, d.qty, d.grossamount, d.discount, "
          "d.netamount, d.posted, d."
        + std::string(spec.sourceNumber);
    std::string headers = HeaderColumns;
    // "drno" is four characters, so substr(4) keeps ", sino, dates, ..." and the target's number
    // column is put in front of it.
    if (numberColumn != "drno")
        headers = numberColumn + headers.substr(4);
    return runCopy(files, spec, headers, spec.headerSelect, lines, lineSelect, start, end, progress);
}

// Whole rows of a table with the same layout in both files.
BuildResult copyWholeRows(const ReportFiles& files, const CopySpec& spec, const QDate& start,
    const QDate& end, const BuildProgress& progress)
{
    // Both lists come from the report schema, so the transaction tables must have columns of the
    // same names for the prefixed select to work.
    const std::string headers = columnList(spec.target);
    const std::string lines = columnList(spec.targetLines);
    return runCopy(
        files, spec, headers, prefixed(headers, "h."), lines, prefixed(lines, "d."), start, end, progress);
}

// Each select lists its source columns in the order of HeaderColumns, because the insert matches
// them by position.
constexpr char DrHeaderSelect[]
    = "h.drno, h.sino, h.dates, h.tocode, h.todesc, h.fromcode, h.fromdesc, h.reccode, h.recdesc, h.remarks, "
      "h.discount, h.dateposted, h.posted";
constexpr char StrHeaderSelect[] = "h.strno, h.sino, h.dates, h.tocode, h.todesc, h.fromcode, h.fromdesc, "
                                   "h.reccode, h.recdesc, h.remarks, "
                                   "h.discount, h.dateposted, h.posted";
// Puts T.R.A. fields into D.R. columns by position: an empty sino, the outlet as "to", the member
// as "from", and tratype in the remarks column.
constexpr char TraAsDrSelect[]
    = "h.TRANo, '', h.Dates, h.OutCode, h.outdesc, h.NameCode, h.namedesc, h.reccode, h.recdesc, h.tratype, "
      "h.discount, h.dateposted, h.posted";

} // namespace

// The report number is the catalogue index. Reports 9 to 12 use the D.R. layout, 13 copies
// receipts, 17 and 20 copy whole T.R.A. rows, and any other number gives an empty BuildResult.
BuildResult copyReportDocuments(
    const ReportFiles& files, int report, const QDate& start, const QDate& end, const BuildProgress& progress)
{
    switch (report) {
    case 9:
        return copyIntoDrLayout(files,
            { "DR", "DRDetails", "drno", DrHeaderSelect, "DR", "DRDetails", "drno", "" }, start, end,
            progress);
    // T.R.A.s are shown through the D.R. tables: headers via TraAsDrSelect, lines read from
    // TRADetails.trano into DRDetails.drno.
    case 10:
        return copyIntoDrLayout(files,
            { "DR", "DRDetails", "drno", TraAsDrSelect, "TRA", "TRADetails", "trano", "" }, start, end,
            progress);
    case 11:
        return copyIntoDrLayout(files,
            { "STR", "STRDetails", "strno", StrHeaderSelect, "STR", "STRDetails", "strno", "" }, start, end,
            progress);
    // Replacements use the same number column name as D.R.s, so only the source tables differ from
    // report 9.
    case 12:
        return copyIntoDrLayout(files,
            { "DR", "DRDetails", "drno", DrHeaderSelect, "REP", "REPDetails", "drno", "" }, start, end,
            progress);
    // A two-step copy of the receipts table alone. Here the result counts as produced by reading
    // the table's row count afterwards, since the insert's return is not kept.
    case 13: {
        BuildRun run(files.reportDatabase, files, 2, progress);
        Database& db = run.db();
        const std::string columns = columnList("OFR");
        if (run.step())
            db.exec("DELETE FROM main.OFR");
        if (run.step())
            db.exec("INSERT INTO main.OFR (" + columns + ") SELECT " + columns
                    + " FROM korb.OFR WHERE dates >= ?1 AND dates <= ?2 ORDER BY rowid",
                start, end);
        const bool produced = !run.stopped() && report_build::rowCount(db, "OFR") > 0;
        return run.finish(produced);
    }
    // All T.R.A.s of the range with their lines, whatever their submitted state.
    case 17:
        return copyWholeRows(files, { "TRA", "TRADetails", "TRANo", "", "TRA", "TRADetails", "trano", "" },
            start, end, progress);
    // Same copy as report 17, limited to T.R.A.s whose recdesc ends in the submitted mark (bound
    // as ?3 by runCopy).
    case 20:
        return copyWholeRows(files,
            { "TRA", "TRADetails", "TRANo", "", "TRA", "TRADetails", "trano",
                " AND substr(h.recdesc, -1, 1) = ?3" },
            start, end, progress);
    default:
        return {};
    }
}

// Reports 14 and 15 copy receipts, split by whether tradesc reads 'BAL' (case-insensitive, null
// counting as empty and so going to 14). Report 16 copies submitted T.R.A.s of type CSH. Any other
// number returns an empty result.
BuildResult buildPaymentReport(
    const ReportFiles& files, int report, const QDate& start, const QDate& end, const BuildProgress& progress)
{
    if (report < 14 || report > 16)
        return {};
    const bool receipts = report != 16;
    const char* table = receipts ? "OFR" : "TRA";
    const std::string columns = columnList(table);
    const std::string condition = report == 14 ? " AND upper(ifnull(tradesc, '')) <> 'BAL'"
        : report == 15                         ? " AND upper(ifnull(tradesc, '')) = 'BAL'"
                       : " AND substr(recdesc, -1, 1) = ?3 AND upper(tratype) = 'CSH'";
    BuildRun run(files.reportDatabase, files, 3, progress);
    Database& db = run.db();
    if (run.step())
        db.exec(std::string("DELETE FROM main.") + table);
    if (run.step()) {
        const std::string insert = std::string("INSERT INTO main.") + table + " (" + columns + ") SELECT "
            + columns + " FROM korb." + table + " WHERE dates >= ?1 AND dates <= ?2" + condition
            + " ORDER BY rowid";
        // Only report 16's condition has a ?3, so the submitted mark is bound just for it.
        if (receipts)
            db.exec(insert, start, end);
        else
            db.exec(insert, start, end, report_build::submittedMark());
    }
    // Runs after the filtered copy: report 16's filter reads the source's recdesc, and this
    // overwrites only the copied rows, giving the template the range text, e.g. "Date: " plus one
    // long date when start equals end.
    if (run.step())
        db.exec(std::string("UPDATE main.") + table + " SET recdesc = ?1", builderRangeText(start, end));
    const bool produced = !run.stopped() && report_build::rowCount(db, table) > 0;
    return run.finish(produced);
}

// Collects the documents whose recdesc does not end in the submitted mark (a null recdesc counts
// as unsubmitted) into the report's TRA table. It uses five steps: one clear, then one per kind in
// the order of kinds.
BuildResult buildUnsubmittedDocuments(
    const ReportFiles& files, const QDate& start, const QDate& end, const BuildProgress& progress)
{
    struct Kind
    {
        // Put before each number, e.g. a D.R. numbered 123 is stored as TRANo "DR123", which keeps
        // the kinds apart in the one table.
        const char* prefix;
        const char* table;
        const char* number;
        // Column copied into namedesc as the name shown for the document.
        const char* name;
        const char* label;
        const char* nets; // the T.R.A.s alone carry an amount
    };
    static const Kind kinds[] = {
        { "TR", "TRA", "TRANo", "namedesc", "T.R.A.", "nets" },
        { "DR", "DR", "drno", "fromdesc", "D.R.", "NULL" },
        { "ST", "STR", "strno", "todesc", "S.T.R.", "NULL" },
        { "RE", "REP", "drno", "fromdesc", "REP.", "NULL" },
    };
    BuildRun run(files.reportDatabase, files, 5, progress);
    Database& db = run.db();
    if (run.step())
        db.exec("DELETE FROM main.TRA");
    const QString range = builderRangeText(start, end);
    for (const Kind& kind : kinds) {
        // A stop leaves the remaining kinds out of the table.
        if (!run.step())
            break;
        // The number carries its kind's prefix from the start: the T.R.A.s are prefixed after their insert,
        // which gives the same rows.
        db.exec(
            std::string("INSERT INTO main.TRA (TRANo, Dates, namedesc, recdesc, nets, nameadd) SELECT ?1 || ")
                + kind.number + ", dates, " + kind.name + ", ?2, " + kind.nets + ", ?3 FROM korb."
                + kind.table
                + " WHERE substr(ifnull(recdesc, ''), -1, 1) <> ?4 AND dates >= ?5 AND dates <= ?6 ORDER BY "
                  "rowid",
            QString::fromLatin1(kind.prefix), QString::fromLatin1(kind.label), range,
            report_build::submittedMark(), start, end);
    }
    // Counted from the table, since the per-kind inserts keep no result.
    const bool produced = !run.stopped() && report_build::rowCount(db, "TRA") > 0;
    return run.finish(produced);
}

} // namespace drav
