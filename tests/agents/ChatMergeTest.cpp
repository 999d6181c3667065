// Replacing the branch's chat rows with the company's.
#include "agents/ChatMerge.h"

#include "AgentFixtures.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace drav::agents {
namespace {

using test::addChatRows;
using test::addOnlineUsers;
using test::chatRows;
using test::onlineUsers;

// Each test starts with a branch chat of two rows and one online user. The company file is
// chatdown.mdb in the same folder.
class ChatMergeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // addChatRows creates the branch database because it is missing.
        addChatRows(branch, { QStringLiteral("ana: branch hello"), QStringLiteral("ben: branch reply") });
        addOnlineUsers(branch, { QStringLiteral("ana") });
    }

    void expectBranchUntouched()
    {
        EXPECT_EQ(chatRows(branch),
            (QStringList { QStringLiteral("ana: branch hello"), QStringLiteral("ben: branch reply") }));
        EXPECT_EQ(onlineUsers(branch), QStringList { QStringLiteral("ana") });
    }

    test::TestEnvironment env;
    QString branch = env.path(QStringLiteral("Holvard/chatter.mdb"));
    QString company = env.path(QStringLiteral("Holvard/chatdown.mdb"));
};

// Each table is replaced only when the company's copy of it has rows; an empty table leaves the
// branch's rows in place.
TEST_F(ChatMergeTest, CompanyRowsReplaceEachTableThatHasRows)
{
    const struct
    {
        const char* name;
        QStringList companyChat;
        QStringList companyOnline;
        QStringList expectedChat;
        QStringList expectedOnline;
    } rows[] = {
        { "both tables", { QStringLiteral("hq: welcome"), QStringLiteral("ana: branch hello") },
            { QStringLiteral("hq"), QStringLiteral("zed") },
            { QStringLiteral("hq: welcome"), QStringLiteral("ana: branch hello") },
            { QStringLiteral("hq"), QStringLiteral("zed") } },
        { "empty company chat keeps the branch's rows", {}, { QStringLiteral("hq") },
            { QStringLiteral("ana: branch hello"), QStringLiteral("ben: branch reply") },
            { QStringLiteral("hq") } },
        { "empty company online list keeps the branch's", { QStringLiteral("hq: only") }, {},
            { QStringLiteral("hq: only") }, { QStringLiteral("ana") } },
        { "both empty", {}, {}, { QStringLiteral("ana: branch hello"), QStringLiteral("ben: branch reply") },
            { QStringLiteral("ana") } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // SetUp is called again after both files are removed, so each row of the table starts from
        // the same branch contents.
        QFile::remove(branch);
        QFile::remove(company);
        SetUp();
        // The company database is made first, so the "both empty" row still has a valid chat
        // database with empty tables.
        schema::createDatabaseFile(company, schema::DbKind::Chat);
        addChatRows(company, row.companyChat);
        addOnlineUsers(company, row.companyOnline);

        const ChatMergeResult result = mergeCompanyChat(branch, company);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        // The result reports, table by table, whether anything was replaced.
        EXPECT_EQ(result.chatReplaced, !row.companyChat.isEmpty());
        EXPECT_EQ(result.onlineReplaced, !row.companyOnline.isEmpty());
        EXPECT_EQ(chatRows(branch), row.expectedChat);
        EXPECT_EQ(onlineUsers(branch), row.expectedOnline);
    }
}

TEST_F(ChatMergeTest, KeepsTheCompanysOrderAndNumbers)
{
    schema::createDatabaseFile(company, schema::DbKind::Chat);
    {
        Database db(company);
        // Inserted with autoid 907 before 15. The branch must keep both numbers and the date text,
        // and list 15 first when ordered by autoid.
        db.exec("INSERT INTO CHATZ (autoid, datez, userz, messagez) VALUES (907, '2026-03-02 08:00:00', "
                "'hq', 'later')");
        db.exec("INSERT INTO CHATZ (autoid, datez, userz, messagez) VALUES (15, '2026-03-01 08:00:00', 'hq', "
                "'first')");
    }
    ASSERT_TRUE(mergeCompanyChat(branch, company).ok);
    Database db(branch, Database::Mode::ReadOnly);
    Query q(db, "SELECT autoid, datez, messagez FROM CHATZ ORDER BY autoid");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 15);
    EXPECT_EQ(q.text(1), QStringLiteral("2026-03-01 08:00:00"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 907);
    // Only the company's two rows remain; the branch's own rows were replaced.
    EXPECT_FALSE(q.next());
}

TEST_F(ChatMergeTest, AFileThatIsNotAChatDatabaseChangesNothing)
{
    const struct
    {
        const char* name;
        std::function<void(const QString&)> make;
    } rows[] = {
        { "text file", [](const QString& p) { test::writeFile(p, "<html>503 Service Unavailable</html>"); } },
        { "empty file", [](const QString& p) { test::writeFile(p, ""); } },
        { "truncated database",
            [](const QString& p) {
                schema::createDatabaseFile(p, schema::DbKind::Chat);
                addChatRows(p, { QStringLiteral("hq: x") });
                QFile f(p);
                // Cutting the file to half its size plus 100 bytes keeps the header but loses
                // pages holding the rows.
                f.resize(f.size() / 2 + 100);
            } },
        { "another kind of database",
            [](const QString& p) { schema::createDatabaseFile(p, schema::DbKind::Users); } },
        { "CHATZ is a view",
            [](const QString& p) {
                // Both names exist, but CHATZ is a view rather than a table, so it must be
                // rejected.
                Database db(p, Database::Mode::Create);
                db.execute(
                    QStringLiteral("CREATE TABLE ONLINEZ (userz TEXT); CREATE TABLE t (autoid, datez, userz, "
                                   "messagez); CREATE VIEW CHATZ AS SELECT * FROM t"));
            } },
        { "column missing",
            [](const QString& p) {
                // CHATZ lacks the datez column.
                Database db(p, Database::Mode::Create);
                db.execute(
                    QStringLiteral("CREATE TABLE ONLINEZ (userz TEXT); CREATE TABLE CHATZ (autoid INTEGER "
                                   "PRIMARY KEY, userz TEXT, messagez TEXT); INSERT INTO CHATZ (userz, "
                                   "messagez) VALUES ('hq', 'x')"));
            } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(company);
        row.make(company);
        const ChatMergeResult result = mergeCompanyChat(branch, company);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.isEmpty());
        // For each bad file the result has ok false and an error text, and the branch keeps both
        // its rows and its online user.
        expectBranchUntouched();
    }
}

TEST_F(ChatMergeTest, AFailureHalfWayLeavesTheBranchRowsAsTheyWere)
{
    schema::createDatabaseFile(company, schema::DbKind::Chat);
    addChatRows(
        company, { QStringLiteral("hq: one"), QStringLiteral("hq: poison"), QStringLiteral("hq: three") });
    addOnlineUsers(company, { QStringLiteral("hq") });
    {
        Database db(branch);
        // The trigger refuses the second company row after the first has already gone in. The
        // branch afterwards still matches its starting rows, so the partial insert was rolled
        // back.
        db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CHATZ WHEN NEW.messagez = 'poison' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    const ChatMergeResult result = mergeCompanyChat(branch, company);
    EXPECT_FALSE(result.ok);
    expectBranchUntouched();
}

TEST_F(ChatMergeTest, MissingBranchDatabaseIsReportedNotCreated)
{
    schema::createDatabaseFile(company, schema::DbKind::Chat);
    addChatRows(company, { QStringLiteral("hq: one") });
    const QString missing = env.path(QStringLiteral("Other/chatter.mdb"));
    // The merge reports the missing branch database and does not create it.
    const ChatMergeResult result = mergeCompanyChat(missing, company);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
} // namespace drav::agents
