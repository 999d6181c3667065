#pragma once

#include "agents/FtpTimeouts.h"
#include "foundation/Settings.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

namespace drav::agents {
class Firewall;
}

namespace drav::launcher {

// The company's two online servers, by their numbers.
inline constexpr char ServerOneName[] = "SINGAPORE";
inline constexpr char ServerTwoName[] = "PLDT";

// What an online check needs, gathered on the interface thread before the check starts: the worker reads
// no settings and no database.
struct OnlineCheckInput
{
    int forced = 0; // 0 automatic, 1 or 2 that server only
    FtpAccount server1;
    FtpAccount server2;
    agents::FtpTimeouts timeouts;
    QString programFile; // the launcher, for the firewall registration
    agents::Firewall* firewall = nullptr; // may be null: nothing to register
};

struct OnlineCheckResult
{
    int connected = 0; // 0 none, 1 or 2
    int forced = 0; // the choice after the check: a forced server that failed falls back to automatic
    bool firewallFailed = false;
};

// The check itself, blocking: registers with the firewall, then tries the servers in the order the choice
// says, opening and closing one FTP session each. stop, when set, cuts a waiting connection short.
OnlineCheckResult runOnlineCheck(const OnlineCheckInput& input, const std::atomic<bool>* stop = nullptr);

// The status line of a finished check.
QString onlineStatusText(const OnlineCheckResult& result, const QDateTime& asOf);
// The state line the logo question starts with.
QString onlineStateLine(const OnlineCheckResult& result);
// The FTPPath.txt content of a result.
QString serverNumberText(int connected);

// Runs the check on a worker thread and hands the result back on the thread the object lives in. The
// window stays responsive however long a server keeps the connection waiting.
class OnlineChecker : public QObject
{
    Q_OBJECT
public:
    explicit OnlineChecker(QObject* parent = nullptr);
    ~OnlineChecker() override;

    // Starts a check; false when one is still running.
    bool start(const OnlineCheckInput& input);
    bool running() const { return m_running; }

signals:
    void finished(drav::launcher::OnlineCheckResult result);

private:
    std::thread m_worker;
    std::shared_ptr<std::atomic<bool>> m_stop;
    bool m_running = false;
};

} // namespace drav::launcher

Q_DECLARE_METATYPE(drav::launcher::OnlineCheckResult)
