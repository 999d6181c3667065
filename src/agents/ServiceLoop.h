#pragma once

#include "agents/HandOverFiles.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

class QProcess;
class QTimer;

namespace drav::agents {

// The inner working of the two service programs, MorvaneServ and MorvChatServ: start an agent at once and
// then on the interval of param.txt, one run at a time, until a stop is requested.
//
// param.txt and the other hand-over files are read again before every run, since the launcher rewrites them
// before every start of the service and with every update. A run is never started while the previous one is
// still going. On a stop request the service stops starting runs, asks a running agent to stop (SIGTERM, so
// it removes its temporary copies), waits for it a while and only then ends it by force.
class ServiceLoop
{
public:
    enum class Kind {
        Database, // MorvaneServ: MorvaneFTP <branch of param.txt>
        Chat, // MorvChatServ: MorvChatFTP <server number of FTPPath.txt>
    };

    static constexpr int MinimumIntervalMs = 1000;
    static constexpr int StopGraceMs = 30'000;

    // agentProgram is the agent's executable; installRoot holds the hand-over files.
    ServiceLoop(Kind kind, QString installRoot, QString agentProgram, const std::atomic<bool>& stop);
    ~ServiceLoop();
    ServiceLoop(const ServiceLoop&) = delete;
    ServiceLoop& operator=(const ServiceLoop&) = delete;

    // Runs until the stop flag is raised. Returns the program's exit code: 0 after a clean stop, 2 when
    // param.txt is missing or unreadable at the start.
    int exec();

    // The agent's command line for the current hand-over files; nothing when the run cannot be started
    // (no branch in param.txt for the database service).
    static std::optional<QStringList> agentArguments(
        Kind kind, const HandOverFiles& handOver, const ServiceParameters& parameters);

    // The interval actually used for a param.txt value: at least MinimumIntervalMs.
    static int effectiveInterval(int intervalMs);

    // How many agent runs this loop has started.
    int runsStarted() const { return m_runs; }

private:
    void tick();
    void stopAgent();

    Kind m_kind;
    HandOverFiles m_handOver;
    QString m_agentProgram;
    const std::atomic<bool>& m_stop;
    std::unique_ptr<QProcess> m_agent;
    std::unique_ptr<QTimer> m_timer;
    int m_runs = 0;
};

} // namespace drav::agents
