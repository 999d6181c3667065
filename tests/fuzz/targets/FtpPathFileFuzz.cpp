// FTPPath.txt, the online server number the agents choose their account by.
#include "../FuzzTarget.h"
#include "HandOverFileFuzz.h"
#include "agents/HandOverFiles.h"

DRAV_FUZZ_TARGET(ftppath_txt)
{
    const drav::agents::HandOverFiles files(
        drav::fuzz::rootWithFile(QStringLiteral("FTPPath.txt"), data, size));
    files.GetFTPPathInfo();
    return 0;
}
