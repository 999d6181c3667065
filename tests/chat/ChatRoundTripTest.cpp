// A branch message all the way: posted at a branch, sent to the FTP server, collected and published at the
// company, fetched by the branch's chat agent and shown in the branch's chat room.
#include "AgentTestBase.h"
#include "agents/ChatAgent.h"
#include "agents/CurlFtpClient.h"
#include "chat/ChatCollector.h"
#include "chat/ChatRoom.h"
#include "chat/ChatText.h"
#include "chat/FtpChatSender.h"
#include "foundation/Schema.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace drav::chat {
namespace {

using namespace Qt::StringLiterals;

class NoActions : public ChatActions
{
public:
    void printChatLog(const QString&) override { }
    void publicMessageChanged(bool) override { }
};

class ChatRoundTripTest : public agents::AgentTestBase
{
protected:
    void SetUp() override
    {
        AgentTestBase::SetUp();
        server.makeFolders(u"DRAVENLIB/Chatter"_s);
        for (const char* name : { "adtext.txt", "misvismorvane.txt", "textmorvane.txt" })
            test::writeFile(server.pathOf(u"DRAVENLIB/"_s + QString::fromLatin1(name)), "text");
        QDir().mkpath(companyFolder + u"/Holvard"_s);
        schema::createDatabaseFile(masterChat(), schema::DbKind::Chat);
    }

    QString masterChat() const { return companyFolder + u"/Holvard/chatter.mdb"_s; }

    ChatContext branchContext() const
    {
        ChatContext context;
        context.user = u"ANA"_s;
        context.level = 3;
        context.outlet = branch;
        context.version = u"v5.1"_s;
        context.chatDatabase = serverFolder + u"/Holvard/chatter.mdb"_s;
        context.holvardFolder = serverFolder + u"/Holvard"_s;
        return context;
    }

    std::unique_ptr<FtpChatSender> sender()
    {
        return std::make_unique<FtpChatSender>(
            settings, [] { return std::make_unique<agents::CurlFtpClient>(QuickTimeouts); },
            env.path(u"chat-work"_s));
    }

    QString companyFolder = env.path(u"company"_s);
    test::ScriptedPrompter prompter;
    NoActions actions;
};

TEST_F(ChatRoundTripTest, BranchMessageReachesTheCompanyAndComesBack)
{
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const std::unique_ptr<FtpChatSender> ftp = sender();
    ChatRoom room(branchContext(), settings, prompter, clock, *ftp, actions);
    room.open(u"Dravenle"_s);
    const qsizetype before = room.conversation().bubbles().size();

    // 1. Posted at the branch: a JSON file of its own on the server, nothing in the branch's own copy.
    const PostOutcome posted = room.post(u"Stock for Friday's sale is in"_s, u"Dravenle"_s);
    ASSERT_EQ(posted.result, PostResult::Sent) << ftp->lastError().toStdString();
    EXPECT_EQ(prompter.shown.last(), sentMessage());
    const QString inbox = server.pathOf(u"DRAVENLIB/Chatter"_s);
    const QStringList files = QDir(inbox).entryList({ u"*.json"_s }, QDir::Files);
    ASSERT_EQ(files, QStringList { ftp->lastFileName() });
    EXPECT_TRUE(files[0].startsWith(u"chatANA-20260615100000-"_s));
    EXPECT_EQ(room.conversation().bubbles().size(), before);

    // 2. Collected at the company and published for the agents.
    const CollectReport report = collectChatFiles(inbox, masterChat());
    ASSERT_TRUE(report.ok()) << report.error.toStdString();
    EXPECT_EQ(report.stored, files);
    ASSERT_EQ(publishChat(masterChat(), server.pathOf(u"DRAVENLIB"_s)), QString());

    // 3. The branch's chat agent fetches the company's chat.
    agents::AgentEnvironment e = environment();
    e.programName = u"MorvChatFTP"_s;
    agents::ChatAgent agent(e);
    agent.GetServerUpdate(serverFolder + u'/', u"1"_s);

    // 4. The next poll shows it as the user's own message.
    const PollResult polled = room.poll(u"Dravenle"_s);
    EXPECT_EQ(polled.newRows, 1);
    const Bubble& shown = room.conversation().bubbles().last();
    EXPECT_EQ(shown.kind, Bubble::Kind::Own);
    EXPECT_EQ(shown.text, u"Stock for Friday`s sale is in -NORTH v5.1"_s);
    EXPECT_EQ(shown.caption, u"10:00:00 AM"_s);
}

TEST_F(ChatRoundTripTest, ServerTwoTakesTheMessageWhenServerOneIsDown)
{
    ASSERT_TRUE(server.isRunning());
    FtpAccount unreachable = server.account();
    unreachable.port = 1; // nothing listens there
    settings.setFtpAccount(2, server.account());
    settings.setFtpAccount(1, unreachable);
    const std::unique_ptr<FtpChatSender> ftp = sender();
    ChatRoom room(branchContext(), settings, prompter, clock, *ftp, actions);
    EXPECT_EQ(room.post(u"via the second server"_s, u"Dravenle"_s).result, PostResult::Sent);
    EXPECT_EQ(QDir(server.pathOf(u"DRAVENLIB/Chatter"_s)).entryList({ u"*.json"_s }, QDir::Files).size(), 1);
    // With both down the message is lost, as the user is told.
    settings.setFtpAccount(2, unreachable);
    EXPECT_EQ(room.post(u"nobody hears this"_s, u"Dravenle"_s).result, PostResult::SendFailed);
    EXPECT_EQ(prompter.shown.last(), sendFailedMessage());
    EXPECT_FALSE(ftp->lastError().contains(server.account().password));
}

} // namespace
} // namespace drav::chat
