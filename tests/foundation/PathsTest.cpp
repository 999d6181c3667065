/*
 * Checks how database locations are worked out from a server folder, branch and year. It also
 * covers how branch folders are listed, where the program and install root folders lie, how the
 * version record of a transaction file is read, and how an empty server setting is handled. Each
 * test builds its folders under a TestEnvironment, mostly through makeServer, then calls
 * ResolveDatabasePaths, the paths helpers or CheckVerz and compares the strings they give back.
 * Expected paths are made by appending to the server text, so they rely on the trailing slash
 * makeServer adds.
 */
#include "foundation/Paths.h"

#include "foundation/Database.h"
#include "foundation/DatabasePaths.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace drav;

namespace {

// Lays out a server folder in the test environment. Holvard always exists, holvard.mdb only with
// withUsers, and DataServ/MAIN/2026/KORB.mdb with version v5.1 only with withKorb, so each test
// can leave out exactly the file it wants missing.
QString makeServer(const test::TestEnvironment& env, bool withUsers, bool withKorb)
{
    // The trailing slash lets callers append relative paths directly, as every expected path in
    // this file does.
    const QString server = env.path(QStringLiteral("MORDRAVEN")) + QLatin1Char('/');
    QDir().mkpath(server + QStringLiteral("Holvard"));
    if (withUsers)
        schema::createDatabaseFile(server + QStringLiteral("Holvard/holvard.mdb"), schema::DbKind::Users);
    if (withKorb) {
        QDir().mkpath(server + QStringLiteral("DataServ/MAIN/2026"));
        schema::createDatabaseFile(server + QStringLiteral("DataServ/MAIN/2026/KORB.mdb"),
            schema::DbKind::Transaction, QStringLiteral("v5.1"));
    }
    return server;
}

} // namespace

TEST(ResolveDatabasePaths, NeedsTheUserDatabaseBeforeAnyBranchPath)
{
    test::TestEnvironment env;
    // The transaction file is present but the user database is not, so the failure below comes
    // from the missing user database alone.
    const QString server = makeServer(env, false, true);
    DatabasePaths paths;
    EXPECT_FALSE(ResolveDatabasePaths(server, QStringLiteral("MAIN"), QStringLiteral("2026"), paths));
    // The branch paths stay empty while the user database path is still filled in, although the
    // call returned false.
    EXPECT_TRUE(paths.transactionDatabase.isEmpty());
    EXPECT_TRUE(paths.dataPath.isEmpty());
    EXPECT_EQ(paths.userDatabase, server + QStringLiteral("Holvard/holvard.mdb"));
}

TEST(ResolveDatabasePaths, FindsTheActiveBranchAndYear)
{
    test::TestEnvironment env;
    const QString server = makeServer(env, true, true);
    DatabasePaths paths;
    EXPECT_TRUE(ResolveDatabasePaths(server, QStringLiteral("MAIN"), QStringLiteral("2026"), paths));
    EXPECT_EQ(paths.dataPath, server + QStringLiteral("DataServ/"));
    // For branch MAIN and year 2026 every branch file sits in DataServ/MAIN/2026/. Only KORB.mdb
    // exists there, so the SMS and companion paths are named whether or not those files are
    // present.
    EXPECT_EQ(paths.transactionDatabase, server + QStringLiteral("DataServ/MAIN/2026/KORB.mdb"));
    EXPECT_EQ(paths.smsDatabase, server + QStringLiteral("DataServ/MAIN/2026/KORBSMS.mdb"));
    EXPECT_EQ(paths.companionDatabase, server + QStringLiteral("DataServ/MAIN/2026/KORBTMP.mdb"));
    // A branch folder made by hand with another case is still found.
    EXPECT_TRUE(ResolveDatabasePaths(server, QStringLiteral("main"), QStringLiteral("2026"), paths));
    // A year without databases, and the empty branch a login must never proceed with.
    EXPECT_FALSE(ResolveDatabasePaths(server, QStringLiteral("MAIN"), QStringLiteral("2025"), paths));
    EXPECT_FALSE(ResolveDatabasePaths(server, QString(), QStringLiteral("2026"), paths));
    // The failed call with an empty branch still leaves a path without a branch segment in paths,
    // so callers must go by the return value and not by the fields.
    EXPECT_EQ(paths.transactionDatabase, server + QStringLiteral("DataServ/2026/KORB.mdb"));
}

TEST(BranchFolders, LeaveOutTempAndQorindataInAnyCase)
{
    test::TestEnvironment env;
    const QString data = env.path(QStringLiteral("DataServ")) + QLatin1Char('/');
    // A data folder with no subfolders offers the single choice NONE.
    EXPECT_EQ(paths::branchFolderChoices(data), QStringList { QStringLiteral("NONE") });
    // Both excluded names appear in more than one case, next to a plain name and a name holding a
    // blank.
    for (const char* folder : { "Temp", "QORINDATA", "qorindata", "MAIN", "CEBU CITY" })
        QDir().mkpath(data + QString::fromLatin1(folder));
    // A plain file in the data folder must not be listed as a branch.
    test::writeFile(data + QStringLiteral("notes.txt"), "a file is not a branch");
    QStringList found = paths::branchFolders(data);
    // Sorted because the test does not rely on the order branchFolders returns.
    found.sort();
    EXPECT_EQ(found, (QStringList { QStringLiteral("CEBU CITY"), QStringLiteral("MAIN") }));
}

TEST(ProgramFolders, RootIsTheProgramFolderParentUnlessOverridden)
{
    // Cleared first so a value from the environment running the tests cannot move the root.
    qunsetenv("DRAVENLE_INSTALL_ROOT");
    // With true the given path is the program folder itself and the root is its parent. Both come
    // back with a trailing slash, and the report database lies in the program folder's dummy
    // subfolder.
    const paths::ProgramFolders main = paths::programFolders(QStringLiteral("/opt/drav/Systems"), true);
    EXPECT_EQ(main.programFolder, QStringLiteral("/opt/drav/Systems/"));
    EXPECT_EQ(main.installRoot, QStringLiteral("/opt/drav/"));
    EXPECT_EQ(main.reportDatabase(), QStringLiteral("/opt/drav/Systems/dummy/dumrep.mdb"));
    // With false the given path is taken as the root, and the program folder is its Systems
    // subfolder.
    const paths::ProgramFolders tool = paths::programFolders(QStringLiteral("/opt/drav"), false);
    EXPECT_EQ(tool.programFolder, QStringLiteral("/opt/drav/Systems/"));

    qputenv("DRAVENLE_INSTALL_ROOT", "/tmp/tree");
    const paths::ProgramFolders overridden = paths::programFolders(QStringLiteral("/opt/drav/Systems"), true);
    // Unset before the checks so a failing expectation cannot leave the variable set for later
    // tests.
    qunsetenv("DRAVENLE_INSTALL_ROOT");
    EXPECT_EQ(overridden.installRoot, QStringLiteral("/tmp/tree/"));
    EXPECT_EQ(overridden.programFolder, QStringLiteral("/tmp/tree/Systems/"));
}

TEST(CheckVerz, ReadsTheVersionRecordOrTellsWhyNot)
{
    test::TestEnvironment env;
    const QString withVersion = env.path(QStringLiteral("a/KORB.mdb"));
    // Written with the lower case text v5.1; CheckVerz hands it back upper cased.
    schema::createDatabaseFile(withVersion, schema::DbKind::Transaction, QStringLiteral("v5.1"));
    VersionCheck v = CheckVerz(withVersion);
    EXPECT_EQ(v.outcome, VersionCheck::Outcome::Version);
    EXPECT_EQ(v.version, QStringLiteral("V5.1"));
    EXPECT_TRUE(v.hasVersionRecord);

    {
        // The block ends this Database before CheckVerz reads the same file.
        Database db(withVersion);
        db.exec("DELETE FROM VersionNo");
    }
    v = CheckVerz(withVersion);
    EXPECT_EQ(v.outcome, VersionCheck::Outcome::Version);
    EXPECT_TRUE(v.version.isEmpty());
    // With VersionNo emptied the outcome is still Version, but with no version text and no record.
    EXPECT_FALSE(v.hasVersionRecord);

    const QString uploading = env.path(QStringLiteral("b/KORB.mdb"));
    // A file of 4096 'Z' bytes is not a database the reader recognises.
    test::writeFile(uploading, QByteArray(4096, 'Z'));
    v = CheckVerz(uploading);
    EXPECT_EQ(v.outcome, VersionCheck::Outcome::Unrecognised);
    EXPECT_EQ(v.version, QStringLiteral("3343"));
    // CheckVerz leaves an unrecognised file where it is.
    EXPECT_TRUE(QFileInfo::exists(uploading));

    // A path that was never created gives Failed with no version text.
    v = CheckVerz(env.path(QStringLiteral("c/KORB.mdb")));
    EXPECT_EQ(v.outcome, VersionCheck::Outcome::Failed);
    EXPECT_TRUE(v.version.isEmpty());
}

TEST(ResolveDatabasePaths, AnEmptyServerSettingIsStoredBeforeAnythingIsOpened)
{
    test::TestEnvironment env;
    Settings settings;
    DatabasePaths paths;
    // The fresh settings hold no server path. The call fails, but only after storing the default
    // server folder.
    EXPECT_FALSE(ResolveDatabasePaths(settings, true, QStringLiteral("MAIN"), QStringLiteral("2026"), paths));
    // Stored as the branch default whatever the mode; this run then uses that stored value.
    EXPECT_EQ(settings.serverPath(), Settings::defaultServerFolder(false));
    EXPECT_EQ(paths.serverFolder, Settings::defaultServerFolder(false));

    const QString server = makeServer(env, true, true);
    // Once a real server is stored, the same overload takes its folder from the settings and
    // succeeds.
    settings.setServerPath(server);
    EXPECT_TRUE(ResolveDatabasePaths(settings, false, QStringLiteral("MAIN"), QStringLiteral("2026"), paths));
    EXPECT_EQ(paths.serverFolder, server);
}
