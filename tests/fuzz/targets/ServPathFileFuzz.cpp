// servpath.txt, the server folder the agents work on.
#include "../FuzzTarget.h"
#include "HandOverFileFuzz.h"
#include "agents/HandOverFiles.h"

DRAV_FUZZ_TARGET(servpath_txt)
{
    const drav::agents::HandOverFiles files(
        drav::fuzz::rootWithFile(QStringLiteral("servpath.txt"), data, size));
    files.GetServPathInfo();
    return 0;
}
