#pragma once

#include "AgentFixtures.h"
#include "FtpTestServer.h"
#include "agents/AgentEnvironment.h"
#include "agents/CurlFtpClient.h"
#include "agents/Firewall.h"
#include "agents/HandOverFiles.h"
#include "foundation/Clock.h"
#include "foundation/Settings.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <gtest/gtest.h>

namespace drav::agents {

// A firewall that answers as told and remembers what it was asked.
class RecordingFirewall : public Firewall
{
public:
    bool allowProgram(const QString& programFile, const QString& name) override
    {
        calls.append(programFile + QLatin1Char('|') + name);
        return allow;
    }
    bool removeProgram(const QString&) override { return true; }

    bool allow = true;
    QStringList calls;
};

// One branch server folder, one installation root and one real FTP server, with the settings store pointing
// the first account at the server. The clock stands on a June morning of 2026.
class AgentTestBase : public ::testing::Test
{
protected:
    static constexpr FtpTimeouts QuickTimeouts { 2, 2 };

    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        test::makeServerFolder(serverFolder, branch, { 2026, 2025 });
        ASSERT_TRUE(HandOverFiles(installRoot).writeServerFolder(serverFolder));
        settings.setFtpAccount(1, server.account());
    }

    AgentEnvironment environment()
    {
        AgentEnvironment e;
        e.installRoot = installRoot;
        e.programFile = installRoot + QStringLiteral("MorvaneFTP");
        e.programName = QStringLiteral("MorvaneFTP");
        e.clock = &clock;
        e.settings = &settings;
        e.firewall = &firewall;
        e.makeClient = [] { return std::make_unique<CurlFtpClient>(QuickTimeouts); };
        return e;
    }

    // Every file under the FTP root, as paths relative to it.
    QStringList remoteFiles() const
    {
        QStringList files;
        QDirIterator it(server.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next().mid(server.root().size() + 1));
        files.sort();
        return files;
    }

    QString logText(const char* name) const
    {
        return QString::fromUtf8(test::readFile(installRoot + QString::fromLatin1(name)));
    }

    test::TestEnvironment env;
    test::FtpTestServer server;
    QString branch = QStringLiteral("NORTH");
    QString serverFolder = env.path(QStringLiteral("MORDRAVEN"));
    QString installRoot = env.path(QStringLiteral("root/"));
    FixedClock clock { QDateTime(QDate(2026, 6, 15), QTime(10, 0, 0)) };
    Settings settings;
    RecordingFirewall firewall;
};

} // namespace drav::agents
