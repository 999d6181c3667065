/*
 * Edits or deletes one stored receipt row found by number. load reads the row from the transaction
 * database and the area's lock date from the library, and fills the editable text fields; update
 * and remove then judge those fields against that loaded state. locked(), the captions and the
 * lock refusals all use m_lock and m_loadedDate from the last load, so load must come first.
 * update checks the fields in a fixed order, checks a T.R.A.-linked due date against the member's
 * submitted T.R.A.s and writes inside a transaction; remove asks for confirmation before deleting.
 */
#include "payments/ReceiptEditor.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "payments/PaymentPosting.h"
#include "records/PaymentType.h"
#include "records/ReceiptStore.h"
#include "records/TraStore.h"
#include "session/Session.h"

namespace drav {

using namespace Qt::StringLiterals;

namespace {

// The closing line of each lock refusal in this editor.
const QString RequestLine = u"Please make a request to System Admins for any adjustment needed."_s;

// The same check as on the posting side: only a parsed check type allows a P.R. date after today.
bool paidByCheck(const QString& type)
{
    const std::optional<PaymentType> t = parsePaymentType(CleanText(type));
    return t && isCheck(*t);
}

} // namespace

ReceiptEditor::ReceiptEditor(
    const Session& session, const Settings& settings, const Clock& clock, Prompter& prompter)
    : m_session(session)
    , m_settings(settings)
    , m_clock(clock)
    , m_prompter(prompter)
{ }

bool ReceiptEditor::load(const QString& number)
{
    // m_number is set before the lookup, even when no row is found.
    m_number = number;
    // The lock date is read again on each load, so each edit is judged against the current lock.
    m_lock = readLockDate(m_session.paths.libraryDatabase, m_session.areaCode);
    Database korb(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    const std::optional<Receipt> receipt = ReceiptStore(korb).find(number);
    m_found = receipt.has_value();
    // No row: zero amounts, today's dates and CASH; the kind is cleared, and an empty kind is not
    // "BAL", so dueDateCaption shows the T.R.A.-linked caption.
    if (!m_found) {
        const QDate today = m_clock.today();
        m_fields = { u"0.00"_s, u"0.00"_s, formatDate(today, patterns::longDate),
            formatDate(today, patterns::longDate), paymentTypeText(PaymentType::Cash), QString() };
        m_kind.clear();
        m_memberCode.clear();
        m_loadedDate = today;
        m_loadedDueDate = today;
        return false;
    }
    m_loadedDate = receipt->dates;
    m_loadedDueDate = receipt->duedate;
    m_fields = { formatAmount(receipt->amount), formatAmount(receipt->surcharge),
        formatDate(m_loadedDate, patterns::longDate), formatDate(m_loadedDueDate, patterns::longDate),
        receipt->charpay, receipt->remarks };
    // tradesc decides whether the due date is linked to a T.R.A.: only "BAL", in any case, leaves
    // it free.
    m_kind = receipt->tradesc;
    m_memberCode = receipt->paycode;
    return true;
}

bool ReceiptEditor::locked() const
{
    // An invalid loaded date counts as locked; otherwise a P.R. dated on the lock date itself is
    // locked: a lock of Mar 31 locks a Mar 31 P.R. but not an Apr 1 one.
    return !m_loadedDate.isValid() || m_loadedDate <= m_lock.date;
}

QString ReceiptEditor::updateCaption() const
{
    return locked() ? u"Update Locked ("_s + formatDate(m_lock.date, patterns::numericDate) + u")"_s
                    : u"Update = F2"_s;
}

QString ReceiptEditor::deleteCaption() const
{
    return locked() ? u"Delete Locked ("_s + formatDate(m_lock.date, patterns::numericDate) + u")"_s
                    : u"Delete = F4"_s;
}

QString ReceiptEditor::dueDateCaption() const
{
    return m_kind.compare(u"BAL"_s, Qt::CaseInsensitive) == 0 ? u"&Due Date"_s
                                                              : u"&Due Date (Linked to T.R.A.)"_s;
}

bool ReceiptEditor::datesEditable() const
{
    // Only the option decides here; the access level is not checked, unlike dateRefusal on the
    // posting side.
    return !m_settings.option(SystemOption::RestrictReceiptDate, OptionRead::ExactlyOne);
}

ReceiptEditor::Outcome ReceiptEditor::refuse(Field field, const QString& message)
{
    m_prompter.messageBox(Prompter::Icon::Information, message);
    return Outcome::refused(message, field);
}

QString ReceiptEditor::lockedMonthMessage() const
{
    // Names the month after the lock date: a lock of Mar 31 gives April of that year.
    return u"Action Failed!!!\n\nAllowable Dates should only fall under the month of "_s
        + formatDate(m_lock.date.addDays(1), patterns::monthYear) + u".\n"_s + RequestLine;
}

std::optional<QString> ReceiptEditor::strictMonthRefusal(const QDate& date) const
{
    // With the option off or the lock disabled any date passes here; otherwise only dates in the
    // month right after the lock date pass.
    if (!m_settings.option(SystemOption::StrictLockDate, OptionRead::ExactlyOne) || m_lock.disabled())
        return std::nullopt;
    // E.g. a lock of Jan 31 gives Feb 1, so only February dates of that year are accepted.
    const QDate open = m_lock.date.addDays(1);
    if (date.year() == open.year() && date.month() == open.month())
        return std::nullopt;
    return lockedMonthMessage();
}

ReceiptEditor::Outcome ReceiptEditor::update()
{
    if (m_session.online)
        return refuse(Field::Amount, u"Online users have READ-ONLY access only."_s);
    // The update button is disabled on a locked P.R.
    if (locked())
        return refuse(Field::Amount,
            u"Action Failed!!!\n\nDates on or before "_s + formatDate(m_lock.date, patterns::longDate)
                + u" are already locked by "_s + m_lock.setBy + u".\n"_s + RequestLine);

    // The same order as PostPayment: amount, surcharge, their ranges, then the two dates; each
    // failing field is reset, and checking stops there.
    const std::optional<double> amount = typedAmount(m_fields.amount);
    if (!amount) {
        m_fields.amount = u"0.00"_s;
        return refuse(Field::Amount, u"Only numeric values are allowed here."_s);
    }
    const std::optional<double> surcharge = typedAmount(m_fields.surcharge);
    if (!surcharge) {
        m_fields.surcharge = u"0.00"_s;
        return refuse(Field::Surcharge, u"Only numeric values are allowed here."_s);
    }
    if (!isAmountInRange(*amount)) {
        m_fields.amount = u"0.00"_s;
        return refuse(Field::Amount, amountTooLargeMessage());
    }
    if (!isAmountInRange(*surcharge)) {
        m_fields.surcharge = u"0.00"_s;
        return refuse(Field::Surcharge, amountTooLargeMessage());
    }
    const QDate today = m_clock.today();
    const std::optional<QDate> prDate = parseUserDate(m_fields.prDate);
    if (!prDate) {
        m_fields.prDate = formatDate(today, patterns::longDate);
        return refuse(Field::PrDate, u"Only date values are allowed here."_s);
    }
    const std::optional<QDate> dueDate = parseUserDate(m_fields.dueDate);
    if (!dueDate) {
        m_fields.dueDate = formatDate(today, patterns::longDate);
        return refuse(Field::DueDate, u"Only date values are allowed here."_s);
    }
    // The date fields are read-only while dates may not be edited: a changed date is not taken.
    if (!datesEditable() && (*prDate != m_loadedDate || *dueDate != m_loadedDueDate)) {
        m_fields.prDate = formatDate(m_loadedDate, patterns::longDate);
        m_fields.dueDate = formatDate(m_loadedDueDate, patterns::longDate);
        return refuse(Field::PrDate,
            u"Sorry, You are restricted to use this Option.\nChange settings at the System Options module."_s);
    }
    const QString type = CleanText(m_fields.type);
    if (!parsePaymentType(type)) {
        m_fields.type = paymentTypeText(PaymentType::Cash);
        return refuse(Field::Type,
            u"Only CASH or CHECK or CHECK (BAD) or\nGIFT CHECK or REBATES values are allowed here."_s);
    }
    // Judged with the cleaned type that was just validated.
    if (*prDate > today && !paidByCheck(type))
        return refuse(Field::PrDate,
            u"Payment Date should not be greater than Today's Date:\n\n     "_s
                + formatDate(today, patterns::longDate) + u"\n\n...except for Postdated Check Payments."_s);
    // Moving a P.R. into the locked period is refused even though its loaded date was not locked.
    if (*prDate <= m_lock.date) {
        const QString message = u"Action Failed!!!\n\nYou want to change P.R. Date from "_s
            + formatDate(m_loadedDate, patterns::numericDate) + u" to "_s
            + formatDate(*prDate, patterns::numericDate) + u".\n\nDates on or before "_s
            + formatDate(m_lock.date, patterns::longDate) + u" are already locked by "_s + m_lock.setBy
            + u".\n"_s + RequestLine;
        m_fields.prDate = formatDate(m_loadedDate, patterns::longDate);
        return refuse(Field::PrDate, message);
    }
    if (const auto strict = strictMonthRefusal(*prDate)) {
        m_fields.prDate = formatDate(m_loadedDate, patterns::longDate);
        return refuse(Field::PrDate, *strict);
    }

    Database korb(m_session.paths.transactionDatabase);
    Transaction tx(korb);
    // Only rows that are not "BAL" are checked, and the check uses the writing connection.
    if (m_kind.compare(u"BAL"_s, Qt::CaseInsensitive) != 0) {
        // A due date linked to a T.R.A. must be that of a submitted T.R.A. of the member.
        TraStore tras(korb);
        if (!tras.memberHasSubmittedDueDate(m_memberCode, *dueDate)) {
            // When the member has any submitted due date, the field is set to the latest one and
            // the message names it; otherwise only the not-found text is shown.
            const QDate found = tras.latestSubmittedDueDate(m_memberCode).value_or(QDate());
            QString message;
            if (found.isValid()) {
                m_fields.dueDate = formatDate(found, patterns::longDate);
                message = u"Latest Due Date found is "_s + formatDate(found, patterns::longDate) + u".\n\n"_s;
            }
            message += u"There's no T.R.A. record found with Due Date\nequal to "_s
                + formatDate(*dueDate, patterns::longDate) + u". Please re-check entries."_s;
            return refuse(Field::DueDate, message);
        }
    }
    // Amounts go through Money::fromDouble, with the cleaned type and remarks; no encoder tag is
    // added to the remarks here.
    ReceiptStore(korb).update(m_number,
        { Money::fromDouble(*amount), Money::fromDouble(*surcharge), *prDate, *dueDate, type,
            CleanText(m_fields.remarks) });
    tx.commit();
    return Outcome::success();
}

ReceiptEditor::Outcome ReceiptEditor::remove()
{
    if (m_session.online)
        return refuse(Field::Amount, u"Online users have READ-ONLY access only."_s);
    if (locked())
        return refuse(Field::Amount, lockedMonthMessage());
    // The strict-month rule is applied to the loaded date, so a P.R. outside the open month cannot
    // be deleted.
    if (const auto strict = strictMonthRefusal(m_loadedDate))
        return refuse(Field::Amount, *strict);
    // A No answer returns cancelled before any connection is opened for writing.
    if (!m_prompter.messageBox(Prompter::Icon::Question,
            u"Do you really want to Delete P.R. No. "_s + m_number + u"?"_s, true, false))
        return Outcome::cancelled();
    Database korb(m_session.paths.transactionDatabase);
    Transaction tx(korb);
    ReceiptStore(korb).remove(m_number);
    tx.commit();
    return Outcome::success();
}

} // namespace drav
