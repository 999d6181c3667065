/*
 * Works out a T.R.A.'s due date from the library's schedules, falling back to today after a
 * warning, and writes that date to the T.R.A. in the transaction database.
 */
#include "duedates/AssignDueDate.h"

#include "duedates/DueDateSchedules.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DatabasePaths.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "records/TraStore.h"

#include <QFileInfo>

namespace drav {

QDate dueDateForPurchase(const QString& libraryDatabase, const QString& statCode, const QDate& date,
    const QDate& today, Prompter& prompter)
{
    std::optional<QDate> due;
    // An invalid date or a library that is not a file skips the look-up, so the warning and today
    // follow.
    if (date.isValid() && QFileInfo(libraryDatabase).isFile())
        due = scheduledDueDate(libraryDatabase, statCode, date);
    if (due && due->isValid())
        return *due;
    prompter.messageBox(Prompter::Icon::Warning,
        QStringLiteral("Please setup Due Date library for new set of Schedules.\n"
                       "Temporarily, system will set Today's date as the Due Date."));
    return today;
}

QDate AssignDueDate(const DatabasePaths& paths, const QString& traNumber, const QString& traDate,
    const QString& statCode, const Clock& clock, Prompter& prompter)
{
    // A date that does not parse becomes an invalid QDate, which leads to today as the due date.
    const QDate date = parseUserDate(traDate).value_or(QDate());
    const QDate due = dueDateForPurchase(paths.libraryDatabase, statCode, date, clock.today(), prompter);
    Database db(paths.transactionDatabase);
    // The database is opened only after the due date is known, so the warning box is never shown
    // while the database is held open here.
    TraStore(db).setDueDate(traNumber, due);
    return due;
}

} // namespace drav
