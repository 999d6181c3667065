/*
 * Builds the past-due list for all members at once. computePastDues reads every member code in
 * code order, then runs one SQL statement per range of up to ChunkSize codes over the journal
 * connection, attaching the SMS database when its file exists so the sent counts can be read. Rows
 * with a positive amount are kept, up to the limit. writePastDueTable stores the rows in the
 * report database's duedates table, reusing its columns, and readPastDueTable reads them back.
 * memberCodeOfListRow recovers the member code from the end of the display text built here.
 */
#include "messaging/PastDueList.h"

#include "cashier/JournalConnection.h"
#include "cashier/MembersJournal.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "records/MemberStore.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace drav {

namespace {

// Members per set-based step: small enough to report progress and to stop soon after a request.
constexpr int ChunkSize = 1000;

// Per member of the chunk (?2 to ?3): the members' journal up to the due date of the newest T.R.A. due by the
// cut-off ?1 (as BuildJournal's as-of date), and from it the amount due and the last due date.
std::string chunkStatement(bool withSms)
{
    // Credits and payments count only when this adjusted due date is before the cut-off, while
    // lastdue uses the raw due date on or before it.
    const std::string due = journal_sql::sundayMoved("duedate");
    std::string sql = journal_sql::membersJournal("duedate <= ?1", "?2", "?3")
        + ", dues AS (SELECT member, sum(CASE WHEN " + due
        + " < ?1 THEN credits END) AS credits, sum(CASE WHEN " + due
        + " < ?1 THEN payment END) AS payment, max(CASE WHEN duedate <= ?1 THEN duedate END) AS lastdue"
          " FROM lines GROUP BY member)"
          " SELECT m."
        + members_table::Code + ", m." + members_table::LastName + ", m." + members_table::FirstName + ", m."
        + members_table::MiddleName + ", m." + members_table::Telephone
        + ", ifnull(d.credits, 0) - ifnull(d.payment, 0), d.lastdue, ";
    // Without an SMS database, the count column is the constant 0, so the row keeps its eight
    // columns and index 7 stays valid either way.
    sql += withSms ? "(SELECT count(*) FROM sms.members s WHERE s.idno = m."
            + std::string(members_table::Code) + " AND date(s.duedate) = d.lastdue)"
                   : std::string("0");
    // The join with dues keeps only members that have journal lines in the range.
    sql += " FROM korb." + std::string(members_table::Table) + " m JOIN dues d ON d.member = m."
        + members_table::Code + " ORDER BY m." + members_table::Code;
    return sql;
}

} // namespace

PastDueBuild computePastDues(const AccountFiles& files, const QString& smsDatabase, const QDate& cutoff,
    int limit, const PastDueProgress& progress)
{
    PastDueBuild build;
    JournalConnection connection(files, JournalConnection::Access::Read);
    Database& db = connection.db();
    const bool withSms = QFileInfo(smsDatabase).isFile();
    if (withSms)
        db.attach(smsDatabase, u"sms"_s);

    QStringList codes;
    {
        // The codes come in the same order the statement ranges use, so codes[start] to codes[end]
        // bound exactly one chunk.
        Query q(db,
            std::string("SELECT ") + members_table::Code + " FROM korb." + members_table::Table + " ORDER BY "
                + members_table::Code);
        while (q.next())
            codes << q.text(0);
    }
    const int total = int(codes.size());
    const std::string sql = chunkStatement(withSms);
    for (int start = 0; start < total; start += ChunkSize) {
        // Progress is called before each chunk with the members done so far; returning false stops
        // the build and keeps the rows found until then.
        if (progress && !progress(start, total)) {
            build.stopped = true;
            break;
        }
        // end is inclusive. For example, 2500 members give the ranges 0–999, 1000–1999 and
        // 2000–2499.
        const int end = std::min(total, start + ChunkSize) - 1;
        Query q(db, sql, cutoff, codes[start], codes[end]);
        while (q.next()) {
            // The amount is rounded to cents first, so members owing less than half a centavo, or
            // nothing, are dropped.
            const double amount = roundToCents(q.number(5));
            if (amount <= 0)
                continue;
            PastDueRow row;
            row.idNo = q.text(0);
            // The display text is "Last, First (Middle) - code"; memberCodeOfListRow depends on
            // the code coming last.
            row.member = q.text(1) + u", "_s + q.text(2) + u" ("_s + q.text(3) + u") - "_s + row.idNo;
            row.telno = q.text(4);
            row.amountDue = amount;
            row.lastDueDate = q.date(6);
            row.sentCount = int(q.integer(7));
            build.rows << row;
            // A limit of zero or less means no limit; a reached limit breaks out of the row loop
            // and then out of the chunk loop.
            if (limit > 0 && build.rows.size() >= limit)
                break;
        }
        if (limit > 0 && build.rows.size() >= limit)
            break;
    }
    // A finished or limited build reports total of total once more, and the callback's answer is
    // ignored here.
    if (progress && !build.stopped)
        progress(total, total);
    return build;
}

void writePastDueTable(const QString& reportDatabase, const QList<PastDueRow>& rows)
{
    // The whole table is replaced, deleted and refilled inside one transaction that is committed
    // at the end.
    Database db(reportDatabase);
    Transaction tx(db);
    db.exec("DELETE FROM duedates");
    Query insert(
        db, "INSERT INTO duedates (outlet, member, duedate, credits, payment) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (const PastDueRow& row : rows) {
        insert.reset();
        // The columns are reused: outlet holds the telephone, credits the amount due, and payment
        // the sent count.
        insert.bind(1, row.telno)
            .bind(2, row.member)
            .bind(3, row.lastDueDate)
            .bind(4, row.amountDue)
            .bind(5, row.sentCount);
        insert.exec();
    }
    tx.commit();
}

QList<PastDueRow> readPastDueTable(const QString& reportDatabase)
{
    QList<PastDueRow> rows;
    Database db(reportDatabase, Database::Mode::ReadOnly);
    // Rows come back ordered by the display text, which starts with the last name, not by member
    // code as computePastDues produced them.
    Query q(db, "SELECT outlet, member, duedate, credits, payment FROM duedates ORDER BY member");
    while (q.next()) {
        PastDueRow row;
        row.telno = q.text(0);
        row.member = q.text(1);
        row.idNo = memberCodeOfListRow(row.member);
        row.lastDueDate = q.date(2);
        // A null amount or count reads as 0.
        row.amountDue = q.isNull(3) ? 0.0 : q.number(3);
        row.sentCount = q.isNull(4) ? 0 : int(q.integer(4));
        rows << row;
    }
    return rows;
}

void clearPastDueTable(const QString& reportDatabase)
{
    Database db(reportDatabase);
    db.exec("DELETE FROM duedates");
}

QString memberCodeOfListRow(const QString& member)
{
    // The code is taken as the last six characters of the display text, so this holds only for
    // six-character member codes.
    return member.right(6);
}

} // namespace drav
