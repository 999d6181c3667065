/*
 * Each alert goes through the gateway built from the settings. An alert that is not a success is
 * passed to RecordingAlertSender::sendAlert and false is returned. The gateway's reason is written
 * to stderr for the first such alert only.
 */
#include "ctl/CtlAlertSender.h"

#include "ctl/CtlCommand.h"
#include "foundation/Settings.h"
#include "messaging/SmsResult.h"

namespace drav::ctl {

CtlAlertSender::CtlAlertSender(const Settings& settings)
    : m_settings(settings)
    , m_gateway(SmsGatewayConfig::fromSettings(settings))
{ }

bool CtlAlertSender::sendAlert(const QString& number, const QString& text)
{
    const QString result = m_gateway.SendSMSMessage(number, text, m_settings.smsAccountCode());
    if (isSmsSuccess(result))
        return true;
    if (!m_reasonShown) {
        m_reasonShown = true;
        err(result.isEmpty() ? m_gateway.lastProblem() : result);
    }
    RecordingAlertSender::sendAlert(number, text);
    return false;
}

} // namespace drav::ctl
