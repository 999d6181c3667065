#pragma once

#include "foundation/Settings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace drav {
class Clock;
}

namespace drav::agents {

class FtpClient;

// Makes a fresh, unconnected FtpClient for one connection of a run.
using FtpClientFactory = std::function<std::unique_ptr<FtpClient>()>;

// The remote folders of the company's servers, relative to the folder the login starts in. The programs
// never create them; they must exist.
namespace remote {
inline constexpr char16_t UploadRoot[]
    = u"DRAVENLE"; // DRAVENLE/<branch>/<year>/, DRAVENLE/<branch>/Pictures/
inline constexpr char16_t Pictures[] = u"Pictures";
inline constexpr char16_t LibraryRoot[] = u"DRAVENLIB"; // library texts and the company chat database
inline constexpr char16_t ChatUploads[] = u"Chatter"; // DRAVENLIB/Chatter/: chat messages sent to the company
} // namespace remote

// The account of a server number: "2" selects server 2, anything else (empty, "0", "3") server 1.
FtpAccount chooseFtpAccount(const Settings& settings, const QString& serverNumber);

// The connection procedure: log in with the account, then change folder step by step. True only when
// every step succeeded; after a failed step the session stays in the last folder reached, and the caller
// sends nothing, so a file never lands in a folder it was not meant for.
bool openRemoteFolder(FtpClient& client, const FtpAccount& account, const QStringList& folders);

} // namespace drav::agents
