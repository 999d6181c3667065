#pragma once

#include "members/AlertSender.h"

namespace drav {

class Settings;
class SmsGateway;

// The deletion alerts sent for real: each text goes through the SMS gateway with the account code of the
// settings. The gateway's problem of a failed send is kept for the caller (never the text or the code).
class GatewayAlertSender : public AlertSender
{
public:
    GatewayAlertSender(SmsGateway& gateway, const Settings& settings);

    bool sendAlert(const QString& number, const QString& text) override;
    const QString& lastResult() const { return m_lastResult; }

private:
    SmsGateway& m_gateway;
    const Settings& m_settings;
    QString m_lastResult;
};

} // namespace drav
