/*
 * Tests the branch and year picker model and the routine that starts a new year, all against a
 * temporary data folder. The fixture builds branch folders under server/DataServ, each year folder
 * holding a transaction, an SMS and a companion database. A fixed clock makes 2026 the current
 * year, so the year list and the create button do not depend on the real date. BranchYearChoice is
 * loaded with an outlet and a year, then queried for its lists, captions and selection, and
 * connect writes the choice into Settings. NewYearTest fills a 2025 year with members, uplines and
 * document rows, then calls CreateNewDatabaseYear directly to check which rows the new year keeps
 * and which it empties.
 */
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DatabasePaths.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "library/BranchYearChoice.h"
#include "library/CheckVerzBranch.h"
#include "library/CreateNewDatabaseYear.h"
#include "support/FileModeChecks.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace drav;
using schema::DbKind;

namespace {

// Branch folder name used by most tests; one test loads it as "main" and still expects "MAIN" to
// be selected.
const QString Main = QStringLiteral("MAIN");

// A data path with branch folders, each year holding the three databases of a year.
class BranchYearTest : public ::testing::Test
{
protected:
    // BranchYearChoice receives the data path with a trailing separator, while the year and file
    // paths below are joined without one.
    QString dataPath() const { return env.path(QStringLiteral("server/DataServ")) + QLatin1Char('/'); }
    QString yearFolder(const QString& branch, const QString& year) const
    {
        return env.path(QStringLiteral("server/DataServ/%1/%2").arg(branch, year));
    }
    QString korb(const QString& branch, const QString& year) const
    {
        return paths::join(yearFolder(branch, year), QStringLiteral("KORB.mdb"));
    }
    // Only the transaction database gets the version text; the default is the running program's
    // version, so a plain makeYear gives a current year.
    void makeYear(const QString& branch, const QString& year, const QString& version = programVersionText())
    {
        // mkpath also creates the branch folder, so one call here makes a branch appear in the
        // branch list.
        QDir().mkpath(yearFolder(branch, year));
        schema::createDatabaseFile(korb(branch, year), DbKind::Transaction, version);
        schema::createDatabaseFile(
            paths::join(yearFolder(branch, year), QStringLiteral("KORBSMS.mdb")), DbKind::Sms);
        schema::createDatabaseFile(
            paths::join(yearFolder(branch, year), QStringLiteral("KORBTMP.mdb")), DbKind::Companion);
    }
    void makeFolder(const QString& relative)
    {
        QDir().mkpath(env.path(QStringLiteral("server/DataServ/") + relative));
    }

    // Owns the temporary folder that every path above is built under.
    test::TestEnvironment env;
    // Receives the outlet and year when connect succeeds; the tests read it back to see what was
    // stored.
    Settings settings;
    // 9 March 2026, so the current year is 2026 for the year list, the create caption and
    // createCurrentYear.
    FixedClock clock { QDateTime(QDate(2026, 3, 9), QTime(9, 30)) };
};

} // namespace

// CheckVerzBranch returns the stored version in upper case, an empty string when there is no
// version row or no file, and the UnfinishedDatabase marker when the file cannot be opened as a
// database.
TEST_F(BranchYearTest, CheckVerzBranchReadsTheVersionOrMarksAnUnfinishedFile)
{
    makeYear(Main, QStringLiteral("2026"), QStringLiteral("v5.1"));
    EXPECT_EQ(CheckVerzBranch(korb(Main, QStringLiteral("2026"))), QStringLiteral("V5.1"));

    makeFolder(QStringLiteral("MAIN/2024"));
    // Called without a version, so the file has the schema but no version row.
    schema::createDatabaseFile(korb(Main, QStringLiteral("2024")), DbKind::Transaction); // no version row
    EXPECT_EQ(CheckVerzBranch(korb(Main, QStringLiteral("2024"))), QString());
    EXPECT_EQ(CheckVerzBranch(korb(Main, QStringLiteral("1999"))), QString()); // missing

    // A file still being written: not a database. The old engine's lock file beside it goes.
    makeFolder(QStringLiteral("MAIN/2025"));
    const QString partial = korb(Main, QStringLiteral("2025"));
    // 8192 bytes of one repeated value stand in for a half-written file that cannot be opened as a
    // database.
    test::writeFile(partial, QByteArray(8192, '\x5a'));
    const QString lock = paths::join(yearFolder(Main, QStringLiteral("2025")), QStringLiteral("KORB.ldb"));
    test::writeFile(lock, "lock");
    EXPECT_EQ(CheckVerzBranch(partial), QString::fromLatin1(UnfinishedDatabase));
    // The lock file beside the unfinished database is removed, but the unfinished file itself is
    // kept.
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_TRUE(QFileInfo::exists(partial));
}

TEST_F(BranchYearTest, BranchListSkipsTempAndQorinDataAndPrefersTheUserOutlet)
{
    // Leading and trailing spaces and mixed case on temp and QorinData must all be filtered out,
    // so the check trims and ignores case.
    for (const char* folder : { "NORTH", "MAIN", "temp", " QorinData ", "TEMP ", "qorindata" })
        makeFolder(QString::fromLatin1(folder));
    BranchYearChoice choice(dataPath(), clock);
    choice.load(QStringLiteral("main"), QStringLiteral("2026"));
    QStringList branches = choice.branches();
    // Sorted before comparing because the test does not fix the order of branches().
    branches.sort();
    EXPECT_EQ(branches, (QStringList { QStringLiteral("MAIN"), QStringLiteral("NORTH") }));
    EXPECT_EQ(choice.selectedBranch(), QStringLiteral("MAIN"));

    choice.load(QStringLiteral("ELSEWHERE"), QStringLiteral("2026"));
    // An outlet that matches no folder falls back to the first branch instead of leaving nothing
    // selected.
    EXPECT_EQ(choice.branchIndex(), 0); // the first when the outlet is not listed

    // An empty data path gives no branches, no placeholder entry, and neither connect nor create
    // is offered.
    BranchYearChoice none(QString(), clock); // no data path: nothing listed, no "NONE"
    none.load(QStringLiteral("MAIN"), QStringLiteral("2026"));
    EXPECT_TRUE(none.branches().isEmpty());
    EXPECT_FALSE(none.canConnect());
    EXPECT_FALSE(none.createVisible());
}

TEST_F(BranchYearTest, YearListMarksUnfinishedYearsAndSelectsTheActiveYear)
{
    makeYear(Main, QStringLiteral("2024"));
    makeYear(Main, QStringLiteral("2025"));
    // A non-year folder such as Pictures must not show up in the year list.
    makeFolder(QStringLiteral("MAIN/Pictures"));
    makeFolder(QStringLiteral("MAIN/2026"));
    // The 2026 year has only a KORB.mdb that is not a database, so it is listed as "2026*".
    test::writeFile(korb(Main, QStringLiteral("2026")), QByteArray(4096, '\x01'));
    BranchYearChoice choice(dataPath(), clock);
    choice.load(Main, QStringLiteral("2025"));
    QStringList years = choice.years();
    years.sort();
    EXPECT_EQ(
        years, (QStringList { QStringLiteral("2024"), QStringLiteral("2025"), QStringLiteral("2026*") }));
    // The second argument of load picks the selected year; here it is 2025 even though 2026 is
    // newer.
    EXPECT_EQ(choice.selectedYearEntry(), QStringLiteral("2025"));
    EXPECT_EQ(choice.connectCaption(), QStringLiteral("Connect to Selected Branch = F2"));
    // Create is offered only when the clock year has no KORB.mdb; any file at that path counts,
    // even an unfinished one.
    EXPECT_FALSE(choice.createVisible()); // a 2026 KORB.mdb exists, even though unfinished

    // indexOf returns a qsizetype, so it is cast to the int index that selectYear takes.
    choice.selectYear(int(choice.years().indexOf(QStringLiteral("2026*"))));
    EXPECT_EQ(choice.connectCaption(), QStringLiteral("Selected Branch (UNFINISHED) = F2"));
    // Connecting to an unfinished year stores its four digits alone.
    const std::optional<BranchSelection> connected = choice.connect(settings);
    ASSERT_TRUE(connected.has_value());
    EXPECT_EQ(connected->year, QStringLiteral("2026"));
    EXPECT_EQ(settings.useYear(), QStringLiteral("2026"));
    EXPECT_EQ(settings.useOutlet(), Main);
}

TEST_F(BranchYearTest, ABranchWithoutYearsOffersTheCurrentYearAndTheCreateButton)
{
    makeFolder(QStringLiteral("NORTH/Pictures"));
    makeYear(Main, QStringLiteral("2026"));
    makeYear(Main, QStringLiteral("2025"));
    BranchYearChoice choice(dataPath(), clock);
    // NORTH has only a Pictures folder, so its year list holds just the clock year, with no "*"
    // because nothing is unfinished.
    choice.load(QStringLiteral("NORTH"), QString());
    EXPECT_EQ(choice.years(), QStringList { QStringLiteral("2026") });
    EXPECT_EQ(choice.connectCaption(), QStringLiteral("Connect to Selected Branch = F2")); // no "*"
    EXPECT_TRUE(choice.createVisible());
    // The caption takes its number from the clock, not from the selected year.
    EXPECT_EQ(choice.createCaption(), QStringLiteral("Create Year 2026"));

    // The create button depends on the current year only, not on the year selected.
    choice.selectBranch(int(choice.branches().indexOf(Main)));
    choice.selectYear(int(choice.years().indexOf(QStringLiteral("2025"))));
    // MAIN already has a 2026 KORB.mdb, so create stays hidden even with 2025 selected.
    EXPECT_FALSE(choice.createVisible());
}

TEST_F(BranchYearTest, ClosingWithoutAChoiceStoresNothing)
{
    // No folder exists under the data path, so nothing can be chosen and connect returns no value.
    BranchYearChoice choice(dataPath(), clock);
    choice.load(Main, QStringLiteral("2026"));
    EXPECT_FALSE(choice.connect(settings).has_value());
    // Settings stays empty when connect gives no selection.
    EXPECT_TRUE(settings.useYear().isEmpty());
    EXPECT_TRUE(settings.useOutlet().isEmpty());
}

// yearOfEntry keeps the first four characters and left-pads a shorter entry with zeros: "999"
// becomes "0999" and "20261" becomes "2026".
TEST(BranchYearEntry, YearOfAnEntryIsItsFirstFourCharactersAsFourDigits)
{
    EXPECT_EQ(BranchYearChoice::yearOfEntry(QStringLiteral("2026*")), QStringLiteral("2026"));
    EXPECT_EQ(BranchYearChoice::yearOfEntry(QStringLiteral("2026")), QStringLiteral("2026"));
    EXPECT_EQ(BranchYearChoice::yearOfEntry(QStringLiteral("999")), QStringLiteral("0999"));
    EXPECT_EQ(BranchYearChoice::yearOfEntry(QStringLiteral("20261")), QStringLiteral("2026"));
}

namespace {

// Builds on BranchYearTest with a full 2025 year in MAIN that acts as the source year for
// CreateNewDatabaseYear.
class NewYearTest : public BranchYearTest
{
protected:
    void SetUp() override
    {
        // The source year is stamped v5.0 and the new one v5.1, so a copied version row would show
        // up as a wrong value in the version check.
        makeYear(Main, QStringLiteral("2025"), QStringLiteral("v5.0"));
        Database db(korb(Main, QStringLiteral("2025")));
        // Two active members linked by one upline row: these are the rows the new year is expected
        // to carry over.
        db.exec("INSERT INTO MEMBERS (IDNo, lastname, firstname, actives) VALUES ('000101', 'DELA CRUZ', "
                "'ANA', 'YES')");
        db.exec("INSERT INTO MEMBERS (IDNo, lastname, firstname, actives) VALUES ('000102', 'SANTOS', 'BEN', "
                "'YES')");
        db.exec("INSERT INTO Uplines (IDNo, IDNo2, lastname) VALUES ('000102', '000101', 'DELA CRUZ')");
        db.exec("INSERT INTO xUplines (IDNo, IDNo2, lastname) VALUES ('000102', '000101', 'DELA CRUZ')");
        // Document rows in TRA, DR, STR, REP, OFR, Rebates and DEPOSITS, each of which must be
        // empty in the new year.
        db.exec("INSERT INTO TRA (TRANo, NameCode, nets) VALUES ('000001', '000102', 1500)");
        db.exec("INSERT INTO TRADetails (trano, itemcode, qty) VALUES ('000001', '00000010', 3)");
        db.exec("INSERT INTO DR (drno) VALUES ('000001')");
        db.exec("INSERT INTO STR (strno) VALUES ('000001')");
        db.exec("INSERT INTO REP (drno) VALUES ('000001')");
        db.exec("INSERT INTO OFR (orno, paycode, amount) VALUES ('00000001', '000102', 500)");
        db.exec("INSERT INTO Rebates (fdcode, discamount) VALUES ('000102', 10)");
        db.exec("INSERT INTO DEPOSITS (bank, amamount) VALUES ('BPI', 1000)");
        // The side databases get one row each so the test can show that the new year starts them
        // empty.
        Database sms(paths::join(yearFolder(Main, QStringLiteral("2025")), QStringLiteral("KORBSMS.mdb")));
        sms.exec("INSERT INTO members (idno, telno) VALUES ('000102', '09171234567')");
        Database tmp(paths::join(yearFolder(Main, QStringLiteral("2025")), QStringLiteral("KORBTMP.mdb")));
        tmp.exec("INSERT INTO begbal (paycode, amount) VALUES ('000102', 200)");
    }

    // Runs SELECT count(*) on the named table and returns the first column of the single result
    // row; the table name is placed into the text directly.
    static qint64 count(Database& db, const char* table)
    {
        Query q(db, QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table)).toStdString());
        q.next();
        return q.integer(0);
    }

    // CreateNewDatabaseYear takes the branch folder plus a year number and builds the year folder
    // inside it.
    QString branchFolder() const { return env.path(QStringLiteral("server/DataServ/MAIN")); }
};

} // namespace

TEST_F(NewYearTest, KeepsMembersAndUplinesButNoDocuments)
{
    QList<int> progress;
    // The progress callback records every percentage so the test can check that progress ends at
    // 100 and never goes back.
    const NewYearResult result = CreateNewDatabaseYear(
        branchFolder(), 2026, QStringLiteral("v5.1"), [&](int percent) { progress << percent; });
    ASSERT_EQ(result.status, NewYearResult::Status::Created) << result.error.toStdString();
    EXPECT_TRUE(result.skipped.isEmpty());
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100);
    // std::is_sorted checks that the values never decrease; equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    Database db(korb(Main, QStringLiteral("2026")), Database::Mode::ReadOnly);
    EXPECT_EQ(count(db, "MEMBERS"), 2);
    EXPECT_EQ(count(db, "Uplines"), 1);
    EXPECT_EQ(count(db, "xUplines"), 1);
    for (const char* table : { "TRA", "TRADetails", "DR", "DRDetails", "STR", "STRDetails", "REP",
             "REPDetails", "OFR", "Rebates", "DEPOSITS" })
        EXPECT_EQ(count(db, table), 0) << table;
    Query version(db, "SELECT versionno FROM VersionNo");
    ASSERT_TRUE(version.next());
    EXPECT_EQ(version.text(0), QStringLiteral("v5.1"));
    // Exactly one version row, holding the new version.
    EXPECT_FALSE(version.next());

    Database sms(paths::join(yearFolder(Main, QStringLiteral("2026")), QStringLiteral("KORBSMS.mdb")));
    EXPECT_EQ(count(sms, "members"), 0);
    Database tmp(paths::join(yearFolder(Main, QStringLiteral("2026")), QStringLiteral("KORBTMP.mdb")));
    EXPECT_EQ(count(tmp, "begbal"), 0);

    // The old year is untouched, and nothing of the work is left beside the years.
    Database old(korb(Main, QStringLiteral("2025")), Database::Mode::ReadOnly);
    EXPECT_EQ(count(old, "TRA"), 1);
    // Hidden is included so that a hidden work folder left in the branch folder would also fail
    // the comparison.
    const QStringList left = QDir(branchFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(left, (QStringList { QStringLiteral("2025"), QStringLiteral("2026") }));
}

TEST_F(NewYearTest, TheNewYearIsClosedToOthersEvenWhenTheOldOneWasNot)
{
    // With umask 022 and source files at 0644, a plain copy would be readable by group and others;
    // the test requires that the new year is not.
    const test::ScopedUmask common(022);
    for (const char* file : { "KORB.mdb", "KORBSMS.mdb", "KORBTMP.mdb" })
        QFile::setPermissions(
            paths::join(yearFolder(Main, QStringLiteral("2025")), QString::fromLatin1(file)),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const NewYearResult result = CreateNewDatabaseYear(branchFolder(), 2026, QStringLiteral("v5.1"));
    ASSERT_EQ(result.status, NewYearResult::Status::Created) << result.error.toStdString();
    const QString year = paths::join(branchFolder(), QStringLiteral("2026"));
    // Exactly the three databases, with no extra files left in the year folder.
    EXPECT_EQ(QDir(year).entryList(QDir::Files).size(), 3);
    // openToOthers lists entries that grant access beyond the owner; the new year must have none.
    EXPECT_EQ(test::openToOthers(year), QStringList {});
    // The owner still needs read and write access to the transaction database.
    EXPECT_EQ(test::modeOf(paths::join(year, QStringLiteral("KORB.mdb"))) & 0600u, 0600u);
}

TEST_F(NewYearTest, AnExistingYearIsNeverTouched)
{
    // A 2026 year with one TRA row and no side files is made first, so the test can see whether it
    // gets overwritten.
    QDir().mkpath(yearFolder(Main, QStringLiteral("2026")));
    schema::createDatabaseFile(
        korb(Main, QStringLiteral("2026")), DbKind::Transaction, QStringLiteral("v5.1"));
    {
        Database db(korb(Main, QStringLiteral("2026")));
        db.exec("INSERT INTO TRA (TRANo) VALUES ('000777')");
    }
    const NewYearResult result = CreateNewDatabaseYear(branchFolder(), 2026, QStringLiteral("v5.1"));
    // AlreadyExists is returned and the TRA row count stays at 1, so the existing file was left as
    // it was.
    EXPECT_EQ(result.status, NewYearResult::Status::AlreadyExists);
    Database db(korb(Main, QStringLiteral("2026")), Database::Mode::ReadOnly);
    EXPECT_EQ(count(db, "TRA"), 1);
    // Missing side files of that year stay missing.
    EXPECT_FALSE(QFileInfo::exists(
        paths::join(yearFolder(Main, QStringLiteral("2026")), QStringLiteral("KORBSMS.mdb"))));
    EXPECT_FALSE(QFileInfo::exists(
        paths::join(yearFolder(Main, QStringLiteral("2026")), QStringLiteral("KORBTMP.mdb"))));
}

TEST_F(NewYearTest, AFailureLeavesNoHalfMadeYear)
{
    // The old transaction database is damaged: nothing of the new year is put in place.
    test::writeFile(korb(Main, QStringLiteral("2025")), QByteArray(8192, '\x33'));
    const NewYearResult result = CreateNewDatabaseYear(branchFolder(), 2026, QStringLiteral("v5.1"));
    EXPECT_EQ(result.status, NewYearResult::Status::Failed);
    EXPECT_FALSE(result.error.isEmpty());
    const QDir year(yearFolder(Main, QStringLiteral("2026")));
    // The year folder may remain after a failure, but it must hold no files, hidden ones included.
    EXPECT_TRUE(year.exists()); // the folder itself stays, as it always did
    EXPECT_TRUE(year.entryList(QDir::Files | QDir::Hidden).isEmpty());
    const QStringList left = QDir(branchFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(left, (QStringList { QStringLiteral("2025"), QStringLiteral("2026") }));
}

TEST_F(NewYearTest, AMissingFileOfTheOldYearIsSkipped)
{
    // Only the companion database is removed from the source year; the other two stay.
    QFile::remove(paths::join(yearFolder(Main, QStringLiteral("2025")), QStringLiteral("KORBTMP.mdb")));
    const NewYearResult result = CreateNewDatabaseYear(branchFolder(), 2026, QStringLiteral("v5.1"));
    ASSERT_EQ(result.status, NewYearResult::Status::Created);
    // skipped names the missing file, while the year is still reported as Created.
    EXPECT_EQ(result.skipped, QStringList { QStringLiteral("KORBTMP.mdb") });
    EXPECT_TRUE(QFileInfo::exists(korb(Main, QStringLiteral("2026"))));
    EXPECT_FALSE(QFileInfo::exists(
        paths::join(yearFolder(Main, QStringLiteral("2026")), QStringLiteral("KORBTMP.mdb"))));
}

TEST_F(NewYearTest, TheScreenModelCreatesTheCurrentYearAndListsIt)
{
    // MAIN has only 2025, so create for the clock year 2026 is offered.
    BranchYearChoice choice(dataPath(), clock);
    choice.load(Main, QStringLiteral("2025"));
    EXPECT_EQ(choice.years(), QStringList { QStringLiteral("2025") });
    ASSERT_TRUE(choice.createVisible());
    // createCurrentYear builds the clock year and refreshes the year list, which is why 2026
    // appears and create disappears.
    EXPECT_EQ(choice.createCurrentYear(QStringLiteral("v5.1")).status, NewYearResult::Status::Created);
    QStringList years = choice.years();
    years.sort();
    EXPECT_EQ(years, (QStringList { QStringLiteral("2025"), QStringLiteral("2026") }));
    EXPECT_FALSE(choice.createVisible());
    EXPECT_EQ(choice.selectedYearEntry(), QStringLiteral("2025")); // the active year stays selected
}
