/*
 * Builds two reports from the transaction and library databases: sales per member status into the
 * report database's otc table, and percent to downline into the downline table.
 * buildSalesPerStatus runs five gated steps: it clears otc, adds the period's OTC sale lines and
 * then the period's receipts. When an area is chosen it also adds one balance forwarded row per
 * member and area for each. All its statements share the numbered values described below.
 * buildPercentDownline sums receipts and cash T.R.A.s per member and pairs each member with the
 * first upline row of its code. reportMemberName shapes the member names both builders store.
 */
#include "reports/ReportBuildRun.h"
#include "reports/ReportBuilders.h"
#include "session/MemberDisplayName.h"

using namespace Qt::StringLiterals;

namespace drav {

namespace {

using report_build::BuildRun;

// Values bound by number in the sales statements: ?1 start, ?2 end, ?3 submitted mark, ?4 area code ("" for
// every area), ?5 status code ("X" for every status), ?6 the balance forwarded's date.
constexpr char OtcLine[] = "upper(ifnull(t.tratype, '')) = 'OTC' AND substr(t.recdesc, -1, 1) = ?3"
                           " AND (?4 = '' OR t.OutCode = ?4) AND (?5 = 'X' OR t.StatCode = ?5)";
// Net amount less the header's percent discount, e.g. netamount 200 with discount 10 gives 200 -
// 20 = 180; a missing netamount counts as 0 and a discount of 0 or less changes nothing.
constexpr char Discounted[] = "ifnull(d.netamount, 0) - CASE WHEN t.discount > 0 THEN ifnull(d.netamount, 0) "
                              "* t.discount / 100.0 ELSE 0 "
                              "END";
// Charges and rebates: codes above the highest stock code never count as sales.
constexpr char StockCode[] = "CAST(d.itemcode AS INTEGER) <= 99999994";
// Area is tested on the receipt and status on the payer's member row. The EXISTS needs a MEMBERS
// row for the paycode even when ?5 is 'X', so receipts of an unknown payer never appear.
constexpr char ReceiptFilter[]
    = "(?4 = '' OR o.areacode = ?4) AND EXISTS (SELECT 1 FROM korb.MEMBERS m WHERE "
      "m.IDNo = o.paycode AND (?5 = 'X' OR m.statcode = ?5))";

} // namespace

// Cuts the stored name for display and, when the cut lost the final period, puts back the stored
// name's last two characters, e.g. a stored name ending in "B." keeps " B." after the cut form.
QString reportMemberName(const QString& storedName)
{
    QString name = cutDisplayName(storedName);
    if (storedName.endsWith(u'.') && !name.endsWith(u'.'))
        name += u' ' + storedName.right(2);
    return name;
}

BuildResult buildSalesPerStatus(const ReportFiles& files, const QDate& start, const QDate& end,
    const QString& areaCode, const QString& statusCode, const BuildProgress& progress)
{
    // An empty choice becomes "X", the value the ?5 = 'X' tests read as every status.
    const QString status = statusCode.isEmpty() ? u"X"_s : statusCode;
    const QString mark = report_build::submittedMark();
    // The balance forwarded rows are dated the day before the period (?6).
    const QDate forwarded = start.addDays(-1);
    const bool withArea = !areaCode.isEmpty();
    BuildRun run(files.reportDatabase, files, 5, progress, true);
    Database& db = run.db();
    if (run.step())
        db.exec("DELETE FROM main.otc");
    // The inner join with lib.ITEMS drops lines whose item code is not in the library, and
    // StockCode drops charges and rebates.
    if (run.step())
        db.exec(std::string(
                    "INSERT INTO main.otc (fdcode, fdname, typecode, typename, areacode, areadesc, dates, "
                    "trano, discamount) SELECT t.NameCode, t.namedesc, i.typecode, i.itemtype, t.OutCode, "
                    "t.outdesc, t.Dates, t.TRANo, ")
                + Discounted
                + " FROM korb.TRA t JOIN korb.TRADetails d ON d.trano = t.TRANo JOIN lib.ITEMS i ON "
                  "i.itemcode = "
                  "d.itemcode WHERE t.Dates >= ?1 AND t.Dates <= ?2 AND "
                + StockCode + " AND " + OtcLine + " ORDER BY t.rowid, d.rowid",
            start, end, mark, areaCode, status);
    // The balances forwarded: what the member owed before the period, and the charges of the period that are
    // not sales. Charges dated after the period are left out, so a report of a closed period never changes.
    if (run.step() && withArea)
        db.exec(std::string(
                    "INSERT INTO main.otc (fdcode, fdname, typecode, typename, areacode, areadesc, dates, "
                    "trano, discamount) SELECT t.NameCode, max(t.namedesc), '', '', t.OutCode, "
                    "max(t.outdesc), ?6, ' Balance Forwarded', sum(")
                + Discounted
                + ") FROM korb.TRA t JOIN korb.TRADetails d ON d.trano = t.TRANo WHERE (t.Dates < ?1 "
                + "OR (NOT " + StockCode + " AND t.Dates <= ?2)) AND " + OtcLine
                + " GROUP BY t.NameCode, t.OutCode ORDER BY t.NameCode, t.OutCode",
            start, end, mark, areaCode, status, forwarded);
    // Receipts go into otc with no sale amount: typename joins tradesc with the remarks in
    // parentheses, and the receipt number takes the trano column.
    if (run.step())
        db.exec(std::string(
                    "INSERT INTO main.otc (fdcode, fdname, typecode, typename, areacode, areadesc, dates, "
                    "trano, discamount, payment, surcharge) SELECT o.paycode, o.paydesc, o.tracode, "
                    "ifnull(o.tradesc, '') || ' (' || ifnull(o.remarks, '') || ')', o.areacode, "
                    "o.areadesc, o.dates, o.orno, 0, o.amount, o.surcharge FROM korb.OFR o WHERE o.dates "
                    ">= ?1 AND o.dates <= ?2 AND ")
                + ReceiptFilter + " ORDER BY o.rowid",
            start, end, mark, areaCode, status);
    // Receipts dated before the period, summed per payer and area into one balance forwarded row
    // each, with payment and surcharge totals.
    if (run.step() && withArea)
        db.exec(std::string(
                    "INSERT INTO main.otc (fdcode, fdname, typecode, typename, areacode, areadesc, dates, "
                    "trano, discamount, payment, surcharge) SELECT o.paycode, max(o.paydesc), '', '', "
                    "o.areacode, max(o.areadesc), ?6, ' Balance Forwarded', 0, sum(o.amount), "
                    "sum(o.surcharge) FROM korb.OFR o WHERE o.dates < ?1 AND ")
                + ReceiptFilter + " GROUP BY o.paycode, o.areacode ORDER BY o.paycode, o.areacode",
            start, end, mark, areaCode, status, forwarded);
    // The step inserts keep no result, so output is judged from otc's row count once the run was
    // not stopped.
    const bool produced = !run.stopped() && report_build::rowCount(db, "otc") > 0;
    return run.finish(produced);
}

// Three gated steps: clear downline, then one pass over receipts and one over cash T.R.A.s. A
// member can thus get one row from each pass.
BuildResult buildPercentDownline(
    const ReportFiles& files, const QDate& start, const QDate& end, const BuildProgress& progress)
{
    BuildRun run(files.downlineDatabase, files, 3, progress);
    Database& db = run.db();
    bool versioned = false;
    {
        // A non-empty VersionNo table selects the xUplines table over Uplines.
        Query q(db, "SELECT count(*) FROM korb.VersionNo");
        versioned = q.next() && q.integer(0) > 0;
    }
    const std::string uplines = versioned ? "xUplines" : "Uplines";
    // The first member row and the first upline row of a code, as a find would give them.
    const std::string people
        = " JOIN (SELECT IDNo, percentdown, min(rowid) FROM korb.MEMBERS GROUP BY IDNo) m ON "
          "m.IDNo = p.code LEFT JOIN (SELECT IDNo, IDNo2, lastname, firstname, middlename, "
          "min(rowid) FROM korb."
        + uplines
        + " GROUP BY IDNo) u ON u.IDNo = m.IDNo WHERE ifnull(m.percentdown, 0) <> 0 AND p.tots > 0 ORDER BY "
          "p.code, p.name";
    // Columns 0 to 7 read below: member code, name and total, then percentdown and the upline's
    // code and name parts.
    const std::string columns
        = "SELECT p.code, p.name, p.tots, m.percentdown, u.IDNo2, u.lastname, u.firstname, "
          "u.middlename FROM ";
    // Each pass totals one member's amounts in the range, keeps members with a non-zero
    // percentdown and a total above 0, and orders by code and name.
    const std::string passes[] = {
        columns
            + "(SELECT paycode AS code, paydesc AS name, sum(amount) AS tots FROM korb.OFR WHERE dates >= ?1 "
              "AND "
              "dates <= ?2 GROUP BY paycode, paydesc) p"
            + people,
        columns
            + "(SELECT namecode AS code, namedesc AS name, sum(nets) AS tots FROM korb.TRA WHERE dates >= ?1 "
              "AND "
              "dates <= ?2 AND upper(ifnull(tratype, '')) = 'CSH' GROUP BY namecode, namedesc) p"
            + people,
    };
    if (run.step())
        db.exec("DELETE FROM main.downline");
    int inserted = 0;
    Query insert(db,
        "INSERT INTO main.downline (code, name, code2, name2, amount, [percent], range1, range2) VALUES (?1, "
        "?2, ?3, "
        "?4, ?5, ?6, ?7, ?8)");
    for (const std::string& pass : passes) {
        if (!run.step())
            break;
        Query q(db, pass, start, end);
        while (q.next()) {
            const QString upline = q.text(4);
            // The left join leaves the upline columns null when the code has no upline row, and
            // then the name stays empty. Otherwise it is "last, first" cut for display plus "
            // (middle)".
            const QString uplineName = q.isNull(4)
                ? QString()
                : cutDisplayName(q.text(5) + u", "_s + q.text(6)) + u" ("_s + q.text(7) + u")"_s;
            insert.reset();
            // The upline goes in code and the member in code2, so the rows are keyed by upline.
            insert.bind(1, upline)
                .bind(2, uplineName)
                .bind(3, q.text(0))
                .bind(4, reportMemberName(q.text(1)))
                .bind(5, q.number(2))
                .bind(6, q.number(3))
                .bind(7, start)
                .bind(8, end);
            insert.exec();
            ++inserted;
        }
    }
    // A stop between passes keeps the rows already inserted, and those alone decide whether the
    // report counts as produced.
    return run.finish(inserted > 0);
}

} // namespace drav
