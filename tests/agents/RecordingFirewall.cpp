/*
 * Records each program registration as "file|name" and answers with the allow flag; removals
 * always succeed and are not recorded.
 */
#include "RecordingFirewall.h"

namespace drav::agents {

bool RecordingFirewall::allowProgram(const QString& programFile, const QString& name)
{
    calls.append(programFile + QLatin1Char('|') + name);
    return allow;
}

bool RecordingFirewall::removeProgram(const QString& programFile)
{
    Q_UNUSED(programFile);
    return true;
}

} // namespace drav::agents
