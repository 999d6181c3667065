#pragma once

#include "agents/Firewall.h"

#include <QStringList>

namespace drav::agents {

// A firewall that answers as told and remembers what it was asked.
class RecordingFirewall : public Firewall
{
public:
    bool allowProgram(const QString& programFile, const QString& name) override;
    bool removeProgram(const QString& programFile) override;

    bool allow = true;
    QStringList calls; // "program file|name" per registration
};

} // namespace drav::agents
