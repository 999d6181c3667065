#pragma once

#include "messaging/SmsAlerts.h"

#include <QDate>
#include <QString>

namespace drav {

struct MemberAccountView;

class Prompter;

// What the screen that opens the SMS screen hands it, and what it gets back.
struct AlertContext
{
    QString idNo;
    QString displayName; // "Mr. "/"Ms. " + name
    QString number;
    QDate asOf;
    double amountDue = 0;
    QDate lastDueDate;
    int alertCount = 0; // alerts already logged for the last due date
    QString message; // the prepared text, or viewOnlyMarker()
    bool viewOnly = false;
    QString resultText; // after the screen: the result of the last send, empty when nothing was sent
};

// How opening the SMS screen for a member of the member view went.
struct AlertOpening
{
    std::optional<AlertContext> context; // set when the screen may open
    QString refusal; // otherwise what the message window says
};

// The member view's alert as of today: the amount due from the member's journal (nothing owed without a
// T.R.A.), the number from the member record (SMS number, else the second telephone), the prepared message.
AlertOpening prepareMemberAlert(const SmsAlertPlace& place, const QString& idNo, const QDate& today);

// What the cashier screen knows of the member's dues when it asks for the SMS screen.
struct CashierAlertRequest
{
    enum class Dues {
        Owing, // an amount is due
        NoDues, // nothing due as of the date
        FullyPaid, // the latest due is paid
        NoTra, // the member has no T.R.A.
    };
    QString idNo;
    QDate asOf;
    double amountDue = 0;
    QString message; // the prepared text (greeting included)
    Dues dues = Dues::Owing;
};

// The request of the cashier's displayed member: the past-due balance of the dues as of their date and the
// prepared SMS text; no T.R.A. when the ledger is empty, fully paid when the reminder's ledger line is paid,
// owing when a past-due balance remains, else no dues.
CashierAlertRequest cashierAlertRequest(const MemberAccountView& view);

// The cashier screen's opening: with nothing due the user is asked whether to view the history only (Yes
// opens the screen in view-only mode, No opens nothing); a member without a usable number gets a typed one
// (askTypedNumber; cancelling opens nothing). The alert count is read from the cashier's finished journal.
std::optional<AlertContext> prepareCashierAlert(
    const SmsAlertPlace& place, const CashierAlertRequest& request, Prompter& prompter, const QDate& today);

// The SMS screen's title: the alert count for the as-of date, or the view-only title.
QString smsScreenTitle(const AlertContext& context);
// "n chars" / "n char" (trimmed message of at most one character) / empty for an empty message.
QString smsCharacterCount(const QString& message);
// "Send SMS to N = F5", "Send SMS = F5" without a number, "SMS is Disabled" in view-only mode.
QString smsSendLine(const AlertContext& context);
// The message label by the user's level (5 may edit) or the view-only label.
QString smsMessageLabel(const AlertContext& context, bool mayEdit);

// What pressing send on the SMS screen did.
struct ScreenSend
{
    QString refusal; // a rule refused the send: shown, nothing sent
    QString cleanedMessage; // the message as cleaned, shown again on the screen
    AlertOutcome outcome;
    bool attempted = false; // the gateway was called
};
// The rules of the send in order (view-only, fully paid, cleaned length), then the send with its log.
ScreenSend sendFromScreen(SmsAlertDispatch& dispatch, AlertContext& context, const QString& typedMessage);

} // namespace drav
