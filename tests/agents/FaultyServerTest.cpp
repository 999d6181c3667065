// The upload and chat agents against an FTP server that goes wrong: it refuses the login, drops the
// connection in the middle of a transfer, freezes, or runs out of disk. Each run ends with the failure in
// errorlog.txt, in bounded time, and leaves nothing half-sent under a final name: the company keeps its last
// whole copy, the branch keeps its chat and library texts.
#include "AgentTestBase.h"
#include "agents/ChatAgent.h"
#include "agents/UploadAgent.h"
#include "foundation/Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <string>
#include <vector>

namespace drav::agents {
namespace {

using test::addChatRows;
using test::chatRows;
using test::FtpTestServer;
using test::readFile;
using test::writeFile;

struct FaultCase
{
    const char* name;
    FtpTestServer::Fault fault;
    qint64 afterBytes;
    // Lines errorlog.txt must hold after an upload run and after a chat run (empty: the case does not apply).
    std::vector<std::string> uploadLines;
    std::vector<std::string> chatLines;
};

// After the first bytes of a transfer: every file is larger, so each one is cut. The smallest database goes
// first; once a connection is lost, the run's later transfers on it fail at once.
const FaultCase Faults[] = {
    { "RefusedLogin", FtpTestServer::Fault::RefuseLogin, 0,
        { "The 2026 databases were not sent: ", "The 2025 databases were not sent: ",
            "1 picture was not sent: " },
        { "The library files were not fetched: " } },
    { "DroppedMidTransfer", FtpTestServer::Fault::DropMidTransfer, 1,
        { "KORBSMS.MDB of 2026 was not sent: Cannot send KORBSMS.MDB: ",
            "KORB.MDB of 2026 was not sent: The connection to the FTP server was lost earlier",
            "KORBSMS.MDB of 2025 was not sent: Cannot send KORBSMS.MDB: ",
            "1 picture was not sent: Cannot send 000001.jpg: " },
        { "Cannot fetch adtext.txt: ", "The connection to the FTP server was lost earlier",
            "No company chat file " } },
    { "Frozen", FtpTestServer::Fault::Freeze, 1,
        { "KORBSMS.MDB of 2026 was not sent: Cannot send KORBSMS.MDB: FTP response timeout",
            "The 2025 databases were not sent: Cannot connect to the FTP server 127.0.0.1",
            "1 picture was not sent: Cannot connect to the FTP server 127.0.0.1" },
        { "Cannot fetch adtext.txt: ", "No company chat file " } },
    // Last: the chat fetch leaves it out.
    { "DiskFull", FtpTestServer::Fault::DiskFull, 1,
        { "KORBSMS.MDB of 2026 was not sent: Cannot send KORBSMS.MDB: server did not report OK, got 452",
            "KORBSMS.MDB of 2025 was not sent: Cannot send KORBSMS.MDB: server did not report OK, got 452",
            "1 picture was not sent: Cannot send 000001.jpg: server did not report OK, got 452" },
        {} },
};

std::string caseName(const ::testing::TestParamInfo<FaultCase>& info)
{
    return info.param.name;
}

// Bounded by the short time-outs of the tests (2 s to connect, 2 s of silence) for each connection a run
// opens, with room for a loaded machine.
constexpr qint64 RunLimitMs = 45'000;

class FaultyServerTest : public AgentTestBase, public ::testing::WithParamInterface<FaultCase>
{
protected:
    QString remote(const QString& relative) const
    {
        return server.pathOf(QStringLiteral("DRAVENLE/NORTH/") + relative);
    }
    QString holvard(const QString& name) const { return serverFolder + QStringLiteral("/Holvard/") + name; }
};

using FaultyServerUploadTest = FaultyServerTest;
using FaultyServerChatTest = FaultyServerTest;

TEST_P(FaultyServerUploadTest, TheUploadFailsInTheLogAndTheCompanyKeepsItsLastWholeCopy)
{
    for (const char* folder : { "DRAVENLE/NORTH/2026", "DRAVENLE/NORTH/2025", "DRAVENLE/NORTH/Pictures" })
        server.makeFolders(QString::fromLatin1(folder));
    // The company's copies of an earlier day, under the final names.
    const QStringList finals { QStringLiteral("2026/KORB.MDB"), QStringLiteral("2026/KORBSMS.MDB"),
        QStringLiteral("2025/KORB.MDB") };
    for (const QString& name : finals)
        writeFile(remote(name), "the company's last whole copy of " + name.toUtf8());
    writeFile(serverFolder + QStringLiteral("/DataServ/NORTH/Pictures/000001.jpg"), QByteArray(40'000, 'p'));
    server.setFault(GetParam().fault, GetParam().afterBytes);

    QElapsedTimer timer;
    timer.start();
    UploadAgent agent(environment(), env.path(QStringLiteral("cache/MORDRAVEN")));
    EXPECT_EQ(agent.run(branch), RunOutcome::DoneWithFailures);
    EXPECT_LT(timer.elapsed(), RunLimitMs);

    const QString errors = logText("errorlog.txt");
    EXPECT_TRUE(errors.startsWith(QStringLiteral("Download failed on 06/15/2026 10:00:00 AM.\n")))
        << errors.toStdString();
    for (const std::string& line : GetParam().uploadLines)
        EXPECT_TRUE(errors.contains(QString::fromStdString(line))) << line << "\n" << errors.toStdString();
    EXPECT_FALSE(errors.contains(server.account().password));

    for (const QString& name : finals)
        EXPECT_EQ(readFile(remote(name)), "the company's last whole copy of " + name.toUtf8())
            << name.toStdString();
    for (const QString& name : remoteFiles()) {
        const bool partial = name.endsWith(QStringLiteral(".part"));
        const bool earlier = finals.contains(name.mid(QStringLiteral("DRAVENLE/NORTH/").size()));
        EXPECT_TRUE(partial || earlier) << name.toStdString() << " lies under a final name";
    }
    EXPECT_FALSE(QFile::exists(serverFolder + QStringLiteral("/DataServ/NORTH/Pictures/marker.txt")))
        << "the picture waits for the next run";

    // The server mended, the next run sends everything whole (a frozen server stays frozen until stopped).
    if (GetParam().fault != FtpTestServer::Fault::Freeze) {
        server.setFault(FtpTestServer::Fault::None);
        UploadAgent again(environment(), env.path(QStringLiteral("cache/MORDRAVEN")));
        EXPECT_EQ(again.run(branch), RunOutcome::Done) << again.failures().join(u'\n').toStdString();
        EXPECT_EQ(test::yearMarkOf(remote(QStringLiteral("2026/KORB.MDB"))), QStringLiteral("2026"));
        EXPECT_EQ(readFile(remote(QStringLiteral("Pictures/000001.jpg"))).size(), 40'000);
    }
}

TEST_P(FaultyServerChatTest, TheChatFetchFailsInTheLogAndTheBranchKeepsItsChatAndTexts)
{ // What the branch has: its chat and the texts of an earlier fetch.
    addChatRows(holvard(QStringLiteral("chatter.mdb")), { QStringLiteral("ana: branch hello") });
    writeFile(holvard(QStringLiteral("adtext.txt")), "the branch's text of an earlier day");
    // What the company offers: long texts and a chat database, so that every transfer is cut.
    server.makeFolders(QStringLiteral("DRAVENLIB/Chatter"));
    for (const char* name : { "adtext.txt", "misvismorvane.txt", "textmorvane.txt" })
        writeFile(server.pathOf(QStringLiteral("DRAVENLIB/") + QString::fromLatin1(name)),
            QByteArray(300'000, 'c'));
    const QString company = server.pathOf(QStringLiteral("DRAVENLIB/chatter.mdb"));
    schema::createDatabaseFile(company, schema::DbKind::Chat);
    addChatRows(
        company, { QStringLiteral("hq: welcome"), QStringLiteral("hq: the new prices start Monday") });
    server.setFault(GetParam().fault, GetParam().afterBytes);

    QElapsedTimer timer;
    timer.start();
    AgentEnvironment e = environment();
    e.programName = QStringLiteral("MorvChatFTP");
    ChatAgent agent(e);
    EXPECT_EQ(agent.run(QString()), RunOutcome::DoneWithFailures);
    EXPECT_LT(timer.elapsed(), RunLimitMs);

    const QString errors = logText("errorlog.txt");
    EXPECT_TRUE(errors.startsWith(QStringLiteral("Chat Download failed on 06/15/2026 10:00:00 AM.\n")))
        << errors.toStdString();
    for (const std::string& line : GetParam().chatLines)
        EXPECT_TRUE(errors.contains(QString::fromStdString(line))) << line << "\n" << errors.toStdString();
    EXPECT_FALSE(errors.contains(server.account().password));
    EXPECT_EQ(chatRows(holvard(QStringLiteral("chatter.mdb"))),
        QStringList { QStringLiteral("ana: branch hello") });
    EXPECT_EQ(readFile(holvard(QStringLiteral("adtext.txt"))), "the branch's text of an earlier day");
    for (const char* name : { "misvismorvane.txt", "textmorvane.txt" })
        EXPECT_FALSE(QFile::exists(holvard(QString::fromLatin1(name)))) << name;
    // The download folder holds no cut file under a name that would be moved into Holvard.
    for (const char* name : { "adtext.txt", "misvismorvane.txt", "textmorvane.txt", "chatdown.mdb" })
        EXPECT_FALSE(QFile::exists(installRoot + QStringLiteral("Temp/") + QString::fromLatin1(name)))
            << name;
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultyServerUploadTest, ::testing::ValuesIn(Faults), caseName);
// A full disk at the company stops uploads only.
INSTANTIATE_TEST_SUITE_P(Faults, FaultyServerChatTest, ::testing::ValuesIn(Faults, Faults + 3), caseName);

} // namespace
} // namespace drav::agents
