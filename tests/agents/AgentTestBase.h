#pragma once

#include "AgentFixtures.h"
#include "FtpTestServer.h"
#include "RecordingFirewall.h"
#include "agents/AgentEnvironment.h"
#include "agents/FtpTimeouts.h"
#include "foundation/Clock.h"
#include "foundation/Settings.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace drav::agents {

// One branch server folder, one installation root and one real FTP server, with the settings store pointing
// the first account at the server. The clock stands on a June morning of 2026.
class AgentTestBase : public ::testing::Test
{
protected:
    static constexpr FtpTimeouts QuickTimeouts { 2, 2 };

    void SetUp() override;

    // The surroundings of a run: this test's root, clock, settings, firewall and a libcurl client with
    // short time-outs.
    AgentEnvironment environment();
    // Every file under the FTP root, as paths relative to it.
    QStringList remoteFiles() const;
    // The text of a log file of the installation root.
    QString logText(const char* name) const;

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
