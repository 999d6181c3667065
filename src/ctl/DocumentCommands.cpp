#include "ctl/CtlCommand.h"

namespace drav::ctl {

void addDocumentCommands(QList<Command>&)
{
}

} // namespace drav::ctl
