// check.txt, the launcher's recovery copy of the server folder, read when the setting is empty.
#include "../FuzzTarget.h"
#include "HandOverFileFuzz.h"
#include "foundation/Settings.h"
#include "launcher/StartupSteps.h"

#include <QFile>

DRAV_FUZZ_TARGET(check_txt)
{
    const QString root = drav::fuzz::rootWithFile(QStringLiteral("check.txt"), data, size);
    {
        drav::Settings settings;
        drav::launcher::recoverServerPath(settings, root);
    }
    // The recovered folder is written to the settings: the next input starts without it.
    QFile::remove(drav::fuzz::scratchFolder() + QStringLiteral("/config/MORDRAVEN/MORDRAVEN.conf"));
    return 0;
}
