// One run of the chat download agent, in process, against a real FTP server.
#include "agents/ChatAgent.h"

#include "AgentTestBase.h"
#include "ReservedPort.h"
#include "foundation/Schema.h"

#include <QDir>
#include <QFile>

namespace drav::agents {
namespace {

using test::addChatRows;
using test::chatRows;
using test::fileNames;
using test::readFile;
using test::writeFile;

// Each test starts with one branch chat row, the three library texts, and a company chat on the
// server. The company chat repeats the branch row after its own.
class ChatAgentTest : public AgentTestBase
{
protected:
    void SetUp() override
    {
        AgentTestBase::SetUp();
        addChatRows(branchChat(), { QStringLiteral("ana: branch hello") });
        writeFile(server.pathOf(QStringLiteral("DRAVENLIB/adtext.txt")), "Sale on Friday");
        writeFile(server.pathOf(QStringLiteral("DRAVENLIB/misvismorvane.txt")), "Our mission");
        writeFile(server.pathOf(QStringLiteral("DRAVENLIB/textmorvane.txt")), "Message from HQ");
        server.makeFolders(QStringLiteral("DRAVENLIB/Chatter"));
        // The company chat contains the branch's row, so after a full run the branch ends with
        // both rows, in the company's order.
        companyChat(QStringList { QStringLiteral("hq: welcome"), QStringLiteral("ana: branch hello") });
    }

    // Puts the company's chat database on the server with these rows.
    void companyChat(const QStringList& rows)
    {
        // The old file is removed before creating the new one, so rows from an earlier call never
        // remain.
        const QString path = server.pathOf(QStringLiteral("DRAVENLIB/chatter.mdb"));
        QFile::remove(path);
        schema::createDatabaseFile(path, schema::DbKind::Chat);
        addChatRows(path, rows);
    }

    // The empty default server number is one of the choices that selects account 1. failures is
    // copied out for assertion messages.
    RunOutcome runAgent(const QString& serverNumber = QString())
    {
        AgentEnvironment e = environment();
        e.programName = QStringLiteral("MorvChatFTP");
        ChatAgent agent(e);
        const RunOutcome outcome = agent.run(serverNumber);
        failures = agent.failures();
        return outcome;
    }

    QString holvard(const QString& name = QString()) const
    {
        return serverFolder + QStringLiteral("/Holvard/") + name;
    }
    QString branchChat() const { return holvard(QStringLiteral("chatter.mdb")); }
    QString temp(const QString& name = QString()) const
    {
        return installRoot + QStringLiteral("Temp/") + name;
    }

    QStringList failures;
};

TEST_F(ChatAgentTest, FullRunBringsTheLibraryTextsAndReplacesTheChat)
{
    EXPECT_EQ(runAgent(QStringLiteral("0")), RunOutcome::Done) << failures.join(u'\n').toStdString();

    EXPECT_EQ(readFile(holvard(QStringLiteral("adtext.txt"))), "Sale on Friday");
    EXPECT_EQ(readFile(holvard(QStringLiteral("misvismorvane.txt"))), "Our mission");
    EXPECT_EQ(readFile(holvard(QStringLiteral("textmorvane.txt"))), "Message from HQ");
    // The downloaded company chat is kept beside the branch chat as chatdown.mdb; the
    // unreachable-server test reapplies it.
    EXPECT_TRUE(QFile::exists(holvard(QStringLiteral("chatdown.mdb"))));
    EXPECT_EQ(chatRows(branchChat()),
        (QStringList { QStringLiteral("hq: welcome"), QStringLiteral("ana: branch hello") }));

    // The fixed clock gives both stamps as 06/15/2026 10:00:00 AM. There are exactly two lines,
    // with chat first and library second.
    EXPECT_EQ(logText("update.txt"),
        QStringLiteral("Chat files latest update: 06/15/2026 10:00:00 AM\n"
                       "Library files latest download: 06/15/2026 10:00:00 AM\n"));
    EXPECT_FALSE(QFile::exists(installRoot + QStringLiteral("errorlog.txt")));
    // After the run, Temp holds only tempmark.txt, whose text is the installation root followed by
    // "Temp Folder Exists".
    EXPECT_EQ(fileNames(temp()), QStringList { QStringLiteral("tempmark.txt") });
    EXPECT_EQ(readFile(temp(QStringLiteral("tempmark.txt"))),
        (installRoot + QStringLiteral("Temp Folder Exists\n")).toUtf8());
}

TEST_F(ChatAgentTest, UpdateLogStartsAfreshEveryRun)
{
    // The earlier upload line is dropped. The file ends with only this run's two lines.
    writeFile(
        installRoot + QStringLiteral("update.txt"), "Server files latest upload: 06/14/2026 09:00:00 PM\n");
    ASSERT_EQ(runAgent(), RunOutcome::Done);
    EXPECT_TRUE(logText("update.txt").startsWith(QStringLiteral("Chat files latest update: ")));
    EXPECT_EQ(logText("update.txt").count(u'\n'), 2);
}

TEST_F(ChatAgentTest, EmptyCompanyChatKeepsTheBranchRows)
{
    companyChat({});
    ASSERT_EQ(runAgent(), RunOutcome::Done) << failures.join(u'\n').toStdString();
    EXPECT_EQ(chatRows(branchChat()), QStringList { QStringLiteral("ana: branch hello") });
}

TEST_F(ChatAgentTest, ACompanyFileThatIsNotADatabaseLeavesTheBranchChat)
{
    // An error page saved under the database name must not replace the branch chat.
    writeFile(server.pathOf(QStringLiteral("DRAVENLIB/chatter.mdb")), "<html>Service Unavailable</html>");
    EXPECT_EQ(runAgent(), RunOutcome::DoneWithFailures);
    EXPECT_EQ(chatRows(branchChat()), QStringList { QStringLiteral("ana: branch hello") });
    EXPECT_TRUE(logText("errorlog.txt")
                    .startsWith(QStringLiteral("Chat Download failed on 06/15/2026 10:00:00 AM.\n")));
    // The broken chat file does not stop the library texts from being fetched.
    EXPECT_EQ(readFile(holvard(QStringLiteral("adtext.txt"))), "Sale on Friday") << "the texts still arrive";
}

TEST_F(ChatAgentTest, OnlyTheFixedNamesLeaveTheTemporaryFolder)
{
    // Files placed in Temp beforehand must neither be moved into Holvard nor removed from Temp.
    for (const char* name : { "TEMPMARK.TXT", "KORB.MDB", "evil.sh" })
        writeFile(temp(QString::fromLatin1(name)), "stays");
    ASSERT_EQ(runAgent(), RunOutcome::Done) << failures.join(u'\n').toStdString();
    const QStringList inHolvard = fileNames(holvard());
    for (const char* name : { "TEMPMARK.TXT", "tempmark.txt", "KORB.MDB", "evil.sh" })
        EXPECT_FALSE(inHolvard.contains(QString::fromLatin1(name), Qt::CaseInsensitive)) << name;
    // The list is exact and sorted bytewise, so no lower-case tempmark.txt is added beside the
    // upper-case one.
    EXPECT_EQ(fileNames(temp()),
        (QStringList {
            QStringLiteral("KORB.MDB"), QStringLiteral("TEMPMARK.TXT"), QStringLiteral("evil.sh") }));
}

TEST_F(ChatAgentTest, ServerNumberOfTheCommandLineChoosesTheAccount)
{
    const test::ReservedPort refusing(test::ReservedPort::Kind::Refusing);
    FtpAccount unreachable = server.account();
    unreachable.port = refusing.port();
    const struct
    {
        const char* number;
        int realServer;
    } rows[] = { { "", 1 }, { "0", 1 }, { "1", 1 }, { "3", 1 }, { "2", 2 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        settings.setFtpAccount(1, row.realServer == 1 ? server.account() : unreachable);
        settings.setFtpAccount(2, row.realServer == 2 ? server.account() : unreachable);
        // The text is removed first, so its return shows that this run fetched it.
        QFile::remove(holvard(QStringLiteral("adtext.txt")));
        EXPECT_EQ(runAgent(QString::fromLatin1(row.number)), RunOutcome::Done)
            << failures.join(u'\n').toStdString();
        EXPECT_TRUE(QFile::exists(holvard(QStringLiteral("adtext.txt"))));
    }
}

TEST_F(ChatAgentTest, UnreachableServerReappliesTheLastCompanyChat)
{
    // The first run leaves chatdown.mdb in Holvard.
    ASSERT_EQ(runAgent(), RunOutcome::Done);
    addChatRows(branchChat(), { QStringLiteral("ana: typed meanwhile") });
    const test::ReservedPort refusing(test::ReservedPort::Kind::Refusing);
    FtpAccount unreachable = server.account();
    unreachable.port = refusing.port();
    settings.setFtpAccount(1, unreachable);

    // With the server refusing, the saved company chat is applied again, and the row typed since
    // then is dropped.
    EXPECT_EQ(runAgent(), RunOutcome::DoneWithFailures);
    EXPECT_EQ(chatRows(branchChat()),
        (QStringList { QStringLiteral("hq: welcome"), QStringLiteral("ana: branch hello") }));
    EXPECT_TRUE(logText("errorlog.txt").contains(QStringLiteral("The library files were not fetched")));
    // update.txt still gets its two lines.
    EXPECT_EQ(logText("update.txt").count(u'\n'), 2);
}

TEST_F(ChatAgentTest, InvalidServerPathIsLoggedAndNothingIsFetched)
{
    // servpath.txt names a folder that does not exist.
    writeFile(installRoot + QStringLiteral("servpath.txt"), "/no/such/server/\n");
    EXPECT_EQ(runAgent(), RunOutcome::InvalidServerPath);
    EXPECT_EQ(logText("errorlog.txt"),
        QStringLiteral(
            "Chat Download failed on 06/15/2026 10:00:00 AM.\nServer Path = /no/such/server/ is invalid.\n"));
    // Neither update.txt nor any library text is written when the server path is refused.
    EXPECT_FALSE(QFile::exists(installRoot + QStringLiteral("update.txt")));
    EXPECT_FALSE(QFile::exists(holvard(QStringLiteral("adtext.txt"))));
}

TEST_F(ChatAgentTest, FirewallFailureIsLogged)
{
    firewall.allow = false;
    // A refused firewall exemption ends the run before anything is fetched.
    EXPECT_EQ(runAgent(), RunOutcome::FirewallFailed);
    EXPECT_EQ(
        logText("errorlog.txt"), QStringLiteral("Firewall exemption failed on 06/15/2026 10:00:00 AM.\n"));
    EXPECT_FALSE(QFile::exists(holvard(QStringLiteral("adtext.txt"))));
}

} // namespace
} // namespace drav::agents
