/*
 * Stores each alert in arrival order and reports every send as sent.
 */
#include "members/RecordingAlertSender.h"

namespace drav {

bool RecordingAlertSender::sendAlert(const QString& number, const QString& text)
{
    m_alerts.append({ number, text });
    return true;
}

} // namespace drav
