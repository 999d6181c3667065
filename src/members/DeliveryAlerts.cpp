#include "members/DeliveryAlerts.h"

#include "members/AlertSender.h"

namespace drav {

int sendDeliveryAlerts(AlertSender& sender, const QStringList& numbers, const QString& text)
{
    int sent = 0;
    for (const QString& number : numbers) {
        const QString n = number.trimmed();
        if (n.isEmpty() || n.toUpper() == QLatin1String("NONE"))
            continue;
        if (sender.sendAlert(n, text))
            ++sent;
    }
    return sent;
}

} // namespace drav
