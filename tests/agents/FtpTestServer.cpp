/*
 * Runs a pyftpdlib server as a child python3 process for one test, serving a folder inside a
 * temporary directory. The constructor hands the script the user and random password through the
 * environment, and the root, the rate limit and the fault file path as arguments. It then waits
 * for the script to print the port the system bound. isRunning needs both that port and a live
 * process. setFault rewrites the fault file, which the script reads again at each login and each
 * data connection, so a fault changes without a restart. stop ends the process, first politely and
 * then by force, and the destructor calls it.
 */
#include "FtpTestServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

namespace drav::test {

namespace {

// One bound covers both the start of the process and the wait for its port line, so a server that
// cannot start fails the test in at most about twice this long.
constexpr int StartTimeoutMs = 15'000;

// Binding port 0 lets the system choose a free port, and printing it back removes the race of picking one
// first and binding it later.
//
// The fault file (argv[3]) holds "<fault> <bytes>" or nothing; it is read at each login and each data
// connection, so a test may change it between runs: "refuse" answers every login with 530, "drop" closes both
// connections once the transfer has moved that many bytes, "freeze" then stops the whole server (it answers
// nothing more until it is stopped), "full" then fails the upload as a full disk does (452 No space left on
// device).
constexpr char ServerScript[] = R"PY(
import os, sys, time
from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
import logging
logging.basicConfig(level=logging.WARNING)
fault_file = sys.argv[3]

def fault():
    try:
        with open(fault_file) as f:
            words = f.read().split()
    except OSError:
        return None, 0
    return (words[0], int(words[1])) if len(words) == 2 else (None, 0)

class FaultyAuthorizer(DummyAuthorizer):
    def validate_authentication(self, username, password, handler):
        if fault()[0] == "refuse":
            raise AuthenticationFailed("Login refused.")
        return super().validate_authentication(username, password, handler)

limit = int(sys.argv[2])
base = ThrottledDTPHandler if limit > 0 else DTPHandler
if limit > 0:
    ThrottledDTPHandler.read_limit = limit
    ThrottledDTPHandler.write_limit = limit

class FaultyDTPHandler(base):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.fault, self.after = fault()

    def strike(self, moved):
        if self.fault is None or moved < self.after:
            return
        if self.fault == "drop":
            self.cmd_channel.close()
            self.close()
        elif self.fault == "freeze":
            time.sleep(3600)
        elif self.fault == "full" and self.receive:
            self._resp = ("452 No space left on device; transfer aborted.", logging.warning)
            self.close()

    def use_sendfile(self):
        return False

    def handle_read(self):
        super().handle_read()
        self.strike(self.tot_bytes_received)

    handle_read_event = handle_read

    def send(self, data):
        sent = super().send(data)
        self.strike(self.tot_bytes_sent)
        return sent

authorizer = FaultyAuthorizer()
authorizer.add_user(os.environ["DRAV_FTP_USER"], os.environ["DRAV_FTP_PASSWORD"], sys.argv[1], perm="elradfmwMT")
handler = FTPHandler
handler.authorizer = authorizer
handler.permit_foreign_addresses = False
handler.auth_failed_timeout = 0.1
handler.dtp_handler = FaultyDTPHandler
server = FTPServer(("127.0.0.1", 0), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)PY";

// Sixteen letters from a to z give 26^16 possible passwords, drawn fresh for each server, so no
// test can rely on a fixed one.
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
    // Without a folder nothing is started, m_port stays 0, and so isRunning reports false with
    // this reason.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    // The root must exist before the script starts, because the script makes it the login folder
    // of the one user.
    QDir().mkpath(root());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DRAV_FTP_USER"), m_user);
    environment.insert(QStringLiteral("DRAV_FTP_PASSWORD"), m_password);
    // Stops the interpreter from writing cache files while the server runs.
    environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    // Keeping the channels apart leaves stdout with only the port line, while stderr keeps any
    // Python traceback for the message built below.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // With -c, the script sees the root as sys.argv[1], the rate as sys.argv[2] and the fault file
    // as sys.argv[3].
    m_process.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromLatin1(ServerScript), root(), QString::number(bytesPerSecond),
            faultFile() });
    if (!m_process.waitForStarted(StartTimeoutMs)) {
        m_error = m_process.errorString();
        return;
    }
    QElapsedTimer timer;
    timer.start();
    // The loop polls in 200 ms steps until a whole line arrives, the time runs out or the process
    // exits. A script that dies at once, for example on a failed import, is therefore reported
    // without waiting the full 15 s.
    while (!m_process.canReadLine() && timer.elapsed() < StartTimeoutMs
        && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(200);
    bool ok = false;
    // An empty or partial line fails toInt and takes the error path below.
    m_port = QString::fromLatin1(m_process.readLine()).trimmed().toInt(&ok);
    // The process is stopped, so no server keeps running on a port the test does not know.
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
    // A server that printed its port and then died counts as not running.
    return m_port > 0 && m_process.state() == QProcess::Running;
}

QString FtpTestServer::root() const
{
    return m_dir.path() + QStringLiteral("/ftp root");
}

QString FtpTestServer::faultFile() const
{
    return m_dir.path() + QStringLiteral("/fault");
}

void FtpTestServer::setFault(Fault fault, qint64 afterBytes) const
{
    // The array is indexed by the enum value, so its order must match Fault: None is 0 and gives
    // "". setFault(DropMidTransfer, 1) writes "drop 1\n".
    static const char* const words[] = { "", "refuse", "drop", "freeze", "full" };
    QFile file(faultFile());
    // For None the file is only truncated, and the script reads an empty file as no fault because
    // it does not hold two words. If open fails, the old fault stays in force.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && fault != Fault::None)
        file.write(QByteArray(words[int(fault)]) + ' ' + QByteArray::number(afterBytes) + '\n');
}

QString FtpTestServer::pathOf(const QString& remote) const
{
    return root() + QLatin1Char('/') + remote;
}

void FtpTestServer::makeFolders(const QString& remote) const
{
    // mkpath creates every missing level and also succeeds when the folder already exists.
    QDir().mkpath(pathOf(remote));
}

FtpAccount FtpTestServer::account() const
{
    FtpAccount account;
    account.host = QStringLiteral("127.0.0.1");
    // The port is 0 when the server did not start, so a connect with this account fails.
    account.port = m_port;
    account.user = m_user;
    account.password = m_password;
    return account;
}

void FtpTestServer::stop()
{
    // Returns at once when the process never started or has already ended, which makes the call
    // from the destructor after an explicit stop harmless.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // QProcess signals exactly the process it started, by its id.
    m_process.terminate();
    // The process gets 5 s to exit after terminate; only then is it killed, with another bounded
    // wait.
    if (!m_process.waitForFinished(5'000)) {
        m_process.kill();
        m_process.waitForFinished(5'000);
    }
}

} // namespace drav::test
