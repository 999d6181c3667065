#pragma once

namespace drav::agents {

// The four console programs of the transfer subsystem, each run from its own main() with its
// QCoreApplication already made. They work in the installation root (DRAVENLE_INSTALL_ROOT overrides it)
// and read the settings store of the user they run as (DRAVENLE_CONFIG_DIR overrides it).

// MorvaneFTP BRANCH: one upload run. Returns a RunOutcome as the exit code.
int runMorvaneFTP();
// MorvChatFTP SERVERNUMBER: one chat and library download run. Returns a RunOutcome as the exit code.
int runMorvChatFTP();
// MorvaneServ: runs MorvaneFTP on the interval of param.txt until SIGTERM.
int runMorvaneServ();
// MorvChatServ: runs MorvChatFTP on the interval of param.txt until SIGTERM.
int runMorvChatServ();

} // namespace drav::agents
