#pragma once

#include <string>

// The account journal of many members at once, for the lists that need every member's dues (the past-due
// list of the SMS alerts, the past and current dues reports). It gives, for each member of a range of member
// codes, the same lines BuildJournal gives that member alone, in a few set-based statements on a journal
// connection (the transaction database attached as "korb").
namespace drav::journal_sql {

// The common table expressions of that journal: a statement adds its own SELECT after them.
//
//   newest (member, trano, jdate, name): per member of the range, the newest T.R.A. (by date, time and entry)
//       among those the condition `candidate` takes (written on korb.TRA's columns, unaliased); jdate is its
//       due date, which serves as the journal's as-of date, name the member's name on it;
//   lines (member, duedate, credits, payment): the member's journal per due date, as BuildJournal builds it
//       up to that as-of date with the whole day counted: the credits of the submitted O.T.C. T.R.A.s and the
//       payments at any date, bad checks and payments without a T.R.A. record left out (payment NULL when
//       nothing was paid).
//
// firstMember and lastMember are the statement's placeholders for the range of member codes ("?2", ":from").
std::string membersJournal(const std::string& candidate, const char* firstMember, const char* lastMember);

// The date expression with a Sunday moved to the Monday after it: a due date on a Sunday falls due on Monday.
std::string sundayMoved(const std::string& date);

} // namespace drav::journal_sql
