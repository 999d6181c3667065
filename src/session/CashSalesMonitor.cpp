#include "session/CashSalesMonitor.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "records/TraStore.h"

namespace drav {

QString cashMonitorValue(const QString& transactionDatabase, const QDate& today, bool monitorOn)
{
    if (!monitorOn)
        return QStringLiteral("Off");
    double total = 0;
    try {
        Database db(transactionDatabase, Database::Mode::ReadOnly);
        total = TraStore(db).submittedCashSales(today);
    } catch (const DbError&) {
        total = 0;
    }
    return formatNumber(total, patterns::pesoAmount);
}

} // namespace drav
