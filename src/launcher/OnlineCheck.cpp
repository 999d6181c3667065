/*
 * Finds out which of the two online FTP servers can be reached, after registering the program with
 * the firewall when one is given, and turns the outcome into the status texts and the FTPPath.txt
 * content. runOnlineCheck is the blocking core. OnlineChecker runs it on a std::thread that shares
 * a per-check stop flag with the object, and posts the result back as a queued call, where
 * finished is emitted. Only one check runs at a time.
 */
#include "launcher/OnlineCheck.h"

#include "agents/CurlFtpClient.h"
#include "agents/Firewall.h"

#include <QLocale>

namespace drav::launcher {

namespace {

bool canConnect(const FtpAccount& account, const agents::FtpTimeouts& timeouts, const std::atomic<bool>* stop)
{
    // An empty host counts as unreachable without opening a session.
    if (account.host.isEmpty())
        return false;
    agents::CurlFtpClient client(timeouts, stop);
    const bool ok = client.connect(account);
    // Closed whatever connect returned: only reachability is wanted.
    client.close();
    return ok;
}

} // namespace

OnlineCheckResult runOnlineCheck(const OnlineCheckInput& input, const std::atomic<bool>* stop)
{
    OnlineCheckResult result;
    result.forced = input.forced;
    // A failed registration returns before any server is tried, with connected 0 and forced as
    // given.
    if (input.firewall != nullptr
        && !input.firewall->allowProgram(input.programFile, QStringLiteral("DravMenuServer"))) {
        result.firewallFailed = true;
        return result;
    }
    const FtpAccount* accounts[] = { &input.server1, &input.server2 };
    // A forced choice tries only that server. On failure forced drops to 0 but the other server is
    // not tried in this call, e.g. forced 2 with server 2 down gives connected 0, forced 0.
    if (input.forced == 1 || input.forced == 2) {
        if (canConnect(*accounts[input.forced - 1], input.timeouts, stop))
            result.connected = input.forced;
        else
            result.forced = 0;
        return result;
    }
    // Automatic order: server 1, then server 2, and the first success wins. The stop flag is read
    // between attempts.
    for (int server = 1; server <= 2; ++server) {
        if (stop != nullptr && stop->load())
            break;
        if (canConnect(*accounts[server - 1], input.timeouts, stop)) {
            result.connected = server;
            break;
        }
    }
    return result;
}

QString onlineStatusText(const OnlineCheckResult& result, const QDateTime& asOf)
{
    if (result.connected != 0)
        return QStringLiteral("Status: Online Server is Available.");
    return QStringLiteral("Status: Online Server is Unreachable.\n(As of %1)")
        .arg(QLocale::c().toString(asOf, QStringLiteral("MM/dd/yy hh:mm:ss AP")));
}

QString onlineStateLine(const OnlineCheckResult& result)
{
    const QString name = QString::fromLatin1(result.connected == 2 ? ServerTwoName : ServerOneName);
    if (result.connected == 0)
        return QStringLiteral("Status: Not Connected to ONLINE Server");
    if (result.forced != 0)
        return QStringLiteral("Status: Connected to %1 Server (By FORCE)").arg(name);
    return QStringLiteral("Status: Auto-Connected to %1 Server").arg(name);
}

QString serverNumberText(int connected)
{
    // Any other value is written as "0", e.g. 3 gives "0".
    return QString::number(connected == 1 || connected == 2 ? connected : 0);
}

OnlineChecker::OnlineChecker(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<OnlineCheckResult>();
}

OnlineChecker::~OnlineChecker()
{
    // Setting stop cuts a waiting connection short, so the join below does not wait out the
    // timeouts.
    if (m_stop)
        m_stop->store(true);
    if (m_worker.joinable())
        m_worker.join();
}

bool OnlineChecker::start(const OnlineCheckInput& input)
{
    if (m_running)
        return false;
    // A finished worker stays joinable, and assigning over a joinable std::thread terminates the
    // program.
    if (m_worker.joinable())
        m_worker.join();
    m_running = true;
    // A fresh flag for each check. The worker keeps its own copy of the pointer, so the flag
    // outlives a later replacement of m_stop.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> stop = m_stop;
    // The destructor joins the worker, so the object outlives it; a result posted just before the object
    // goes away is dropped with the object's pending events.
    m_worker = std::thread([this, stop, input] {
        const OnlineCheckResult result = runOnlineCheck(input, stop.get());
        // A stopped check posts nothing, and m_running stays set.
        if (stop->load())
            return;
        // Back on the object's own thread: the worker never touches a widget.
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                // Cleared before the emit so that a slot handling finished can start the next
                // check.
                m_running = false;
                emit finished(result);
            },
            Qt::QueuedConnection);
    });
    return true;
}

} // namespace drav::launcher
