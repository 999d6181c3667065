#include "cashier/AccountJournal.h"
#include "cashier/JournalConnection.h"
#include "foundation/Formats.h"
#include "reports/ReportBuildRun.h"
#include "reports/ReportBuilders.h"

using namespace Qt::StringLiterals;

namespace drav {

namespace {

using report_build::BuildRun;

// Members per set-based step: small enough for the progress to move and a stop to come soon.
constexpr int ChunkSize = 1000;

// A Sunday date moves to the Monday after it.
std::string weekdayMoved(const std::string& date)
{
    return "(CASE WHEN strftime('%w', " + date + ") = '0' THEN date(" + date + ", '+1 day') ELSE " + date
        + " END)";
}

// Per member of the chunk (?4 to ?5): the newest candidate T.R.A. (by date and time), the member's journal
// as the account journal builds it up to that T.R.A.'s due date (credits of the submitted O.T.C. T.R.A.s per
// due date, payments at any date without "BAL" and bad checks), and the unpaid lines whose due date
// qualifies against the report date ?3. ?1 and ?2 are the panel's dates.
std::string duesStatement(DuesKind kind, bool range)
{
    std::string candidate;
    if (!range)
        candidate = "duedate <= ?1";
    else if (kind == DuesKind::Past)
        candidate = "duedate >= ?1 AND duedate <= ?2";
    else
        candidate = "date(duedate, '-3 day') >= ?1 AND duedate <= ?2";
    const std::string due = weekdayMoved("duedate");
    const std::string qualifies = kind == DuesKind::Past
        ? "?3 > " + due
        : "?3 >= " + weekdayMoved("date(duedate, '-3 day')") + " AND ?3 <= " + due;
    const std::string submitted = journal_sql::traFilter(TraFilter::SubmittedOnly, "t");
    return "WITH newest AS ("
           " SELECT member, trano, jdate, name FROM ("
           "  SELECT NameCode AS member, TRANo AS trano, duedate AS jdate, namedesc AS name,"
           "   row_number() OVER (PARTITION BY NameCode ORDER BY Dates DESC, times DESC, rowid) AS rn"
           "  FROM korb.TRA WHERE "
        + candidate
        + " AND NameCode >= ?4 AND NameCode <= ?5) WHERE rn = 1),"
          " journal AS ("
          " SELECT t.NameCode AS member, t.duedate AS duedate, sum(t.nets) AS credits"
          " FROM korb.TRA t JOIN newest n ON n.member = t.NameCode WHERE "
        + submitted
        + " AND t.Dates <= n.jdate AND t.tratype = 'OTC' AND t.OutCode <> '000099'"
          " AND NOT (t.Dates = n.jdate AND ifnull(t.times, '') > '23:59:59')"
          " GROUP BY t.NameCode, t.duedate),"
          " paid AS ("
          " SELECT o.paycode AS member, o.duedate AS duedate, sum(o.amount) AS payment FROM korb.OFR o"
          " WHERE o.paycode IN (SELECT member FROM newest)"
          " AND upper(ifnull(o.tradesc, '')) <> 'BAL' AND upper(ifnull(o.charpay, '')) <> 'CHECK (BAD)'"
          " GROUP BY o.paycode, o.duedate),"
          " lines AS ("
          " SELECT j.member, j.duedate, j.credits, p.payment FROM journal j"
          " LEFT JOIN paid p ON p.member = j.member AND p.duedate = j.duedate)"
          " SELECT n.member, n.name, n.trano,"
          "  ifnull(sum(CASE WHEN "
        + qualifies + " THEN l.credits END), 0), ifnull(sum(CASE WHEN " + qualifies
        + " THEN l.payment END), 0), max(CASE WHEN " + qualifies
        + " THEN l.duedate END)"
          " FROM newest n JOIN lines l ON l.member = n.member GROUP BY n.member ORDER BY n.member";
}

} // namespace

BuildResult buildDues(const ReportFiles& files, DuesKind kind, bool range, const QDate& start,
    const QDate& end, const BuildProgress& progress)
{
    const QDate first = range ? start : end;
    const QDate reportDate = end;
    // The members with a T.R.A., in code order, split into chunks.
    QStringList codes;
    {
        Database korb(files.transactionDatabase, Database::Mode::ReadOnly);
        Query q(korb, "SELECT DISTINCT NameCode FROM TRA WHERE NameCode IS NOT NULL ORDER BY NameCode");
        while (q.next())
            codes << q.text(0);
    }
    const int chunks = int((codes.size() + ChunkSize - 1) / ChunkSize);
    BuildRun run(files.downlineDatabase, files, chunks + 1, progress);
    Database& db = run.db();
    if (run.step())
        db.exec("DELETE FROM main.downline");
    const std::string sql = duesStatement(kind, range);
    Query insert(db,
        "INSERT INTO main.downline (code, name, code2, name2, amount, [percent], range1, range2) VALUES (?1, "
        "?2, '', "
        "?3, ?4, ?5, ?6, ?7)");
    int inserted = 0;
    for (int chunk = 0; chunk < chunks; ++chunk) {
        if (!run.step())
            break;
        const int from = chunk * ChunkSize;
        const int to = std::min(int(codes.size()), from + ChunkSize) - 1;
        Query q(db, sql, first, end, reportDate, codes[from], codes[to]);
        while (q.next()) {
            const double credits = q.number(3);
            const double payments = q.number(4);
            if (roundToCents(credits - payments) <= 0)
                continue;
            insert.reset();
            insert.bind(1, q.text(0))
                .bind(2, reportMemberName(q.text(1)))
                .bind(3, q.text(2))
                .bind(4, credits)
                .bind(5, payments)
                .bind(6, q.date(5))
                .bind(7, end);
            insert.exec();
            ++inserted;
        }
    }
    return run.finish(inserted > 0);
}

} // namespace drav
