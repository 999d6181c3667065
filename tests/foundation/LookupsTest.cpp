/*
 * Tests look-ups that read records from database files created empty from the schema under a
 * temporary test root. One test writes a company header with PutMyHeaders into the two header
 * files and reads the row back from each. The other spoils a table and expects the lock-date
 * look-up to throw a NotADatabase fault naming the file, while a file that does not exist yields
 * the system lock date instead.
 */
#include "foundation/Lookups.h"

#include "foundation/Database.h"
#include "foundation/LockDate.h"
#include "foundation/Schema.h"
#include "support/FileFaults.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace drav;

namespace {

struct Files
{
    QString korb, library, users;
};

// Creates the transaction, library and user databases from the schema at their places under the
// test root, so look-ups meet real tables.
Files makeFiles(const test::TestEnvironment& env)
{
    Files f { env.path(QStringLiteral("2026/KORB.mdb")), env.path(QStringLiteral("Holvard/KORBLIB.mdb")),
        env.path(QStringLiteral("Holvard/holvard.mdb")) };
    schema::createDatabaseFile(f.korb, schema::DbKind::Transaction, QStringLiteral("v5.1"));
    schema::createDatabaseFile(f.library, schema::DbKind::Library);
    schema::createDatabaseFile(f.users, schema::DbKind::Users);
    return f;
}

} // namespace

TEST(Lookups, CompanyHeaderGoesIntoBothHeaderFiles)
{
    test::TestEnvironment env;
    const QString dummy = env.path(QStringLiteral("Systems/dummy"));
    QDir().mkpath(dummy);
    for (const char* file : { "temp1.mdb", "temp2.mdb" })
        schema::createDatabaseFile(
            dummy + QLatin1Char('/') + QString::fromLatin1(file), schema::DbKind::Headers);
    PutMyHeaders(dummy,
        CompanyHeader { QStringLiteral("MORVANE CORP."), QStringLiteral("1 RIZAL ST., O'HARA BLDG."),
            QStringLiteral("(02) 555-0100"), QStringLiteral("123-456-789") });
    // PutMyHeaders must have written the same row into each of the two files.
    for (const char* file : { "temp1.mdb", "temp2.mdb" }) {
        Database db(dummy + QLatin1Char('/') + QString::fromLatin1(file), Database::Mode::ReadOnly);
        Query q(db, "SELECT company, address, telnos, tinno FROM headers");
        ASSERT_TRUE(q.next()) << file;
        EXPECT_EQ(q.text(0), QStringLiteral("MORVANE CORP."));
        EXPECT_EQ(q.text(1), QStringLiteral("1 RIZAL ST., O'HARA BLDG."));
        EXPECT_EQ(q.text(3), QStringLiteral("123-456-789"));
    }
}

// A file that is there but cannot be read is no record not found: every look-up lets the fault through with
// the file's name, while a missing file still gives the look-up's empty value.
TEST(Lookups, ADamagedFileIsNeverReportedAsNotFound)
{
    test::TestEnvironment env;
    const Files f = makeFiles(env);
    // After test::spoilTable has worked on the library file, the file still exists but cannot be
    // read.
    test::spoilTable(f.library, QStringLiteral("DUMMY"));
    const QString libDamaged = QStringLiteral("KORBLIB.mdb is damaged: database disk image is malformed.");
    const struct
    {
        const char* name;
        std::function<void()> lookUp;
        QString message;
    } rows[] = {
        { "lock date", [&] { readLockDate(f.library, QStringLiteral("100201")); }, libDamaged },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // kind starts at Other, so the check below fails unless dbErrorOf reports NotADatabase.
        DbError::Kind kind = DbError::Kind::Other;
        EXPECT_EQ(test::dbErrorOf(row.lookUp, &kind), row.message) << "not a record not found";
        EXPECT_EQ(kind, DbError::Kind::NotADatabase);
    }

    // The folder does not exist, so the look-up gets no file and must fall back to the system lock
    // date, set by SYSTEM, instead of throwing.
    const QString gone = env.path(QStringLiteral("gone/KORB.mdb"));
    const LockDate missing = readLockDate(gone, QStringLiteral("100201"));
    EXPECT_EQ(missing.date, systemLockDate().date);
    EXPECT_EQ(missing.setBy, QStringLiteral("SYSTEM"));
}
