/*
 * Prepares the SMS screen's context from either of two openers, formats the screen's texts from
 * that context, and carries out a send. prepareMemberAlert refuses a member without a usable
 * number and otherwise reads the dues as of today. cashierAlertRequest turns the cashier's
 * displayed account into a request, and prepareCashierAlert turns that request into a context,
 * asking the user when nothing is due or when the number is unusable. The title, count, send-line
 * and label helpers only read the context. sendFromScreen applies the send rules and writes the
 * gateway's result text back into the same context for the opener.
 */
#include "messaging/AlertContext.h"

#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "messaging/MemberDues.h"
#include "messaging/SmsText.h"
#include "messaging/TypedNumber.h"
#include "payments/PaymentPosting.h"
#include "records/MemberStore.h"

using namespace Qt::StringLiterals;

namespace drav {

AlertOpening prepareMemberAlert(const SmsAlertPlace& place, const QString& idNo, const QDate& today)
{
    AlertOpening opening;
    const SmsAddressee who = MemberSmsAddressee(place.files.transactionDatabase, idNo);
    // The blank check comes before isUsableSmsNumber, so a missing number gets its own message
    // instead of being quoted back as invalid.
    if (who.number.trimmed().isEmpty()) {
        opening.refusal = u"There's no cellphone number found.\nPlease update Member details."_s;
        return opening;
    }
    if (!isUsableSmsNumber(who.number)) {
        opening.refusal = who.number + u"\nis an invalid cellphone number.\nPlease update Member details."_s;
        return opening;
    }
    // A member without a T.R.A. still opens the screen, with 0 due and today as the due date;
    // sendFromScreen later refuses any send for that zero amount.
    const MemberDues dues = memberDuesToday(place.files, place.smsDatabase, idNo, today);
    AlertContext c;
    c.idNo = idNo;
    c.displayName = who.name;
    c.number = who.number;
    c.asOf = today;
    c.amountDue = dues.amountDue;
    c.lastDueDate = dues.lastDueDate;
    c.alertCount = dues.alertCount;
    // The prepared text is today's due message for the amount and branch, wrapped in a greeting to
    // the addressee's name.
    c.message = greetedMessage(who.name, dueMessage(today, dues.amountDue, place.branch));
    opening.context = c;
    return opening;
}

std::optional<AlertContext> prepareCashierAlert(
    const SmsAlertPlace& place, const CashierAlertRequest& request, Prompter& prompter, const QDate& today)
{
    // Unlike the member path, a missing or unusable number is not refused here; it only matters
    // once the member turns out to owe something.
    const SmsAddressee who = MemberSmsAddressee(place.files.transactionDatabase, request.idNo);
    AlertContext c;
    c.idNo = request.idNo;
    c.displayName = who.name;
    c.number = who.number;
    // An invalid as-of date falls back to today, so the title, the question and the alert count
    // always have a date to show.
    c.asOf = request.asOf.isValid() ? request.asOf : today;
    c.amountDue = request.amountDue;
    c.message = request.message;
    const QString date = formatDate(c.asOf, patterns::numericDate);
    // A request marked Owing whose amount rounds to nothing also lands here. For example, 0.004
    // rounds to 0.00, and because its Dues value is Owing, the switch takes the default branch and
    // asks the "No DUES" question.
    if (request.dues != CashierAlertRequest::Dues::Owing || roundToCents(request.amountDue) <= 0) {
        QString question;
        switch (request.dues) {
        case CashierAlertRequest::Dues::FullyPaid:
            question = who.name + u"\nis Fully Paid as of "_s + date
                + u".\n\nNo SMS Alert is needed.\n\nDo you want to view SMS History only?"_s;
            break;
        case CashierAlertRequest::Dues::NoTra:
            question = u"No TRA found as of "_s + date + u" for:\n\n"_s + who.name
                + u".\nDo you want to view SMS History only?"_s;
            break;
        default:
            question = u"No DUES found as of "_s + date + u" for:\n\n"_s + who.name
                + u".\nDo you want to view SMS History only?"_s;
            break;
        }
        // Answering No returns no context, so the screen does not open; Yes opens it in view-only
        // mode.
        if (!prompter.messageBox(Prompter::Icon::Question, question, true))
            return std::nullopt;
        // View-only returns before the number check and the count, so alertCount stays 0 and
        // lastDueDate stays invalid.
        c.viewOnly = true;
        c.message = viewOnlyMarker();
        return c;
    }
    if (!isUsableSmsNumber(c.number)) {
        const std::optional<QString> typed = askTypedNumber(prompter, u"Morvane SMS"_s);
        if (!typed)
            return std::nullopt;
        c.number = *typed;
    }
    // The count is read from the report database's journal as the cashier last built it, using the
    // context's as-of date and not today.
    const AlertCount count
        = CountAlertsForDueDate(place.files.reportDatabase, place.smsDatabase, request.idNo, c.asOf, today);
    c.lastDueDate = count.lastDueDate;
    c.alertCount = count.count;
    return c;
}

QString smsScreenTitle(const AlertContext& context)
{
    if (context.viewOnly)
        return u"Morvane SMS Server.  "_s;
    const QString date = formatDate(context.asOf, patterns::numericDate);
    // The plural "s" is dropped only for exactly one alert: a count of 1 gives "Found 1 SMS
    // alert…", and a count of 3 gives "…alerts…".
    if (context.alertCount == 0)
        return u"No SMS alert yet for Credit as of "_s + date + u".  "_s;
    return u"Found "_s + formatNumber(context.alertCount, patterns::count) + u" SMS alert"_s
        + (context.alertCount == 1 ? u""_s : u"s"_s) + u" for Credit as of "_s + date + u".  "_s;
}

QString smsCharacterCount(const QString& message)
{
    // The count uses the untrimmed length, while the singular depends on the trimmed text having
    // at most one character; for example, "a" gives "1 char" and "ab" gives "2 chars".
    if (message.isEmpty())
        return {};
    return formatNumber(message.size(), patterns::count)
        + (message.trimmed().size() <= 1 ? u" char"_s : u" chars"_s);
}

QString smsSendLine(const AlertContext& context)
{
    if (context.viewOnly)
        return u"SMS is Disabled"_s;
    // A number that is blank after trimming gives the line without a number, not "Send SMS to  =
    // F5".
    if (context.number.trimmed().isEmpty())
        return u"Send SMS = F5"_s;
    return u"Send SMS to "_s + context.number + u" = F5"_s;
}

QString smsMessageLabel(const AlertContext& context, bool mayEdit)
{
    if (context.viewOnly)
        return u"SMS Message (For Viewing History Purposes Only.)"_s;
    return mayEdit ? u"SMS Message (Edit default message as you wish, min. of 40 chars.)"_s
                   : u"SMS Message (Only Admin can Edit default SMS, min. of 40 chars.)"_s;
}

ScreenSend sendFromScreen(SmsAlertDispatch& dispatch, AlertContext& context, const QString& typedMessage)
{
    ScreenSend send;
    // The rules run in order, and the first one that fails returns with attempted left false and
    // the default outcome.
    if (context.viewOnly) {
        send.refusal = u"SMS Alert sending is not allowed.\nFor Viewing Purposes Mode Only."_s;
        return send;
    }
    if (roundToCents(context.amountDue) <= 0) {
        send.refusal = u"Member is Fully Paid. SMS Alert sending is not allowed."_s;
        return send;
    }
    // Cleaning happens before the length check, so the limit applies to the cleaned text, which is
    // returned even on a length refusal so the screen can show it again.
    send.cleanedMessage = CleanSMS(typedMessage);
    if (!smsLengthAccepted(send.cleanedMessage)) {
        send.refusal = smsLengthWarning();
        return send;
    }
    AlertRequest request;
    request.idNo = context.idNo;
    request.displayName = context.displayName;
    // Only the request's copy of the number is trimmed; the context keeps the number as it was.
    request.number = context.number.trimmed();
    request.dueDate = context.lastDueDate;
    request.amount = context.amountDue;
    request.message = send.cleanedMessage;
    send.attempted = true;
    send.outcome = dispatch.send(request);
    // Each send overwrites resultText, so the opener sees the result of the last send only.
    context.resultText = send.outcome.resultText;
    return send;
}

CashierAlertRequest cashierAlertRequest(const MemberAccountView& view)
{
    CashierAlertRequest request;
    request.idNo = view.code;
    request.asOf = view.asOf;
    request.amountDue = view.pastDueBalance.toDouble();
    request.message = view.smsText;
    // The order decides the category: an empty ledger is NoTra before any other test, and a paid
    // reminder line is FullyPaid even while a balance remains. Only after those does a positive
    // balance mean Owing, and a zero or negative balance means NoDues.
    if (view.ledger.isEmpty())
        request.dues = CashierAlertRequest::Dues::NoTra;
    else if (view.reminderLinePaid())
        request.dues = CashierAlertRequest::Dues::FullyPaid;
    else if (view.pastDueBalance > Money {})
        request.dues = CashierAlertRequest::Dues::Owing;
    else
        request.dues = CashierAlertRequest::Dues::NoDues;
    return request;
}

} // namespace drav
