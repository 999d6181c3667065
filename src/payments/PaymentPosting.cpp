/*
 * Runs the cashier's payment workflow without a window. DisplayMember reads the member and the
 * newest T.R.A. from the transaction database, runs ComputeAccount into the report database and
 * reads the ledger back. showDuesAsOf then fills the dues, the SMS text and the SMS count from
 * that ledger. A payment starts on a PaymentPanel through startLinePayment or startWithoutTra, may
 * have its date changed through changeDate and applyPaymentDate (which settle a ledger line
 * again), and ends in PostPayment, which checks the typed fields in order and writes one receipt
 * row with a number inside a write transaction. The AccountContext m_context is read from the
 * settings once and has its per-call flags set again before each ComputeAccount.
 */
#include "payments/PaymentPosting.h"

#include "documents/DocumentRules.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Lookups.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "payments/ReceiptNumbers.h"
#include "records/AreaStore.h"
#include "records/MemberStore.h"
#include "records/PaymentType.h"
#include "records/ReceiptStore.h"
#include "records/TraStore.h"
#include "session/Session.h"

#include <QFileInfo>

namespace drav {

using namespace Qt::StringLiterals;

namespace {

// Upper bound in characters for both SMS texts: fullyPaidSms and dueSms cut the composed text with
// left(), so a long branch name loses its end.
constexpr int SmsLength = 144;

const QString NumericOnly = u"Only numeric values are allowed here."_s;
const QString DatesOnly = u"Only date values are allowed here."_s;
// Remarks of a payment without T.R.A. record; they are set when it starts and again each time its
// date is applied.
const QString NonTraRemarks = u"* Non-T.R.A. Record Payment *"_s;
// Remarks of a ledger-line payment whose date was typed in the override question; an empty answer
// clears them again.
const QString AdjustmentRemarks = u"* Adjustment P.R. *"_s;

// True only when the cleaned text parses as a payment type and isCheck accepts it; text that does
// not parse counts as not a check.
bool paidByCheck(const QString& type)
{
    const std::optional<PaymentType> t = parsePaymentType(CleanText(type));
    return t && isCheck(*t);
}

// Typed doubles become Money here, so the comparisons against amounts due are made in Money rather
// than in floating point.
Money cents(double amount)
{
    return Money::fromDouble(amount);
}

// The member's name as the cashier's member list shows it.
QString memberListName(const QString& last, const QString& first, const QString& middle)
{
    QString name = last + u", "_s + first;
    // A middle name of exactly "." means none; otherwise only its first character is kept, e.g.
    // last "L", first "F", middle "Mid" gives "L, F M.".
    if (middle != u"."_s)
        name += u" "_s + middle.left(1) + u"."_s;
    return name;
}

} // namespace

std::optional<double> typedAmount(const QString& text)
{
    const QString t = text.trimmed();
    // Signs, inner spaces and letters are refused before isNumericText and parseNumber see the
    // text, so "-5" or "1e3" give nullopt here.
    for (const QChar c : t)
        if (!c.isDigit() && c != u',' && c != u'.')
            return std::nullopt;
    return isNumericText(t) ? parseNumber(t) : std::nullopt;
}

QString ledgerDayText(const JournalLine& line)
{
    static const char* const months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    // line.months is 1-based: 1 gives "Jan"; 0, 13 or any other value outside the range gives
    // "Unknown" and does not index past the table.
    const QString month
        = line.months >= 1 && line.months <= 12 ? QString::fromLatin1(months[line.months - 1]) : u"Unknown"_s;
    // No separator is added without a due date, so a March line without one reads "MarXXX".
    const QString day = line.dueDate.isValid() ? u" - "_s + formatDate(line.dueDate, u"ddd"_s) : u"XXX"_s;
    return month + day;
}

QString nextPaymentType(const QString& type)
{
    const QList<PaymentType>& order = paymentTypeOrder();
    const std::optional<PaymentType> current = parsePaymentType(type);
    // The type is parsed as given, without CleanText. A type that does not parse gives -1 and so
    // the first type in the order; the modulo wraps the last index n-1 back to 0.
    const qsizetype at = current ? order.indexOf(*current) : -1;
    return paymentTypeText(order.at(at < 0 ? 0 : (at + 1) % order.size()));
}

PaymentPosting::PaymentPosting(const Session& session, const Settings& settings, const Clock& clock,
    Prompter& prompter, QString reportDatabase)
    : m_session(session)
    , m_settings(settings)
    , m_clock(clock)
    , m_prompter(prompter)
    , m_reportDatabase(std::move(reportDatabase))
{
    // Settings are read into the context once; DisplayMember sets the per-call flags before each
    // ComputeAccount, so they do not carry over from one member to the next.
    m_context.readSettings(settings);
    // The context keeps a pointer to a Clock held by reference, so the Clock must outlive this
    // object.
    m_context.clock = &m_clock;
}

AccountFiles PaymentPosting::files() const
{
    // The three databases ComputeAccount is given: transactions, library and the report database
    // that the ledger is then read back from.
    return { m_session.paths.transactionDatabase, m_session.paths.libraryDatabase, m_reportDatabase };
}

std::optional<MemberAccountView> PaymentPosting::DisplayMember(const QString& memberCode)
{
    MemberAccountView view;
    QString newestTra;
    QDate newestDate;
    {
        // This read-only connection lives only in this block, so it is closed before
        // ComputeAccount works on the same file.
        Database korb(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
        const std::optional<MemberRow> member = MemberStore(korb).find(memberCode);
        if (!member)
            return std::nullopt;
        view.code = member->code;
        view.name = memberListName(member->lastName, member->firstName, member->middleName);
        // Only the newest T.R.A. is used; a member without one keeps newestTra empty and gets no
        // ledger.
        if (const std::optional<DocumentHeader> tra = TraStore(korb).newestOfMember(view.code)) {
            newestTra = tra->number;
            newestDate = tra->date;
        }
    }
    view.newestTra = newestTra;

    const QDate today = m_clock.today();
    // ComputeAccount runs only with a T.R.A. and an existing library file; otherwise the ledger
    // stays empty and the fully-paid branch below is taken.
    if (!newestTra.isEmpty() && QFileInfo(m_session.paths.libraryDatabase).isFile()) {
        // The account is computed as of the T.R.A.'s own date; the dues as of today come
        // afterwards from PutDues in showDuesAsOf.
        m_context.asOf = newestDate;
        m_context.duesView = true;
        m_context.paymentsAtAnyDate = true;
        m_context.cashDocument = false;
        m_context.keepHoldMark = true;
        m_context.accountState = AccountState::Clear;
        ComputeAccount(files(), m_context, view.code, newestTra, JournalDocument::Tra);
        view.ledger = readJournal(m_reportDatabase);
    }

    // Empty ledger: dues keep their default value, the SMS says fully paid as of today, and the
    // SMS count is looked up for today's date.
    if (view.ledger.isEmpty()) {
        view.asOf = today;
        view.pastDueBalance = Money {};
        view.smsText = fullyPaidSms(today, m_session.activeBranch);
        view.reminderDueDate = today;
        view.smsCount = smsCount(view.code, today);
        return view;
    }
    showDuesAsOf(view, today);
    return view;
}

void PaymentPosting::showDuesAsOf(MemberAccountView& view, const QDate& asOf) const
{
    view.asOf = asOf;
    // PutDues reads the report database that the last ComputeAccount filled, so this must follow
    // DisplayMember for the same member.
    view.dues = view.ledger.isEmpty() ? Dues {} : PutDues(m_reportDatabase, asOf);
    view.pastDueBalance = view.dues.pastDueBalance;
    // The dues display always words the dues as of its date, an empty ledger too (P0.00): only the display
    // of a member without a ledger says "fully paid".
    view.smsText = dueSms(asOf, view.pastDueBalance, m_session.activeBranch);
    QDate reminder;
    // Takes the latest valid due date not after asOf: due dates Jan 5, Feb 5 and Mar 5 with asOf
    // Feb 20 give Feb 5. With no such line the reminder falls back to today, not to asOf.
    for (const JournalLine& line : view.ledger)
        if (line.dueDate.isValid() && line.dueDate <= asOf
            && (!reminder.isValid() || line.dueDate > reminder))
            reminder = line.dueDate;
    view.reminderDueDate = reminder.isValid() ? reminder : m_clock.today();
    view.smsCount = smsCount(view.code, view.reminderDueDate);
}

std::optional<QDate> PaymentPosting::askCreditAsOf()
{
    if (!QFileInfo(m_session.paths.libraryDatabase).isFile()) {
        m_prompter.messageBox(
            Prompter::Icon::Warning, libraryNotFoundMessage(m_settings.companyWebAddress()));
        return std::nullopt;
    }
    // An invalid date shows a notice and asks again; only a parsed date or an empty or cancelled
    // answer ends the loop.
    for (;;) {
        const std::optional<QString> answer
            = m_prompter.inputBox(u"Override Date for Viewing Purposes...\n\nEnter a Valid Date:"_s,
                m_settings.companyName(), formatDate(m_clock.today(), patterns::numericDate));
        if (!answer || answer->trimmed().isEmpty())
            return std::nullopt;
        if (const std::optional<QDate> date = parseUserDate(*answer))
            return date;
        m_prompter.messageBox(Prompter::Icon::Information, DatesOnly);
    }
}

int PaymentPosting::smsCount(const QString& memberCode, const QDate& dueDate) const
{
    // Without the SMS database file the count is 0, not an error.
    if (!QFileInfo(m_session.paths.smsDatabase).isFile())
        return 0;
    Database sms(m_session.paths.smsDatabase, Database::Mode::ReadOnly);
    // Counts the rows for this member and this exact due date; a query that returns no row also
    // gives 0.
    Query q(sms, "SELECT count(idno) FROM members WHERE idno = ? AND duedate = ?", memberCode, dueDate);
    return q.next() ? static_cast<int>(q.integer(0)) : 0;
}

QString PaymentPosting::fullyPaidSms(const QDate& today, const QString& branch)
{
    const QString text = u"You are fully paid as of "_s + formatDate(today, patterns::numericDate)
        + u". System generated SMS. Do not reply. -DRAVENLE "_s + branch;
    return text.left(SmsLength);
}

QString PaymentPosting::dueSms(const QDate& asOf, Money pastDueBalance, const QString& branch)
{
    const QString text = u"Your due as of "_s + formatDate(asOf, patterns::numericDate) + u" is P"_s
        + formatAmount(pastDueBalance) + u". Disregard SMS if already paid. Do not reply. -DRAVENLE "_s
        + branch;
    return text.left(SmsLength);
}

QString PaymentPosting::consistencyWarning(const QString& displayedName, const QString& displayedCode,
    const QString& selectedName, const QString& displayButtonCaption, const QString& recordButtonCaption)
{
    // The display button caption goes through FlattenCaption; the record button caption is used as
    // it stands.
    return u"Warning: Searched and Selected records are not consistent.\n\n     Record Selected = "_s
        + displayedName + u" - "_s + displayedCode + u"\n     Record Searched = "_s + selectedName
        + u"\n\nSolution No. 1, Click Button with Caption: \n     \""_s + FlattenCaption(displayButtonCaption)
        + u"\"\n     To Select: "_s + selectedName
        + u"\n\nSolution No. 2, Click Button with Caption: :\n     "_s + recordButtonCaption
        + u"\n     To Display Record of: "_s + displayedName;
}

std::optional<QString> PaymentPosting::onlineRefusal() const
{
    if (m_session.online)
        return u"Online users have READ-ONLY access only."_s;
    return std::nullopt;
}

QString PaymentPosting::encoderTag(const Session& session)
{
    // A user below Supervisor gets no tag only when the active branch differs from the user's
    // outlet (compared case-insensitively); Supervisor and above always get one.
    if (session.accessLevel().below(AccessLevel::Supervisor)
        && session.activeBranch.compare(session.userOutlet, Qt::CaseInsensitive) != 0)
        return {};
    const QString outlet = session.activeBranch.size() >= 4 ? session.userOutlet.left(4) : session.userOutlet;
    return u" "_s + outlet + u"-"_s + session.userName;
}

std::optional<QString> PaymentPosting::consistencyRefusal(
    const MemberAccountView& view, const ListSelection* selected)
{
    // No selection (nullptr) passes; otherwise both code and name must match the displayed member
    // exactly, case-sensitively.
    if (!selected || (selected->code == view.code && selected->name == view.name))
        return std::nullopt;
    return consistencyWarning(
        view.name, view.code, selected->name, selected->displayButtonCaption, selected->recordButtonCaption);
}

std::optional<QString> PaymentPosting::startLinePayment(
    const MemberAccountView& view, PaymentPanel& panel, const ListSelection* selected) const
{
    // The online refusal comes before the panel is touched, so a read-only user keeps the panel
    // already shown.
    if (const auto refusal = onlineRefusal())
        return refusal;
    // With an empty ledger the panel is returned as it was, without the reset below.
    if (view.ledger.isEmpty())
        return std::nullopt;
    // The reset comes before the consistency check, so a refusal or a paid first line leaves a
    // Closed default panel.
    panel = PaymentPanel {};
    if (const auto refusal = consistencyRefusal(view, selected))
        return refusal;
    if (!view.paymentButton())
        return std::nullopt;
    panel.kind = PaymentPanel::Kind::LedgerLine;
    panel.memberCode = view.code;
    // Always the ledger's first line, the same line paymentButton() checks for being unpaid.
    panel.line = view.ledger.first();
    panel.paymentDate = m_clock.today();
    // settle fills the amount, surcharge and information for today's date; type and remarks are
    // set after it so they are not overwritten.
    settle(panel);
    panel.type = paymentTypeText(PaymentType::Cash);
    panel.remarks.clear();
    panel.postCaption = u"POST T.R.A. PAYMENT = F2"_s;
    return std::nullopt;
}

std::optional<QString> PaymentPosting::startWithoutTra(
    const MemberAccountView& view, PaymentPanel& panel, const ListSelection* selected) const
{
    if (const auto refusal = onlineRefusal())
        return refusal;
    panel = PaymentPanel {};
    if (const auto refusal = consistencyRefusal(view, selected))
        return refusal;
    panel.kind = PaymentPanel::Kind::WithoutTra;
    panel.memberCode = view.code;
    panel.paymentDate = m_clock.today();
    // No settlement here: amount and surcharge start at zero, there is no prompt discount, and
    // amountDue is WithoutTraAmountDue, the ceiling PostPayment compares against.
    panel.amount = u"0.00"_s;
    panel.surcharge = u"0.00"_s;
    panel.promptGranted = Money {};
    panel.surchargeRate = 0;
    panel.amountDue = WithoutTraAmountDue;
    panel.type = paymentTypeText(PaymentType::Cash);
    panel.remarks = NonTraRemarks;
    panel.postCaption = u"POST CASH PAYMENT = F2"_s;
    panel.information = informationWithoutTra(panel);
    return std::nullopt;
}

void PaymentPosting::settle(PaymentPanel& panel) const
{
    // Settles the line again for the panel's paymentDate against the library. It runs at the start
    // and after each date change, and it replaces whatever amount was typed with the new amount
    // due.
    panel.settlement = SettleLine(panel.line, panel.paymentDate, m_session.paths.libraryDatabase);
    panel.amountDue = panel.settlement.amountDue;
    panel.promptGranted = panel.settlement.promptDiscount;
    panel.surchargeRate = panel.settlement.surchargeRate;
    panel.amount = formatAmount(panel.amountDue);
    panel.surcharge = formatAmount(panel.settlement.surcharge);
    panel.information = informationForLine(panel);
}

QString PaymentPosting::informationForLine(const PaymentPanel& panel) const
{
    const Settlement& s = panel.settlement;
    // The surcharge rate is shown with three decimals (2.5 as "2.500"); the surcharge amount
    // itself is not part of this text.
    return u"Date Due: "_s + formatDate(panel.line.dueDate, patterns::longDate) + u"\nDate Today: "_s
        + formatDate(panel.paymentDate, patterns::longDate) + u" ("_s
        + formatTime(m_clock.now().time(), patterns::stampTime) + u")\nStatus: "_s + lineStatusText(s.status)
        + u"\n\nCredit Balance: "_s + formatAmount(panel.line.credits) + u"\nLess Payment: "_s
        + formatAmount(panel.line.payment) + u"\nLess Prompt Disc: "_s + formatAmount(s.promptDiscount)
        + u"\nTotal Balance: "_s + formatAmount(s.amountDue) + u"\n\nPercent Surcharge: "_s
        + formatNumber(s.surchargeRate, u"0.000"_s);
}

QString PaymentPosting::informationWithoutTra(const PaymentPanel& panel) const
{
    return u"Date Due: Not Applicable\nDate Today: "_s + formatDate(panel.paymentDate, patterns::longDate)
        + u" ("_s + formatTime(m_clock.now().time(), patterns::stampTime)
        + u")\nStatus: Non-T.R.A. Record Type of Payment"_s;
}

std::optional<QString> PaymentPosting::dateRefusal() const
{
    // Allowed only at Encoder level or above with RestrictReceiptDate read as off; every other
    // case gets the restriction text.
    if (m_session.accessLevel().atLeast(AccessLevel::Encoder)
        && !m_settings.option(SystemOption::RestrictReceiptDate, OptionRead::ExactlyOne))
        return std::nullopt;
    return u"Sorry, You are restricted to use this Option.\nChange settings at the System Options module."_s;
}

QString PaymentPosting::overridePrompt(const PaymentPanel& panel) const
{
    const QDate today = m_clock.today();
    // A ledger-line panel names its line's due date; a payment without T.R.A. names today as the
    // due date.
    const QDate due = panel.kind == PaymentPanel::Kind::LedgerLine ? panel.line.dueDate : today;
    return u"Today's Date: "_s + formatDate(today, u"mmm. d, yyyy"_s) + u"\n\nDue Date is "_s
        + formatDate(due, u"mmm. d, yyyy"_s)
        + u".\n\nDo you want to override P.R. Date?\n\n(Press Cancel or ESC to use today's date)"_s;
}

QString PaymentPosting::overrideDefault(const PaymentPanel& panel) const
{
    // The default answer is the same date, so accepting it on a ledger line moves the payment date
    // to the line's due date.
    return formatDate(panel.kind == PaymentPanel::Kind::LedgerLine ? panel.line.dueDate : m_clock.today(),
        patterns::numericDate);
}

std::optional<QString> PaymentPosting::applyPaymentDate(PaymentPanel& panel, const QString& answer) const
{
    const QDate today = m_clock.today();
    const QString typed = answer.trimmed();
    QDate date = today;
    // An empty answer keeps today; a non-empty one must parse, or the panel stays unchanged.
    if (!typed.isEmpty()) {
        const std::optional<QDate> parsed = parseUserDate(typed);
        if (!parsed)
            return DatesOnly;
        date = *parsed;
    }
    // A future date passes only for a check, judged on the panel's current type field.
    if (date > today && !paidByCheck(panel.type))
        return u"Payment Date should not be greater than Today's Date:\n\n     "_s
            + formatDate(today, patterns::longDate) + u"\n\n...except for Postdated Check Payments."_s;

    panel.paymentDate = date;
    if (panel.kind == PaymentPanel::Kind::LedgerLine) {
        // On a ledger line any typed date, today's too, marks the remarks as an adjustment, and an
        // empty answer clears them; settle then recomputes the amounts for the new date.
        panel.remarks = typed.isEmpty() ? QString() : AdjustmentRemarks;
        settle(panel);
    } else {
        // Without T.R.A. only the remarks and the information text change; the typed amounts stay.
        panel.remarks = NonTraRemarks;
        panel.information = informationWithoutTra(panel);
    }
    return std::nullopt;
}

bool PaymentPosting::changeDate(PaymentPanel& panel)
{
    for (;;) {
        // The right is checked again on each round, before each question.
        if (const auto refusal = dateRefusal()) {
            m_prompter.messageBox(Prompter::Icon::Information, *refusal);
            return false;
        }
        const std::optional<QString> answer
            = m_prompter.inputBox(overridePrompt(panel), u"Override Date"_s, overrideDefault(panel));
        // Cancel uses today's date, as the question says.
        const auto refusal = applyPaymentDate(panel, answer.value_or(QString()));
        if (!refusal)
            return true;
        // A wrong answer is shown, and the question is asked again with the panel unchanged.
        m_prompter.messageBox(Prompter::Icon::Information, *refusal);
    }
}

PostOutcome PaymentPosting::refuse(PaymentPanel::Field field, const QString& message)
{
    // Each PostPayment refusal is both shown and returned with the field the cursor should go to.
    m_prompter.messageBox(Prompter::Icon::Information, message);
    return PostOutcome::refused(message, field);
}

PostOutcome PaymentPosting::PostPayment(PaymentPanel& panel)
{
    using Field = PaymentPanel::Field;
    if (const auto refusal = onlineRefusal())
        return refuse(Field::Amount, *refusal);
    if (panel.kind == PaymentPanel::Kind::Closed)
        return refuse(Field::Amount, u"There is no payment to post."_s);

    // Checking stops at the first failure, and the failing field is reset ("0.00", or CASH for the
    // type) before the refusal returns.
    const std::optional<double> amount = typedAmount(panel.amount);
    if (!amount) {
        panel.amount = u"0.00"_s;
        return refuse(Field::Amount, NumericOnly);
    }
    const std::optional<double> surcharge = typedAmount(panel.surcharge);
    if (!surcharge) {
        panel.surcharge = u"0.00"_s;
        return refuse(Field::Surcharge, NumericOnly);
    }
    // Past this the centavos are lost, and the checks below would judge a different number.
    if (!isAmountInRange(*amount)) {
        panel.amount = u"0.00"_s;
        return refuse(Field::Amount, amountTooLargeMessage());
    }
    if (!isAmountInRange(*surcharge)) {
        panel.surcharge = u"0.00"_s;
        return refuse(Field::Surcharge, amountTooLargeMessage());
    }
    // Compared to the centavo: the amount due is shown rounded, and typing exactly what is shown must pass.
    if (cents(*amount) > panel.amountDue) {
        panel.amount = u"0.00"_s;
        return refuse(Field::Amount, u"Payment should not be greater than the Total Balance amount."_s);
    }
    // The sum with the surcharge must be positive, so 0.00 plus a surcharge of 5.00 passes.
    if (cents(*amount + *surcharge) <= Money {}) {
        panel.amount = u"0.00"_s;
        return refuse(Field::Amount, u"Payment should be greater than zero."_s);
    }
    // The cleaned type is what ends up in charpay, not the raw field text.
    const QString type = CleanText(panel.type);
    if (!parsePaymentType(type)) {
        panel.type = paymentTypeText(PaymentType::Cash);
        return refuse(Field::Type,
            u"Only CASH or CHECK or CHECK (BAD) or\nGIFT CHECK or REBATES values are allowed here."_s);
    }
    // The posting lock is judged on the payment date, which may have been overridden.
    if (const auto refusal = DocumentRules(m_session, m_settings).postingLockRefusal(panel.paymentDate))
        return refuse(Field::Amount, *refusal);

    PostedPayment row;
    // The prompt discount is recorded only for a full payment: with 1,000.00 due, typing 999.99
    // stores a zero promptz, while typing 1,000.00 stores promptGranted.
    row.promptz = cents(*amount) < panel.amountDue ? Money {} : panel.promptGranted;
    // Both dates are the payment date, not the moment of posting.
    row.dates = panel.paymentDate;
    row.dateposted = panel.paymentDate;
    // Stored as the cashier saw them: to the centavo.
    row.amount = cents(*amount);
    row.surcharge = cents(*surcharge);
    // The encoder tag is added after CleanText, so cleaning does not touch it; it may be empty.
    row.remarks = CleanText(panel.remarks) + encoderTag(m_session);
    row.charpay = type;
    row.times = m_clock.now().time();
    // Drops the milliseconds, keeping only hours, minutes and seconds.
    row.times = QTime(row.times.hour(), row.times.minute(), row.times.second());

    // The branch's area description, for a payment not written from a T.R.A. row (read before the writing
    // transaction: it lives in the library).
    QString branchAreaDescription;
    // A missing library leaves the description empty, and the posting goes on.
    if (QFileInfo(m_session.paths.libraryDatabase).isFile()) {
        Database lib(m_session.paths.libraryDatabase, Database::Mode::ReadOnly);
        if (const auto area = AreaStore(lib).find(m_session.areaCode))
            branchAreaDescription = area->name(AreaNameOrder::DescriptionFirst);
    }

    // Opened for writing; each refusal below returns before tx.commit(), so nothing is committed
    // for it.
    Database korb(m_session.paths.transactionDatabase);
    Transaction tx(korb);
    // The member may have been deleted on another PC while shown here: nothing is posted for a member who is
    // no longer on file, even when a T.R.A. of the member is left.
    if (!MemberStore(korb).exists(panel.memberCode))
        return refuse(Field::Amount,
            u"The record of member "_s + panel.memberCode
                + u" is no longer on file: it may have been deleted on another PC.\nNothing was posted."_s);
    bool fromTra = false;
    if (panel.kind == PaymentPanel::Kind::LedgerLine) {
        // The member's T.R.A. row: the first one stored.
        if (const std::optional<DocumentHeader> tra = TraStore(korb).firstOfMember(panel.memberCode)) {
            fromTra = true;
            row.tracode = tra->statCode;
            row.tradesc = tra->traType;
            row.paycode = tra->partyCode;
            row.paydesc = tra->partyName;
            row.reccode = tra->recCode;
            row.recdesc = tra->recDesc;
            row.areacode = tra->outletCode;
            row.areadesc = tra->outletName;
        }
    }
    // A ledger payment whose member has no T.R.A. row falls back to the member record, the same as
    // a payment without T.R.A.
    if (!fromTra) {
        const std::optional<MemberRow> member = MemberStore(korb).find(panel.memberCode);
        if (!member)
            return refuse(Field::Amount, u"There's no Member to display at this very moment."_s);
        row.tracode = member->statCode;
        // "BAL" marks a row not linked to a T.R.A.; ReceiptEditor leaves the due date of such a
        // row free and checks the others against submitted T.R.A.s.
        row.tradesc = u"BAL"_s;
        row.paycode = member->code;
        row.paydesc = memberListName(member->lastName, member->firstName, member->middleName);
        row.reccode = m_session.nameCode;
        row.recdesc = m_session.encoderName;
        row.areacode = m_session.areaCode;
        row.areadesc = branchAreaDescription;
    }
    // A ledger line's due date is used only when valid; otherwise, and for every payment without
    // T.R.A., today.
    row.duedate = panel.kind == PaymentPanel::Kind::LedgerLine && panel.line.dueDate.isValid()
        ? panel.line.dueDate
        : m_clock.today();

    // The number is taken inside the writing transaction, so two PCs never store the same one. When every
    // number is taken the row still goes in, without a number.
    row.orno = NextReceiptNumber(korb);
    ReceiptStore(korb).insert(row);
    tx.commit();

    // Closing the panel makes a second PostPayment on it refuse with "There is no payment to
    // post.".
    panel.kind = PaymentPanel::Kind::Closed;
    PostOutcome outcome;
    outcome.status = PostOutcome::Status::Done;
    outcome.payment = row;
    return outcome;
}

} // namespace drav
