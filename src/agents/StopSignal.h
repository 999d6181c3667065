#pragma once

#include <atomic>

namespace drav::agents {

// The request to stop that a service manager sends (SIGTERM, or SIGINT from a terminal). The handler only
// raises a flag; the programs look at it between steps and the FTP client during every transfer, so a run
// stops at a point where it can still clean up its temporary copies.
class StopSignal
{
public:
    // Installs the handler for SIGTERM and SIGINT. Safe to call more than once.
    static void install();
    static const std::atomic<bool>& flag();
    static bool requested();
    // Raises the flag as the signal would.
    static void request();
};

} // namespace drav::agents
