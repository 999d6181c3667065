#pragma once

#include "foundation/Settings.h"

#include <QString>

namespace drav::agents {

// One FTP session with one of the company's servers, as the transfer routines use it: log in, walk down the
// remote folders one step at a time, send and fetch files, close. Tests swap in their own implementation;
// the programs use CurlFtpClient.
//
// Once the server could not be reached (refused connection, time-out, lost connection, rejected login) the
// session is broken: every later call fails at once instead of waiting for the time-outs again, so a run
// against an unreachable server ends promptly with its log lines written.
class FtpClient
{
public:
    virtual ~FtpClient() = default;

    // Logs in with the account. False when the server cannot be reached or refuses the account.
    virtual bool connect(const FtpAccount& account) = 0;
    virtual bool isConnected() const = 0;

    // The current remote folder relative to the folder the login starts in ("" there, "DRAVENLE/NORTH" two
    // steps down).
    virtual QString currentFolder() const = 0;
    // Changes into the sub-folder name of the current folder. The programs never create remote folders:
    // a folder that does not exist fails, and the previous folder stays current.
    virtual bool changeFolder(const QString& name) = 0;

    // Sends a local file into the current folder under remoteName. The company never sees a half-sent
    // file under that name: the data goes to a temporary name first and is renamed when complete.
    virtual bool upload(const QString& localFile, const QString& remoteName) = 0;
    // Fetches remoteName of the current folder into localFile. localFile is replaced only by a complete
    // copy; after a failure it stays as it was.
    virtual bool download(const QString& remoteName, const QString& localFile) = 0;

    // Ends the session. Safe to call when not connected.
    virtual void close() = 0;

    // What went wrong in the last failed call, for the error log. Never holds the password.
    virtual QString lastError() const = 0;
};

} // namespace drav::agents
