// `dravctl chat`: posting with the pane's rules, listing, and the company's collector.
#include "FtpTestServer.h"
#include "chat/ChatHandOver.h"
#include "chat/PostMes.h"
#include "foundation/Settings.h"
#include "support/CtlProcess.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace drav::chat {
namespace {

using namespace Qt::StringLiterals;

// Each test runs the command-line tool through ctl and reads its JSON answer; rows() gives the
// chat table as `chat show` lists it.
class ChatCtlTest : public drav::test::DemoBranchTest
{
protected:
    QJsonObject json(const drav::test::CtlRun& run)
    {
        // The check is not fatal, so a failed run still returns; output that is not JSON parses to
        // an empty object, and later checks then fail on missing values instead of crashing.
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }

    // A missing rows key gives an empty array.
    QJsonArray rows() { return json(ctl({ u"chat"_s, u"show"_s, u"--json"_s })).value(u"rows"_s).toArray(); }
};

TEST_F(ChatCtlTest, OnlinePostIsStoredWithItsSignatureAndShown)
{
    // The text has an apostrophe, a double space and a pipe; the stored message below shows each
    // cleaned: the apostrophe becomes a backtick, the pipe goes and the spaces close up, giving
    // "it`s stock day" followed by a " -v" signature with no branch name, as the post is online.
    const QJsonObject posted
        = json(ctl({ u"--online"_s, u"chat"_s, u"post"_s, u"it's  stock | day"_s, u"--json"_s }));
    EXPECT_EQ(posted.value(u"result"_s).toString(), u"stored"_s);
    const QJsonArray list = rows();
    ASSERT_EQ(list.size(), 1);
    const QString message = list[0].toObject().value(u"messagez"_s).toString();
    EXPECT_TRUE(message.startsWith(u"it`s stock day -v"_s)) << message.toStdString();
    EXPECT_EQ(list[0].toObject().value(u"userz"_s).toString(), u"SUPERVISOR"_s);
    EXPECT_TRUE(list[0].toObject().value(u"datez"_s).toString().startsWith(u"2026-03-10 "_s));
    // --since leaves out what was already seen.
    const qint64 last = list[0].toObject().value(u"autoid"_s).toInteger();
    const QJsonObject later
        = json(ctl({ u"chat"_s, u"show"_s, u"--since"_s, QString::number(last), u"--json"_s }));
    EXPECT_TRUE(later.value(u"rows"_s).toArray().isEmpty());
}

TEST_F(ChatCtlTest, SupervisorCommandsRunAndWriteThePublicMessage)
{
    // A plain post first, so the table holds one row before the command; the count of two below
    // means /public stores a row of its own as well.
    json(ctl({ u"--online"_s, u"chat"_s, u"post"_s, u"first"_s }));
    const QJsonObject published
        = json(ctl({ u"chat"_s, u"post"_s, u"/public Inventory at 5 PM"_s, u"--json"_s }));
    EXPECT_EQ(published.value(u"message"_s).toString(), u"Public message successfully posted."_s);
    // Only the text after the command word reaches the public file in the server's Holvard folder.
    QFile text(server + u"/Holvard/textmorvane.txt"_s);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), "Inventory at 5 PM");
    EXPECT_EQ(rows().size(), 2);
    // /CLEAR empties the table, the plain post included.
    const QJsonObject cleared = json(ctl({ u"chat"_s, u"post"_s, u"/CLEAR"_s, u"--json"_s }));
    EXPECT_EQ(cleared.value(u"message"_s).toString(), u"Chatroom sucessfully cleared."_s);
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(ChatCtlTest, PrintLogWritesThePdfOfTheConversation)
{
    json(ctl({ u"--online"_s, u"chat"_s, u"post"_s, u"printable line"_s }));
    const QString pdf = env.path(u"out/chatlog.pdf"_s);
    const QJsonObject printed
        = json(ctl({ u"chat"_s, u"post"_s, u"/PRINTLOG"_s, u"--pdf"_s, pdf, u"--json"_s }));
    EXPECT_EQ(printed.value(u"pdf"_s).toString(), pdf);
    EXPECT_GE(printed.value(u"pages"_s).toInt(), 1);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // An archive that is not there is refused with its name.
    const drav::test::CtlRun missing = ctl({ u"chat"_s, u"post"_s, u"/PRINTLOG 2"_s, u"--pdf"_s, pdf });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(u"chatter02.mdb"_s)) << missing.err.toStdString();
}

TEST_F(ChatCtlTest, BranchPostGoesToTheCompanyAsAFileOfItsOwn)
{
    drav::test::FtpTestServer ftp;
    ASSERT_TRUE(ftp.isRunning()) << ftp.error().toStdString();
    ftp.makeFolders(u"DRAVENLIB/Chatter"_s);
    // FTP account 1 points at the test server; without --online the post goes there instead of
    // into the local table.
    Settings settings; // the test's own store, which dravctl reads too
    settings.setFtpAccount(1, ftp.account());
    // The same text posted twice must give two files, not one overwritten file.
    for (int i = 0; i < 2; ++i) {
        const QJsonObject sent = json(ctl({ u"chat"_s, u"post"_s, u"same text twice"_s, u"--json"_s }));
        EXPECT_EQ(sent.value(u"result"_s).toString(), u"sent"_s);
        EXPECT_EQ(sent.value(u"message"_s).toString(), sentMessage());
    }
    const QStringList files
        = QDir(ftp.pathOf(u"DRAVENLIB/Chatter"_s)).entryList({ u"*.json"_s }, QDir::Files);
    ASSERT_EQ(files.size(), 2);
    const QJsonObject message
        = QJsonDocument::fromJson(drav::test::readFile(ftp.pathOf(u"DRAVENLIB/Chatter/"_s + files[0])))
              .object();
    EXPECT_EQ(message.value(u"userz"_s).toString(), u"SUPERVISOR"_s);
    EXPECT_EQ(message.value(u"outlet"_s).toString(), u"MAIN"_s);
    // A branch post carries the outlet in its signature: " -MAIN v" followed by the version.
    EXPECT_TRUE(message.value(u"messagez"_s).toString().startsWith(u"same text twice -MAIN v"_s));
    // Nothing reaches the branch's own copy: the chat agent brings it back from the company.
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(ChatCtlTest, CollectStoresGoodFilesRejectsBadOnesAndPublishes)
{
    const QString inbox = env.path(u"ftp/DRAVENLIB/Chatter"_s);
    // One file is a proper hand-over and one holds text that is not JSON; collect must store the
    // first, reject the second and publish chatter.mdb to the given folder.
    QDir().mkpath(inbox);
    const ChatHandOver good { QDateTime(QDate(2026, 3, 10), QTime(9, 0)), u"ANA"_s,
        u"from the branch -NORTH v5.1"_s, u"NORTH"_s, u"v5.1"_s };
    drav::test::writeFile(inbox + u"/chatANA-20260310090000-00000a.json"_s, handOverJson(good));
    drav::test::writeFile(inbox + u"/chatANA-20260310090001-00000b.json"_s, "delete from chatz");
    const QString publish = env.path(u"ftp/DRAVENLIB"_s);
    const QJsonObject report
        = json(ctl({ u"chat"_s, u"collect"_s, u"--from"_s, inbox, u"--publish"_s, publish, u"--json"_s }));
    EXPECT_EQ(report.value(u"stored"_s).toArray().size(), 1);
    EXPECT_EQ(report.value(u"rejected"_s).toArray().size(), 1);
    EXPECT_TRUE(report.value(u"published"_s).toBool());
    EXPECT_TRUE(QFile::exists(publish + u"/chatter.mdb"_s));
    const QJsonArray list = rows();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].toObject().value(u"messagez"_s).toString(), good.messagez);
}

} // namespace
} // namespace drav::chat
