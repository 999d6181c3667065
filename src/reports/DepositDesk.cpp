/*
 * Carries out the expenses and deposits entry's checks and writes for one login. Each action first
 * asks rightRefusal (online users, then the level rule of the settings), then checks its input and
 * lockRefusal for the date concerned. Every refusal goes through refuse, which shows it in the
 * prompter and returns it in an Outcome. Writes open the session's transaction database, insert or
 * remove through DepositStore inside a transaction and commit. The session, settings, clock and
 * prompter are held by reference and must outlive the desk.
 */
#include "reports/DepositDesk.h"

#include "documents/DocumentRules.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "session/Session.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace drav {

DepositDesk::DepositDesk(
    const Session& session, const Settings& settings, const Clock& clock, Prompter& prompter)
    : m_session(session)
    , m_settings(settings)
    , m_clock(clock)
    , m_prompter(prompter)
{ }

// An active year that does not parse as a number falls back to today's year from the clock.
int DepositDesk::year() const
{
    bool ok = false;
    const int y = m_session.activeYear.toInt(&ok);
    return ok ? y : m_clock.today().year();
}

// Year 2000 only carries the month: the first of month 3 formatted as "mmmm" gives its name,
// uppercased to MARCH.
QString DepositDesk::monthListText(int month)
{
    return formatDate(QDate(2000, month, 1), u"mmmm"_s).toUpper();
}

// Done stays false; the caller sets the field texts to reset, if any, on the returned outcome.
DepositDesk::Outcome DepositDesk::refuse(Field field, const QString& message)
{
    m_prompter.messageBox(Prompter::Icon::Information, message);
    Outcome outcome;
    outcome.message = message;
    outcome.field = field;
    return outcome;
}

// Online users are refused before the level rule is consulted; action fills the level message, as
// "Add/Edit" or "Delete".
std::optional<QString> DepositDesk::rightRefusal(const QString& action) const
{
    if (m_session.online)
        return u"Online users have READ-ONLY access only."_s;
    if (!Settings::levelRuleAllows(
            m_settings.option(SystemOption::LevelFourExpenses, OptionRead::ExactlyOne), m_session.level))
        return u"Only users with level access of 4 and above\ncan "_s + action
            + u" Expenses and Cash Deposit Entries."_s;
    return std::nullopt;
}

std::optional<QString> DepositDesk::lockRefusal(const QDate& date) const
{
    return DocumentRules(m_session, m_settings).lockRefusal(date);
}

bool DepositDesk::mayAdd(int month, std::optional<int> selectedDay)
{
    if (const auto refusal = rightRefusal(u"Add/Edit"_s)) {
        refuse(Field::None, *refusal);
        return false;
    }
    const QDate first(year(), month, 1);
    // Today's day may not exist in the month chosen (the 31st in April): its last day stands for it.
    const int day = qMin(selectedDay.value_or(m_clock.today().day()), first.daysInMonth());
    if (const auto refusal = lockRefusal(QDate(year(), month, day))) {
        refuse(Field::None, *refusal);
        return false;
    }
    return true;
}

DepositDesk::Outcome DepositDesk::save(
    int month, const QString& dayText, const QString& bank, const QString& amountText, DepositBatch batch)
{
    // The panel only opens after ADD's checks; they hold for every other caller too.
    if (const auto refusal = rightRefusal(u"Add/Edit"_s))
        return refuse(Field::None, *refusal);
    // Today's day number is what the day field is reset to when the typed day is invalid or
    // locked.
    const QString today = QString::number(m_clock.today().day());
    const QString cleanBank = CleanText(bank);
    if (cleanBank.isEmpty())
        return refuse(Field::Bank, u"Bank field should not be empty. Please check entry."_s);

    // Only one or two digits with surrounding spaces match; a matching day still has to make a
    // real date, so "31" in April or "0" gives an invalid QDate and is refused.
    static const QRegularExpression wholeNumber(u"^\\s*[0-9]{1,2}\\s*$"_s);
    const QDate date
        = wholeNumber.match(dayText).hasMatch() ? QDate(year(), month, dayText.trimmed().toInt()) : QDate();
    if (!date.isValid()) {
        Outcome o = refuse(Field::Day,
            u"Day "_s + dayText + u" value for "_s + monthListText(month)
                + u" is invalid. Please check entry."_s);
        o.dayText = today;
        return o;
    }

    // The amount checks run in order: not a number, zero once rounded to cents (0.004 counts as
    // zero), then out of range; the first failure wins and the field resets to 0.00.
    const std::optional<double> amount = parseAmount(amountText);
    std::optional<QString> amountRefusal;
    if (!amount)
        amountRefusal = u"Only numeric values are allowed here. Please check entry."_s;
    else if (roundToCents(*amount) == 0)
        amountRefusal = u"Only numeric values not equal to zero\nare allowed here. Please check entry."_s;
    else if (!isAmountInRange(*amount))
        amountRefusal = amountTooLargeMessage();
    if (amountRefusal) {
        Outcome o = refuse(Field::Amount, *amountRefusal);
        o.amountText = u"0.00"_s;
        return o;
    }

    // The lock date is checked last, on the typed date; a locked day resets the day field to
    // today.
    if (const auto refusal = lockRefusal(date)) {
        Outcome o = refuse(Field::Day, *refusal);
        o.dayText = today;
        return o;
    }

    Outcome o;
    o.entry = DepositEntry { date, cleanBank, batch, Money::fromDouble(*amount) };
    // The commit follows the insert inside the same transaction.
    Database korb(m_session.paths.transactionDatabase);
    Transaction tx(korb);
    DepositStore(korb).insert(o.entry);
    tx.commit();
    o.done = true;
    return o;
}

DepositDesk::Outcome DepositDesk::remove(std::optional<DepositEntry> selected)
{
    if (const auto refusal = rightRefusal(u"Delete"_s))
        return refuse(Field::None, *refusal);
    // A missing selection is only reported after the right check, so a user without the right gets
    // the right's message.
    if (!selected)
        return refuse(Field::None, u"There's no Record to DELETE at this very moment."_s);
    if (const auto refusal = lockRefusal(selected->date))
        return refuse(Field::None, *refusal);
    // The entry is set before the question so that a No answer returns the selection with done
    // still false.
    Outcome o;
    o.entry = *selected;
    if (!m_prompter.messageBox(
            Prompter::Icon::Question, u"Do you really want to delete selected record?"_s, true, true))
        return o;
    Database korb(m_session.paths.transactionDatabase);
    Transaction tx(korb);
    // Removed is the count DepositStore reports, which can exceed one when several entries match.
    o.removed = DepositStore(korb).remove(*selected);
    tx.commit();
    o.done = true;
    return o;
}

std::optional<QString> DepositDesk::outletRefusal(const Session& session)
{
    // Level 4 and up pass whatever their outlet; at level 3, outlet "north" and branch "NORTH"
    // also pass, since case is ignored.
    if (session.level < 4 && session.userOutlet.compare(session.activeBranch, Qt::CaseInsensitive) != 0)
        return u"Your outlet is "_s + session.userOutlet + u". You are not allowed to Use this Option."_s;
    return std::nullopt;
}

} // namespace drav
