// The snapshot copies the upload agent sends.
#include "agents/UploadCopy.h"

#include "AgentFixtures.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace drav::agents {
namespace {

// A companion database with rows, of which a share was deleted again (leaving free pages behind).
void fillCompanion(const QString& path, int rows, int deletedPercent)
{
    schema::createDatabaseFile(path, schema::DbKind::Companion);
    Database db(path);
    Transaction transaction(db);
    for (int i = 0; i < rows; ++i)
        db.exec("INSERT INTO begbal (paycode, amount) VALUES (?, ?)",
            QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')) + QString(200, u'x'), double(i));
    db.exec("DELETE FROM begbal WHERE amount < ?", double(rows * deletedPercent / 100));
    transaction.commit();
}

qint64 rowCount(const QString& path)
{
    Database db(path, Database::Mode::ReadOnly);
    Query q(db, "SELECT count(*) FROM begbal");
    q.next();
    return q.integer(0);
}

TEST(UploadCopy, CompactsOnlyWhenEnoughOfTheFileIsFree)
{
    const struct
    {
        const char* name;
        int deletedPercent;
        bool compacted;
    } rows[] = { { "nothing deleted", 0, false }, { "half deleted", 50, true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::TestEnvironment env;
        const QString live = env.path(QStringLiteral("2026/KORBTMP.mdb"));
        const QString copy = env.path(QStringLiteral("work/KORBTMP.MDB"));
        fillCompanion(live, 4000, row.deletedPercent);
        const QByteArray before = test::readFile(live);

        const UploadCopyResult result = makeUploadCopy(live, copy);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.compacted, row.compacted);
        EXPECT_EQ(rowCount(copy), rowCount(live));
        if (row.compacted) {
            EXPECT_LT(QFileInfo(copy).size(), QFileInfo(live).size() * 2 / 3);
        }
        EXPECT_EQ(test::readFile(live), before) << "the live file is only read";
        EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-journal")));
    }
}

TEST(UploadCopy, WaitsForACommitInProgress)
{
    test::TestEnvironment env;
    const QString live = env.path(QStringLiteral("KORBTMP.mdb"));
    const QString copy = env.path(QStringLiteral("copy.mdb"));
    fillCompanion(live, 10, 0);
    Database writer(live);
    writer.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    writer.exec("DELETE FROM begbal");
    std::thread commitLater([&writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        writer.execute(QStringLiteral("COMMIT"));
    });
    const UploadCopyResult result = makeUploadCopy(live, copy);
    commitLater.join();
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(rowCount(copy), 0) << "the copy holds the committed state, taken after the commit";
}

TEST(UploadCopy, AFileThatIsNotADatabaseGivesNoCopy)
{
    test::TestEnvironment env;
    const QString live = env.path(QStringLiteral("KORB.mdb"));
    const QString copy = env.path(QStringLiteral("copy.mdb"));
    test::writeFile(live, QByteArray(8192, 'z'));
    const UploadCopyResult result = makeUploadCopy(live, copy);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(makeUploadCopy(env.path(QStringLiteral("missing.mdb")), copy).ok);
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("missing.mdb"))));
}

} // namespace
} // namespace drav::agents
