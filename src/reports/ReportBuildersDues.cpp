#include "cashier/AccountJournal.h"
#include "cashier/MembersJournal.h"
#include "foundation/Formats.h"
#include "reports/ReportBuildRun.h"
#include "reports/ReportBuilders.h"

using namespace Qt::StringLiterals;

namespace drav {

namespace {

using report_build::BuildRun;

// Members per set-based step: small enough for the progress to move and a stop to come soon.
constexpr int ChunkSize = 1000;

// Per member of the chunk (?4 to ?5): the newest candidate T.R.A. (by date and time), the members' journal up
// to its due date, and the unpaid lines whose due date qualifies against the report date ?3. ?1 and ?2 are
// the panel's dates.
std::string duesStatement(DuesKind kind, bool range)
{
    std::string candidate;
    if (!range)
        candidate = "duedate <= ?1";
    else if (kind == DuesKind::Past)
        candidate = "duedate >= ?1 AND duedate <= ?2";
    else
        candidate = "date(duedate, '-3 day') >= ?1 AND duedate <= ?2";
    const std::string due = journal_sql::sundayMoved("duedate");
    const std::string qualifies = kind == DuesKind::Past
        ? "?3 > " + due
        : "?3 >= " + journal_sql::sundayMoved("date(duedate, '-3 day')") + " AND ?3 <= " + due;
    return journal_sql::membersJournal(candidate, "?4", "?5")
        + " SELECT n.member, n.name, n.trano,"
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
