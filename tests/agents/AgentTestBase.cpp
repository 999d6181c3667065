/*
 * Builds the shared agent test setup: a branch server folder for 2026 and 2025, a hand-over file
 * pointing the installation root at it, and account 1 aimed at the test FTP server. The fixture
 * also supplies the AgentEnvironment that agents under test run with, plus helpers to list the FTP
 * root and read logs.
 */
#include "AgentTestBase.h"

#include "agents/CurlFtpClient.h"
#include "agents/HandOverFiles.h"

#include <QDirIterator>

namespace drav::agents {

void AgentTestBase::SetUp()
{
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // The years match the fixed clock's 2026.
    test::makeServerFolder(serverFolder, branch, { 2026, 2025 });
    ASSERT_TRUE(HandOverFiles(installRoot).writeServerFolder(serverFolder));
    settings.setFtpAccount(1, server.account());
}

AgentEnvironment AgentTestBase::environment()
{
    AgentEnvironment e;
    e.installRoot = installRoot;
    e.programFile = installRoot + QStringLiteral("MorvaneFTP");
    e.programName = QStringLiteral("MorvaneFTP");
    e.clock = &clock;
    e.settings = &settings;
    e.firewall = &firewall;
    // Each call creates a new libcurl client with the 2-second time-outs.
    e.makeClient = [] { return std::make_unique<CurlFtpClient>(QuickTimeouts); };
    return e;
}

QStringList AgentTestBase::remoteFiles() const
{
    QStringList files;
    QDirIterator it(server.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next().mid(server.root().size() + 1));
    files.sort();
    return files;
}

QString AgentTestBase::logText(const char* name) const
{
    return QString::fromUtf8(test::readFile(installRoot + QString::fromLatin1(name)));
}

} // namespace drav::agents
