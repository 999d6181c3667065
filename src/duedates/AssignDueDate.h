#pragma once

#include <QDate>
#include <QString>

namespace drav {

class Clock;
class Prompter;
struct DatabasePaths;

// The due date of a purchase on date by a member of the status: the window of the status's schedule that
// holds the date. When no window holds it the person is warned ("Please setup Due Date library ...") and
// today is the due date. Ask this before opening the transaction that writes the T.R.A.
QDate dueDateForPurchase(const QString& libraryDatabase, const QString& statCode, const QDate& date,
    const QDate& today, Prompter& prompter);

// Writes the due date of a T.R.A. saved with the date shown on the document screen (such as "September 22,
// 2001") and the member's status code. Engine failures are left to the caller (DbError).
QDate AssignDueDate(const DatabasePaths& paths, const QString& traNumber, const QString& traDate,
    const QString& statCode, const Clock& clock, Prompter& prompter);

} // namespace drav
