#pragma once

#include "agents/Firewall.h"

namespace drav::agents {

// The firewall of the platform the programs run on. Linux firewalls filter by address and port, not by
// program, and outgoing FTP is not filtered by default: there is nothing to register, so both calls
// succeed without doing anything.
class PlatformFirewall : public Firewall
{
public:
    bool allowProgram(const QString& programFile, const QString& name) override;
    bool removeProgram(const QString& programFile) override;
};

} // namespace drav::agents
