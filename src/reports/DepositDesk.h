#pragma once

#include "records/DepositStore.h"

#include <QDate>
#include <QString>
#include <optional>

namespace drav {

class Clock;
class Prompter;
class Settings;
struct Session;

// The rules and actions of the expenses and deposits entry, shared by its screen and dravctl: who may add
// and delete, the lock-date checks, the checks of a typed entry and the writes. Every refusal is shown
// through the prompter with the system's text and comes back in the outcome with the field that gets the
// cursor and the texts the fields are reset to.
class DepositDesk
{
public:
    enum class Field { None, Day, Bank, Amount };

    struct Outcome
    {
        bool done = false;
        QString message; // the refusal shown; empty when done
        Field field = Field::None;
        std::optional<QString> dayText; // the day field's new text
        std::optional<QString> amountText; // the amount field's new text
        DepositEntry entry; // what was written or removed
        int removed = 0;
    };

    DepositDesk(const Session& session, const Settings& settings, const Clock& clock, Prompter& prompter);

    // The active year of the login, whose months the screen lists.
    int year() const;

    // ADD: refused online, below the level rule, or when the date of the selected list row's day (today's
    // day when the list is empty) in the month is locked. True when the entry panel may open.
    bool mayAdd(int month, std::optional<int> selectedDay);

    // SAVE: checks the typed day, bank and amount, then the lock date, and writes the entry. The bank is
    // cleaned; "(250.00)" is -250.
    Outcome save(int month, const QString& dayText, const QString& bank, const QString& amountText,
        DepositBatch batch);

    // DELETE of a listed entry (none when the list is empty): the right, the lock date, then the question
    // (No preselected); every entry of that date, batch, bank and amount goes.
    Outcome remove(std::optional<DepositEntry> selected);

    // The lock-date refusal for a date (read from the library now), with System Option 17.
    std::optional<QString> lockRefusal(const QDate& date) const;

    // The cashier's "&Deposits Data Entry": refused for a user below level 4 whose outlet differs, ignoring
    // case, from the active branch.
    static std::optional<QString> outletRefusal(const Session& session);

    // "JANUARY" ... "DECEMBER", as the month list shows the months.
    static QString monthListText(int month);

private:
    Outcome refuse(Field field, const QString& message);
    std::optional<QString> rightRefusal(const QString& action) const;

    const Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    Prompter& m_prompter;
};

} // namespace drav
