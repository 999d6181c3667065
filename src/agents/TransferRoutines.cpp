#include "agents/TransferRoutines.h"

#include "agents/FtpClient.h"

#include <QFile>
#include <filesystem>
#include <system_error>

namespace drav::agents {

namespace {

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

FtpAccount chooseFtpAccount(const Settings& settings, const QString& serverNumber)
{
    return settings.ftpAccount(serverNumber);
}

bool openRemoteFolder(FtpClient& client, const FtpAccount& account, const QStringList& folders)
{
    if (!client.connect(account))
        return false;
    for (const QString& folder : folders) {
        if (!client.changeFolder(folder))
            return false;
    }
    return true;
}

bool moveReplacing(const QString& from, const QString& to, QString& error)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (!ec)
        return true;
    // Another volume: copy beside the target first, so the target is never a half-written file.
    const QString partial = to + QStringLiteral(".part");
    std::filesystem::remove(fsPath(partial), ec);
    std::filesystem::copy_file(fsPath(from), fsPath(partial), ec);
    if (!ec)
        std::filesystem::rename(fsPath(partial), fsPath(to), ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(fsPath(partial), ignored);
        error = QString::fromStdString(ec.message());
        return false;
    }
    QFile::remove(from);
    return true;
}

} // namespace drav::agents
