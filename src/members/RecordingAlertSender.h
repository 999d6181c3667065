#pragma once

#include "members/AlertSender.h"

#include <QList>

namespace drav {

// Keeps every alert instead of sending it: for tests, and for runs that have no SMS gateway (dravctl shows
// what would have been sent).
class RecordingAlertSender : public AlertSender
{
public:
    struct Alert
    {
        QString number;
        QString text;
        bool operator==(const Alert&) const = default;
    };

    bool sendAlert(const QString& number, const QString& text) override;
    const QList<Alert>& alerts() const { return m_alerts; }

private:
    QList<Alert> m_alerts;
};

} // namespace drav
