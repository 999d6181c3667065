#pragma once

#include <QString>

namespace drav {

// Sends a short alert text by SMS to one number. Deletions of members and documents alert the branch's
// delivery numbers through it; the SMS gateway client implements it for the programs.
class AlertSender
{
public:
    virtual ~AlertSender() = default;
    // True when the gateway accepted the message.
    virtual bool sendAlert(const QString& number, const QString& text) = 0;
};

} // namespace drav
