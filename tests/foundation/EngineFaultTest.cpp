// What a user is told when a database file is busy, damaged, empty, read-only, on a full disk or of a newer
// layout: the file's name and the real cause, never a version mismatch or a record not found.
#include "foundation/Database.h"
#include "foundation/DatabasePaths.h"
#include "foundation/Schema.h"
#include "support/FileFaults.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <iostream>
#include <sqlite3.h>
#include <unistd.h>

using namespace drav;

namespace {

// A small database with enough rows to span many pages.
void makeFilled(const QString& path)
{
    // All 400 inserts run in one transaction; 400 rows of 200 characters make about 80,000 bytes,
    // more than the 16 pages of 4096 bytes that spoilMiddle requires.
    Database db(path, Database::Mode::Create);
    db.execute(QStringLiteral("CREATE TABLE t (code TEXT, name TEXT)"));
    Transaction tx(db);
    for (int i = 0; i < 400; ++i)
        db.exec(
            "INSERT INTO t (code, name) VALUES (?, ?)", QString::number(i), QString(200, QLatin1Char('x')));
    tx.commit();
}

// Overwrites the middle of a file with garbage, leaving its first page (and so its header) whole: the damage
// is found only when a statement reads the spoilt pages.
void spoilMiddle(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    // Requiring more than 16 pages puts half the size past 8 pages, so the write begins well after
    // the first page.
    ASSERT_GT(size, 16 * 4096);
    file.seek(size / 2);
    // Writes 8 pages' worth of a fixed filler byte, 32768 bytes, starting at the file's midpoint.
    file.write(QByteArray(8 * 4096, '\xA5'));
}

int countRows(Database& db, const char* sql)
{
    Query q(db, sql);
    // -1 when the query yields no row.
    return q.next() ? int(q.integer(0)) : -1;
}

} // namespace

// --- The message of each engine failure ------------------------------------------------------------------

TEST(EngineError, EachFailureSaysWhatIsWrongWithWhichFile)
{
    using Kind = DbError::Kind;
    // Each row gives an engine result code, the errno beside it, and the kind and message
    // engineError must produce for the file KORB.mdb with engine text "engine text". Write errors
    // are split by errno: ENOSPC and EFBIG are DiskFull with different wording, while EIO stays
    // Other with the system text in brackets. CANTOPEN with EACCES is Missing, BUSY and LOCKED
    // share one message, and CORRUPT and NOTADB are both NotADatabase. A unique-constraint failure
    // keeps the engine text alone, without the file name.
    const struct
    {
        int code;
        int systemError;
        Kind kind;
        const char* message;
    } rows[] = {
        { SQLITE_READONLY_DIRECTORY, 0, Kind::ReadOnly,
            "Cannot write to KORB.mdb: the folder is read-only." },
        { SQLITE_READONLY, 0, Kind::ReadOnly, "Cannot write to KORB.mdb: the file is read-only." },
        { SQLITE_FULL, 0, Kind::DiskFull, "Cannot write to KORB.mdb: the disk is full." },
        { SQLITE_IOERR_WRITE, ENOSPC, Kind::DiskFull, "Cannot write to KORB.mdb: the disk is full." },
        { SQLITE_IOERR_WRITE, EFBIG, Kind::DiskFull,
            "Cannot write to KORB.mdb: the file has reached the size limit." },
        { SQLITE_IOERR_WRITE, EIO, Kind::Other, "KORB.mdb: engine text (Input/output error)" },
        { SQLITE_CANTOPEN, EACCES, Kind::Missing, "Cannot open KORB.mdb: engine text (Permission denied)." },
        { SQLITE_BUSY, 0, Kind::Busy,
            "KORB.mdb is in use by another program or computer. Please try again in a moment." },
        { SQLITE_LOCKED, 0, Kind::Busy,
            "KORB.mdb is in use by another program or computer. Please try again in a moment." },
        { SQLITE_CORRUPT, 0, Kind::NotADatabase, "KORB.mdb is damaged: engine text." },
        { SQLITE_NOTADB, 0, Kind::NotADatabase,
            "KORB.mdb is not a database this program recognises (it may be damaged or still being copied): "
            "engine text." },
        { SQLITE_CONSTRAINT_UNIQUE, 0, Kind::Constraint, "engine text" },
        { SQLITE_ERROR, 0, Kind::Other, "KORB.mdb: engine text" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        const DbError error = engineError(
            row.code, row.systemError, QStringLiteral("KORB.mdb"), QStringLiteral("engine text"));
        EXPECT_EQ(error.kind(), row.kind);
        EXPECT_EQ(error.message(), QString::fromUtf8(row.message));
        // The code the engine gave is kept as it came, extended codes included.
        EXPECT_EQ(error.sqliteCode(), row.code);
    }
}

// --- Busy, empty and damaged files -----------------------------------------------------------------------

TEST(EngineFault, AFileLockedPastTheTimeoutIsInUseNotOfAnotherVersion)
{
    test::TestEnvironment env;
    const QString korb = env.path(QStringLiteral("MAIN/2026/KORB.mdb"));
    schema::createDatabaseFile(korb, schema::DbKind::Transaction, programVersionText());
    // The file is a real transaction database. ExclusiveLock holds it from outside this
    // connection, and ShortBusyTimeout keeps the wait short, so the open fails quickly.
    test::ShortBusyTimeout shortWait;
    test::ExclusiveLock other(korb);

    const QString inUse
        = QStringLiteral("KORB.mdb is in use by another program or computer. Please try again in a moment.");
    DbError::Kind kind = DbError::Kind::Other;
    // dbErrorOf yields the message of the DbError the lambda throws and, given a pointer, stores
    // its kind there.
    EXPECT_EQ(test::dbErrorOf([&] { Database db(korb, Database::Mode::ReadOnly); }, &kind), inUse);
    EXPECT_EQ(kind, DbError::Kind::Busy);

    // The version check must report Busy with the same message and no version, instead of taking
    // the locked file for another version.
    const VersionCheck check = CheckVerz(korb);
    EXPECT_EQ(check.outcome, VersionCheck::Outcome::Busy);
    EXPECT_EQ(check.problem, inUse);
    EXPECT_TRUE(check.version.isEmpty());
}

TEST(EngineFault, AnEmptyFileIsNeverReadAsAnEmptyDatabase)
{
    test::TestEnvironment env;
    const QString korb = env.path(QStringLiteral("MAIN/2026/KORB.mdb"));
    schema::createDatabaseFile(korb, schema::DbKind::Transaction, programVersionText());
    // The file made just above is cut to 0 bytes.
    test::makeEmpty(korb);
    const QString empty
        = QStringLiteral("KORB.mdb is empty (0 bytes): it is damaged or was not copied completely.");

    // Opening read-only and opening read-write both refuse the 0-byte file with the same message
    // and kind.
    for (const Database::Mode mode : { Database::Mode::ReadOnly, Database::Mode::ReadWrite }) {
        DbError::Kind kind = DbError::Kind::Other;
        EXPECT_EQ(test::dbErrorOf([&] { Database db(korb, mode); }, &kind), empty);
        EXPECT_EQ(kind, DbError::Kind::NotADatabase);
    }
    Database main(env.path(QStringLiteral("work.mdb")), Database::Mode::Create);
    // Attaching the empty file fails with the same message, so it is never taken as a new empty
    // database.
    EXPECT_EQ(test::dbErrorOf([&] { main.attach(korb, QStringLiteral("korb")); }), empty);
    EXPECT_EQ(QFileInfo(korb).size(), 0) << "nothing was written into it";

    // The version check calls it an unfinished or damaged file, not a database of version 4.8.8.
    const VersionCheck check = CheckVerz(korb);
    // The check calls the file Unrecognised and gives the empty-file message as its problem.
    EXPECT_EQ(check.outcome, VersionCheck::Outcome::Unrecognised);
    EXPECT_EQ(check.version, QStringLiteral("3343"));
    EXPECT_EQ(check.problem, empty);
}

TEST(EngineFault, AHalfCopiedFileIsDamaged)
{
    test::TestEnvironment env;
    const QString korb = env.path(QStringLiteral("KORB.mdb"));
    makeFilled(korb);
    // The file is cut to half its length. Both the open and the count run inside the lambda, so
    // the test holds whichever step first meets the missing pages.
    test::truncateToHalf(korb);
    DbError::Kind kind = DbError::Kind::Other;
    const QString message = test::dbErrorOf(
        [&] {
            Database db(korb, Database::Mode::ReadOnly);
            countRows(db, "SELECT count(*) FROM t");
        },
        &kind);
    EXPECT_EQ(message, QStringLiteral("KORB.mdb is damaged: database disk image is malformed."));
    EXPECT_EQ(kind, DbError::Kind::NotADatabase);
    // The version check also reports the half-copied file as Unrecognised.
    EXPECT_EQ(CheckVerz(korb).outcome, VersionCheck::Outcome::Unrecognised);
}

// Several files on one connection: the message names the one at fault, not the connection's main file.
TEST(EngineFault, OfSeveralAttachedFilesTheOneAtFaultIsNamed)
{
    test::TestEnvironment env;
    const QString work = env.path(QStringLiteral("dumrep.mdb"));
    const QString korb = env.path(QStringLiteral("KORB.mdb"));
    const QString lib = env.path(QStringLiteral("KORBLIB.mdb"));
    makeFilled(work);
    makeFilled(korb);
    makeFilled(lib);
    // The timeout is shortened for both blocks, so the locked case fails quickly.
    test::ShortBusyTimeout shortWait;

    {
        Database db(work);
        db.attach(korb, QStringLiteral("korb"));
        db.attach(lib, QStringLiteral("lib"));
        // The lock is taken only on KORBLIB.mdb, after both attaches. The join that reads lib.t
        // must fail with that file's name, not the name of dumrep.mdb, the connection's main file.
        test::ExclusiveLock other(lib);
        EXPECT_EQ(
            test::dbErrorOf([&] { countRows(db, "SELECT count(*) FROM korb.t JOIN lib.t USING (code)"); }),
            QStringLiteral(
                "KORBLIB.mdb is in use by another program or computer. Please try again in a moment."));
    }
    {
        Database db(work);
        db.attach(korb, QStringLiteral("korb"));
        db.attach(lib, QStringLiteral("lib"));
        // The file is spoilt after it is attached. The join reads main and korb, and only KORB.mdb
        // may be named as damaged.
        spoilMiddle(korb);
        EXPECT_EQ(
            test::dbErrorOf([&] { countRows(db, "SELECT count(*) FROM main.t JOIN korb.t USING (name)"); }),
            QStringLiteral("KORB.mdb is damaged: database disk image is malformed."));
    }
}

// --- Read-only folders and files ---------------------------------------------------------------------------

namespace {

// Runs a write on the file in a child process without the rights of root (which writes through any mode):
// the child drops to the "nobody" account when the test runs as root. Prints the error's message and exits
// 0, or exits 1 when the write went through.
void writeAsUnprivileged(const QString& path, const QStringList& folders)
{
    // Only a root process drops its rights; an ordinary user already meets the file modes.
    if (geteuid() == 0) {
        // The folders above get read and search rights for group and others, so the child can
        // still reach the file after dropping its rights.
        for (const QString& folder : folders)
            QFile::setPermissions(folder,
                QFile::permissions(folder) | QFile::ExeOther | QFile::ReadOther | QFile::ExeGroup
                    | QFile::ReadGroup);
        // The group must be changed before the user, because after setuid the process may no
        // longer change its group. The distinct exit code 2 keeps this failure apart from the two
        // outcomes the test checks.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            std::cerr << "cannot drop root rights";
            _exit(2);
        }
    }
    try {
        Database db(path);
        db.exec("INSERT INTO t (code, name) VALUES ('new', 'row')");
    } catch (const DbError& e) {
        std::cerr << e.message().toStdString();
        // _exit ends the child without running the destructors and exit handlers it shares with
        // the test process. Exit code 0 and the message on stderr are what EXPECT_EXIT matches.
        _exit(0);
    }
    // Exit code 1 means the insert went through, which fails EXPECT_EXIT.
    _exit(1);
}

} // namespace

TEST(EngineFaultDeathTest, AWriteToAReadOnlyFolderOrFileSaysSo)
{
    test::TestEnvironment env;
    const QString folder = env.path(QStringLiteral("branch/2026"));
    QDir().mkpath(folder);
    const QString korb = folder + QStringLiteral("/KORB.mdb");
    makeFilled(korb);
    // Every folder above must stay passable for the unprivileged child.
    QStringList above;
    // Collects the folder and each parent up to the temp folder or root; mid(1) later leaves out
    // the folder itself, whose mode each row sets.
    for (QDir d(folder); d.path() != QDir::tempPath() && d.path() != QStringLiteral("/"); d.cdUp())
        above << d.path();

    const struct
    {
        QFile::Permissions folderMode;
        QFile::Permissions fileMode;
        const char* message;
    } rows[] = {
        { QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther,
            "Cannot write to KORB\\.mdb: the folder is read-only\\." },
        { QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther,
            QFile::ReadOwner | QFile::ReadOther, "Cannot write to KORB\\.mdb: the file is read-only\\." },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        // The owner's rights are the test's own; the "others" rights are those of "nobody" under root.
        ASSERT_TRUE(QFile::setPermissions(korb, row.fileMode));
        ASSERT_TRUE(QFile::setPermissions(folder, row.folderMode));
        // The child runs the write and must exit with 0, having printed a message that matches the
        // row's pattern.
        EXPECT_EXIT(writeAsUnprivileged(korb, above.mid(1)), ::testing::ExitedWithCode(0), row.message);
        // The owner's rights are restored before the next row and before the final read.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(korb, QFile::ReadOwner | QFile::WriteOwner);
    }
    Database db(korb, Database::Mode::ReadOnly);
    // Neither child's insert reached the file.
    EXPECT_EQ(countRows(db, "SELECT count(*) FROM t WHERE code = 'new'"), 0);
}

// --- Files of a newer layout ---------------------------------------------------------------------------

TEST(NewerLayout, AFileOfANewerLayoutIsReadButNeverWritten)
{
    test::TestEnvironment env;
    const QString korb = env.path(QStringLiteral("KORB.mdb"));
    makeFilled(korb);
    {
        Database db(korb);
        // The layout version is raised above this program's, and the application id is set to
        // 5'02'00, which the refusal message shows as v5.2.
        db.setUserVersion(schema::LayoutVersion + 1);
        db.setApplicationId(5'02'00);
    }
    const QString refused = QStringLiteral("Cannot write to KORB.mdb: its table layout (2) is newer than "
                                           "this program's (1). Dravenle v5.2 or later "
                                           "is needed to change it; it can still be viewed.");
    Database db(korb);
    EXPECT_EQ(countRows(db, "SELECT count(*) FROM t"), 400) << "reading goes on";
    for (const char* sql : { "INSERT INTO t (code) VALUES ('x')", "UPDATE t SET name = 'y'", "DELETE FROM t",
             "CREATE TABLE u (a)", "CREATE INDEX t_code ON t (code)", "DROP TABLE t",
             "ALTER TABLE t ADD COLUMN extra TEXT", "PRAGMA user_version = 1" }) {
        SCOPED_TRACE(sql);
        DbError::Kind kind = DbError::Kind::Other;
        EXPECT_EQ(test::dbErrorOf([&] { db.execute(QString::fromLatin1(sql)); }, &kind), refused);
        EXPECT_EQ(kind, DbError::Kind::NewerLayout);
    }
    // The refused statements left the rows and the layout version as they were.
    EXPECT_EQ(countRows(db, "SELECT count(*) FROM t"), 400);
    EXPECT_EQ(db.userVersion(), schema::LayoutVersion + 1);
    // Work of its own (a temporary table) is no change of the file.
    db.execute(QStringLiteral("CREATE TEMP TABLE scratch (a); INSERT INTO scratch VALUES (1)"));
    // Nor is an upgrade made to it: what an older layout would add is refused too.
    EXPECT_EQ(test::dbErrorOf([&] { schema::upgrade(db, schema::DbKind::Report); }), refused);
}

TEST(NewerLayout, AnAttachedFileOfANewerLayoutIsGuardedAloneAndAnUnnamedVersionIsSaidSo)
{
    test::TestEnvironment env;
    const QString work = env.path(QStringLiteral("dumrep.mdb"));
    const QString lib = env.path(QStringLiteral("KORBLIB.mdb"));
    makeFilled(work);
    makeFilled(lib);
    {
        Database db(lib);
        // No application id is set, so the message asks for a program newer than this one. The
        // raised layout appears as (4) against this program's (1).
        db.setUserVersion(schema::LayoutVersion + 3);
    }
    Database db(work);
    db.attach(lib, QStringLiteral("lib"));
    // Reading from the newer attached file and writing into main are both allowed. The one copied
    // row joins main's own row with code '1', giving 2.
    db.exec("INSERT INTO main.t (code, name) SELECT code, name FROM lib.t WHERE code = '1'");
    EXPECT_EQ(countRows(db, "SELECT count(*) FROM main.t WHERE code = '1'"), 2);
    EXPECT_EQ(test::dbErrorOf([&] { db.exec("DELETE FROM lib.t"); }),
        QStringLiteral(
            "Cannot write to KORBLIB.mdb: its table layout (4) is newer than this program's (1). A "
            "Dravenle newer than ")
            + programVersionText() + QStringLiteral(" is needed to change it; it can still be viewed."));
    // Detached, the file is no longer this connection's concern; a read-only connection needs no guard.
    db.detach(QStringLiteral("lib"));
    // After detaching, writes to main work again.
    db.exec("DELETE FROM main.t WHERE code = '1'");
    Database reader(lib, Database::Mode::ReadOnly);
    EXPECT_EQ(countRows(reader, "SELECT count(*) FROM t"), 400);
}

TEST(NewerLayout, NewFilesCarryTheProgramVersionOfTheirLayout)
{
    test::TestEnvironment env;
    const QString path = env.path(QStringLiteral("KORBLIB.mdb"));
    // No program version is passed, so the new file carries LayoutProgramVersion as its
    // application id.
    schema::createDatabaseFile(path, schema::DbKind::Library);
    Database db(path, Database::Mode::ReadOnly);
    EXPECT_EQ(db.userVersion(), schema::LayoutVersion);
    EXPECT_EQ(db.applicationId(), schema::LayoutProgramVersion);
    // The number is read as major, two-digit minor and two-digit patch, with a zero patch dropped:
    // 5'02'03 gives v5.2.3, and 0 gives an empty string.
    EXPECT_EQ(schema::programVersionText(5'02'00), QStringLiteral("v5.2"));
    EXPECT_EQ(schema::programVersionText(5'02'03), QStringLiteral("v5.2.3"));
    EXPECT_EQ(schema::programVersionText(0), QString());
}
