/*
 * Picks the FTP account for a server number through the settings, and opens a session followed by
 * the folder steps in order.
 */
#include "agents/TransferRoutines.h"

#include "agents/FtpClient.h"

namespace drav::agents {

FtpAccount chooseFtpAccount(const Settings& settings, const QString& serverNumber)
{
    return settings.ftpAccount(serverNumber);
}

bool openRemoteFolder(FtpClient& client, const FtpAccount& account, const QStringList& folders)
{
    if (!client.connect(account))
        return false;
    // Stops at the first folder that fails, so later folders are never tried from the wrong place.
    for (const QString& folder : folders) {
        if (!client.changeFolder(folder))
            return false;
    }
    return true;
}

} // namespace drav::agents
