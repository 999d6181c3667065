#pragma once

#include "cashier/AccountJournal.h"
#include "foundation/ActionOutcome.h"
#include "records/Receipt.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace drav {

class Clock;
class Prompter;
class Settings;
struct Session;

// The payment types in the order the type field cycles through them.
// The type after the given one ("REBATES" is followed by "CASH"; an unknown type by "CASH").
QString nextPaymentType(const QString& type);

// An amount typed in the payment panel or the P.R. editor: those boxes take digits, "," and "." only, so a
// sign or any other character makes the text not a number there. nullopt when it is not one.
std::optional<double> typedAmount(const QString& text);

// The ledger line's first column: the purchase month ("Jan" to "Dec", "Unknown" otherwise) and the due
// date's weekday (" - Sun" to " - Sat", "XXX" without a date).
QString ledgerDayText(const JournalLine& line);

// What the cashier screen shows for the displayed member (DisplayMember).
struct MemberAccountView
{
    QString code;
    QString name; // last name, ", ", first name and middle initial with a point
    QString newestTra; // the member's newest T.R.A., empty when none
    QList<JournalLine> ledger; // the journal, unpaid lines first; empty without T.R.A.s or library
    // The "Payment = F5" button: the ledger's first line exists and is unpaid.
    bool paymentButton() const { return !ledger.isEmpty() && !ledger.first().paid; }

    Dues dues; // all zero with an empty ledger
    QDate asOf; // the credit-as-of date of the dues panel
    Money pastDueBalance; // remembered for the SMS screen
    QString smsText;
    QDate reminderDueDate; // the latest ledger due date on or before the as-of date, else today
    int smsCount = 0; // SMS alerts already sent for that due date
    // The ledger line of the reminder due date is paid: the member is fully paid for the latest due.
    bool reminderLinePaid() const
    {
        for (const JournalLine& line : ledger)
            if (line.dueDate == reminderDueDate)
                return line.paid;
        return false;
    }
};

// The amount due of a payment without T.R.A. record: the most such a payment accepts.
inline constexpr Money WithoutTraAmountDue = Money::fromCents(9'999'999'900);

// The payment panel and the screen values of a payment being entered.
struct PaymentPanel
{
    enum class Kind {
        Closed,
        LedgerLine, // a T.R.A. line of the ledger (dark orange)
        WithoutTra, // a payment without T.R.A. record (olive)
    };
    enum class Field { Amount, Surcharge, Type, Remarks };

    Kind kind = Kind::Closed;
    QString memberCode;
    JournalLine line; // the ledger line paid
    QDate paymentDate;
    Settlement settlement; // of the line on the payment date
    Money amountDue; // WithoutTraAmountDue for a payment without T.R.A. record
    Money promptGranted;
    double surchargeRate = 0;

    // The fields as typed.
    QString amount = QStringLiteral("0.00");
    QString surcharge = QStringLiteral("0.00");
    QString type = QStringLiteral("CASH");
    QString remarks;

    QString information; // the information box, lines separated by "\n"
    QString postCaption; // "POST T.R.A. PAYMENT = F2" or "POST CASH PAYMENT = F2"
};

// The OFR row a posting writes.
using PostedPayment = Receipt;

// How PostPayment ended: posted (done) with the row written, or refused with the message shown and the field
// the cursor goes to.
struct PostOutcome : ActionOutcome<PostOutcome, PaymentPanel::Field>
{
    PostedPayment payment; // the row written
};

// The cashier's payment rules (PayForm) without the window: displaying a member's account and dues,
// starting a payment on the ledger's first line or without T.R.A. record, the payment date override and the
// posting of a P.R. into OFR. Questions and notices go through the prompter.
class PaymentPosting
{
public:
    PaymentPosting(const Session& session, const Settings& settings, const Clock& clock, Prompter& prompter,
        QString reportDatabase);

    // The displayed member's account: runs ComputeAccount for the member's newest T.R.A. as of its date (dues
    // view, payments at any date, hold mark kept), reads the ledger and the dues as of today, the SMS text
    // and the SMS count. A member that does not exist gives nullopt.
    std::optional<MemberAccountView> DisplayMember(const QString& memberCode);
    // The dues panel for another credit-as-of date (F9): dues, SMS text and SMS count again; nothing stored.
    void showDuesAsOf(MemberAccountView& view, const QDate& asOf) const;
    // Change Credit-As-Of Date (F9): the library must exist (else its warning); the date is asked until a
    // date or an empty answer. Returns the date, or nullopt when cancelled or refused.
    std::optional<QDate> askCreditAsOf();

    // Refused in the online read-only mode.
    std::optional<QString> onlineRefusal() const;

    // The member list's current row and the two buttons' captions, for the consistency check of a payment.
    struct ListSelection
    {
        QString name;
        QString code;
        QString displayButtonCaption;
        QString recordButtonCaption;
    };

    // Starts a payment on the ledger's first line (the "Payment = F5" button). Returns the refusal (the
    // online mode, or the consistency warning when the list's current row is not the displayed member);
    // nothing happens (nullopt and a closed panel) when the ledger is empty or its first line is paid.
    std::optional<QString> startLinePayment(
        const MemberAccountView& view, PaymentPanel& panel, const ListSelection* selected = nullptr) const;
    // Starts a payment without T.R.A. record, with the same refusals.
    std::optional<QString> startWithoutTra(
        const MemberAccountView& view, PaymentPanel& panel, const ListSelection* selected = nullptr) const;

    // Change date (F3): the right, then the override question asked until an acceptable answer. Returns
    // false when the user may not change the date (the person was told).
    bool changeDate(PaymentPanel& panel);
    // One answer to the override question: empty means today. Returns the refusal of a wrong answer (the
    // panel is then unchanged). The right is not checked here: see dateRefusal().
    std::optional<QString> applyPaymentDate(PaymentPanel& panel, const QString& answer) const;
    // "Sorry, You are restricted to use this Option." unless the level is 3 or more and "Restrict Date
    // Editing of Provisional Receipts" is off.
    std::optional<QString> dateRefusal() const;
    // The override question's prompt and default answer for the panel.
    QString overridePrompt(const PaymentPanel& panel) const;
    QString overrideDefault(const PaymentPanel& panel) const;

    // PostPayment (F2): every validation in order, then the OFR row with a fresh P.R. number in one
    // transaction. The refused field is reset as the screen resets it. Refusals are also shown through the
    // prompter. After a posting the panel is closed; the caller displays the member again.
    PostOutcome PostPayment(PaymentPanel& panel);

    // The tag added to the remarks: empty for a user below level 4 working on another branch's database;
    // otherwise " " + the user's outlet (its first four characters when the active branch name has four or
    // more) + "-" + the user name.
    static QString encoderTag(const Session& session);
    // The SMS texts of the cashier (cut to 144 characters).
    static QString fullyPaidSms(const QDate& today, const QString& branch);
    static QString dueSms(const QDate& asOf, Money pastDueBalance, const QString& branch);
    // The warning shown when the member list's selected row is not the displayed member.
    static QString consistencyWarning(const QString& displayedName, const QString& displayedCode,
        const QString& selectedName, const QString& displayButtonCaption, const QString& recordButtonCaption);

    AccountFiles files() const;

private:
    void settle(PaymentPanel& panel) const;
    static std::optional<QString> consistencyRefusal(
        const MemberAccountView& view, const ListSelection* selected);
    QString informationForLine(const PaymentPanel& panel) const;
    QString informationWithoutTra(const PaymentPanel& panel) const;
    int smsCount(const QString& memberCode, const QDate& dueDate) const;
    PostOutcome refuse(PaymentPanel::Field field, const QString& message);

    const Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    Prompter& m_prompter;
    QString m_reportDatabase;
    AccountContext m_context;
};

} // namespace drav
