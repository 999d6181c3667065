/*
 * Adapts the SMS gateway to the AlertSender interface: each alert is sent with the settings'
 * account code, the gateway's result text is kept as lastResult, and isSmsSuccess decides success.
 */
#include "messaging/GatewayAlertSender.h"

#include "foundation/Settings.h"
#include "messaging/SmsGateway.h"
#include "messaging/SmsResult.h"

namespace drav {

GatewayAlertSender::GatewayAlertSender(SmsGateway& gateway, const Settings& settings)
    : m_gateway(gateway)
    , m_settings(settings)
{ }

bool GatewayAlertSender::sendAlert(const QString& number, const QString& text)
{
    m_lastResult = m_gateway.SendSMSMessage(number, text, m_settings.smsAccountCode());
    return isSmsSuccess(m_lastResult);
}

} // namespace drav
