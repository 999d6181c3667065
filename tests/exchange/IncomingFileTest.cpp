/*
 * Parameterised tests offer each hostile file to its import. IncomingFile::check must refuse it by
 * one of the listed checks, with a message containing the expected fragment. The import itself
 * must then fail with a message containing that same problem, keep no copy, and leave every file
 * under the test root byte-identical. Each case is one entry of hostileFiles(), and the suite
 * creates one test per index. Separate tests confirm that files the program writes pass for each
 * kind. They also confirm that a file of another kind fails on its tables, and that a path to a
 * file that does not exist fails on location.
 */
#include "exchange/IncomingFile.h"

#include "ExchangeFiles.h"
#include "exchange/DocumentExchange.h"
#include "exchange/InventoryOverride.h"
#include "exchange/LibraryExchange.h"
#include "exchange/UserDatabaseImport.h"
#include "foundation/Clock.h"
#include "foundation/Schema.h"
#include "support/FileFaults.h"
#include "support/QStringPrinter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace drav;
using namespace drav::exchange;
using schema::DbKind;

namespace {

// One hostile file: how it is made, which import it is offered to, and the checks that may refuse it.
struct Hostile
{
    // Shown by SCOPED_TRACE so a failure names the case.
    const char* name;
    // Picks both the check's expected kind and the import that offer() calls.
    IncomingKind kind;
    // Writes the hostile file at the given path, and may create other files through the
    // environment.
    std::function<void(const test::TestEnvironment&, const QString&)> make;
    // More than one check is accepted where the same damage can be caught at different stages,
    // such as a truncated file failing either at open or at integrity.
    QList<IncomingCheck> refusedBy;
    const char* messageHolds; // a piece of what the message says was expected
};

// Returns the path so a caller can link to the library it just made. An empty sql string leaves
// the library as made.
QString makeLibraryWith(const QString& path, const QString& sql)
{
    test::makeLibrary(path);
    if (!sql.isEmpty())
        test::runOn(path, sql);
    return path;
}

const QList<Hostile>& hostileFiles()
{
    // Built once. The suite instantiation uses its size, so each new entry adds one test case.
    static const QList<Hostile> files {
        { "a text file named like a library", IncomingKind::Library,
            [](const test::TestEnvironment&, const QString& path) {
                test::writeFile(path, "This is not a database, just text pretending to be morvlib.exe\n");
            },
            { IncomingCheck::Open }, "database file was expected" },
        { "a truncated library", IncomingKind::Library,
            [](const test::TestEnvironment&, const QString& path) {
                makeLibraryWith(path, {});
                test::truncateToHalf(path);
            },
            { IncomingCheck::Open, IncomingCheck::Integrity }, "was expected" },
        { "an import file with a fifth table", IncomingKind::Documents,
            [](const test::TestEnvironment&, const QString& path) {
                test::makeFile(path, static_cast<int>(DbKind::StrPort));
                test::runOn(path, QStringLiteral("CREATE TABLE EXTRAS (x TEXT)"));
            },
            { IncomingCheck::Tables }, "expected exactly the 4 tables" },
        { "an override file missing a table", IncomingKind::Override,
            [](const test::TestEnvironment&, const QString& path) {
                // The override expects a transaction database without xUplines and VersionNo.
                // Dropping all three tables therefore leaves only Rebates missing, which the
                // message names.
                test::makeFile(path, static_cast<int>(DbKind::Transaction));
                test::runOn(
                    path, QStringLiteral("DROP TABLE Rebates; DROP TABLE xUplines; DROP TABLE VersionNo"));
            },
            { IncomingCheck::Tables }, "missing REBATES" },
        { "a library whose ITEMS lack a column", IncomingKind::Library,
            [](const test::TestEnvironment&, const QString& path) {
                makeLibraryWith(path, QStringLiteral("ALTER TABLE ITEMS DROP COLUMN itemtype"));
            },
            { IncomingCheck::Columns }, "no column itemtype" },
        { "a library whose prices are text", IncomingKind::Library,
            [](const test::TestEnvironment&, const QString& path) {
                // Same column names, but price is TEXT, so the column check fails before any value
                // is read.
                makeLibraryWith(path,
                    QStringLiteral(
                        "DROP TABLE ITEMPRICES; CREATE TABLE ITEMPRICES (itemcode TEXT, pricecode TEXT, "
                        "pricedesc TEXT, date1 TEXT, date2 TEXT, price TEXT)"));
            },
            { IncomingCheck::Columns }, "a number column was expected" },
        { "a library with a 1e308 price", IncomingKind::Library,
            [](const test::TestEnvironment&, const QString& path) {
                // The columns are valid, so 1e308 is caught only by the value check on
                // ITEMPRICES.price.
                makeLibraryWith(path, QStringLiteral("UPDATE ITEMPRICES SET price = 1e308"));
            },
            { IncomingCheck::Values }, "ITEMPRICES.price" },
        { "a library with a 10,000-character item name", IncomingKind::Library,
            [](const test::TestEnvironment&, const QString& path) {
                // SQLite's printf with %.*c repeats 'X' 10000 times, far past the 50-character
                // limit.
                makeLibraryWith(
                    path, QStringLiteral("UPDATE ITEMS SET itemname = printf('%.*c', 10000, 'X')"));
            },
            { IncomingCheck::Values }, "at most 50 characters" },
        { "a library with a trigger", IncomingKind::Library,
            [](const test::TestEnvironment&, const QString& path) {
                makeLibraryWith(path,
                    QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON AREA BEGIN DELETE FROM ITEMS; END"));
            },
            { IncomingCheck::Objects }, "tables only" },
        { "a library with a view", IncomingKind::Library,
            [](const test::TestEnvironment&, const QString& path) {
                makeLibraryWith(path, QStringLiteral("CREATE VIEW cheap AS SELECT * FROM ITEMPRICES"));
            },
            { IncomingCheck::Objects }, "view cheap" },
        { "a user database with a view", IncomingKind::Users,
            [](const test::TestEnvironment&, const QString& path) {
                test::makeFile(path, static_cast<int>(DbKind::Users));
                test::runOn(path, QStringLiteral("CREATE VIEW everyone AS SELECT * FROM logger"));
            },
            { IncomingCheck::Objects }, "tables only" },
        { "a link to a library outside the chosen folder", IncomingKind::Library,
            [](const test::TestEnvironment& env, const QString& path) {
                const QString outside
                    = makeLibraryWith(env.path(QStringLiteral("elsewhere/KORBLIB.mdb")), {});
                // The chosen path is a symbolic link whose target lies in a different folder.
                QFile::link(outside, path);
            },
            { IncomingCheck::Location }, "outside its folder" },
    };
    return files;
}

// A branch's server tree with every database in place, and a download folder for the chosen files.
class HostileFileTest : public ::testing::TestWithParam<int>
{
protected:
    // Creates the databases each import would write into. A write by a refused import then changes
    // the checksums taken over the test root.
    void SetUp() override
    {
        test::makeLibrary(library);
        test::makeFile(korb, static_cast<int>(DbKind::Transaction));
        test::makeFile(users, static_cast<int>(DbKind::Users));
        test::makeFile(strport, static_cast<int>(DbKind::StrPort));
    }

    // Maps each kind to its import. The trailing return only applies to a value outside the four
    // cases.
    ExchangeOutcome offer(IncomingKind kind, const QString& file)
    {
        switch (kind) {
        case IncomingKind::Library:
            return importLibrary(file, library, clock);
        case IncomingKind::Documents:
            return importDocuments(file, strport);
        case IncomingKind::Override:
            return importOverride(file, korb, clock);
        case IncomingKind::Users:
            return importUserDatabase(file, users, clock);
        }
        return {};
    }

    test::TestEnvironment env;
    // A fixed time, so imports that take a clock behave the same on each run.
    FixedClock clock { QDateTime(QDate(2026, 12, 13), QTime(10, 15)) };
    QString library = env.path(QStringLiteral("server/Holvard/KORBLIB.mdb"));
    QString users = env.path(QStringLiteral("server/Holvard/holvard.mdb"));
    QString korb = env.path(QStringLiteral("server/DataServ/MAIN/2026/KORB.mdb"));
    QString strport = env.path(QStringLiteral("Systems/dummy/strport.mdb"));
};

} // namespace

TEST_P(HostileFileTest, IsRefusedWithWhatWasExpectedAndEveryFileStaysByteIdentical)
{
    const Hostile& hostile = hostileFiles().at(GetParam());
    SCOPED_TRACE(hostile.name);
    // Each hostile file is created under the same chosen name in a separate download folder.
    const QString chosen = env.path(QStringLiteral("downloads/morvlib.exe"));
    hostile.make(env, chosen);
    const QMap<QString, QByteArray> before = test::checksums(env.root());
    // A non-empty map ensures the byte-identical comparison actually covers files.
    ASSERT_FALSE(before.isEmpty());

    const IncomingFile checked = IncomingFile::check(chosen, hostile.kind);
    EXPECT_FALSE(checked.valid());
    EXPECT_TRUE(hostile.refusedBy.contains(checked.failedCheck())) << checked.problem().toStdString();
    EXPECT_TRUE(checked.problem().contains(QString::fromUtf8(hostile.messageHolds)))
        << checked.problem().toStdString();

    const ExchangeOutcome outcome = offer(hostile.kind, chosen);
    EXPECT_FALSE(outcome.done);
    // The import has to report the same problem that check() found, not a different reason.
    EXPECT_TRUE(outcome.message.contains(checked.problem())) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.keptCopy.isEmpty());
    // Compares the checksums of every file under the root against those taken before the import,
    // so any write, creation or deletion fails the test.
    EXPECT_EQ(test::checksums(env.root()), before);
}

// Runs one case for each index from 0 to the list size minus one.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileFileTest, ::testing::Range(0, static_cast<int>(hostileFiles().size())));

TEST(IncomingFileCheck, FilesThisProgramWritesPassForEveryKind)
{
    test::TestEnvironment env;
    // Override is left out here because its file has to be cut down first, which is done below.
    const QList<std::pair<IncomingKind, DbKind>> kinds { { IncomingKind::Library, DbKind::Library },
        { IncomingKind::Documents, DbKind::StrPort }, { IncomingKind::Users, DbKind::Users } };
    for (const auto& [incoming, kind] : kinds) {
        // The kind's number makes each file name distinct.
        const QString path = env.path(QStringLiteral("file%1.exe").arg(static_cast<int>(kind)));
        test::makeFile(path, static_cast<int>(kind));
        const IncomingFile file = IncomingFile::check(path, incoming);
        EXPECT_TRUE(file.valid()) << file.problem().toStdString();
    }
    // An override file is a transaction database cut down to its fourteen tables.
    const QString override = env.path(QStringLiteral("main-inv.exe"));
    test::makeFile(override, static_cast<int>(DbKind::Transaction));
    // Dropping these two tables is what leaves the fourteen tables an override expects.
    test::runOn(override, QStringLiteral("DROP TABLE xUplines; DROP TABLE VersionNo"));
    const IncomingFile file = IncomingFile::check(override, IncomingKind::Override);
    EXPECT_TRUE(file.valid()) << file.problem().toStdString();
    // A link that stays in the chosen folder is followed.
    const QString library = env.path(QStringLiteral("dl/morvlib-2026.exe"));
    test::makeLibrary(library);
    // The link and its target share the dl folder, so the location check accepts it.
    QFile::link(library, env.path(QStringLiteral("dl/morvlib.exe")));
    EXPECT_TRUE(
        IncomingFile::check(env.path(QStringLiteral("dl/morvlib.exe")), IncomingKind::Library).valid());
}

TEST(IncomingFileCheck, AFileOfAnotherKindIsRefusedForItsTables)
{
    test::TestEnvironment env;
    const QString users = env.path(QStringLiteral("holvard.exe"));
    test::makeFile(users, static_cast<int>(DbKind::Users));
    // A user database offered as a library fails on its tables, and the message names logger as
    // unexpected.
    const IncomingFile file = IncomingFile::check(users, IncomingKind::Library);
    EXPECT_EQ(file.failedCheck(), IncomingCheck::Tables);
    EXPECT_TRUE(file.problem().contains(QStringLiteral("unexpected logger"))) << file.problem().toStdString();
    // A path to a file that does not exist is refused at the location check.
    EXPECT_EQ(IncomingFile::check(env.path(QStringLiteral("none.exe")), IncomingKind::Library).failedCheck(),
        IncomingCheck::Location);
}
