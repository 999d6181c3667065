#pragma once

#include "foundation/Settings.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace drav::test {

// A real FTP server for one test: Debian's pyftpdlib run by /usr/bin/python3 on 127.0.0.1, on a port the
// system picks, serving a temporary folder to one user with full rights. The password is random and reaches
// the server through its environment, never its command line. The server is stopped by its process id when
// the object goes away.
class FtpTestServer
{
public:
    // bytesPerSecond above 0 slows every data transfer down to that rate, for runs that must still be
    // sending when the test acts.
    explicit FtpTestServer(int bytesPerSecond = 0);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // False when the server could not be started (the reason is in error()).
    bool isRunning() const;
    QString error() const { return m_error; }

    int port() const { return m_port; }
    // The folder the login starts in.
    QString root() const;
    // The local path of a remote file or folder, relative to the login folder.
    QString pathOf(const QString& remote) const;
    // Creates remote folders (the agents never do): "DRAVENLE/NORTH/2026".
    void makeFolders(const QString& remote) const;
    // The account that logs in to this server.
    FtpAccount account() const;

    // What the server does wrong from now on: refuse every login, or, once a transfer has moved afterBytes,
    // drop both connections, freeze (answer nothing more until stopped) or fail an upload as a full disk.
    enum class Fault { None, RefuseLogin, DropMidTransfer, Freeze, DiskFull };
    void setFault(Fault fault, qint64 afterBytes = 0) const;

    // Stops the server (and so frees its port); safe to call twice.
    void stop();

private:
    QString faultFile() const;

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_user;
    QString m_password;
    int m_port = 0;
    QString m_error;
};

} // namespace drav::test
