#pragma once

#include "agents/FtpClient.h"
#include "agents/FtpTimeouts.h"

#include <QByteArray>
#include <QStringList>
#include <atomic>

typedef void CURL;
typedef void CURLM;

namespace drav::agents {

// FtpClient over libcurl: passive mode (EPSV, then PASV, always to the control connection's address),
// binary transfers, the connection kept open between the calls of one session, the time-outs of
// FtpTimeouts on every call. The proxy, as everywhere in libcurl, comes from the environment.
//
// The account's password only lives in this object's memory for the session; it never reaches a URL, a
// command line or an error text.
class CurlFtpClient : public FtpClient
{
public:
    // stop, when given, is polled during every call; once it is set the running transfer is abandoned and
    // the session is broken (the programs set it on SIGTERM).
    explicit CurlFtpClient(FtpTimeouts timeouts, const std::atomic<bool>* stop = nullptr);
    ~CurlFtpClient() override;
    CurlFtpClient(const CurlFtpClient&) = delete;
    CurlFtpClient& operator=(const CurlFtpClient&) = delete;

    bool connect(const FtpAccount& account) override;
    bool isConnected() const override;
    QString currentFolder() const override;
    bool changeFolder(const QString& name) override;
    bool upload(const QString& localFile, const QString& remoteName) override;
    bool download(const QString& remoteName, const QString& localFile) override;
    void close() override;
    QString lastError() const override;

    // True for a name that can be used as one remote folder or file name: not empty, not "." or "..", and
    // without separators or control characters (which would let it reach another folder or smuggle an
    // FTP command).
    static bool isPlainName(const QString& name);

private:
    struct Transfer;

    bool ready();
    QByteArray urlOf(const QStringList& folders, const QString& fileName = {}) const;
    // Runs one request. Returns the libcurl code; on failure m_error is set and, for a failure of the
    // connection itself, the session is marked broken.
    int perform(const Transfer& transfer);
    bool renameRemote(const QStringList& commands);
    void fail(const QString& message);

    FtpTimeouts m_timeouts;
    const std::atomic<bool>* m_stop;
    CURLM* m_multi = nullptr;
    CURL* m_curl = nullptr;
    QByteArray m_hostUrl; // ftp://host:port
    QByteArray m_user;
    QByteArray m_password;
    QStringList m_folders;
    bool m_connected = false;
    bool m_broken = false;
    QString m_error;
    QString m_brokenBy; // the failure that broke the session
};

} // namespace drav::agents
