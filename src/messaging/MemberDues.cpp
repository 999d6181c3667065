/*
 * Works out a member's dues for the SMS alerts. memberDuesToday and memberDuesForCutoff first look
 * up the member's newest T.R.A. in the transaction database and report nothing owed when there is
 * none. Otherwise, duesFromJournal has BuildJournal build the member's journal, and only then do
 * ComputeAmountDue and CountAlertsForDueDate read the report database's journal table. That order
 * is required, because both readers see only what the last build left there.
 */
#include "messaging/MemberDues.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "messaging/SmsStore.h"
#include "records/TraStore.h"

#include <QFileInfo>

namespace drav {

namespace {

QDate effectiveDue(const QDate& due)
{
    // A Sunday due date counts as the following Monday. For example, a row due on Sunday the 7th
    // is not yet past due on Monday the 8th, because 8 >= 8 skips it.
    return due.dayOfWeek() == Qt::Sunday ? due.addDays(1) : due;
}

// The journal as the alerts read it: dues view, payments at any date, the whole of each day.
void buildAlertJournal(const AccountFiles& files, const QString& idNo, const QDate& journalAsOf)
{
    AccountContext context;
    context.asOf = journalAsOf;
    context.duesView = true;
    context.paymentsAtAnyDate = true;
    BuildJournal(files, context, idNo, JournalDocument::Tra);
}

MemberDues duesFromJournal(const AccountFiles& files, const QString& smsDatabase, const QString& idNo,
    const QDate& journalAsOf, const QDate& asOf, const QDate& today)
{
    MemberDues dues;
    dues.asOf = asOf;
    // hasTra is set only on this path; both no-T.R.A. branches leave it false.
    dues.hasTra = true;
    buildAlertJournal(files, idNo, journalAsOf);
    dues.amountDue = ComputeAmountDue(files.reportDatabase, asOf, today);
    const AlertCount count = CountAlertsForDueDate(files.reportDatabase, smsDatabase, idNo, asOf, today);
    dues.lastDueDate = count.lastDueDate;
    dues.alertCount = count.count;
    return dues;
}

} // namespace

double ComputeAmountDue(const QString& reportDatabase, const QDate& asOf, const QDate& today)
{
    // An invalid as-of date means today.
    const QDate date = asOf.isValid() ? asOf : today;
    Database db(reportDatabase, Database::Mode::ReadOnly);
    Query rows(db, "SELECT credits, payment, duedate FROM journal WHERE ifnull(paid, 0) = 0");
    double credits = 0;
    double payments = 0;
    while (rows.next()) {
        const QDate due = rows.date(2);
        // Rows without a valid due date are skipped, and only rows due strictly before the date
        // count. For example, credits 500 and 500 with a payment of 200 on two past-due rows give
        // 800.
        if (!due.isValid() || effectiveDue(due) >= date)
            continue;
        if (!rows.isNull(0))
            credits += rows.number(0);
        if (!rows.isNull(1))
            payments += rows.number(1);
    }
    // The sum is rounded to cents and may be negative when payments exceed credits.
    return roundToCents(credits - payments);
}

AlertCount CountAlertsForDueDate(const QString& reportDatabase, const QString& smsDatabase,
    const QString& idNo, const QDate& asOf, const QDate& today)
{
    AlertCount result;
    {
        Database db(reportDatabase, Database::Mode::ReadOnly);
        // This takes the latest due date on or before the as-of date; the inner scope closes the
        // report database before the SMS database is opened.
        Query q(db, "SELECT duedate FROM journal WHERE duedate <= ?1 ORDER BY duedate DESC LIMIT 1", asOf);
        if (q.next())
            result.lastDueDate = q.date(0);
    }
    if (!result.lastDueDate.isValid()) {
        result.lastDueDate = today;
        return result;
    }
    // A missing SMS database file gives a count of 0 instead of an open attempt.
    if (!QFileInfo(smsDatabase).isFile())
        return result;
    Database sms(smsDatabase, Database::Mode::ReadOnly);
    result.count = SmsStore(sms).countForDueDate(idNo, result.lastDueDate);
    return result;
}

MemberDues memberDuesForCutoff(const AccountFiles& files, const QString& smsDatabase, const QString& idNo,
    const QDate& cutoff, const QDate& today)
{
    std::optional<QDate> traDue;
    {
        Database korb(files.transactionDatabase, Database::Mode::ReadOnly);
        // Only a T.R.A. due on or before the cut-off counts, so later ones do not move the
        // journal's date.
        traDue = TraStore(korb).newestDueDateOfMember(idNo, cutoff);
    }
    if (!traDue) {
        MemberDues none;
        none.asOf = cutoff;
        none.lastDueDate = today;
        return none;
    }
    return duesFromJournal(files, smsDatabase, idNo, *traDue, cutoff, today);
}

MemberDues memberDuesToday(
    const AccountFiles& files, const QString& smsDatabase, const QString& idNo, const QDate& today)
{
    std::optional<DocumentHeader> newest;
    {
        Database korb(files.transactionDatabase, Database::Mode::ReadOnly);
        newest = TraStore(korb).newestOfMember(idNo);
    }
    if (!newest) {
        MemberDues none;
        none.asOf = today;
        none.lastDueDate = today;
        return none;
    }
    // An invalid due date on the newest T.R.A. falls back to today as the journal's as-of date.
    const QDate journalAsOf = newest->dueDate.isValid() ? newest->dueDate : today;
    return duesFromJournal(files, smsDatabase, idNo, journalAsOf, today, today);
}

} // namespace drav
