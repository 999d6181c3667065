/*
 * Reads the connect and stall time-outs from the FTPTransfer section of the settings; a value that
 * fails the range check takes its default.
 */
#include "agents/FtpTimeouts.h"

#include "foundation/Settings.h"

namespace drav::agents {

namespace {

int readSeconds(const Settings& settings, const QString& key, int defaultValue)
{
    const int value = settings.readNumber(QStringLiteral("FTPTransfer"), key, defaultValue);
    // For example, 0 or 7200 for StallTimeoutSeconds is out of range and becomes 60.
    return value >= 1 && value <= 3600 ? value : defaultValue;
}

} // namespace

FtpTimeouts FtpTimeouts::fromSettings(const Settings& settings)
{
    FtpTimeouts timeouts;
    timeouts.connectSeconds
        = readSeconds(settings, QStringLiteral("ConnectTimeoutSeconds"), DefaultConnectSeconds);
    timeouts.stallSeconds = readSeconds(settings, QStringLiteral("StallTimeoutSeconds"), DefaultStallSeconds);
    return timeouts;
}

} // namespace drav::agents
