#pragma once

#include "agents/TransferRoutines.h"

#include <QString>
#include <atomic>

namespace drav {
class Clock;
class Settings;
} // namespace drav

namespace drav::agents {

class Firewall;

// What one run of an agent takes from its surroundings. The programs fill it with the real installation
// root, clock, settings store, firewall and libcurl client; tests give their own.
struct AgentEnvironment
{
    QString installRoot; // hand-over and log files; ends with a separator
    QString programFile; // the running program, for the firewall registration
    QString programName; // "MorvaneFTP" or "MorvChatFTP"
    const Clock* clock = nullptr;
    const Settings* settings = nullptr;
    Firewall* firewall = nullptr;
    FtpClientFactory makeClient;
    const std::atomic<bool>* stop = nullptr; // raised when the run must end early
};

// How a run ended, also the program's exit code.
enum class RunOutcome {
    Done = 0, // every step succeeded
    DoneWithFailures = 1, // the run went through; some transfers failed (see errorlog.txt)
    InvalidServerPath = 2, // servpath.txt does not name a server folder; nothing was sent
    InvalidArgument = 3, // the command line cannot be used
    FirewallFailed = 4, // the firewall registration failed; nothing was sent
    Stopped = 5, // a stop was requested part-way
    AlreadyRunning = 6, // another copy holds the lock
    ServerLocked = 7, // the server folder is locked while it is restored; nothing was sent
};

} // namespace drav::agents
