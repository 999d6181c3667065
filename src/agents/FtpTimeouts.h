#pragma once

namespace drav {
class Settings;
}

namespace drav::agents {

// How long an FTP session waits before it gives up. An unreachable server must never hold a run (or the
// service that started it) for long, while a slow but moving transfer of a large database must not be cut.
// So there is no limit on a whole transfer, only on getting connected and on silence.
//
// Settings (section FTPTransfer): ConnectTimeoutSeconds (default 20) and StallTimeoutSeconds (default 60),
// each between 1 and 3600; a missing or unreadable value takes the default.
struct FtpTimeouts
{
    static constexpr int DefaultConnectSeconds = 20;
    static constexpr int DefaultStallSeconds = 60;

    // Time allowed to open the control connection to the server.
    int connectSeconds = DefaultConnectSeconds;
    // Time a server reply may keep us waiting, and time a transfer may go without moving a single byte.
    int stallSeconds = DefaultStallSeconds;

    static FtpTimeouts fromSettings(const Settings& settings);
};

} // namespace drav::agents
