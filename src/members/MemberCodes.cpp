#include "members/MemberCodes.h"

#include "foundation/Database.h"

namespace drav {

QString GetMemberID(Database& transaction)
{
    // The lowest code whose predecessor is taken but which is free itself, or 000001 when that is free.
    Query first(transaction, "SELECT 1 FROM MEMBERS WHERE IDNo = '000001' LIMIT 1");
    if (!first.next())
        return QStringLiteral("000001");
    Query q(transaction,
        "SELECT MIN(CAST(m.IDNo AS INTEGER)) + 1 FROM MEMBERS m "
        "WHERE m.IDNo GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]' AND CAST(m.IDNo AS INTEGER) < 999999 "
        "AND NOT EXISTS (SELECT 1 FROM MEMBERS n WHERE n.IDNo = printf('%06d', CAST(m.IDNo AS INTEGER) + "
        "1))");
    if (!q.next() || q.isNull(0))
        return QString();
    return QStringLiteral("%1").arg(q.integer(0), 6, 10, QLatin1Char('0'));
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
