/*
 * Formats the day's submitted cash sales total for the status panel, or returns "Off" when the
 * monitor is off.
 */
#include "session/CashSalesMonitor.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "records/TraStore.h"

namespace drav {

QString cashMonitorValue(const QString& transactionDatabase, const QDate& today, bool monitorOn)
{
    if (!monitorOn)
        return QStringLiteral("Off");
    Money total;
    try {
        Database db(transactionDatabase, Database::Mode::ReadOnly);
        total = TraStore(db).submittedCashSales(today);
    } catch (const DbError&) {
        total = Money {};
    }
    return formatNumber(total.toDouble(), patterns::pesoAmount);
}

} // namespace drav
