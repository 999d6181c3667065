#include "ctl/CtlCommand.h"

namespace drav::ctl {

void addMemberCommands(QList<Command>&)
{
}

} // namespace drav::ctl
