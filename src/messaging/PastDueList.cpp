#include "messaging/PastDueList.h"

#include "cashier/JournalConnection.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "records/MemberStore.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace drav {

namespace {

// Members per set-based step: small enough to report progress and to stop soon after a request.
constexpr int ChunkSize = 1000;

// Per member of the chunk: the due date of the newest T.R.A. due by the cut-off (as BuildJournal's as-of
// date), the journal's rows per due date (credits of the submitted OTC T.R.A.s up to that date, payments at
// any date without "BAL" and bad checks) and from them the amount due and the last due date.
std::string chunkStatement(bool withSms)
{
    const std::string submitted = journal_sql::traFilter(TraFilter::SubmittedOnly, "t");
    std::string sql = "WITH newest AS ("
                      " SELECT NameCode AS member, duedate AS jdate FROM ("
                      "  SELECT NameCode, duedate, row_number() OVER (PARTITION BY NameCode"
                      "   ORDER BY Dates DESC, times DESC, rowid) AS rn"
                      "  FROM korb.TRA WHERE duedate <= ?1 AND NameCode >= ?2 AND NameCode <= ?3)"
                      " WHERE rn = 1),"
                      " journal AS ("
                      " SELECT t.NameCode AS member, t.duedate AS duedate, sum(t.nets) AS credits"
                      " FROM korb.TRA t JOIN newest n ON n.member = t.NameCode"
                      " WHERE "
        + submitted
        + " AND t.Dates <= n.jdate AND t.tratype = 'OTC' AND t.OutCode <> '000099'"
          " AND NOT (t.Dates = n.jdate AND ifnull(t.times, '') > ?4)"
          " GROUP BY t.NameCode, t.duedate),"
          " paid AS ("
          " SELECT o.paycode AS member, o.duedate AS duedate, sum(o.amount) AS payment FROM korb.OFR o"
          " WHERE o.paycode IN (SELECT member FROM newest)"
          " AND upper(ifnull(o.tradesc, '')) <> 'BAL' AND upper(ifnull(o.charpay, '')) <> 'CHECK (BAD)'"
          " GROUP BY o.paycode, o.duedate),"
          " lines AS ("
          " SELECT j.member, j.duedate, j.credits, p.payment FROM journal j"
          " LEFT JOIN paid p ON p.member = j.member AND p.duedate = j.duedate),"
          " dues AS ("
          " SELECT member,"
          "  sum(CASE WHEN (CASE WHEN strftime('%w', duedate) = '0' THEN date(duedate, '+1 day') ELSE "
          "duedate END)"
          "   < ?1 THEN credits END) AS credits,"
          "  sum(CASE WHEN (CASE WHEN strftime('%w', duedate) = '0' THEN date(duedate, '+1 day') ELSE "
          "duedate END)"
          "   < ?1 THEN payment END) AS payment,"
          "  max(CASE WHEN duedate <= ?1 THEN duedate END) AS lastdue"
          " FROM lines GROUP BY member)"
          " SELECT m."
        + members_table::Code + ", m." + members_table::LastName + ", m." + members_table::FirstName + ", m."
        + members_table::MiddleName + ", m." + members_table::Telephone
        + ", ifnull(d.credits, 0) - ifnull(d.payment, 0), d.lastdue, ";
    sql += withSms ? "(SELECT count(*) FROM sms.members s WHERE s.idno = m."
            + std::string(members_table::Code) + " AND date(s.duedate) = d.lastdue)"
                   : std::string("0");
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
        Query q(db,
            std::string("SELECT ") + members_table::Code + " FROM korb." + members_table::Table + " ORDER BY "
                + members_table::Code);
        while (q.next())
            codes << q.text(0);
    }
    const int total = int(codes.size());
    const std::string sql = chunkStatement(withSms);
    const QString cut = u"23:59:59"_s;
    for (int start = 0; start < total; start += ChunkSize) {
        if (progress && !progress(start, total)) {
            build.stopped = true;
            break;
        }
        const int end = std::min(total, start + ChunkSize) - 1;
        Query q(db, sql, cutoff, codes[start], codes[end], cut);
        while (q.next()) {
            const double amount = roundToCents(q.number(5));
            if (amount <= 0)
                continue;
            PastDueRow row;
            row.idNo = q.text(0);
            row.member = q.text(1) + u", "_s + q.text(2) + u" ("_s + q.text(3) + u") - "_s + row.idNo;
            row.telno = q.text(4);
            row.amountDue = amount;
            row.lastDueDate = q.date(6);
            row.sentCount = int(q.integer(7));
            build.rows << row;
            if (limit > 0 && build.rows.size() >= limit)
                break;
        }
        if (limit > 0 && build.rows.size() >= limit)
            break;
    }
    if (progress && !build.stopped)
        progress(total, total);
    return build;
}

void writePastDueTable(const QString& reportDatabase, const QList<PastDueRow>& rows)
{
    Database db(reportDatabase);
    Transaction tx(db);
    db.exec("DELETE FROM duedates");
    Query insert(
        db, "INSERT INTO duedates (outlet, member, duedate, credits, payment) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (const PastDueRow& row : rows) {
        insert.reset();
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
    Query q(db, "SELECT outlet, member, duedate, credits, payment FROM duedates ORDER BY member");
    while (q.next()) {
        PastDueRow row;
        row.telno = q.text(0);
        row.member = q.text(1);
        row.idNo = memberCodeOfListRow(row.member);
        row.lastDueDate = q.date(2);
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
    return member.right(6);
}

} // namespace drav
