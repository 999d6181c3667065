#pragma once

#include "members/RecordingAlertSender.h"
#include "messaging/CurlSmsGateway.h"

namespace drav {
class Settings;
}

namespace drav::ctl {

// dravctl's deletion alerts: sent through the SMS gateway of the settings; an alert the gateway did not
// accept (or every alert, when no gateway is configured) is kept, so the command can say what the branch's
// phones did not receive. The reason goes to stderr once.
class CtlAlertSender : public RecordingAlertSender
{
public:
    explicit CtlAlertSender(const Settings& settings);

    bool sendAlert(const QString& number, const QString& text) override;

private:
    const Settings& m_settings;
    CurlSmsGateway m_gateway;
    bool m_reasonShown = false;
};

} // namespace drav::ctl
