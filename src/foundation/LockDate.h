#pragma once

#include <QDate>
#include <QString>

namespace drav {

// The branch's lock date: documents dated on or before it cannot be saved, changed or deleted.
struct LockDate
{
    QDate date;
    QString setBy;
    // Locking is off when the date is on or before 01/01/2000.
    bool disabled() const;
    // "Lock Date: mm/dd/yyyy", or empty when locking is off.
    QString statusText() const;
};

// The lock date of everything when no valid row exists: 01/01/2050, set by "SYSTEM".
LockDate systemLockDate();
// The date that turns locking off.
QDate lockingDisabledDate();

// The check code stored with a lock-date row, computed from the date written "mm/dd/yyyy" followed by the
// area code. It lets readers ignore a row somebody edited by hand.
QString lockDateCode(const QDate& date, const QString& areaCode);

// Reads the lock date of an area from the library. A missing library, a missing row or a row whose check
// code does not match gives systemLockDate(). A library that cannot be read (in use, damaged) throws DbError:
// that is no lock anybody set.
LockDate readLockDate(const QString& libraryDatabase, const QString& areaCode);

// Replaces the area's lock-date row in one transaction. With an empty area code the old rows of that code
// are only deleted.
void writeLockDate(
    const QString& libraryDatabase, const QString& areaCode, const QDate& date, const QString& userName);

} // namespace drav
