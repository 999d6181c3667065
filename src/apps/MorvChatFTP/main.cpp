/*
 * Starts the MorvChatFTP agent, setting up file handling before the Qt application object exists,
 * and returns the agent's exit code.
 */
#include "agents/AgentProgram.h"
#include "foundation/Database.h"
#include "foundation/FileModes.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    drav::filemodes::restrictNewFiles();
    drav::reportFileSizeLimitAsWriteError();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("MorvChatFTP"));
    return drav::agents::runMorvChatFTP();
}
