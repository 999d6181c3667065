#pragma once

#include "messaging/SmsGateway.h"

#include <QByteArray>

namespace drav {

class Settings;

// Where and how the gateway is reached: the whole endpoint, the time-out of one request and an optional CA
// file trusted besides the system's certificates.
struct SmsGatewayConfig
{
    QString url; // empty: no gateway configured, every send gives the empty result
    int timeoutSeconds = 30;
    QString caFile;

    static SmsGatewayConfig fromSettings(const Settings& settings);
};

// The request body "&1=" number "&2=" message "&3=" account code, each value form-encoded (UTF-8, space as
// "+", everything but letters, digits and "*-._" as %XX).
QByteArray smsRequestBody(const QString& number, const QString& message, const QString& accountCode);

// The gateway reached with libcurl: one POST per message, no redirect followed, certificates always verified
// for https. Only an answer with status 200 is read; anything else (no answer, a time-out, a redirect, an
// error status) gives the empty result.
class CurlSmsGateway : public SmsGateway
{
public:
    explicit CurlSmsGateway(SmsGatewayConfig config);
    ~CurlSmsGateway() override;
    CurlSmsGateway(const CurlSmsGateway&) = delete;
    CurlSmsGateway& operator=(const CurlSmsGateway&) = delete;

    QString SendSMSMessage(
        const QString& number, const QString& message, const QString& accountCode) override;

    bool configured() const { return !m_config.url.trimmed().isEmpty(); }
    QString lastProblem() const override { return m_lastProblem; }

private:
    SmsGatewayConfig m_config;
    void* m_curl = nullptr; // kept between sends so a batch reuses the connection
    QString m_lastProblem;
};

// The text a caller shows when the gateway is not configured.
QString smsGatewayNotConfiguredText();

} // namespace drav
