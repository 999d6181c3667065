// The snapshot copies the upload agent sends.
#include "agents/UploadCopy.h"

#include "AgentFixtures.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "support/FileModeChecks.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace drav::agents {
namespace {

// A companion database with rows, of which a share was deleted again (leaving free pages behind).
void fillCompanion(const QString& path, int rows, int deletedPercent)
{
    // Fills in one transaction; with 4000 rows and 50 percent, amounts 0 to 1999 are deleted,
    // leaving 2000 rows.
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
    // Opens read-only, so counting cannot change the file being checked.
    Database db(path, Database::Mode::ReadOnly);
    Query q(db, "SELECT count(*) FROM begbal");
    q.next();
    return q.integer(0);
}

// With nothing deleted the copy is not compacted; with half the rows deleted it is, and ends below
// two thirds of the live size. Either way the copy has every row, the live file's bytes are
// unchanged and no journal is left next to the copy.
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

// The writer holds an exclusive lock with all rows deleted and commits 300 ms later on another
// thread; the copy must wait for that commit instead of failing, and so sees no rows.
TEST(UploadCopy, WaitsForACommitInProgress)
{
    test::TestEnvironment env;
    const QString live = env.path(QStringLiteral("KORBTMP.mdb"));
    const QString copy = env.path(QStringLiteral("copy.mdb"));
    fillCompanion(live, 10, 0);
    Database writer(live);
    writer.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    writer.exec("DELETE FROM begbal");
    // Captures writer by reference; the join below keeps it alive until the commit has run.
    std::thread commitLater([&writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        writer.execute(QStringLiteral("COMMIT"));
    });
    const UploadCopyResult result = makeUploadCopy(live, copy);
    commitLater.join();
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(rowCount(copy), 0) << "the copy holds the committed state, taken after the commit";
}

// 8192 bytes of 'z' are not a database: no copy is made and the error is not empty. A missing
// source also fails, and is not created by the attempt.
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

// The error is the live path, ' is damaged: ' and the engine's one-line message; the damaged flag
// is set, neither copy nor journal is left and the live file is unchanged.
TEST(UploadCopy, ADamagedDatabaseGivesNoCopyAndSaysWhereAndWhatTheEngineFound)
{
    test::TestEnvironment env;
    const QString live = env.path(QStringLiteral("2026/KORB.mdb"));
    const QString copy = env.path(QStringLiteral("work/KORB.MDB"));
    schema::createDatabaseFile(live, schema::DbKind::Transaction, QStringLiteral("v5.1"));
    test::damageMiddlePage(live);
    const QString engineSays = firstDamage(live);
    ASSERT_FALSE(engineSays.isEmpty()) << "the damage must be one the engine sees";
    EXPECT_FALSE(engineSays.contains(u'\n'));
    const QByteArray before = test::readFile(live);

    const UploadCopyResult result = makeUploadCopy(live, copy);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.damaged);
    EXPECT_EQ(result.error, live + QStringLiteral(" is damaged: ") + engineSays);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-journal")));
    EXPECT_EQ(test::readFile(live), before) << "the live file is only read";
}

// An index that no longer matches its table is what quick_check leaves out; below the size limit the full
// check runs and finds it.
TEST(UploadCopy, BelowTheSizeLimitTheFullCheckRuns)
{
    test::TestEnvironment env;
    const QString live = env.path(QStringLiteral("KORBTMP.mdb"));
    {
        SQLite::Database db(live.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE t (a TEXT, b TEXT); CREATE INDEX t_a ON t (a)");
        for (int i = 0; i < 50; ++i)
            db.exec("INSERT INTO t VALUES ('a" + std::to_string(i) + "', 'b" + std::to_string(i) + "')");
        db.exec("PRAGMA writable_schema = ON");
        // With writable_schema the stored definition now names column b while the index entries
        // still hold column a's values, so the index no longer matches the table.
        db.exec("UPDATE sqlite_master SET sql = 'CREATE INDEX t_a ON t (b)' WHERE name = 't_a'");
    }
    {
        SQLite::Database db(live.toStdString(), SQLite::OPEN_READONLY);
        // Confirms the file is in the intended state: quick_check passes, integrity_check does
        // not.
        ASSERT_EQ(db.execAndGet("PRAGMA quick_check").getString(), "ok");
        ASSERT_NE(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
    }
    EXPECT_FALSE(firstDamage(live).isEmpty());
    const UploadCopyResult result = makeUploadCopy(live, env.path(QStringLiteral("copy.mdb")));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.damaged);
}

// Even under umask 022, which leaves new files readable by others, the copy must have no
// permission bits for others, and a sound copy shows no damage.
TEST(UploadCopy, ASoundCopyIsClosedToOthers)
{
    const test::ScopedUmask common(022);
    test::TestEnvironment env;
    const QString live = env.path(QStringLiteral("KORBTMP.mdb"));
    const QString copy = env.path(QStringLiteral("work/KORBTMP.MDB"));
    fillCompanion(live, 10, 0);
    const UploadCopyResult result = makeUploadCopy(live, copy);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_FALSE(result.damaged);
    EXPECT_EQ(firstDamage(copy), QString());
    EXPECT_EQ(test::modeOf(copy) & 07, 0u);
}

} // namespace
} // namespace drav::agents
