#pragma once

#include "cashier/AccountJournal.h"

#include <QDate>
#include <QString>

// A member's dues as the SMS alerts state them, from the member's journal (the cashier's BuildJournal).
namespace drav {

// The amount due as of a date over the finished journal of the report database: the unpaid rows whose due
// date (a Sunday counting as the Monday after) is before the date, credits less payments, to the centavo.
// A null date means today.
double ComputeAmountDue(const QString& reportDatabase, const QDate& asOf, const QDate& today);

// The due date an alert is about and how many alerts the member already has for it.
struct AlertCount
{
    QDate lastDueDate; // the journal's last due date on or before the as-of date; today when there is none
    int count = 0; // log rows of the member for that due date; 0 without a due date or an SMS database
};
AlertCount CountAlertsForDueDate(const QString& reportDatabase, const QString& smsDatabase,
    const QString& idNo, const QDate& asOf, const QDate& today);

// Everything an alert about a member needs as of a date.
struct MemberDues
{
    bool hasTra = false;
    QDate asOf;
    double amountDue = 0;
    QDate lastDueDate;
    int alertCount = 0;
};

// As of a cut-off (the past-due list): the journal is built as of the due date of the member's newest T.R.A.
// due on or before the cut-off; without one the member owes nothing.
MemberDues memberDuesForCutoff(const AccountFiles& files, const QString& smsDatabase, const QString& idNo,
    const QDate& cutoff, const QDate& today);

// As of today (the member view): the journal is built as of the due date of the member's newest T.R.A.
MemberDues memberDuesToday(
    const AccountFiles& files, const QString& smsDatabase, const QString& idNo, const QDate& today);

} // namespace drav
