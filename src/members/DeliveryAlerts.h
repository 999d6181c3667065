#pragma once

#include <QString>
#include <QStringList>

namespace drav {

class AlertSender;

// Sends a deletion's log line to each delivery alert number (session/AlertNumbers.h reads them), skipping
// empty ones and "NONE", which the number setup uses to disable a number. Returns how many were accepted.
int sendDeliveryAlerts(AlertSender& sender, const QStringList& numbers, const QString& text);

} // namespace drav
