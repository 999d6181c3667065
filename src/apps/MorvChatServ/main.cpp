/*
 * Starts the MorvChatServ agent under a named Qt application and returns its exit code.
 */
#include "agents/AgentProgram.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("MorvChatServ"));
    return drav::agents::runMorvChatServ();
}
