#include "payments/ReceiptNumbers.h"

#include "foundation/Database.h"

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
    // Written exactly as the expression index on the number's last eight characters, so the engine reads the
    // index backwards instead of scanning the payments.
    Query top(db,
        "SELECT CAST(substr(orno, -8) AS INTEGER) FROM OFR ORDER BY CAST(substr(orno, -8) AS INTEGER) "
        "DESC LIMIT 1");
    if (!top.next() || top.isNull(0))
        return eightDigits(1);
    const qint64 highest = top.integer(0);
    if (highest < HighestReceipt)
        return eightDigits(qMax<qint64>(highest, 0) + 1);

    // Every number up to the top is spoken for at the high end: the highest free one below it, found as the
    // number just under a used value whose predecessor is unused.
    Query gap(db,
        "SELECT v - 1 FROM (SELECT CAST(substr(orno, -8) AS INTEGER) AS v FROM OFR WHERE CAST(substr(orno, "
        "-8) "
        "AS INTEGER) BETWEEN 2 AND ?1) AS used WHERE NOT EXISTS (SELECT 1 FROM OFR WHERE CAST(substr(orno, "
        "-8) "
        "AS INTEGER) = used.v - 1) ORDER BY v DESC LIMIT 1",
        HighestReceipt);
    if (!gap.next() || gap.isNull(0))
        return QString();
    return eightDigits(gap.integer(0));
}

} // namespace drav
