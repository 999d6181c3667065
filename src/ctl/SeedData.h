#pragma once

#include <QDate>
#include <QString>

namespace drav {
class Database;
} // namespace drav

namespace drav::ctl {

// The starting library of a new installation: statuses, item descriptions and types, items with dated
// prices, the standard areas, volume discount and surcharge brackets. Schedules are generated separately.
// Runs inside the caller's transaction.
void seedLibrary(Database& library, int year);

// Adds an area for the branch when none carries its name; returns the branch's area code.
QString ensureBranchArea(Database& library, const QString& branch);

// A realistic demo branch: about sixty members with uplines in the transaction database (link table chosen
// as every reader chooses it) and users of every level in the user database, who all start with the given
// password hash (the supervisor's: the demo has no built-in password). Returns the counts.
struct DemoCounts
{
    int members = 0;
    int users = 0;
};
DemoCounts seedDemoBranch(Database& transaction, Database& users, const QString& branch,
    const QString& passwordHash, const QDate& today);

// Documents of the demo branch, dated in the last weeks of the year up to today: submitted D.R.s that stock
// the branch's outlet, an S.T.R. to another outlet, T.R.A.s of every type (cash ones with their cash numbers,
// a few still unsubmitted) with due dates from the library's schedules, and a replacement against a
// submitted I.O.U. The encoder is member 000001, whom the demo's SUPERVISOR stands for. Runs inside the
// caller's transaction on the transaction database; the library is only read.
struct DemoDocumentCounts
{
    int tras = 0;
    int drs = 0;
    int strs = 0;
    int reps = 0;
};
DemoDocumentCounts seedDemoDocuments(Database& transaction, const QString& libraryDatabase,
    const QString& areaCode, int year, const QDate& today);

} // namespace drav::ctl
