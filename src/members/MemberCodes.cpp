/*
 * Thin wrappers over the member store for code allocation, name clashes and the upline table, plus
 * checks and padding for typed member codes.
 */
#include "members/MemberCodes.h"

#include "records/MemberStore.h"

namespace drav {

QString GetMemberID(Database& transaction)
{
    return MemberStore(transaction).lowestFreeCode();
}

int CheckIDNo(
    Database& transaction, const QString& lastName, const QString& firstName, const QString& middleName)
{
    return MemberStore(transaction).nameClash(lastName, firstName, middleName);
}

QString uplineTableName(Database& transaction)
{
    return MemberStore(transaction).uplineTable();
}

bool isMemberCode(const QString& code)
{
    if (code.size() != 6)
        return false;
    // Only the digits 0 to 9 pass; a sign or a blank makes the code invalid.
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
    // A code longer than six characters is not cut: "1234567" comes back unchanged.
    return code.rightJustified(6, QLatin1Char('0'));
}

} // namespace drav
