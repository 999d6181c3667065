#include "documents/DocumentNumbering.h"

#include "foundation/Database.h"
#include "records/TraType.h"

namespace drav {

namespace {

// The highest free value below the top: one below a value in use whose predecessor is free. Uses the
// expression index on the number's last digits.
QString highestGap(Database& db, const std::string& valueExpr, const std::string& from,
    const std::string& where, qint64 top, int digits)
{
    const std::string outer = where.empty() ? std::string(" WHERE ") : " WHERE " + where + " AND ";
    const std::string inner = where.empty() ? std::string(" WHERE ") : " WHERE " + where + " AND ";
    Query q(db,
        "SELECT v - 1 FROM (SELECT " + valueExpr + " AS v FROM " + from + outer + valueExpr
            + " BETWEEN 2 AND ?1) AS used WHERE NOT EXISTS (SELECT 1 FROM " + from + inner + valueExpr
            + " = used.v - 1) ORDER BY v DESC LIMIT 1",
        top);
    if (!q.next() || q.isNull(0))
        return QString();
    return QStringLiteral("%1").arg(q.integer(0), digits, 10, QLatin1Char('0'));
}

QString nextNumber(Database& db, const std::string& valueExpr, const std::string& from,
    const std::string& where, qint64 top, int digits)
{
    const std::string filter = where.empty() ? std::string() : " WHERE " + where;
    Query q(
        db, "SELECT " + valueExpr + " FROM " + from + filter + " ORDER BY " + valueExpr + " DESC LIMIT 1");
    if (!q.next() || q.isNull(0))
        return QStringLiteral("%1").arg(1, digits, 10, QLatin1Char('0'));
    const qint64 highest = q.integer(0);
    if (highest < top)
        return QStringLiteral("%1").arg(qMax<qint64>(highest, 0) + 1, digits, 10, QLatin1Char('0'));
    return highestGap(db, valueExpr, from, where, top, digits);
}

} // namespace

QString NextDocumentNumber(Database& db, RecordKind kind)
{
    const DocumentTables& t = documentTables(kind);
    // Written exactly as the expression index of the number column, so the engine reads the index backwards.
    const std::string value = std::string("CAST(substr(") + t.numberColumn + ", -6) AS INTEGER)";
    return nextNumber(db, value, t.headerTable, std::string(), 999999, 6);
}

QString NextCashNumber(Database& db)
{
    // The partial index covers cash T.R.A.s only; the condition must read as it does there.
    return nextNumber(db, "CAST(substr(nameadd, -8) AS INTEGER)", "TRA", "tratype = 'CSH'", 99999999, 8);
}

bool isUsableDocumentNumber(const QString& number)
{
    const QString n = number.trimmed();
    return !n.isEmpty() && n != QLatin1String("000000");
}

bool hasCashNumber(const QString& address)
{
    // Only " - " and eight digits is a cash number: an address such as "Unit 12345678" merely ends in digits.
    const QString a = address.trimmed();
    if (a.size() < 11 || a.mid(a.size() - 11, 3) != QLatin1String(" - "))
        return false;
    for (const QChar c : a.right(8))
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString addressForType(
    const QString& address, const QString& traType, const std::function<QString()>& nextCash)
{
    const QString trimmed = address.trimmed();
    if (parseTraType(traType) == TraType::Cash) {
        if (hasCashNumber(trimmed))
            return address;
        return trimmed + QStringLiteral(" - ") + nextCash();
    }
    if (hasCashNumber(trimmed))
        return trimmed.left(trimmed.size() - 11);
    return address;
}

} // namespace drav
