#pragma once

namespace drav::ctl {

// Runs dravctl with the process's arguments; returns the exit code.
int run(int argc, char* argv[]);

} // namespace drav::ctl
