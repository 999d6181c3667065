/*
 * Both firewall calls ignore their arguments and report success.
 */
#include "agents/PlatformFirewall.h"

namespace drav::agents {

bool PlatformFirewall::allowProgram(const QString& programFile, const QString& name)
{
    Q_UNUSED(programFile);
    Q_UNUSED(name);
    return true;
}

bool PlatformFirewall::removeProgram(const QString& programFile)
{
    Q_UNUSED(programFile);
    return true;
}

} // namespace drav::agents
