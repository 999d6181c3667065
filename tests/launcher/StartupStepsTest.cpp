/*
 * Tests the launcher's startup steps. These are the rule that reconciles the branch stored in
 * settings, the branch file under Holvard and the branch folders under DataServ; recovering the
 * server folder from check.txt when the setting is empty; and deriving the server machine name
 * from a shared-folder path. They also include the first-run preparation that builds a server tree
 * or fetches the main program for a client. Each test works on folders in a fresh
 * `TestEnvironment`, and preparation uses a recording folder-sharing double so shares and grants
 * can be read back. The table-driven suites name each instance after its row.
 */
#include "launcher/StartupSteps.h"

#include "LauncherFixtures.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "launcher/BranchIdentity.h"
#include "launcher/FolderSharing.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace drav::launcher {
namespace {

using test::readFile;
using test::writeFile;

// `registry` is the branch kept in settings, with "" meaning unset; `folders` are the branch
// folders created under DataServ.
struct IdentityCase
{
    const char* name;
    const char* registry;
    std::optional<const char*> branchFile; // nullopt: the file is missing
    std::vector<std::string> folders;
    IdentityDecision::Outcome outcome;
    const char* branch;
    QString message; // the whole message; empty when none
    const char* registryAfter;
    std::optional<const char*> branchFileAfter; // nullopt: the file is still missing
};

void PrintTo(const IdentityCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds the identity warning: a heading, then the first sentence, then the branch and second
// sentence only when non-empty, each followed by a blank line, then the closing request. For
// example, `warning("A", "", "")` gives heading, blank line, A, blank line, closing line.
QString warning(const char* first, const char* branch, const char* second)
{
    QString text = QStringLiteral("Warning!!!\n\n") + QString::fromUtf8(first) + QStringLiteral("\n\n");
    if (*branch != 0)
        text += QString::fromUtf8(branch) + QStringLiteral("\n\n");
    if (*second != 0)
        text += QString::fromUtf8(second) + QStringLiteral("\n\n");
    return text + QStringLiteral("Please call the Morvane Technicians for troubleshooting.");
}

class BranchIdentityTest : public ::testing::TestWithParam<IdentityCase>
{
};

// Every row of the identity rule, run on a real server folder: the settings copy, the branch file and the
// folders under DataServ disagree in each way the rule knows.
TEST_P(BranchIdentityTest, DecidesAndRepairsTheRecords)
{
    const IdentityCase& c = GetParam();
    test::TestEnvironment env;
    const QString server = env.path(QStringLiteral("MORDRAVEN/"));
    // DataServ and Holvard always exist; only the branch folders inside DataServ change from row
    // to row.
    QDir().mkpath(paths::join(server, QStringLiteral("DataServ")));
    QDir().mkpath(paths::join(server, QStringLiteral("Holvard")));
    for (const std::string& folder : c.folders)
        QDir().mkpath(paths::join(server, QStringLiteral("DataServ/") + QString::fromStdString(folder)));
    const QString branchFile = paths::join(server, QStringLiteral("Holvard/direct.txt"));
    // The branch file always ends in CRLF, and the "north " row adds a trailing blank and lower
    // case, so the rule has to trim and compare without case.
    if (c.branchFile)
        writeFile(branchFile, QByteArray(*c.branchFile) + "\r\n");
    Settings settings;
    // An empty registry string means the branch setting is never written.
    if (*c.registry != 0)
        settings.setServerBranch(QString::fromUtf8(c.registry));

    const IdentityDecision d = checkBranchIdentity(settings, server);

    EXPECT_EQ(d.outcome, c.outcome);
    EXPECT_EQ(d.branch, QString::fromUtf8(c.branch));
    EXPECT_EQ(d.message, c.message);
    // Settings and the file are compared upper-cased, so the rows don't pin down the case they are
    // stored in.
    EXPECT_EQ(settings.serverBranch().toUpper(), QString::fromUtf8(c.registryAfter));
    if (c.branchFileAfter) {
        ASSERT_TRUE(QFileInfo::exists(branchFile));
        EXPECT_EQ(QString::fromUtf8(readFile(branchFile)).trimmed().toUpper(),
            QString::fromUtf8(*c.branchFileAfter));
    } else {
        EXPECT_FALSE(QFileInfo::exists(branchFile));
    }
}

using O = IdentityDecision::Outcome;
const QString corruption
    = warning("System detected a corruption in the Registry, Branch File and Database Folder.", "", "");
const QString bothNoFolder = warning("Registry and Branch File recorded a Branch name of:", "NORTH",
    "...but the Database Folder did not match.");
const QString registryOnly = warning("Registry recorded a Branch name of:", "NORTH",
    "...but the Branch File and Database Folder did not match.");
const QString nothingFound = warning("Database Registry and Branch File could not be found.", "", "");

// When settings and the file differ and both folders exist, the file wins, as in
// RegistryFollowsFile. When only the settings' folder exists, settings win and the file is
// rewritten. When no record has a folder, the outcome is Inconsistent with `IdentityMarker`, and
// the records stay as they were. A missing or blank file is written from settings only when that
// branch's folder exists. Folder "North" matching "NORTH" shows the folder match ignores case.
INSTANTIATE_TEST_SUITE_P(Rows, BranchIdentityTest,
    ::testing::Values(IdentityCase { "FileAndFolderAgree", "NORTH", "north ", { "North" }, O::Branch, "NORTH",
                          {}, "NORTH", "NORTH" },
        IdentityCase { "RegistryFollowsFile", "SOUTH", "NORTH", { "NORTH", "SOUTH" }, O::Branch, "NORTH", {},
            "NORTH", "NORTH" },
        IdentityCase { "FileFollowsRegistryFolder", "SOUTH", "NORTH", { "SOUTH" }, O::Branch, "SOUTH", {},
            "SOUTH", "SOUTH" },
        IdentityCase { "AllThreeDiffer", "SOUTH", "NORTH", { "EAST" }, O::Inconsistent, IdentityMarker,
            corruption, "SOUTH", "NORTH" },
        IdentityCase { "EmptyRegistryFileWithoutFolder", "", "NORTH", { "EAST" }, O::Inconsistent,
            IdentityMarker, corruption, "", "NORTH" },
        IdentityCase { "RegistryAndFileWithoutFolder", "NORTH", "NORTH", { "EAST" }, O::Inconsistent,
            IdentityMarker, bothNoFolder, "NORTH", "NORTH" },
        IdentityCase { "MissingFileWrittenFromRegistry", "NORTH", std::nullopt, { "NORTH" }, O::Branch,
            "NORTH", {}, "NORTH", "NORTH" },
        IdentityCase { "BlankFileWrittenFromRegistry", "NORTH", "  ", { "NORTH" }, O::Branch, "NORTH", {},
            "NORTH", "NORTH" },
        IdentityCase { "RegistryWithoutFolder", "NORTH", std::nullopt, { "EAST" }, O::Inconsistent,
            IdentityMarker, registryOnly, "NORTH", std::nullopt },
        IdentityCase {
            "NewInstallation", "", std::nullopt, {}, O::NewInstallation, "", {}, "", std::nullopt },
        IdentityCase { "FoldersWithoutRecords", "", std::nullopt, { "NORTH" }, O::Inconsistent,
            IdentityMarker, nothingFound, "", std::nullopt }),
    [](const ::testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.name); });

// `expectRecovered` counts only when `stored` is empty; a stored path must always be returned
// unchanged.
struct RecoveryCase
{
    const char* name;
    const char* stored; // the setting before; empty when not set
    std::optional<QByteArray> checkFile; // nullopt: no check.txt; "%F" stands for an existing folder
    bool expectRecovered;
};

void PrintTo(const RecoveryCase& c, std::ostream* os)
{
    *os << c.name;
}

class CheckFileRecoveryTest : public ::testing::TestWithParam<RecoveryCase>
{
};

// check.txt gives the server folder back when the setting is lost, but only one that exists: the file
// system tells paths apart by case, so the text is kept as written.
TEST_P(CheckFileRecoveryTest, RecoversOnlyAnExistingFolder)
{
    const RecoveryCase& c = GetParam();
    test::TestEnvironment env;
    // The test folder's path holds a blank and a non-ASCII letter.
    const QString existing = env.path(QStringLiteral("Server Földer/MORDRAVEN"));
    QDir().mkpath(existing);
    const QString root = env.path(QStringLiteral("root/"));
    QDir().mkpath(root);
    if (c.checkFile) {
        QByteArray content = *c.checkFile;
        // "%F" is replaced with the real folder's UTF-8 path before the file is written.
        content.replace("%F", existing.toUtf8());
        writeFile(paths::join(root, QStringLiteral("check.txt")), content);
    }
    Settings settings;
    if (*c.stored != 0)
        settings.setServerPath(QString::fromUtf8(c.stored));

    const QString result = recoverServerPath(settings, root);

    if (*c.stored != 0) {
        EXPECT_EQ(result, QString::fromUtf8(c.stored));
        EXPECT_EQ(settings.serverPath(), QString::fromUtf8(c.stored));
    } else if (c.expectRecovered) {
        // A recovered path ends in exactly one separator: "%F" and "%F/" both give `existing` +
        // "/".
        EXPECT_EQ(result, existing + QLatin1Char('/'));
        EXPECT_EQ(settings.serverPath(), existing + QLatin1Char('/'));
    } else {
        EXPECT_TRUE(result.isEmpty());
        EXPECT_TRUE(settings.serverPath().isEmpty());
    }
}

// Blanks around the path, CRLF and a second line are tolerated, so only the trimmed first line
// counts. SettingKept points check.txt at a real folder, yet the stored setting stays.
INSTANTIATE_TEST_SUITE_P(Files, CheckFileRecoveryTest,
    ::testing::Values(
        RecoveryCase { "FolderWithBlanksAndAccents", "", QByteArray("  %F  \r\nsecond line\n"), true },
        RecoveryCase { "FolderWithSeparator", "", QByteArray("%F/\n"), true },
        RecoveryCase { "FolderThatDoesNotExist", "", QByteArray("/no/such/MORDRAVEN/\n"), false },
        RecoveryCase { "EmptyFile", "", QByteArray(""), false },
        RecoveryCase { "NoFile", "", std::nullopt, false },
        RecoveryCase { "SettingKept", "/srv/MORDRAVEN/", QByteArray("%F\n"), false }),
    [](const ::testing::TestParamInfo<RecoveryCase>& info) { return std::string(info.param.name); });

// A share named MORVANE$ in either slash style and any case yields just the machine name. Another
// share yields host and share with forward slashes, and a local path or empty text yields "".
TEST(ServerNameTest, DerivedFromTheServerFolder)
{
    const struct
    {
        const char* folder;
        const char* name;
    } cases[] = {
        { "\\\\CASHIERPC\\MORVANE$\\", "CASHIERPC" },
        { "//CASHIERPC/MORVANE$/", "CASHIERPC" },
        { "//CASHIERPC/morvane$/", "CASHIERPC" },
        { "\\\\CASHIERPC\\DATA\\", "CASHIERPC/DATA/" },
        { "/srv/MORDRAVEN/", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(serverNameFromFolder(QString::fromUtf8(c.folder)), QString::fromUtf8(c.name)) << c.folder;
    // A name built into a client server folder comes back out of `serverNameFromFolder` unchanged.
    EXPECT_EQ(
        serverNameFromFolder(clientServerFolder(QStringLiteral("CASHIERPC"))), QStringLiteral("CASHIERPC"));
}

class PreparationTest : public ::testing::Test
{
protected:
    // Fills the install root with or without the main program and prepares for branch NORTH and a
    // fixed year.
    PreparationInput input(Role role, bool withMainProgram)
    {
        test::makeInstallRoot(root, withMainProgram);
        return { role, root, server, QStringLiteral("NORTH"), 2026 };
    }

    test::TestEnvironment env;
    QString root = env.path(QStringLiteral("root/"));
    QString server = env.path(QStringLiteral("MORDRAVEN/"));
    RecordingFolderSharing sharing;
};

// A server whose Holvard already holds holvard.mdb gets its title in one pass. It prepares and
// shares nothing, and the existing user database keeps its content.
TEST_F(PreparationTest, ReadyServerFolderNeedsNothing)
{
    const PreparationInput in = input(Role::Server, false);
    QDir().mkpath(paths::join(server, QStringLiteral("Holvard")));
    writeFile(paths::join(server, QStringLiteral("Holvard/holvard.mdb")), "users");

    const PreparationResult r = prepareFirstRun(in, sharing);

    EXPECT_TRUE(r.titleSet);
    EXPECT_EQ(r.passes, 1);
    EXPECT_FALSE(r.prepared);
    EXPECT_TRUE(sharing.shared.isEmpty());
    EXPECT_EQ(readFile(paths::join(server, QStringLiteral("Holvard/holvard.mdb"))), QByteArray("users"));
}

// A new server gets the whole tree under its branch and year in a single pass, and the server
// folder is shared and granted once.
TEST_F(PreparationTest, NewServerGetsItsTreeSharedInOnePass)
{
    const PreparationInput in = input(Role::Server, true);

    const PreparationResult r = prepareFirstRun(in, sharing);

    EXPECT_TRUE(r.titleSet);
    EXPECT_EQ(r.passes, 1);
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(u'\n').toStdString();
    for (const char* entry : { "DataServ/NORTH/2026", "DataServ/NORTH/Pictures", "HolvardUpdate/Dummy",
             "Holvard/holvard.mdb", "Holvard/KORBLIB.mdb", "Holvard/chatter.mdb", "Holvard/misvismorvane.txt",
             "DataServ/NORTH/branch-seed.txt", "DataServ/NORTH/2026/year-seed.txt", "HolvardUpdate/Dravenle",
             "HolvardUpdate/Dummy/check.tmp", "HolvardUpdate/Dummy/report.rpt" })
        EXPECT_TRUE(QFileInfo::exists(paths::join(server, QString::fromLatin1(entry)))) << entry;
    EXPECT_EQ(sharing.shared, QStringList { server });
    EXPECT_EQ(sharing.granted, QStringList { server });
}

// A client whose program folder lacks the main program fetches it from the server's HolvardUpdate in a
// second pass, and only one.
TEST_F(PreparationTest, MissingMainProgramIsFetchedInASecondPass)
{
    PreparationInput in = input(Role::Client, false);
    QDir().mkpath(paths::join(server, QStringLiteral("Holvard")));
    QDir().mkpath(paths::join(server, QStringLiteral("HolvardUpdate/Dummy")));
    writeFile(paths::join(server, QStringLiteral("HolvardUpdate/Dravenle")), "program");
    writeFile(paths::join(server, QStringLiteral("HolvardUpdate/Dummy/dumrep.mdb")), "report");
    // The seed copies are missing too, so the user database appears only through the first pass.
    QFile::remove(paths::join(root, QStringLiteral("Systems/temp/holvard.mdb")));

    const PreparationResult r = prepareFirstRun(in, sharing);

    // The second pass copies Dravenle and the Dummy report from HolvardUpdate into Systems, where
    // the folder is the lower-case dummy.
    EXPECT_EQ(r.passes, 2);
    EXPECT_TRUE(r.titleSet);
    EXPECT_EQ(readFile(paths::join(root, QStringLiteral("Systems/Dravenle"))), QByteArray("program"));
    EXPECT_EQ(readFile(paths::join(root, QStringLiteral("Systems/dummy/dumrep.mdb"))), QByteArray("report"));
    EXPECT_TRUE(sharing.shared.isEmpty()) << "a client shares nothing";

    // Once the program is there, the next start sets the title in its first pass.
    writeFile(paths::join(server, QStringLiteral("Holvard/holvard.mdb")), "users");
    const PreparationResult again = prepareFirstRun(in, sharing);
    EXPECT_TRUE(again.titleSet);
    EXPECT_EQ(again.passes, 1);
}

TEST_F(PreparationTest, WithoutServerFolderNothingIsFetched)
{
    PreparationInput in = input(Role::Client, false);
    // With no server folder, preparation stops after one pass with no title, nothing prepared and
    // nothing fetched.
    in.serverFolder.clear();

    const PreparationResult r = prepareFirstRun(in, sharing);

    EXPECT_EQ(r.passes, 1);
    EXPECT_FALSE(r.titleSet);
    EXPECT_FALSE(r.prepared);
    EXPECT_FALSE(QFileInfo::exists(paths::join(root, QStringLiteral("Systems/Dravenle"))));
}

TEST_F(PreparationTest, SecondPassHappensOnce)
{
    // HolvardUpdate exists but holds no Dravenle, so the second pass still happens exactly once,
    // fetches nothing, and the title stays unset.
    PreparationInput in = input(Role::Client, false);
    QFile::remove(paths::join(root, QStringLiteral("Systems/temp/holvard.mdb")));
    QDir().mkpath(paths::join(server, QStringLiteral("HolvardUpdate")));

    const PreparationResult r = prepareFirstRun(in, sharing);

    EXPECT_EQ(r.passes, 2);
    EXPECT_FALSE(r.titleSet);
    EXPECT_FALSE(QFileInfo::exists(paths::join(root, QStringLiteral("Systems/Dravenle"))));
}

} // namespace
} // namespace drav::launcher
