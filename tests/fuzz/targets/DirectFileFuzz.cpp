// Holvard/direct.txt, the branch file of a server folder, weighed against the settings and the branch
// folders.
#include "../FuzzTarget.h"
#include "foundation/Settings.h"
#include "launcher/BranchIdentity.h"

#include <QDir>

DRAV_FUZZ_TARGET(direct_txt)
{
    const QString server = drav::fuzz::scratchFolder() + QStringLiteral("/server/");
    QDir().mkpath(server + QStringLiteral("DataServ/MAIN"));
    drav::fuzz::writeScratchFile(QStringLiteral("server/Holvard/direct.txt"), data, size);
    const drav::Settings settings;
    drav::launcher::readBranchIdentity(settings, server);
    return 0;
}
