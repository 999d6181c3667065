#pragma once

#include "cashier/AccountJournal.h"
#include "messaging/PastDueList.h"

#include <QDate>
#include <QString>
#include <functional>

namespace drav {

class Clock;
class Settings;
class SmsGateway;

// Where the alerts of a branch and year are kept and counted, and who sends them.
struct SmsAlertPlace
{
    AccountFiles files; // the journal's files (transaction database, library, report database)
    QString smsDatabase; // the log and the outbox
    QString counterFile; // Holvard's smscount.txt
    QString accountCode;
    QString encoder; // user name of the sender
    QString branch; // the active branch, signed under the message
};

// One alert about a member's due.
struct AlertRequest
{
    QString idNo;
    QString displayName; // with "Mr. "/"Ms. "
    QString number; // where the message goes
    QString loggedNumber; // the number the log keeps (the list row's); empty: number
    QDate dueDate; // the due date the alert is about
    double amount = 0;
    QString message; // the whole text sent, greeting included
};

struct AlertOutcome
{
    QString resultText; // the gateway's result text; empty when nothing usable came back
    bool sent = false; // the success text came back and the alert is logged
    QString problem; // why nothing was sent (no SMS database, no gateway, no answer), for the user
};

// Sends alerts and keeps their trace: an outbox row before the request, then on success the log row and the
// outbox mark in one transaction, then the daily counter. A failure leaves no log row.
class SmsAlertDispatch
{
public:
    SmsAlertDispatch(SmsGateway& gateway, Settings& settings, const Clock& clock, SmsAlertPlace place);

    AlertOutcome send(const AlertRequest& request);
    // Alerts of an earlier run whose outcome is unknown (the program stopped after the request).
    int unknownCount() const;
    // Whether the member has such an alert for the due date.
    bool hasUnknown(const QString& idNo, const QDate& dueDate) const;

    const SmsAlertPlace& place() const { return m_place; }
    SmsGateway& gateway() { return m_gateway; }

private:
    SmsGateway& m_gateway;
    Settings& m_settings;
    const Clock& m_clock;
    SmsAlertPlace m_place;
};

// The batch of the past-due list.
struct BatchOptions
{
    QDate cutoff;
    bool skipAlreadySent = true; // the ticked check box
    bool resendUnknown = false; // send rows whose earlier outcome is unknown again
};

struct BatchResult
{
    int sent = 0;
    int skippedUnknown = 0; // rows not sent because an earlier alert's outcome is unknown
    bool stopped = false;
};

// Called after each row with the rows done, all rows and the alerts sent; false stops the batch.
using BatchProgress = std::function<bool(int done, int total, int sent)>;

// Sends the due alert to each listed row in name order whose number has 11 characters and, when asked, whose
// sent count is 0. Each success is logged with the figures recomputed for the cut-off. Failures are skipped.
BatchResult sendPastDueAlerts(SmsAlertDispatch& dispatch, const QList<PastDueRow>& rows,
    const BatchOptions& options, const Clock& clock, const BatchProgress& progress = {});

// The final messages of a batch.
QString batchFinishedMessage(int sent, const QDate& cutoff);

} // namespace drav
