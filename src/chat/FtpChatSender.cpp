/*
 * Writes a hand-over message to a uniquely named local JSON file, then uploads it through a fresh
 * FTP client per server, trying server 1 and then server 2, and deletes the local file whatever
 * the outcome.
 */
#include "chat/FtpChatSender.h"

#include "agents/FtpClient.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

namespace drav::chat {

using namespace Qt::StringLiterals;

FtpChatSender::FtpChatSender(
    const Settings& settings, agents::FtpClientFactory clients, QString workFolder, RandomSource random)
    : m_settings(settings)
    , m_clients(std::move(clients))
    , m_workFolder(std::move(workFolder))
    , m_random(
          random ? std::move(random) : RandomSource([] { return QRandomGenerator::system()->generate(); }))
{ }

bool FtpChatSender::send(const ChatHandOver& message)
{
    m_lastError.clear();
    m_lastName = handOverFileName(message.userz, message.datez, m_random());
    QDir().mkpath(m_workFolder);
    const QString local = paths::join(m_workFolder, m_lastName);
    {
        QSaveFile file(local);
        // QSaveFile writes to a temporary file and only puts it under its name on commit, so a
        // failed write leaves no partial file to upload.
        if (!file.open(QIODevice::WriteOnly) || file.write(handOverJson(message)) < 0 || !file.commit()) {
            m_lastError
                = u"The message could not be written to "_s + QDir::toNativeSeparators(local) + u"."_s;
            return false;
        }
    }
    bool sent = false;
    for (const QString& server : { u"1"_s, u"2"_s }) {
        std::unique_ptr<agents::FtpClient> client = m_clients();
        const FtpAccount account = agents::chooseFtpAccount(m_settings, server);
        if (agents::openRemoteFolder(*client, account,
                { QString::fromUtf16(agents::remote::LibraryRoot),
                    QString::fromUtf16(agents::remote::ChatUploads) })
            && client->upload(local, m_lastName)) {
            sent = true;
        } else {
            m_lastError = u"server "_s + server + u": "_s + client->lastError();
        }
        client->close();
        // A success on server 1 stops the loop, so server 2 is only tried after a failure.
        if (sent)
            break;
    }
    QFile::remove(local);
    return sent;
}

} // namespace drav::chat
