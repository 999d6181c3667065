// The service programs' loop: what it starts and how often.
#include "agents/ServiceLoop.h"

#include "agents/HandOverFiles.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <atomic>
#include <gtest/gtest.h>

namespace drav::agents {
namespace {

using Kind = ServiceLoop::Kind;

// The database agent takes the branch as its one argument and gets no argument list at all
// (nullopt) when the branch is empty. The chat agent ignores the branch and takes the trimmed
// FTPPath.txt value, or nothing when the file is missing or blank; e.g. " 2 \r\n" gives "2".
TEST(ServiceLoop, StartsEachAgentWithItsCommandLine)
{
    test::TestEnvironment env;
    const HandOverFiles files(env.path(QStringLiteral("root/")));
    const ServiceParameters north { 300000, QStringLiteral("SAN JOSE") };
    const ServiceParameters noBranch { 300000, QString() };

    EXPECT_EQ(ServiceLoop::agentArguments(Kind::Database, files, north),
        QStringList { QStringLiteral("SAN JOSE") });
    EXPECT_FALSE(ServiceLoop::agentArguments(Kind::Database, files, noBranch).has_value());

    const struct
    {
        const char* ftpPath; // null: no FTPPath.txt
        QStringList arguments;
    } rows[] = {
        { nullptr, {} },
        { "\n", {} },
        { "0\n", { QStringLiteral("0") } },
        { " 2 \r\n", { QStringLiteral("2") } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ftpPath ? row.ftpPath : "missing");
        // Removed at the start of every row so a file written by an earlier row cannot leak into
        // the missing-file case.
        QFile::remove(files.filePath(QStringLiteral("FTPPath.txt")));
        if (row.ftpPath)
            test::writeFile(files.filePath(QStringLiteral("FTPPath.txt")), row.ftpPath);
        const auto arguments = ServiceLoop::agentArguments(Kind::Chat, files, noBranch);
        ASSERT_TRUE(arguments.has_value()) << "the chat agent needs no branch";
        EXPECT_EQ(*arguments, row.arguments);
    }
}

// Intervals are in milliseconds: anything under 1000 is raised to 1000, so 0 and 999 both give
// 1000, while larger values pass unchanged.
TEST(ServiceLoop, IntervalIsAtLeastOneSecond)
{
    const struct
    {
        int param;
        int used;
    } rows[] = { { 0, 1000 }, { 999, 1000 }, { 1000, 1000 }, { 180000, 180000 }, { 3600000, 3600000 } };
    for (const auto& row : rows)
        EXPECT_EQ(ServiceLoop::effectiveInterval(row.param), row.used) << row.param;
}

// The first pass writes no param.txt (the null array), the second writes text the loop does not
// accept; both must make exec return 2 before any run is started.
TEST(ServiceLoop, WithoutParametersItEndsAtOnceWithAnError)
{
    test::TestEnvironment env;
    // Never set: exec has to end on its own, not because it was asked to stop.
    const std::atomic<bool> stop { false };
    for (const QByteArray& content : { QByteArray(), QByteArray("5 minutes NORTH\n") }) {
        SCOPED_TRACE(content.toStdString());
        if (!content.isNull())
            test::writeFile(env.path(QStringLiteral("root/param.txt")), content);
        ServiceLoop loop(
            Kind::Database, env.path(QStringLiteral("root/")), QStringLiteral("/nonexistent/agent"), stop);
        EXPECT_EQ(loop.exec(), 2);
        EXPECT_EQ(loop.runsStarted(), 0);
    }
}

} // namespace
} // namespace drav::agents
