/*
 * Builds the SQL text of the many-member journal. newest keeps each member's latest candidate
 * T.R.A. in the range. journal sums the nets of submitted O.T.C. T.R.A.s per due date, up to that
 * T.R.A.'s due date, leaving out outlet 000099. paid sums payments per due date, leaving out "BAL"
 * and "CHECK (BAD)" rows. lines left-joins the two.
 */
#include "cashier/MembersJournal.h"

#include "cashier/JournalConnection.h"

namespace drav::journal_sql {

// candidate is pasted as is ahead of further AND terms, so a condition containing OR must come
// parenthesized.
std::string membersJournal(const std::string& candidate, const char* firstMember, const char* lastMember)
{
    const std::string submitted = traFilter(TraFilter::SubmittedOnly, "t");
    // rowid breaks ties between T.R.A.s with the same date and time, so rn = 1 picks one row per
    // member.
    return std::string(
               "WITH newest AS ("
               " SELECT member, trano, jdate, name FROM ("
               "  SELECT NameCode AS member, TRANo AS trano, duedate AS jdate, namedesc AS name,"
               "   row_number() OVER (PARTITION BY NameCode ORDER BY Dates DESC, times DESC, rowid) AS rn"
               "  FROM korb.TRA WHERE ")
        + candidate + " AND NameCode >= " + firstMember + " AND NameCode <= " + lastMember
        + ") WHERE rn = 1),"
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
          " LEFT JOIN paid p ON p.member = j.member AND p.duedate = j.duedate)";
}

std::string sundayMoved(const std::string& date)
{
    // strftime's %w gives '0' for Sunday, so a Sunday date becomes the following Monday; any other
    // date passes through unchanged.
    return "(CASE WHEN strftime('%w', " + date + ") = '0' THEN date(" + date + ", '+1 day') ELSE " + date
        + " END)";
}

} // namespace drav::journal_sql
