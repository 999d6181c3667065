/*
 * Tests the check that looks for a reachable online FTP server among two accounts. It runs against
 * a local test server, a port that refuses connections and a port that accepts but never greets.
 * `runOnlineCheck` runs synchronously on an input built by the fixture, whose firewall is a
 * recording double, and each case reads `connected` and `forced` from the returned result.
 * `OnlineChecker` runs the same check off the calling thread and reports the result through its
 * `finished` signal. The text helpers that turn a result into status lines are checked as plain
 * functions.
 */
#include "launcher/OnlineCheck.h"

#include "agents/FtpTestServer.h"
#include "agents/RecordingFirewall.h"
#include "agents/ReservedPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace drav::launcher {
namespace {

// Builds an account on the loopback address at the given port with a fixed user and password; the
// tests use it only for the reserved refusing and silent ports.
FtpAccount accountOn(int port)
{
    return { QStringLiteral("127.0.0.1"), port, QStringLiteral("nobody"), QStringLiteral("wrong") };
}

class OnlineCheckTest : public ::testing::Test
{
protected:
    // Every input points at the fixture's single firewall double, so its `allow` flag and recorded
    // calls carry across all checks made in one test.
    OnlineCheckInput input(const FtpAccount& one, const FtpAccount& two, int forced = 0)
    {
        OnlineCheckInput in;
        in.forced = forced;
        in.server1 = one;
        in.server2 = two;
        // Both time-outs are kept at two so a silent server holds a case only briefly; the
        // interface-thread test below counts on two such waits passing.
        in.timeouts = { 2, 2 };
        in.programFile = QStringLiteral("/opt/morvane/DravMenuServer");
        in.firewall = &firewall;
        return in;
    }

    agents::RecordingFirewall firewall;
};

// Up, down (refused) and silent (accepts and never greets) servers, in each role and choice.
TEST_F(OnlineCheckTest, FindsTheServerThatAnswers)
{
    test::FtpTestServer up;
    ASSERT_TRUE(up.isRunning()) << up.error().toStdString();
    test::ReservedPort down(test::ReservedPort::Kind::Refusing);
    test::ReservedPort silent(test::ReservedPort::Kind::Silent);
    const FtpAccount good = up.account();
    const FtpAccount refused = accountOn(down.port());
    const FtpAccount quiet = accountOn(silent.port());

    // `connected` is the server number the check settles on, 0 for none, and `forcedAfter` is the
    // forced value it returns. For example, forcing server 1 while it refuses is expected to give
    // `connected` 0 and `forced` reset to 0, although server 2 is up.
    const struct
    {
        const char* name;
        FtpAccount one;
        FtpAccount two;
        int forced;
        int connected;
        int forcedAfter;
    } cases[] = {
        { "first up", good, refused, 0, 1, 0 },
        { "first down, second up", refused, good, 0, 2, 0 },
        { "first silent, second up", quiet, good, 0, 2, 0 },
        { "both down", refused, quiet, 0, 0, 0 },
        { "forced second up", refused, good, 2, 2, 2 },
        { "forced first down falls back to automatic", refused, good, 1, 0, 0 },
        { "forced second silent", good, quiet, 2, 0, 0 },
    };
    // A fresh check runs for each row, but the firewall double is not reset between rows.
    for (const auto& c : cases) {
        const OnlineCheckResult r = runOnlineCheck(input(c.one, c.two, c.forced));
        EXPECT_EQ(r.connected, c.connected) << c.name;
        EXPECT_EQ(r.forced, c.forcedAfter) << c.name;
        EXPECT_FALSE(r.firewallFailed) << c.name;
    }
    // The firewall double must have been asked at least once over all the rows.
    EXPECT_FALSE(firewall.calls.isEmpty());
}

TEST_F(OnlineCheckTest, FailedFirewallRegistrationTriesNoServer)
{
    test::FtpTestServer up;
    ASSERT_TRUE(up.isRunning()) << up.error().toStdString();
    // With the firewall refusing, the check reports `firewallFailed` and connects to nothing, even
    // though the test server is up.
    firewall.allow = false;
    const OnlineCheckResult r = runOnlineCheck(input(up.account(), up.account()));
    EXPECT_TRUE(r.firewallFailed);
    EXPECT_EQ(r.connected, 0);
}

// A silent server holds the worker, never the thread the window runs on: its events keep being served.
TEST_F(OnlineCheckTest, SilentServerLeavesTheInterfaceThreadFree)
{
    int argc = 0;
    // `QSignalSpy::wait` and the `QTimer` both need an event loop, so this test creates its own
    // application object.
    QCoreApplication app(argc, nullptr);
    test::ReservedPort silent(test::ReservedPort::Kind::Silent);
    OnlineChecker checker;
    QSignalSpy done(&checker, &OnlineChecker::finished);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(50);

    ASSERT_TRUE(checker.start(input(accountOn(silent.port()), accountOn(silent.port()))));
    EXPECT_TRUE(checker.running());
    // While one check is running, `start` refuses a second one, even one with empty accounts.
    EXPECT_FALSE(checker.start(input({}, {}))) << "a second check waits for the first";
    ASSERT_TRUE(done.wait(30000));

    // The spy's first emission carries the result as its first argument, wrapped in a `QVariant`.
    const OnlineCheckResult r = done.first().first().value<OnlineCheckResult>();
    EXPECT_EQ(r.connected, 0);
    // `running` goes back to false once `finished` has been delivered.
    EXPECT_FALSE(checker.running());
    // Two time-outs of two seconds passed while the timer kept firing on this thread.
    EXPECT_GT(ticks, 20);
}

TEST(OnlineTextTest, StatusAndStateLines)
{
    const QDateTime asOf(QDate(2026, 6, 15), QTime(14, 5, 9));
    // Only the unreachable text carries the "As of" line, with month/day/two-digit year and
    // 12-hour time.
    EXPECT_EQ(onlineStatusText({ 0, 0, false }, asOf),
        QStringLiteral("Status: Online Server is Unreachable.\n(As of 06/15/26 02:05:09 PM)"));
    EXPECT_EQ(onlineStatusText({ 2, 0, false }, asOf), QStringLiteral("Status: Online Server is Available."));
    // Results are given as connected, forced, firewallFailed. A forced value equal to the
    // connected server gives "By FORCE", forced 0 with a server gives "Auto-Connected", and
    // connected 0 gives "Not Connected".
    const struct
    {
        OnlineCheckResult result;
        const char* line;
    } lines[] = {
        { { 1, 1, false }, "Status: Connected to SINGAPORE Server (By FORCE)" },
        { { 2, 2, false }, "Status: Connected to PLDT Server (By FORCE)" },
        { { 0, 0, false }, "Status: Not Connected to ONLINE Server" },
        { { 1, 0, false }, "Status: Auto-Connected to SINGAPORE Server" },
        { { 2, 0, false }, "Status: Auto-Connected to PLDT Server" },
    };
    for (const auto& l : lines)
        EXPECT_EQ(onlineStateLine(l.result), QString::fromLatin1(l.line));
    // Server number 2 is printed as is, while 7, which is no server here, is printed as "0".
    EXPECT_EQ(serverNumberText(2), QStringLiteral("2"));
    EXPECT_EQ(serverNumberText(7), QStringLiteral("0"));
}

} // namespace
} // namespace drav::launcher
