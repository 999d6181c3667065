#include "payments/ReceiptNumbers.h"

#include "foundation/Database.h"
#include "records/ReceiptStore.h"

namespace drav {

namespace {

constexpr qint64 HighestReceipt = 99999999;

QString eightDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 8, 10, QLatin1Char('0'));
}

} // namespace

QString NextReceiptNumber(Database& db)
{
    ReceiptStore receipts(db);
    const std::optional<qint64> highest = receipts.highestNumber();
    if (!highest)
        return eightDigits(1);
    if (*highest < HighestReceipt)
        return eightDigits(qMax<qint64>(*highest, 0) + 1);

    // Every number up to the top is spoken for at the high end: the highest free one below it.
    const std::optional<qint64> gap = receipts.highestFreeNumberBelow(HighestReceipt);
    if (!gap)
        return QString();
    return eightDigits(*gap);
}

} // namespace drav
