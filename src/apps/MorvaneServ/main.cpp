/*
 * Starts the MorvaneServ agent with diagnostics under the install root, plus a daily backup of the
 * data server. A timer checks whether that backup is due for as long as the agent runs.
 */
#include "agents/AgentProgram.h"
#include "backup/DailyBackup.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Diagnostics.h"
#include "foundation/FileModes.h"
#include "foundation/Paths.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    drav::filemodes::restrictNewFiles();
    drav::reportFileSizeLimitAsWriteError();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("MorvaneServ"));
    drav::diagnostics::start(
        drav::paths::programFolders(QCoreApplication::applicationDirPath(), false).installRoot,
        QStringLiteral("MorvaneServ"));

    // Besides the upload runs, the data server's daily backup: its timer fires inside the service's loop.
    const drav::SystemClock clock;
    // Each backup log line goes to stderr, flushed at once so it appears without delay, and is
    // also noted in the diagnostics.
    drav::backup::DailyBackup daily(clock, [](const QString& line) {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stderr);
        drav::diagnostics::note(line);
    });
    QTimer backupTimer;
    backupTimer.setInterval(30'000);
    QObject::connect(&backupTimer, &QTimer::timeout, [&daily] { daily.tick(); });
    backupTimer.start();
    // A zero-delay shot checks the backup as soon as the loop runs, rather than after the first
    // thirty seconds; backupTimer is its context object.
    QTimer::singleShot(0, &backupTimer, [&daily] { daily.tick(); });
    const int code = drav::agents::runMorvaneServ();
    // Diagnostics stop only after the agent returns, so backup lines logged until then are still
    // noted.
    drav::diagnostics::stop();
    return code;
}
