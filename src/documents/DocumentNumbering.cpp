#include "documents/DocumentNumbering.h"

#include "foundation/Database.h"
#include "records/DocumentStore.h"
#include "records/TraStore.h"
#include "records/TraType.h"

#include <functional>

namespace drav {

namespace {

QString digitsOf(qint64 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

// One above the highest value in use; once the top is in use, the highest free value below it, found as the
// number just under a used value whose predecessor is unused (empty when there is none).
QString nextNumber(const std::optional<qint64>& highest, qint64 top, int digits,
    const std::function<std::optional<qint64>()>& highestFree)
{
    if (!highest)
        return digitsOf(1, digits);
    if (*highest < top)
        return digitsOf(qMax<qint64>(*highest, 0) + 1, digits);
    const std::optional<qint64> gap = highestFree();
    return gap ? digitsOf(*gap, digits) : QString();
}

} // namespace

QString NextDocumentNumber(Database& db, RecordKind kind)
{
    DocumentStore store(db, kind);
    return nextNumber(
        store.highestNumber(), 999999, 6, [&store] { return store.highestFreeNumberBelow(999999); });
}

QString NextCashNumber(Database& db)
{
    TraStore store(db);
    return nextNumber(store.highestCashNumber(), 99999999, 8,
        [&store] { return store.highestFreeCashNumberBelow(99999999); });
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
