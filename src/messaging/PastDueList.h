#pragma once

#include "cashier/AccountJournal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace drav {

// One member of the past-due list (a row of the report database's duedates table).
struct PastDueRow
{
    QString idNo;
    QString member; // lastname ", " firstname " (" middlename ") - " idno
    QString telno; // the member record's SMS number as stored
    QDate lastDueDate; // the last due date on or before the cut-off
    double amountDue = 0; // as of the cut-off, to the centavo
    int sentCount = 0; // alerts already logged for that due date
};

// Called between steps with the members done and all members; returns false to stop the build.
using PastDueProgress = std::function<bool(int done, int total)>;

struct PastDueBuild
{
    QList<PastDueRow> rows; // in member code order, at most the limit
    bool stopped = false;
};

// The members with an amount due as of the cut-off, in member code order, up to the limit (0 = no limit).
// Computes every member's journal in a few set-based statements, chunk by chunk of members, with the same
// figures BuildJournal and ComputeAmountDue give one member at a time (a member counts from the due date of
// the newest T.R.A. due on or before the cut-off). The SMS database gives the sent counts (0 when it is
// missing).
PastDueBuild computePastDues(const AccountFiles& files, const QString& smsDatabase, const QDate& cutoff,
    int limit, const PastDueProgress& progress = {});

// Empties duedates of the report database and writes the rows, in one transaction.
void writePastDueTable(const QString& reportDatabase, const QList<PastDueRow>& rows);
// The list as the screen reads it back: "order by member".
QList<PastDueRow> readPastDueTable(const QString& reportDatabase);
// Empties the list (the screen does it when it opens).
void clearPastDueTable(const QString& reportDatabase);

// The member code at the end of a list row's member text (its last six characters).
QString memberCodeOfListRow(const QString& member);

} // namespace drav
