#pragma once

#include "agents/TransferRoutines.h"
#include "chat/PostMes.h"

#include <QString>
#include <functional>

namespace drav {
class Settings;
}

namespace drav::chat {

// Sends a branch's message to the company as a JSON file into DRAVENLIB/Chatter of server 1, and of
// server 2 when server 1 cannot take it. Each message has a file name of its own, so two messages never
// replace each other on the server.
class FtpChatSender : public ChatSender
{
public:
    using RandomSource = std::function<quint32()>;

    // workFolder holds the file while it is sent (a per-process folder; the file is removed afterwards).
    FtpChatSender(const Settings& settings, agents::FtpClientFactory clients, QString workFolder,
        RandomSource random = {});

    bool send(const ChatHandOver& message) override;

    // The remote name the last send used.
    const QString& lastFileName() const { return m_lastName; }
    // Why the last send failed (no password in it).
    const QString& lastError() const { return m_lastError; }

private:
    const Settings& m_settings;
    agents::FtpClientFactory m_clients;
    QString m_workFolder;
    RandomSource m_random;
    QString m_lastName;
    QString m_lastError;
};

} // namespace drav::chat
