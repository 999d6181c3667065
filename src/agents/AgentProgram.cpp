/*
 * Entry points for the four console programs. An agent run installs the stop signal, checks the
 * command line and takes the single-instance lock for the program name. It then starts
 * diagnostics, refuses a server folder under maintenance and registers the program on that folder.
 * After that it wires the real clock, settings, firewall and libcurl client factory into an
 * AgentEnvironment for UploadAgent or ChatAgent. A service run takes its own lock and hands the
 * path of its agent program to a ServiceLoop. Each function's int is the process exit code, a
 * RunOutcome value for the agent runs.
 */
#include "agents/AgentProgram.h"

#include "agents/AgentEnvironment.h"
#include "agents/ChatAgent.h"
#include "agents/CurlFtpClient.h"
#include "agents/PlatformFirewall.h"
#include "agents/ServiceLoop.h"
#include "agents/StopSignal.h"
#include "agents/UploadAgent.h"
#include "foundation/Clock.h"
#include "foundation/Diagnostics.h"
#include "foundation/MaintenanceLock.h"
#include "foundation/Paths.h"
#include "foundation/ProgramRegistration.h"
#include "foundation/Settings.h"
#include "foundation/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <chrono>
#include <cstdio>
#include <thread>

namespace drav::agents {

namespace {

using namespace Qt::StringLiterals;

// The agents linger a moment after their work, as they always have, so runs started back to back by the
// launcher and a service do not follow each other at once.
constexpr auto EndPause = std::chrono::seconds(2);

// Selects both the program name and the agent class that runAgent uses.
enum class Agent { Upload, Chat };

// Flushed at once, so a launcher reading stderr sees each message before the program pauses and
// exits.
void report(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString installRoot()
{
    return paths::programFolders(QCoreApplication::applicationDirPath(), false).installRoot;
}

QString executableName(const QString& program)
{
#ifdef Q_OS_WIN
    return program + u".exe"_s;
#else
    return program;
#endif
}

// Private work of one run (the temporary database copies) goes under the user's cache folder, never into a
// folder another program reads.
QString workParent()
{
    // Falls back to the system temporary folder when the platform reports no cache location.
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::tempPath();
    return paths::join(cache, u"MORDRAVEN"_s);
}

// Everything after the program name, as one text: a branch name may hold blanks.
QString commandLine()
{
    // Example: the arguments "MorvaneFTP", "North", "Side" give "North Side".
    return QCoreApplication::arguments().mid(1).join(u' ').trimmed();
}

void pauseBeforeEnd()
{
    const auto until = std::chrono::steady_clock::now() + EndPause;
    // Polls every 50 ms, so a stop request cuts the two-second pause short.
    while (std::chrono::steady_clock::now() < until && !StopSignal::requested())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

int runAgent(Agent which)
{
    StopSignal::install();
    const QString name = which == Agent::Upload ? u"MorvaneFTP"_s : u"MorvChatFTP"_s;
    const QString argument = commandLine();
    // Only the upload agent demands an argument; the chat agent is run even with an empty server
    // number.
    if (which == Agent::Upload && argument.isEmpty()) {
        report(u"Usage: MorvaneFTP BRANCH"_s);
        return static_cast<int>(RunOutcome::InvalidArgument);
    }
    const QString root = installRoot();
    // The lock is keyed by installation root and program name, so a second copy of the same
    // program is refused with AlreadyRunning.
    SingleInstance instance(root, name);
    if (!instance.acquire()) {
        report(name + u" is already running."_s);
        return static_cast<int>(RunOutcome::AlreadyRunning);
    }
    diagnostics::start(root, name);
    // Its destructor stops diagnostics on every return path below, the early ServerLocked return
    // included.
    struct StopLog
    {
        ~StopLog() { diagnostics::stop(); }
    } stopLog;
    // A server folder being restored is neither read nor registered on; the next run sends it.
    const ServerPathInfo server = HandOverFiles(root).GetServPathInfo();
    // An empty refusal means the server folder may be used.
    if (const QString refusal = maintenance::startRefusal(server.serverFolder); !refusal.isEmpty()) {
        report(refusal);
        diagnostics::note(u"run skipped: the server folder is locked for maintenance"_s);
        return static_cast<int>(RunOutcome::ServerLocked);
    }
    // Held in a local, so it lasts for the rest of runAgent, through the agent run and the final
    // pause.
    const maintenance::ProgramRegistration registration(server.serverFolder, name);

    const SystemClock clock;
    const Settings settings;
    PlatformFirewall firewall;
    const FtpTimeouts timeouts = FtpTimeouts::fromSettings(settings);

    AgentEnvironment environment;
    environment.installRoot = root;
    environment.programFile = QCoreApplication::applicationFilePath();
    environment.programName = name;
    environment.clock = &clock;
    environment.settings = &settings;
    environment.firewall = &firewall;
    environment.stop = &StopSignal::flag();
    // Each call makes a fresh client with the timeouts read once from settings. Every client gets
    // the same stop flag, so a stop also aborts a transfer in progress.
    environment.makeClient = [timeouts]() -> std::unique_ptr<FtpClient> {
        return std::make_unique<CurlFtpClient>(timeouts, &StopSignal::flag());
    };

    RunOutcome outcome;
    QStringList failures;
    if (which == Agent::Upload) {
        UploadAgent agent(environment, workParent());
        outcome = agent.run(argument);
        failures = agent.failures();
    } else {
        ChatAgent agent(environment);
        outcome = agent.run(argument);
        failures = agent.failures();
    }
    // The agent's failure lines are echoed on stderr as well, one per line.
    for (const QString& failure : std::as_const(failures))
        report(failure);
    // The pause comes after the outcome is known and does not change it.
    pauseBeforeEnd();
    return static_cast<int>(outcome);
}

int runService(ServiceLoop::Kind kind)
{
    StopSignal::install();
    const QString name = kind == ServiceLoop::Kind::Database ? u"MorvaneServ"_s : u"MorvChatServ"_s;
    const QString agent = kind == ServiceLoop::Kind::Database ? u"MorvaneFTP"_s : u"MorvChatFTP"_s;
    const QString root = installRoot();
    SingleInstance instance(root, name);
    if (!instance.acquire()) {
        report(name + u" is already running."_s);
        return static_cast<int>(RunOutcome::AlreadyRunning);
    }
    // The agents are installed beside the service programs.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(executableName(agent));
    ServiceLoop loop(kind, root, program, StopSignal::flag());
    return loop.exec();
}

} // namespace

int runMorvaneFTP()
{
    return runAgent(Agent::Upload);
}

int runMorvChatFTP()
{
    return runAgent(Agent::Chat);
}

int runMorvaneServ()
{
    return runService(ServiceLoop::Kind::Database);
}

int runMorvChatServ()
{
    return runService(ServiceLoop::Kind::Chat);
}

} // namespace drav::agents
