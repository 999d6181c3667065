// param.txt, the services' interval and branch, as the service programs read it.
#include "../FuzzTarget.h"
#include "HandOverFileFuzz.h"
#include "agents/HandOverFiles.h"

DRAV_FUZZ_TARGET(param_txt)
{
    const drav::agents::HandOverFiles files(
        drav::fuzz::rootWithFile(QStringLiteral("param.txt"), data, size));
    if (const auto parameters = files.readServiceParameters())
        drav::agents::HandOverFiles::formatServiceParameters(*parameters);
    return 0;
}
