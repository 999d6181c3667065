/*
 * Checks the compaction helpers against real database files. CompactMyFile must shrink a file that
 * has deleted rows, keep every row, and leave no compacted copy behind. A stale copy must not stop
 * it, and a failed run must leave the source unchanged byte for byte. compactInPlace must work
 * while another read-only connection holds the file. copyLiveDatabase must copy only committed
 * rows and leave no ".part" file. Every fixture comes from makeBloatedDb, which leaves exactly 10
 * rows.
 */
#include "foundation/Compaction.h"

#include "foundation/Database.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace drav;

namespace {

// A database with deleted rows, so compaction has something to reclaim.
QString makeBloatedDb(const test::TestEnvironment& env, const QString& name)
{
    const QString path = env.path(name);
    Database db(path, Database::Mode::Create);
    db.execute(QStringLiteral("CREATE TABLE TRA (TRANo TEXT, filler TEXT)"));
    Transaction tx(db);
    Query insert(db, "INSERT INTO TRA VALUES (?, ?)");
    // Writes 2000 rows with 200 characters of filler each, then deletes all but TRANo 0 to 9, so
    // 10 rows remain and the freed pages leave room for compaction to reclaim.
    for (int i = 0; i < 2000; ++i) {
        insert.bind(1, QString::number(i)).bind(2, QString(200, QLatin1Char('x')));
        insert.exec();
        insert.reset();
    }
    // The CAST compares TRANo as a number; compared as text, "2" would sort above "10" and the
    // wrong rows would go.
    db.exec("DELETE FROM TRA WHERE CAST(TRANo AS INTEGER) >= 10");
    tx.commit();
    return path;
}

int rowCount(const QString& path)
{
    Database db(path, Database::Mode::ReadOnly);
    Query q(db, "SELECT count(*) FROM TRA");
    // Gives -1 when the count yields no row, so a failed read can never pass for an expected
    // count.
    return q.next() ? int(q.integer(0)) : -1;
}

} // namespace

TEST(Compaction, CopyNameFollowsTheSourceName)
{
    // The copy sits beside the source with "com" added to the base name; the second case shows the
    // extension comes out lower case whatever the source's case.
    EXPECT_EQ(compactCopyPath(QStringLiteral("/srv/DataServ/MAIN/2026/KORB.mdb")),
        QStringLiteral("/srv/DataServ/MAIN/2026/KORBcom.mdb"));
    EXPECT_EQ(compactCopyPath(QStringLiteral("/x/KORB.MDB")), QStringLiteral("/x/KORBcom.mdb"));
}

TEST(Compaction, ShrinksTheFileAndKeepsEveryRow)
{
    test::TestEnvironment env;
    const QString path = makeBloatedDb(env, QStringLiteral("2026/KORB.mdb"));
    const qint64 before = QFileInfo(path).size();
    const CompactResult result = CompactMyFile(path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // The file must be smaller, still hold the 10 rows makeBloatedDb left, and have no compacted
    // copy beside it.
    EXPECT_LT(QFileInfo(path).size(), before);
    EXPECT_EQ(rowCount(path), 10);
    EXPECT_FALSE(QFileInfo::exists(compactCopyPath(path)));
}

TEST(Compaction, AStaleCopyOfAnInterruptedRunIsRemovedFirst)
{
    test::TestEnvironment env;
    const QString path = makeBloatedDb(env, QStringLiteral("2026/KORB.mdb"));
    // A non-database file already at the copy's name stands for a run that stopped midway;
    // compaction must still succeed.
    test::writeFile(compactCopyPath(path), QByteArray("garbage left by a crash"));
    const CompactResult result = CompactMyFile(path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(rowCount(path), 10);
}

TEST(Compaction, AFailureNeverLosesTheSource)
{
    test::TestEnvironment env;
    const QString path = env.path(QStringLiteral("2026/KORB.mdb"));
    // Text repeated 100 times gives a file that is far from empty yet no database, so the run
    // fails.
    const QByteArray content = QByteArray("not a database at all ").repeated(100);
    test::writeFile(path, content);
    const CompactResult result = CompactMyFile(path);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    // After the failure the source is byte for byte what was written, and no copy remains.
    EXPECT_EQ(test::readFile(path), content);
    EXPECT_FALSE(QFileInfo::exists(compactCopyPath(path)));

    // A path that was never created fails as well.
    EXPECT_FALSE(CompactMyFile(env.path(QStringLiteral("2025/KORB.mdb"))).ok);
}

TEST(Compaction, InPlaceCompactionWorksOnAFileOthersHaveOpen)
{
    test::TestEnvironment env;
    const QString path = makeBloatedDb(env, QStringLiteral("Holvard/chatter.mdb"));
    // This second connection stays open for the whole test, and in-place compaction must succeed
    // while it exists.
    Database reader(path, Database::Mode::ReadOnly); // another PC has it open, idle
    const qint64 before = QFileInfo(path).size();
    ASSERT_TRUE(compactInPlace(path).ok);
    EXPECT_LT(QFileInfo(path).size(), before);
    EXPECT_EQ(rowCount(path), 10);
}

TEST(Compaction, LiveCopyIsAConsistentSnapshotWithoutUncommittedRows)
{
    test::TestEnvironment env;
    const QString path = makeBloatedDb(env, QStringLiteral("2026/KORB.mdb"));
    Database writer(path);
    // A transaction stays open with an uncommitted row while the copy is made; it is rolled back
    // only after copyLiveDatabase returns.
    writer.execute(QStringLiteral("BEGIN"));
    writer.exec("INSERT INTO TRA VALUES ('uncommitted', '')");
    const QString copy = env.path(QStringLiteral("upload/KORB.mdb"));
    const CompactResult result = copyLiveDatabase(path, copy);
    writer.execute(QStringLiteral("ROLLBACK"));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Only the 10 committed rows reach the copy, and no file named as the copy plus ".part" may
    // remain.
    EXPECT_EQ(rowCount(copy), 10);
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".part")));
}
