// The libcurl client against a real FTP server on 127.0.0.1.
#include "agents/CurlFtpClient.h"

#include "FtpTestServer.h"
#include "ReservedPort.h"
#include "agents/TransferRoutines.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace drav::agents {
namespace {

using test::FtpTestServer;
using test::readFile;
using test::ReservedPort;
using test::writeFile;

// Short time-outs keep the tests of unreachable servers quick.
constexpr FtpTimeouts QuickTimeouts { 2, 2 };

// Members are built in declaration order and destroyed in reverse, so the client goes away before
// the server is stopped and before the environment's files are removed.
class CurlFtpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If the server did not start, the test stops here with its reason rather than failing
        // later on connection errors.
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        // The name holds a space and a non-ASCII letter, so folder changes must carry such names
        // intact; the tests below use all three levels.
        server.makeFolders(QStringLiteral("DRAVENLE/NORTH Ñ/2026"));
    }

    test::TestEnvironment env;
    FtpTestServer server;
    CurlFtpClient client { QuickTimeouts };
};

// The client starts at the login folder, reported as an empty path, and each successful step adds
// one level joined by '/'. A failed step must leave the path, the connection and the transfer
// target unchanged, and must name the folder in lastError.
TEST_F(CurlFtpClientTest, WalksDownFoldersAndStaysPutWhenAStepFails)
{
    ASSERT_TRUE(client.connect(server.account())) << client.lastError().toStdString();
    EXPECT_EQ(client.currentFolder(), QString());
    ASSERT_TRUE(client.changeFolder(QStringLiteral("DRAVENLE")));
    ASSERT_TRUE(client.changeFolder(QStringLiteral("NORTH Ñ")));
    EXPECT_FALSE(client.changeFolder(QStringLiteral("1999")));
    EXPECT_TRUE(client.lastError().contains(QStringLiteral("1999"))) << client.lastError().toStdString();
    EXPECT_EQ(client.currentFolder(), QStringLiteral("DRAVENLE/NORTH Ñ"));
    EXPECT_TRUE(client.isConnected());

    // A transfer after the failed step goes to the folder still current, not to the missing one.
    const QString local = env.path(QStringLiteral("a.txt"));
    writeFile(local, "north");
    ASSERT_TRUE(client.upload(local, QStringLiteral("a.txt")));
    EXPECT_EQ(readFile(server.pathOf(QStringLiteral("DRAVENLE/NORTH Ñ/a.txt"))), "north");
}

TEST_F(CurlFtpClientTest, UploadArrivesWholeUnderItsNameAndReplacesTheOldCopy)
{
    // The size is 3,145,728 + 17 = 3,145,745 bytes, so it is not a multiple of any power-of-two
    // block.
    QByteArray content(3 * 1024 * 1024 + 17, '\0');
    // Because 251 is prime, the values repeat only every 251 bytes and include 0, for example i =
    // 9 gives 279 % 251 = 28. A lost, repeated or shifted block or a stop at a NUL byte therefore
    // shows in the comparison.
    for (int i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 31 % 251);
    const QString local = env.path(QStringLiteral("KORB.mdb"));
    writeFile(local, content);
    // A stale copy sits under the final name, so the check below proves the upload replaced it.
    writeFile(server.pathOf(QStringLiteral("DRAVENLE/NORTH Ñ/2026/KORB.MDB")), "old copy");

    ASSERT_TRUE(client.connect(server.account()));
    for (const QString& folder :
        { QStringLiteral("DRAVENLE"), QStringLiteral("NORTH Ñ"), QStringLiteral("2026") })
        ASSERT_TRUE(client.changeFolder(folder));
    ASSERT_TRUE(client.upload(local, QStringLiteral("KORB.MDB"))) << client.lastError().toStdString();

    EXPECT_EQ(readFile(server.pathOf(QStringLiteral("DRAVENLE/NORTH Ñ/2026/KORB.MDB"))), content);
    // Only the final name remains, so the upload leaves no second or temporary file beside it.
    EXPECT_EQ(QDir(server.pathOf(QStringLiteral("DRAVENLE/NORTH Ñ/2026"))).entryList(QDir::Files),
        QStringList { QStringLiteral("KORB.MDB") });
}

TEST_F(CurlFtpClientTest, DownloadReplacesTheLocalFileOnlyWithACompleteCopy)
{
    writeFile(server.pathOf(QStringLiteral("DRAVENLIB/adtext.txt")), "Sale on Friday");
    const QString local = env.path(QStringLiteral("Temp/adtext.txt"));
    const QString kept = env.path(QStringLiteral("Temp/textmorvane.txt"));
    writeFile(local, "old ad");
    writeFile(kept, "old message");

    ASSERT_TRUE(client.connect(server.account()));
    ASSERT_TRUE(client.changeFolder(QStringLiteral("DRAVENLIB")));
    ASSERT_TRUE(client.download(QStringLiteral("adtext.txt"), local)) << client.lastError().toStdString();
    EXPECT_EQ(readFile(local), "Sale on Friday");

    // The file is absent on the server, so the download fails; the local copy must keep its old
    // text, which means the target is not cut before data arrives.
    EXPECT_FALSE(client.download(QStringLiteral("textmorvane.txt"), kept));
    EXPECT_EQ(readFile(kept), "old message");
    EXPECT_TRUE(client.isConnected()) << "a missing remote file does not end the session";
}

TEST_F(CurlFtpClientTest, RefusesNamesThatWouldLeaveTheFolderOrCarryCommands)
{
    const QString local = env.path(QStringLiteral("x.jpg"));
    writeFile(local, "x");
    ASSERT_TRUE(client.connect(server.account()));
    ASSERT_TRUE(client.changeFolder(QStringLiteral("DRAVENLE")));
    // The rejected names cover the empty name, the dot names, paths with either separator, and a
    // CR LF that would start a second FTP command.
    for (const QString& name : { QString(), QStringLiteral("."), QStringLiteral(".."),
             QStringLiteral("../x.jpg"), QStringLiteral("a/b.jpg"), QStringLiteral("a\\b.jpg"),
             QStringLiteral("x.jpg\r\nDELE KORB.MDB") }) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(CurlFtpClient::isPlainName(name));
        EXPECT_FALSE(client.upload(local, name));
        EXPECT_FALSE(client.changeFolder(name));
        EXPECT_FALSE(client.download(name, env.path(QStringLiteral("got"))));
    }
    // From DRAVENLE, "../x.jpg" would reach the root, so both folders are checked for strays.
    EXPECT_EQ(QDir(server.root()).entryList(QDir::Files), QStringList {});
    EXPECT_EQ(QDir(server.pathOf(QStringLiteral("DRAVENLE"))).entryList(QDir::Files), QStringList {});
    // Digits, upper case, a space and a non-ASCII letter all count as plain.
    EXPECT_TRUE(CurlFtpClient::isPlainName(QStringLiteral("000123x.JPG")));
    EXPECT_TRUE(CurlFtpClient::isPlainName(QStringLiteral("NORTH Ñ")));
}

TEST_F(CurlFtpClientTest, WrongPasswordFailsWithoutShowingIt)
{
    FtpAccount account = server.account();
    account.password = QStringLiteral("Wrong-Secret-93");
    EXPECT_FALSE(client.connect(account));
    EXPECT_FALSE(client.isConnected());
    EXPECT_FALSE(client.lastError().isEmpty());
    // The error text must not echo the password that was tried.
    EXPECT_FALSE(client.lastError().contains(account.password));
    // After a failed login there is no session, so later calls must fail.
    EXPECT_FALSE(client.changeFolder(QStringLiteral("DRAVENLE")));
}

// The name becomes the test's suffix, and kind chooses how the reserved port behaves.
struct UnreachableCase
{
    const char* name;
    ReservedPort::Kind kind;
};

// gtest prints the row by this name in failure messages instead of dumping its raw bytes.
void PrintTo(const UnreachableCase& row, std::ostream* out)
{
    *out << row.name;
}

class UnreachableServerTest : public ::testing::TestWithParam<UnreachableCase>
{
};

// A refused connection fails at once; a server that never answers fails after the time-outs. Either way every
// later call of the session fails at once rather than waiting again.
TEST_P(UnreachableServerTest, FailsWithinTheTimeoutsAndLaterCallsFailAtOnce)
{
    test::TestEnvironment env;
    const ReservedPort reserved(GetParam().kind);
    ASSERT_GT(reserved.port(), 0);
    FtpAccount account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = reserved.port();
    account.user = QStringLiteral("branchftp");
    account.password = QStringLiteral("Secret-Word-41");
    const QString local = env.path(QStringLiteral("KORB.mdb"));
    writeFile(local, "data");

    CurlFtpClient client(QuickTimeouts);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(client.connect(account));
    // The 15 s bound leaves room over the 2 s connect and 2 s silence time-outs on a loaded
    // machine.
    EXPECT_LT(timer.elapsed(), 15'000);
    EXPECT_FALSE(client.lastError().isEmpty());
    EXPECT_FALSE(client.lastError().contains(account.password));

    timer.restart();
    EXPECT_FALSE(client.changeFolder(QStringLiteral("DRAVENLE")));
    EXPECT_TRUE(client.lastError().contains(QStringLiteral("lost earlier")))
        << client.lastError().toStdString();
    EXPECT_FALSE(client.upload(local, QStringLiteral("KORB.MDB")));
    EXPECT_FALSE(client.download(QStringLiteral("adtext.txt"), env.path(QStringLiteral("adtext.txt"))));
    // All three calls together must stay under 1 s, so none of them tries to connect again.
    EXPECT_LT(timer.elapsed(), 1'000);
}

// The lambda turns each row's name into the suffix, for example
// Ports/UnreachableServerTest.FailsWithinTheTimeoutsAndLaterCallsFailAtOnce/Silent.
INSTANTIATE_TEST_SUITE_P(Ports, UnreachableServerTest,
    ::testing::Values(UnreachableCase { "Refusing", ReservedPort::Kind::Refusing },
        UnreachableCase { "Silent", ReservedPort::Kind::Silent }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurlFtpClient, AccountWithoutHostFailsWithAClearMessage)
{
    CurlFtpClient client(QuickTimeouts);
    // A default FtpAccount has an empty host, and the message must say so.
    EXPECT_FALSE(client.connect(FtpAccount {}));
    EXPECT_TRUE(client.lastError().contains(QStringLiteral("host"))) << client.lastError().toStdString();
}

} // namespace
} // namespace drav::agents
