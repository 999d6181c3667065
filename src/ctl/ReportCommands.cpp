#include "ctl/CtlCommand.h"

namespace drav::ctl {

int commandDocPrint(const Arguments&)
{
    throw Refusal(QStringLiteral("Printing is not available in this build."));
}

void addReportCommands(QList<Command>&)
{
}

} // namespace drav::ctl
