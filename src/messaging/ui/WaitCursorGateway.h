#pragma once

#include "messaging/SmsGateway.h"

namespace drav::ui {

// Shows the hourglass while the gateway is asked: sending blocks the screen until it answers.
class WaitCursorGateway : public SmsGateway
{
public:
    explicit WaitCursorGateway(SmsGateway& gateway)
        : m_gateway(gateway)
    { }

    QString SendSMSMessage(
        const QString& number, const QString& message, const QString& accountCode) override;
    QString lastProblem() const override { return m_gateway.lastProblem(); }

private:
    SmsGateway& m_gateway;
};

} // namespace drav::ui
