/*
 * Sends single due alerts through the gateway and runs the batch over the past-due list, keeping a
 * trace of each alert in the SMS database. SmsAlertDispatch::send writes a pending outbox row,
 * releases the database, waits on the gateway, then reopens the database to mark the row failed or
 * to log it as sent. It bumps the daily counter only after a success is logged. sendPastDueAlerts
 * filters the list rows, recomputes each member's figures just before sending, and hands every
 * request to the same dispatch, so batch and single sends share one trace.
 */
#include "messaging/SmsAlerts.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Settings.h"
#include "messaging/MemberDues.h"
#include "messaging/SmsCounter.h"
#include "messaging/SmsGateway.h"
#include "messaging/SmsResult.h"
#include "messaging/SmsStore.h"
#include "messaging/SmsText.h"
#include "records/MemberStore.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace drav {

namespace {

QString smsDatabaseMissing()
{
    return u"SMS Database not found."_s;
}

} // namespace

SmsAlertDispatch::SmsAlertDispatch(
    SmsGateway& gateway, Settings& settings, const Clock& clock, SmsAlertPlace place)
    : m_gateway(gateway)
    , m_settings(settings)
    , m_clock(clock)
    , m_place(std::move(place))
{ }

AlertOutcome SmsAlertDispatch::send(const AlertRequest& request)
{
    AlertOutcome outcome;
    // Without the log an accepted alert could not be kept, and the next batch would send it again.
    if (!QFileInfo(m_place.smsDatabase).isFile()) {
        outcome.problem = smsDatabaseMissing();
        return outcome;
    }
    // The block ends this first Database and SmsStore before the gateway call, which may block
    // until its time-out; a new pair is opened afterwards.
    qint64 outboxId = 0;
    {
        Database db(m_place.smsDatabase);
        SmsStore store(db);
        // Whoever sends again for a member and due date whose earlier alert has an unknown outcome has
        // chosen to (the screen asked, dravctl was given --yes, the batch --resend-unknown): that earlier
        // row is settled here, for every caller, so the question does not come back.
        while (const auto earlier = store.unknownFor(request.idNo, request.dueDate))
            store.markAbandoned(earlier->id);
        OutboxEntry pending;
        pending.idNo = request.idNo;
        pending.telno = request.number;
        pending.dueDate = request.dueDate;
        pending.message = request.message;
        pending.created = m_clock.now();
        // The returned id is what markFailed or logSent later updates.
        outboxId = store.addPending(pending);
    }
    outcome.resultText
        = m_gateway.SendSMSMessage(request.number.trimmed(), request.message, m_place.accountCode);
    Database db(m_place.smsDatabase);
    SmsStore store(db);
    if (!isSmsSuccess(outcome.resultText)) {
        // A problem is given only for an empty result; a refusal such as "Invalid Number." already
        // explains itself in resultText.
        outcome.problem = outcome.resultText.isEmpty() ? m_gateway.lastProblem() : QString();
        store.markFailed(outboxId);
        return outcome;
    }
    SmsLogEntry entry;
    entry.idNo = request.idNo;
    entry.clientName = loggedClientName(request.displayName);
    // An empty loggedNumber logs the trimmed number the message went to.
    entry.telno = request.loggedNumber.isEmpty() ? request.number.trimmed() : request.loggedNumber;
    const QDateTime now = m_clock.now();
    // Drops the milliseconds, so 14:05:09.734 is logged as 14:05:09.
    entry.smsDate = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    entry.dueDate = request.dueDate;
    entry.amount = request.amount;
    entry.encoder = m_place.encoder;
    store.logSent(outboxId, entry);
    outcome.sent = true;
    // The counter's returned text is not used here; a failed counter write does not undo the sent
    // alert.
    CountSentToday(m_place.counterFile, m_settings, now.date(), true);
    return outcome;
}

int SmsAlertDispatch::unknownCount() const
{
    // A missing SMS database reports no unknown alerts rather than a problem.
    if (!QFileInfo(m_place.smsDatabase).isFile())
        return 0;
    Database db(m_place.smsDatabase, Database::Mode::ReadOnly);
    return int(SmsStore(db).unknown().size());
}

bool SmsAlertDispatch::hasUnknown(const QString& idNo, const QDate& dueDate) const
{
    if (!QFileInfo(m_place.smsDatabase).isFile())
        return false;
    Database db(m_place.smsDatabase, Database::Mode::ReadOnly);
    return SmsStore(db).unknownFor(idNo, dueDate).has_value();
}

BatchResult sendPastDueAlerts(SmsAlertDispatch& dispatch, const QList<PastDueRow>& rows,
    const BatchOptions& options, const Clock& clock, const BatchProgress& progress)
{
    BatchResult result;
    const SmsAlertPlace& place = dispatch.place();
    const QDate today = clock.now().date();
    int done = 0;
    for (const PastDueRow& row : rows) {
        // Progress is asked before each row with the rows finished so far, so false stops before
        // that row is sent. With 3 rows the calls are (0,3,…), (1,3,…), (2,3,…), then (3,3,…)
        // after the loop.
        if (progress && !progress(done, int(rows.size()), result.sent)) {
            result.stopped = true;
            break;
        }
        ++done;
        // Only the length is checked, so a row with an 11-character number is tried even if it has
        // non-digits. A skipped row still counts as done, but not as sent or skipped-unknown.
        if (row.telno.size() != sms::NumberLength)
            continue;
        if (options.skipAlreadySent && row.sentCount != 0)
            continue;
        // The member code comes from the last six characters of the member text.
        const QString idNo = memberCodeOfListRow(row.member);
        // The unknown check uses the list row's due date, and send then abandons pending rows for
        // the request's due date, which may be the recomputed one.
        if (dispatch.hasUnknown(idNo, row.lastDueDate)) {
            if (!options.resendUnknown) {
                ++result.skippedUnknown;
                continue;
            }
        }
        const SmsAddressee who = MemberSmsAddressee(place.files.transactionDatabase, idNo);
        AlertRequest request;
        request.idNo = idNo;
        request.displayName = who.name;
        request.number = who.number;
        request.loggedNumber = row.telno;
        request.dueDate = row.lastDueDate;
        request.amount = row.amountDue;
        request.message = greetedMessage(who.name, dueMessage(row.lastDueDate, row.amountDue, place.branch));
        // The log keeps the figures as they stand when the gateway accepted the alert.
        const AlertOutcome outcome = [&] {
            const MemberDues now
                = memberDuesForCutoff(place.files, place.smsDatabase, idNo, options.cutoff, today);
            if (now.hasTra) {
                request.dueDate = now.lastDueDate;
                request.amount = now.amountDue;
            }
            return dispatch.send(request);
        }();
        // A failed send is neither counted nor retried; the loop moves on.
        if (outcome.sent)
            ++result.sent;
    }
    // Skipped when stopped, since that row's progress call has already been made.
    if (progress && !result.stopped)
        progress(done, int(rows.size()), result.sent);
    return result;
}

QString batchFinishedMessage(int sent, const QDate& cutoff)
{
    // With nothing sent, the message names the cut-off date instead of a count.
    if (sent == 0)
        return u"No SMS Alert Sent for Cut-Off Date: "_s + formatDate(cutoff, patterns::longDate) + u"."_s;
    return u"Finished sending "_s + QString::number(sent) + u" SMS Alert(s) to Member(s)."_s;
}

} // namespace drav
