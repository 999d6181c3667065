#pragma once

#include <QString>
#include <QStringList>

namespace drav {

class AlertSender;
class Settings;
struct Session;

// The delivery alert numbers of the session (read at login), or read from the library now when the session
// has none (a run that did not go through the login's loading).
QStringList deliveryAlertNumbers(const Session& session, const Settings& settings);

// Sends a deletion's log line to each delivery alert number (session/AlertNumbers.h reads them), skipping
// empty ones and "NONE", which the number setup uses to disable a number. Returns how many were accepted.
int sendDeliveryAlerts(AlertSender& sender, const QStringList& numbers, const QString& text);

} // namespace drav
