#include "members/MemberCodes.h"

#include "foundation/Database.h"

namespace drav {

QString GetMemberID(Database& transaction)
{
    // The lowest free code from 000001 up. Codes are six digits, so their text order is their numeric order.
    // The statements repeat the condition of the partial code index word for word, so the engine counts and
    // seeks in that index.
    const auto code = [](qint64 n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); };
    qint64 highest = 0;
    {
        Query q(transaction,
            "SELECT MAX(IDNo) FROM MEMBERS WHERE IDNo GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]'");
        if (q.next() && !q.isNull(0))
            highest = q.integer(0);
    }
    // Codes are unique, so when the codes 000001 up to the highest are as many as the highest, there is no gap
    // and the next code follows the highest: one count from the index, the usual case of a branch.
    qint64 counted = 0;
    {
        Query q(transaction,
            "SELECT COUNT(*) FROM MEMBERS WHERE IDNo GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]'");
        if (q.next())
            counted = q.integer(0);
        Query zero(transaction, "SELECT COUNT(*) FROM MEMBERS WHERE IDNo = '000000'");
        if (zero.next())
            counted -= zero.integer(0);
    }
    if (counted == highest)
        return highest >= 999999 ? QString() : code(highest + 1);

    // A gap: walk the codes upwards and stop at the first one missing.
    Query q(transaction,
        "SELECT IDNo FROM MEMBERS WHERE IDNo GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]' ORDER BY IDNo");
    qint64 expected = 1;
    while (q.next()) {
        const qint64 n = q.integer(0); // six digits by the GLOB, so the engine's conversion is exact
        if (n < expected)
            continue; // 000000, or a duplicate code
        if (n > expected)
            break;
        ++expected;
    }
    if (expected > 999999)
        return QString();
    return code(expected);
}

int CheckIDNo(
    Database& transaction, const QString& lastName, const QString& firstName, const QString& middleName)
{
    // ucase() on both sides: the engine's own case folding only knows ASCII, and names carry letters like Ñ.
    Query sameFull(transaction,
        "SELECT 1 FROM MEMBERS WHERE ucase(lastname) = ucase(?1) AND ucase(firstname) = ucase(?2) "
        "AND ucase(middlename) = ucase(?3) AND middlename <> '' AND middlename IS NOT NULL LIMIT 1",
        lastName, firstName, middleName);
    if (sameFull.next())
        return 2;
    Query sameName(transaction,
        "SELECT 1 FROM MEMBERS WHERE ucase(lastname) = ucase(?1) AND ucase(firstname) = ucase(?2) LIMIT 1",
        lastName, firstName);
    return sameName.next() ? 1 : 0;
}

QString uplineTableName(Database& transaction)
{
    Query q(transaction, "SELECT 1 FROM VersionNo LIMIT 1");
    return q.next() ? QStringLiteral("xUplines") : QStringLiteral("Uplines");
}

bool isMemberCode(const QString& code)
{
    if (code.size() != 6)
        return false;
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString padMemberCode(const QString& typed)
{
    QString code = typed.trimmed();
    if (code.startsWith(QLatin1Char('$')))
        code = code.mid(1, 6);
    if (code.isEmpty())
        return code;
    return code.rightJustified(6, QLatin1Char('0'));
}

} // namespace drav
