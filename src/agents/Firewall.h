#pragma once

#include <QString>

namespace drav::agents {

// The operating system's list of programs allowed through the firewall. A program that talks to the
// company's servers registers itself before it connects.
class Firewall
{
public:
    virtual ~Firewall() = default;

    // Adds the program file under the given name for all networks and checks that the entry is there.
    // True when no error occurred.
    virtual bool allowProgram(const QString& programFile, const QString& name) = 0;
    // Removes the entry of the program file again. Nothing calls it in normal operation.
    virtual bool removeProgram(const QString& programFile) = 0;
};

} // namespace drav::agents
