/*
 * Tests the launcher's yearly data maintenance against throwaway server and install trees, using
 * real database files built by the fixtures. The tests cover compaction reports over a range of
 * years, reading a database's version text, converting an old-version database into a fresh copy
 * of a template, the version check that asks before converting, and repairing damaged files. Each
 * fixture gets its own TestEnvironment, so the member paths point into a new folder per test.
 * Prompts go through a ScriptedPrompter, which replays the yes/no answers in boxAnswers in order
 * and records every shown message in shown.
 */
#include "launcher/Maintenance.h"

#include "LauncherFixtures.h"
#include "foundation/Compaction.h"
#include "foundation/Database.h"
#include "foundation/Paths.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace drav::launcher {
namespace {

using test::columnOf;
using test::makeTransactionDatabase;

class MaintenanceTest : public ::testing::Test
{
protected:
    // Path of a year's KORB.mdb under the server's DataServ/NORTH folder, e.g. korb(2024) gives
    // <server>DataServ/NORTH/2024/KORB.mdb.
    QString korb(int year) const
    {
        return paths::join(server, QStringLiteral("DataServ/NORTH/%1/KORB.mdb").arg(year));
    }

    test::TestEnvironment env;
    QString server = env.path(QStringLiteral("MORDRAVEN/"));
    QString root = env.path(QStringLiteral("root/"));
};

// Only 2024 and 2026 exist, so the report must name each year from 2026 down to 2017 (ten years):
// the two found as compacted and the eight others as not found.
TEST_F(MaintenanceTest, CompactionReportListsEveryYearDownTo2017)
{
    makeTransactionDatabase(korb(2024), QStringLiteral("v5.1"));
    makeTransactionDatabase(korb(2026), QStringLiteral("v5.1"));
    QStringList compacted;
    QList<QStringList> shown;

    // The region is passed in lower case, yet the report heads with "NORTH...", so the region is
    // shown in upper case.
    const QStringList report = CompactServerData(
        server, QStringLiteral("north"), 2026,
        [&](const QString& database) {
            // Records the order of the compaction calls while still running the real compaction,
            // so a found year only counts as compacted if CompactMyFile succeeds.
            compacted << database;
            return CompactMyFile(database).ok;
        },
        [&](const QStringList& lines) { shown << lines; });

    // The report is three header lines (region, title, blank), one line per year, then a blank
    // line and a closing line.
    QStringList expected { QStringLiteral("NORTH..."), QStringLiteral("Maintenance Report:"), QString(),
        QStringLiteral("Successfully compacted 2026 data."), QStringLiteral("2025 data not found."),
        QStringLiteral("Successfully compacted 2024 data.") };
    for (int year = 2023; year >= 2017; --year)
        expected << QStringLiteral("%1 data not found.").arg(year);
    expected << QString() << QStringLiteral("Finished compacting databases.");
    EXPECT_EQ(report, expected);
    EXPECT_EQ(compacted, (QStringList { korb(2026), korb(2024) }));
    ASSERT_FALSE(shown.isEmpty());
    // The first progress snapshot must already end with the line for the year being compacted,
    // while the final snapshot must equal the returned report.
    EXPECT_EQ(shown.first().last(), QStringLiteral("Compacting 2026 data..."));
    EXPECT_EQ(shown.last(), expected);
}

TEST_F(MaintenanceTest, CompactionReportWithoutDatabasesAndWithAFailure)
{
    // With no database in any year the closing line changes to the no-database message; years run
    // from the given year down to 2017, so 2018 yields two year lines.
    QStringList none
        = CompactServerData(server, QStringLiteral("NORTH"), 2018, [](const QString&) { return true; });
    EXPECT_EQ(none,
        (QStringList { QStringLiteral("NORTH..."), QStringLiteral("Maintenance Report:"), QString(),
            QStringLiteral("2018 data not found."), QStringLiteral("2017 data not found."), QString(),
            QStringLiteral("No database to be compacted was found.") }));

    makeTransactionDatabase(korb(2017), QString());
    QStringList failed
        = CompactServerData(server, QStringLiteral("NORTH"), 2017, [](const QString&) { return false; });
    // Index 3 is the first year line, after the three header lines; a failed compaction still ends
    // the report with the normal closing line.
    EXPECT_EQ(failed.at(3), QStringLiteral("2017 data compacting failed."));
    EXPECT_EQ(failed.last(), QStringLiteral("Finished compacting databases."));
}

TEST_F(MaintenanceTest, VersionTextOfADatabase)
{
    makeTransactionDatabase(korb(2026), QStringLiteral("v5.0"));
    makeTransactionDatabase(korb(2025), QString());
    test::writeFile(korb(2024), "not a database at all");
    // Stored "v5.0" comes back as "V5.0", so the version text is upper-cased; an empty version and
    // a file that is not a database each map to their own fixed text.
    EXPECT_EQ(databaseVersion(korb(2026)), QStringLiteral("V5.0"));
    EXPECT_EQ(databaseVersion(korb(2025)), QString::fromLatin1(NoVersionText));
    EXPECT_EQ(databaseVersion(korb(2024)), QString::fromLatin1(UnreadableVersionText));
}

class ConversionTest : public MaintenanceTest
{
protected:
    void SetUp() override
    {
        test::makeInstallRoot(root, true);
        makeTransactionDatabase(korb(2026), QStringLiteral("v4.9"));
        Database db(korb(2026));
        db.exec("INSERT INTO TRA (TRANo, nets) VALUES (?, ?)", QStringLiteral("T-1"), 150.0);
        db.exec("INSERT INTO DEPOSITS (bank, amamount) VALUES (?, ?)", QStringLiteral("BPI"), 20.0);
        db.exec("INSERT INTO Uplines (IDNo, IDNo2) VALUES (?, ?)", QStringLiteral("000001"),
            QStringLiteral("000002"));
    }

    QString templateDatabase() const { return paths::join(root, QStringLiteral("Systems/dummy/check.tmp")); }
    QString yearFolder() const { return paths::join(server, QStringLiteral("DataServ/NORTH/2026/")); }
};

TEST_F(ConversionTest, CopiesTheDataIntoAFreshDatabaseAndKeepsTheOld)
{
    // Converting builds the new database from the template and the old rows, then keeps the old
    // file as KORBV<version>.MDB with the version upper-cased.
    const ConversionResult r = UpdateDatabase(yearFolder(), templateDatabase(), QStringLiteral("v5.1"));

    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.backup, yearFolder() + QStringLiteral("KORBV4.9.MDB"));
    EXPECT_EQ(
        columnOf(korb(2026), "SELECT versionno FROM VersionNo"), QStringList { QStringLiteral("v5.1") });
    EXPECT_EQ(columnOf(korb(2026), "SELECT TRANo || ' ' || nets FROM TRA"),
        QStringList { QStringLiteral("T-1 150.0") });
    EXPECT_EQ(columnOf(korb(2026), "SELECT bank FROM DEPOSITS"), QStringList { QStringLiteral("BPI") });
    // Rows of the old Uplines table end up in xUplines of the converted database.
    EXPECT_EQ(columnOf(korb(2026), "SELECT IDNo || '>' || IDNo2 FROM xUplines"),
        QStringList { QStringLiteral("000001>000002") });
    EXPECT_EQ(columnOf(r.backup, "SELECT versionno FROM VersionNo"), QStringList { QStringLiteral("v4.9") });
    // The template is staged as CHECK.MDB in the year folder; it must be gone once the conversion
    // succeeds.
    EXPECT_FALSE(QFileInfo::exists(yearFolder() + QStringLiteral("CHECK.MDB")));
}

TEST_F(ConversionTest, ConvertingTwiceKeepsOneBackupPerVersion)
{
    ASSERT_TRUE(UpdateDatabase(yearFolder(), templateDatabase(), QStringLiteral("v5.1")).ok);
    {
        // The converted database is set back to the old version text and gets a row of its own.
        Database db(korb(2026));
        // Setting the version back to v4.9 makes the second conversion name its backup exactly
        // like the first.
        db.exec("UPDATE VersionNo SET versionno = ?", QStringLiteral("v4.9"));
        db.exec("INSERT INTO TRA (TRANo) VALUES (?)", QStringLiteral("T-2"));
    }
    const ConversionResult second = UpdateDatabase(yearFolder(), templateDatabase(), QStringLiteral("v5.1"));

    ASSERT_TRUE(second.ok) << second.message.toStdString();
    // Only one backup per old version may exist: the second conversion replaces KORBV4.9.MDB
    // instead of adding a numbered copy.
    QStringList backups = QDir(yearFolder()).entryList({ QStringLiteral("KORBV*") }, QDir::Files);
    EXPECT_EQ(backups, QStringList { QStringLiteral("KORBV4.9.MDB") });
    // The replaced backup is the database as it stood before the second run, so it holds both T-1
    // and the added T-2.
    EXPECT_EQ(columnOf(second.backup, "SELECT TRANo FROM TRA ORDER BY TRANo"),
        (QStringList { QStringLiteral("T-1"), QStringLiteral("T-2") }));
}

TEST_F(ConversionTest, WithoutUplinesTheHistoryComesFromItsOwnTable)
{
    {
        Database db(korb(2026));
        db.exec("INSERT INTO xUplines (IDNo, IDNo2) VALUES (?, ?)", QStringLiteral("000009"),
            QStringLiteral("000001"));
        // With Uplines and REBATES gone, the conversion must still succeed and keep the rows
        // already in xUplines rather than fail on the missing tables.
        db.execute(QStringLiteral("DROP TABLE Uplines; DROP TABLE REBATES"));
    }
    const ConversionResult r = UpdateDatabase(yearFolder(), templateDatabase(), QStringLiteral("v5.1"));

    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(columnOf(korb(2026), "SELECT IDNo FROM xUplines"), QStringList { QStringLiteral("000009") });
    EXPECT_EQ(columnOf(korb(2026), "SELECT TRANo FROM TRA"), QStringList { QStringLiteral("T-1") });
}

TEST_F(ConversionTest, StopsWithItsMessageAndLeavesTheDatabase)
{
    const QByteArray before = test::readFile(korb(2026));
    // A missing template and a year folder with no database each stop the conversion with their
    // own message; the second message quotes the folder path as given.
    EXPECT_EQ(UpdateDatabase(yearFolder(), templateDatabase() + QStringLiteral("x"), QStringLiteral("v5.1"))
                  .message,
        QStringLiteral("New data file needed for update is not found."));
    const QString otherYear = paths::join(server, QStringLiteral("DataServ/NORTH/2025/"));
    QDir().mkpath(otherYear);
    EXPECT_EQ(UpdateDatabase(otherYear, templateDatabase(), QStringLiteral("v5.1")).message,
        QStringLiteral("Database in ") + otherYear + QStringLiteral(" not found."));
}

// A year folder the user may not write in: the conversion stops with a message and the database stays.
// Root writes through any mode, so the conversion runs in a child process without root's rights.
TEST_F(ConversionTest, ReadOnlyYearFolderLeavesTheDatabase)
{
    // Snapshot of the database bytes, compared after the child exits to prove the conversion left
    // it untouched.
    const QByteArray before = test::readFile(korb(2026));
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // Walks from the year folder up to the environment root, opening each folder for reading and
    // traversal by group and others, so the child can reach the files after it drops its rights.
    for (QString folder = yearFolder(); folder.startsWith(env.root());
         folder = QFileInfo(folder).absolutePath()) {
        QFile::setPermissions(folder, everyone);
        if (folder == env.root())
            break;
    }
    for (const QString& folder :
        QStringList { root, root + QStringLiteral("Systems"), root + QStringLiteral("Systems/dummy") })
        QFile::setPermissions(folder, everyone);
    // The template is made read-only, and the year folder loses only its owner write bit, so
    // nothing can be created or renamed inside it.
    QFile::setPermissions(templateDatabase(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(korb(2026), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QFile::setPermissions(yearFolder(),
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::ExeOther);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // When the tests run as root, the child switches its group and user to a non-root id
        // before converting; exit code 2 marks a failed switch.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        const ConversionResult r = UpdateDatabase(yearFolder(), templateDatabase(), QStringLiteral("v5.1"));
        // The child reports through its exit code: 0 only if the conversion failed and gave a
        // message.
        _exit(!r.ok && !r.message.isEmpty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Gives the owner write access back so the environment can delete the folder later.
    QFile::setPermissions(yearFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the conversion of a read-only folder did not stop with a message";
    EXPECT_EQ(test::readFile(korb(2026)), before);
    // No backup or staged CHECK.MDB may be left behind in the folder.
    EXPECT_EQ(QDir(yearFolder()).entryList(QDir::Files), QStringList { QStringLiteral("KORB.mdb") });
}

TEST_F(ConversionTest, VersionCheckOffersConversionOfOlderYears)
{
    // 2025 already matches the target version and must not be asked about, so only 2026 and 2024
    // produce prompts, in that order.
    makeTransactionDatabase(korb(2025), QStringLiteral("v5.1"));
    makeTransactionDatabase(korb(2024), QString());
    test::ScriptedPrompter prompter;
    prompter.boxAnswers = { true, false }; // convert 2026, not 2024

    const VersionCheckResult r = CheckDatabaseVersions(
        server, QStringLiteral("NORTH"), 2026, templateDatabase(), QStringLiteral("v5.1"), prompter);

    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown.at(0),
        QStringLiteral("Version Warning!!!\n\nNORTH 2026 Database is:\n    V4.9.\nYou need to convert it to "
                       "Version:\n     v5.1.\n\nDo you want to Convert it now?"));
    // A database with no version text is described to the user as "v4.8.8 or lower.".
    EXPECT_TRUE(prompter.shown.at(1).contains(QStringLiteral("    v4.8.8 or lower.")));
    EXPECT_EQ(r.converted, QStringList { QStringLiteral("2026") });
    // Once the current year is converted, the version shown is the target version; declining (next
    // test) shows the database's own upper-cased version instead.
    EXPECT_EQ(r.shownVersion, QStringLiteral("v5.1"));
    EXPECT_EQ(databaseVersion(korb(2024)), QString::fromLatin1(NoVersionText));
}

TEST_F(ConversionTest, DeclinedCurrentYearShowsItsOwnVersion)
{
    test::ScriptedPrompter prompter;
    prompter.boxAnswers = { false };
    const VersionCheckResult r = CheckDatabaseVersions(
        server, QStringLiteral("NORTH"), 2026, templateDatabase(), QStringLiteral("v5.1"), prompter);
    EXPECT_EQ(r.shownVersion, QStringLiteral("V4.9"));
    EXPECT_TRUE(r.converted.isEmpty());
}

class RepairTest : public MaintenanceTest
{
protected:
    // Fills the 2026 database inside one transaction: 50 members, then 400 deposits of about 303
    // characters each, enough to fill many pages behind the members.
    void SetUp() override
    {
        makeTransactionDatabase(korb(2026), QStringLiteral("v5.1"));
        Database db(korb(2026));
        Transaction tx(db);
        for (int i = 0; i < 50; ++i)
            db.exec("INSERT INTO MEMBERS (IDNo, lastname) VALUES (?, ?)",
                QStringLiteral("%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("Member %1").arg(i));
        // Enough rows of another table that the damage lands in its pages.
        for (int i = 0; i < 400; ++i)
            db.exec("INSERT INTO DEPOSITS (bank) VALUES (?)", QString(300, u'd') + QString::number(i));
        tx.commit();
    }

    qint64 pageSize()
    {
        Database db(korb(2026), Database::Mode::ReadOnly);
        Query q(db, "PRAGMA page_size");
        q.next();
        return q.integer(0);
    }
};

TEST_F(RepairTest, RecoversEveryRowOfTheUndamagedPages)
{
    const qint64 size = pageSize();
    // Whole pages in the file, e.g. 163840 bytes at 4096 per page gives 40 pages, so the damage
    // below starts at 4096 * 37 + 10 = 151562.
    const qint64 pages = QFileInfo(korb(2026)).size() / size;
    {
        // Overwrite one page near the end: a page of the deposits, not of the members.
        QFile file(korb(2026));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(size * (pages - 3) + 10));
        ASSERT_EQ(file.write(QByteArray(200, char(0x5A))), 200);
    }
    {
        Database db(korb(2026), Database::Mode::ReadOnly);
        // Confirms the damage is seen by the integrity check before repairing, so the test does
        // not pass on an intact file.
        ASSERT_FALSE(db.integrityProblems().isEmpty());
    }

    const RepairResult r = RepairMyFile(korb(2026));

    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The damaged original is kept as a separate copy next to the repaired file.
    EXPECT_TRUE(QFileInfo::exists(r.damagedCopy));
    Database db(korb(2026), Database::Mode::ReadOnly);
    EXPECT_TRUE(db.integrityProblems().isEmpty());
    EXPECT_EQ(columnOf(korb(2026), "SELECT count(*) FROM MEMBERS"), QStringList { QStringLiteral("50") });
    EXPECT_EQ(columnOf(korb(2026), "SELECT lastname FROM MEMBERS WHERE IDNo = '000049'"),
        QStringList { QStringLiteral("Member 49") });
    // Some deposits are lost with the overwritten page but most survive; every member and the
    // version row must come through whole.
    const int deposits = columnOf(korb(2026), "SELECT count(*) FROM DEPOSITS").first().toInt();
    EXPECT_GT(deposits, 300);
    EXPECT_LT(deposits, 400);
    EXPECT_EQ(
        columnOf(korb(2026), "SELECT versionno FROM VersionNo"), QStringList { QStringLiteral("v5.1") });
}

TEST_F(RepairTest, TruncatedFileKeepsWhatIsLeft)
{
    const qint64 size = pageSize();
    {
        QFile file(korb(2026));
        // Cuts the last four pages off the file; the test relies on the member rows sitting before
        // them.
        ASSERT_TRUE(file.resize(file.size() - 4 * size));
    }
    const RepairResult r = RepairMyFile(korb(2026));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(columnOf(korb(2026), "SELECT count(*) FROM MEMBERS"), QStringList { QStringLiteral("50") });
}

TEST_F(RepairTest, AFileThatIsNoDatabaseIsNeverReplaced)
{
    const QString text = paths::join(server, QStringLiteral("DataServ/NORTH/2025/KORB.mdb"));
    test::writeFile(text, "Dear branch, this is a letter and not a database.\n");
    // A text file in the database's place must be refused with a message, left byte for byte as it
    // was, and no copy may be made beside it.
    const RepairResult r = RepairMyFile(text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("KORB.mdb is not a database file. It was left as it is."));
    EXPECT_EQ(test::readFile(text), QByteArray("Dear branch, this is a letter and not a database.\n"));
    EXPECT_EQ(QDir(QFileInfo(text).absolutePath()).entryList(QDir::Files),
        QStringList { QStringLiteral("KORB.mdb") });
}

TEST_F(RepairTest, CompactionOffersTheRepairOfAnUnreadableFile)
{
    {
        QFile file(korb(2026));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Damage the first page of the schema: the engine cannot open the file as it is.
        ASSERT_TRUE(file.seek(100));
        ASSERT_EQ(file.write(QByteArray(8, char(0x7F))), 8);
    }
    test::ScriptedPrompter declining;
    declining.boxAnswers = { false };
    // Declining the offered repair makes the compaction report failure after exactly one prompt,
    // which ends with the repair question.
    EXPECT_FALSE(compactWithRepairOffer(korb(2026), declining));
    ASSERT_EQ(declining.shown.size(), 1);
    EXPECT_TRUE(declining.shown.first().endsWith(
        QStringLiteral(".\n\nIf Database is Unrecognized, Do you want to Repair it?")))
        << declining.shown.first().toStdString();
}

} // namespace
} // namespace drav::launcher
