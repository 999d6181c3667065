#include "foundation/LockDate.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace drav {

namespace {
// The row keeps the date as people write it, because the check code is computed over that text.
QString rowDateText(const QDate& date)
{
    return formatDate(date, patterns::numericDate);
}
} // namespace

QDate lockingDisabledDate()
{
    return QDate(2000, 1, 1);
}

LockDate systemLockDate()
{
    return LockDate { QDate(2050, 1, 1), QStringLiteral("SYSTEM") };
}

bool LockDate::disabled() const
{
    return date <= lockingDisabledDate();
}

QString LockDate::statusText() const
{
    if (disabled())
        return {};
    return QStringLiteral("Lock Date: ") + rowDateText(date);
}

QString lockDateCode(const QDate& date, const QString& areaCode)
{
    const QByteArray digest
        = QCryptographicHash::hash((rowDateText(date) + areaCode).toUtf8(), QCryptographicHash::Sha256);
    // The first 48 bits as a decimal number: short enough for the text column, long enough that a
    // hand-edited date does not match by accident.
    quint64 value = 0;
    for (int i = 0; i < 6; ++i)
        value = (value << 8) | quint8(digest.at(i));
    return QString::number(value);
}

LockDate readLockDate(const QString& libraryDatabase, const QString& areaCode)
{
    if (!QFileInfo(libraryDatabase).isFile())
        return systemLockDate();
    Database db(libraryDatabase, Database::Mode::ReadOnly);
    Query q(db, "SELECT fdcode, fdname, areadesc FROM DUMMY WHERE areacode = ? ORDER BY rowid", areaCode);
    while (q.next()) {
        const QDate date = QDate::fromString(q.text("areadesc").trimmed(), QStringLiteral("MM/dd/yyyy"));
        if (date.isValid() && q.text("fdcode") == lockDateCode(date, areaCode))
            return LockDate { date, q.text("fdname") };
    }
    return systemLockDate();
}

void writeLockDate(
    const QString& libraryDatabase, const QString& areaCode, const QDate& date, const QString& userName)
{
    Database db(libraryDatabase);
    Transaction tx(db);
    db.exec("DELETE FROM DUMMY WHERE areacode = ?", areaCode);
    if (!areaCode.isEmpty()) {
        db.exec("INSERT INTO DUMMY (fdcode, fdname, areacode, areadesc) VALUES (?, ?, ?, ?)",
            lockDateCode(date, areaCode), userName, areaCode, rowDateText(date));
    }
    tx.commit();
}

} // namespace drav
