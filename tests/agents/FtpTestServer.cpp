#include "FtpTestServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>

namespace drav::test {

namespace {

constexpr int StartTimeoutMs = 15'000;

// Binding port 0 lets the system choose a free port, and printing it back removes the race of picking one
// first and binding it later.
constexpr char ServerScript[] = R"PY(
import os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
import logging
logging.basicConfig(level=logging.WARNING)
authorizer = DummyAuthorizer()
authorizer.add_user(os.environ["DRAV_FTP_USER"], os.environ["DRAV_FTP_PASSWORD"], sys.argv[1], perm="elradfmwMT")
handler = FTPHandler
handler.authorizer = authorizer
handler.permit_foreign_addresses = False
limit = int(sys.argv[2])
if limit > 0:
    ThrottledDTPHandler.read_limit = limit
    ThrottledDTPHandler.write_limit = limit
    handler.dtp_handler = ThrottledDTPHandler
server = FTPServer(("127.0.0.1", 0), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)PY";

QString randomWord()
{
    QString word;
    for (int i = 0; i < 16; ++i)
        word += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return word;
}

} // namespace

FtpTestServer::FtpTestServer(int bytesPerSecond)
    : m_user(QStringLiteral("branchftp"))
    , m_password(randomWord())
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    QDir().mkpath(root());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DRAV_FTP_USER"), m_user);
    environment.insert(QStringLiteral("DRAV_FTP_PASSWORD"), m_password);
    environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromLatin1(ServerScript), root(), QString::number(bytesPerSecond) });
    if (!m_process.waitForStarted(StartTimeoutMs)) {
        m_error = m_process.errorString();
        return;
    }
    QElapsedTimer timer;
    timer.start();
    while (!m_process.canReadLine() && timer.elapsed() < StartTimeoutMs
        && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(200);
    bool ok = false;
    m_port = QString::fromLatin1(m_process.readLine()).trimmed().toInt(&ok);
    if (!ok || m_port <= 0) {
        m_port = 0;
        m_error = QStringLiteral("the FTP server did not start: ")
            + QString::fromLocal8Bit(m_process.readAllStandardError());
        stop();
    }
}

FtpTestServer::~FtpTestServer()
{
    stop();
}

bool FtpTestServer::isRunning() const
{
    return m_port > 0 && m_process.state() == QProcess::Running;
}

QString FtpTestServer::root() const
{
    return m_dir.path() + QStringLiteral("/ftp root");
}

QString FtpTestServer::pathOf(const QString& remote) const
{
    return root() + QLatin1Char('/') + remote;
}

void FtpTestServer::makeFolders(const QString& remote) const
{
    QDir().mkpath(pathOf(remote));
}

FtpAccount FtpTestServer::account() const
{
    FtpAccount account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = m_port;
    account.user = m_user;
    account.password = m_password;
    return account;
}

void FtpTestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // QProcess signals exactly the process it started, by its id.
    m_process.terminate();
    if (!m_process.waitForFinished(5'000)) {
        m_process.kill();
        m_process.waitForFinished(5'000);
    }
}

} // namespace drav::test
