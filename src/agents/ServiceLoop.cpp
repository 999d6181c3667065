/*
 * Drives one service program. exec reads param.txt once to set up the timer, then runs a Qt event
 * loop. In that loop tick starts the agent process at once and again on each timer interval, while
 * a second timer polls the stop flag to leave the loop. tick re-reads the hand-over files every
 * time and adjusts the interval. stopAgent, called after the loop and from the destructor, ends a
 * still-running agent.
 */
#include "agents/ServiceLoop.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <cstdio>

namespace drav::agents {

namespace {

using namespace Qt::StringLiterals;

// The stop flag is only raised by a signal handler and cannot wake the event loop, so the loop
// checks it every 100 ms.
constexpr int StopPollMs = 100;

void report(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

ServiceLoop::ServiceLoop(Kind kind, QString installRoot, QString agentProgram, const std::atomic<bool>& stop)
    : m_kind(kind)
    , m_handOver(std::move(installRoot))
    , m_agentProgram(std::move(agentProgram))
    , m_stop(stop)
{ }

ServiceLoop::~ServiceLoop()
{
    stopAgent();
}

int ServiceLoop::effectiveInterval(int intervalMs)
{
    // A value of 0 or 500 from param.txt becomes 1000 ms.
    return std::max(intervalMs, MinimumIntervalMs);
}

std::optional<QStringList> ServiceLoop::agentArguments(
    Kind kind, const HandOverFiles& handOver, const ServiceParameters& parameters)
{
    if (kind == Kind::Database) {
        if (parameters.branch.isEmpty())
            return std::nullopt;
        return QStringList { parameters.branch };
    }
    // The chat agent takes the connected online server; none (or "0") means server 1.
    const QString number = handOver.firstLine(QString::fromUtf16(HandOverFiles::FtpPathFile)).trimmed();
    return number.isEmpty() ? QStringList {} : QStringList { number };
}

int ServiceLoop::exec()
{
    const std::optional<ServiceParameters> parameters = m_handOver.readServiceParameters();
    if (!parameters) {
        report(m_handOver.filePath(QString::fromUtf16(HandOverFiles::ParamFile))
            + u" is missing or does not hold an interval and a branch."_s);
        return 2;
    }

    QEventLoop loop;
    m_timer = std::make_unique<QTimer>();
    // Sets only the first interval; tick adjusts it later if param.txt changes.
    m_timer->setInterval(effectiveInterval(parameters->intervalMs));
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { tick(); });

    QTimer stopPoll;
    stopPoll.setInterval(StopPollMs);
    QObject::connect(&stopPoll, &QTimer::timeout, [this, &loop] {
        if (m_stop.load())
            loop.quit();
    });

    stopPoll.start();
    m_timer->start();
    // A zero-delay shot makes the first run start as soon as the loop runs, without waiting one
    // interval.
    QTimer::singleShot(0, m_timer.get(), [this] { tick(); });
    // A stop raised before this point skips the loop entirely.
    if (!m_stop.load())
        loop.exec();

    m_timer->stop();
    stopAgent();
    return 0;
}

void ServiceLoop::tick()
{
    if (m_stop.load())
        return;
    // A previous agent still running means this tick starts nothing, so runs never overlap.
    if (m_agent && m_agent->state() != QProcess::NotRunning)
        return;

    const std::optional<ServiceParameters> parameters = m_handOver.readServiceParameters();
    if (!parameters) {
        report(u"param.txt cannot be read; the run is skipped."_s);
        return;
    }
    const int interval = effectiveInterval(parameters->intervalMs);
    if (m_timer->interval() != interval)
        m_timer->setInterval(interval);
    // This is only reported; the agent is still started and logs the problem itself.
    if (!m_handOver.GetServPathInfo().valid)
        report(u"servpath.txt does not name a server folder; the agent will log it."_s);

    const std::optional<QStringList> arguments = agentArguments(m_kind, m_handOver, *parameters);
    if (!arguments) {
        report(u"param.txt names no branch; the run is skipped."_s);
        return;
    }
    m_agent = std::make_unique<QProcess>();
    // The agent's output goes straight to the service's own stdout and stderr.
    m_agent->setProcessChannelMode(QProcess::ForwardedChannels);
    m_agent->setProgram(m_agentProgram);
    m_agent->setArguments(*arguments);
    m_agent->start();
    // An agent that has not started within 10 seconds is dropped so the next tick can try again;
    // m_runs counts only started agents.
    if (!m_agent->waitForStarted(10'000)) {
        report(u"The agent "_s + m_agentProgram + u" could not be started: "_s + m_agent->errorString());
        m_agent.reset();
        return;
    }
    ++m_runs;
}

void ServiceLoop::stopAgent()
{
    if (!m_agent || m_agent->state() == QProcess::NotRunning)
        return;
    // terminate sends SIGTERM, which lets the agent clean up. kill is used only after StopGraceMs
    // have passed, followed by a final 5-second wait.
    m_agent->terminate();
    if (!m_agent->waitForFinished(StopGraceMs)) {
        m_agent->kill();
        m_agent->waitForFinished(5'000);
    }
}

} // namespace drav::agents
