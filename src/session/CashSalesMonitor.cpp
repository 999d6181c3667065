#include "session/CashSalesMonitor.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"

namespace drav {

QString cashMonitorValue(const QString& transactionDatabase, const QDate& today, bool monitorOn)
{
    if (!monitorOn)
        return QStringLiteral("Off");
    double total = 0;
    try {
        Database db(transactionDatabase, Database::Mode::ReadOnly);
        Query q(db,
            "SELECT sum(nets) FROM TRA WHERE substr(recdesc, -1) = ? AND ucase(tratype) = 'CSH' AND Dates = "
            "?",
            QStringLiteral("\u00BA"), today);
        if (q.next() && !q.isNull(0))
            total = q.number(0);
    } catch (const DbError&) {
        total = 0;
    }
    return formatNumber(total, patterns::pesoAmount);
}

} // namespace drav
