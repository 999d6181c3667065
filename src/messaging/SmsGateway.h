#pragma once

#include <QString>

namespace drav {

// The outside SMS gateway: one message to one number, answered with the result text the user reads.
class SmsGateway
{
public:
    virtual ~SmsGateway() = default;
    // Posts the message and gives the result text of the gateway's answer (smsResultText); an empty text
    // when nothing usable came back. Blocks until the gateway answers or the time-out passes.
    virtual QString SendSMSMessage(const QString& number, const QString& message, const QString& accountCode)
        = 0;
    // Why the last send gave the empty result ("no gateway configured", "time-out", ...), empty after an
    // answer was read. Never holds the message or the account code.
    virtual QString lastProblem() const { return {}; }
};

} // namespace drav
