#include "ctl/CtlCommand.h"

namespace drav::ctl {

void addReportCommands(QList<Command>&)
{
}

} // namespace drav::ctl
