/*
 * Keeps one process-wide stop flag, raised by the SIGTERM/SIGINT handler or by request(), and read
 * through flag() or requested().
 */
#include "agents/StopSignal.h"

#include <csignal>

namespace drav::agents {

namespace {

std::atomic<bool> stopRequested { false };
// The handler may only touch a lock-free atomic, so this is checked at compile time.
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only touch a lock-free flag");

extern "C" void onStopSignal(int)
{
    stopRequested.store(true);
}

} // namespace

void StopSignal::install()
{
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
}

const std::atomic<bool>& StopSignal::flag()
{
    return stopRequested;
}

bool StopSignal::requested()
{
    return stopRequested.load();
}

void StopSignal::request()
{
    stopRequested.store(true);
}

} // namespace drav::agents
