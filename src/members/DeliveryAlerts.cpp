/*
 * Finds the delivery alert numbers, preferring the ones already loaded into the session. Then
 * sends one alert text to each usable number and counts how many the gateway accepts.
 */
#include "members/DeliveryAlerts.h"

#include "foundation/Settings.h"
#include "members/AlertSender.h"
#include "session/AlertNumbers.h"
#include "session/Session.h"

namespace drav {

QStringList deliveryAlertNumbers(const Session& session, const Settings& settings)
{
    if (!session.alertNumbers.isEmpty())
        return session.alertNumbers;
    // Reads the library on every call, so a session without numbers goes to disk for each
    // deletion.
    return loadAlertNumbers(session.paths.libraryDatabase, settings.alertNumber());
}

int sendDeliveryAlerts(AlertSender& sender, const QStringList& numbers, const QString& text)
{
    int sent = 0;
    for (const QString& number : numbers) {
        const QString n = number.trimmed();
        // The number is trimmed and compared in capitals, so " none " is skipped too.
        if (n.isEmpty() || n.toUpper() == QLatin1String("NONE"))
            continue;
        if (sender.sendAlert(n, text))
            ++sent;
    }
    return sent;
}

} // namespace drav
