// Who may use the files and folders the programs create, and the private folders of crashed processes.
#include "foundation/FileModes.h"

#include "foundation/Compaction.h"
#include "foundation/Database.h"
#include "foundation/ProcessFolders.h"
#include "foundation/Schema.h"
#include "support/FileModeChecks.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace drav;

namespace {

using test::modeOf;
using test::ScopedUmask;

// The read, write and search bits for others, which every new file and folder must lack.
constexpr unsigned Others = S_IRWXO;

// Shows a mode in octal in failure messages, for example 640.
std::string octal(unsigned mode)
{
    return QString::number(mode, 8).toStdString();
}

QString makeDatabase(const QString& path)
{
    Database db(path, Database::Mode::Create);
    db.execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
    db.exec("INSERT INTO t VALUES (?)", QStringLiteral("row"));
    return path;
}

TEST(FileModes, EveryWayTheDatabaseLayerMakesAFileLeavesOthersOut)
{
    // A umask of 022 alone would leave new files readable by others, so any closed mode must come
    // from the database layer itself.
    const ScopedUmask common(022);
    test::TestEnvironment env;
    const QString source = makeDatabase(env.path(QStringLiteral("source.mdb")));
    ::chmod(QFile::encodeName(source).constData(), 0644); // a file made before this rule, open to all
    // Each row makes a new file at its own path in a different way. Backup, vacuum and live copy
    // read the 0644 source, so the source's open mode must not pass to what they make.
    const struct
    {
        const char* name;
        std::function<void(const QString&)> make;
    } rows[] = {
        { "opened for creation", [](const QString& path) { makeDatabase(path); } },
        { "new database of a kind",
            [](const QString& path) { schema::createDatabaseFile(path, schema::DbKind::Users); } },
        { "online backup",
            [&source](const QString& path) { Database(source, Database::Mode::ReadOnly).backupTo(path); } },
        { "compacted copy", [&source](const QString& path) { Database(source).vacuumInto(path); } },
        { "copy of a live file",
            [&source](const QString& path) { ASSERT_TRUE(copyLiveDatabase(source, path).ok); } },
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = env.path(QStringLiteral("made%1.mdb").arg(++n));
        row.make(path);
        const unsigned mode = modeOf(path);
        // Others must get no rights at all, and the owner must keep read and write.
        EXPECT_EQ(mode & Others, 0u) << octal(mode);
        EXPECT_EQ(mode & 0600u, 0600u) << octal(mode);
    }
}

TEST(FileModes, ACompactedFileKeepsTheRightsOfTheOneItReplacesLessOthers)
{
    const ScopedUmask common(022);
    // The owner and group bits of the replaced file are kept and the others bits dropped: 0644
    // becomes 0640 and 0666 becomes 0660, while 0660 and 0600 stay as they were.
    const struct
    {
        unsigned before;
        unsigned after;
    } rows[] = { { 0660, 0660 }, { 0644, 0640 }, { 0600, 0600 }, { 0666, 0660 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(QString::number(row.before, 8).toStdString());
        test::TestEnvironment env;
        const QString path = makeDatabase(env.path(QStringLiteral("KORB.mdb")));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(row.before)), 0);
        ASSERT_TRUE(CompactMyFile(path).ok);
        EXPECT_EQ(modeOf(path), row.after) << octal(modeOf(path));
    }
}

TEST(FileModes, FoldersMadeLeaveOthersOutAndFoldersThatExistedStayAsTheyWere)
{
    const ScopedUmask common(022);
    test::TestEnvironment env;
    const QString existing = env.path(QStringLiteral("existing"));
    QDir().mkpath(existing);
    ::chmod(QFile::encodeName(existing).constData(), 0755);

    // The three missing levels are made with 0750 each, where umask 022 alone would give 0755. The
    // folder that already existed keeps its 0755.
    ASSERT_TRUE(filemodes::makeFolders(existing + QStringLiteral("/DataServ/NORTH/2026")));
    EXPECT_EQ(modeOf(existing), 0755u) << "a folder that was there is not the helper's to change";
    for (const char* made : { "/DataServ", "/DataServ/NORTH", "/DataServ/NORTH/2026" })
        EXPECT_EQ(modeOf(existing + QString::fromLatin1(made)), 0750u) << made;
    // Asking for a folder that already exists still succeeds.
    EXPECT_TRUE(filemodes::makeFolders(existing + QStringLiteral("/DataServ")))
        << "an existing folder is fine";

    // Private folders, including the missing parent cache, are made with 0700.
    ASSERT_TRUE(filemodes::makePrivateFolders(existing + QStringLiteral("/cache/MORDRAVEN")));
    EXPECT_EQ(modeOf(existing + QStringLiteral("/cache")), 0700u);
    EXPECT_EQ(modeOf(existing + QStringLiteral("/cache/MORDRAVEN")), 0700u);

    // A branch share's folder is group-owned with the set-group-id bit; taking others out must keep it.
    const QString share = env.path(QStringLiteral("share"));
    QDir().mkpath(share);
    // Clearing the others bits turns 02775 into 02770: the set-group-id bit and the group's rights
    // stay.
    ASSERT_EQ(::chmod(QFile::encodeName(share).constData(), 02775), 0);
    EXPECT_TRUE(filemodes::removeOthersAccess(share));
    EXPECT_EQ(modeOf(share), 02770u) << octal(modeOf(share));

    // A path that does not exist is reported as a failure.
    EXPECT_FALSE(filemodes::removeOthersAccess(env.path(QStringLiteral("missing"))));
}

TEST(FileModes, ProgramsAddNoRightsForOthersToTheUsersMask)
{
    const struct
    {
        unsigned user;
        unsigned program;
    } rows[] = { { 022, 027 }, { 077, 077 }, { 002, 007 }, { 0, 007 }, { 027, 027 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(QString::number(row.user, 8).toStdString());
        const ScopedUmask user(row.user);
        EXPECT_EQ(filemodes::restrictNewFiles(), row.user);
        // umask can only be read by setting it, so it is set to 0 and at once put back.
        const mode_t now = ::umask(0);
        ::umask(now);
        EXPECT_EQ(unsigned(now), row.program);
    }
}

// --- private folders of processes -----------------------------------------------------------------------

const QString Prefix = QStringLiteral("dravenle-reports");

TEST(ProcessFolders, OnlyAFolderOfAGoneProcessOnThisHostIsStale)
{
    // The id of a process that has already ended, so no living process owns it.
    const qint64 gone = test::pidOfEndedProcess();
    ASSERT_GT(gone, 0);
    const qint64 living = QCoreApplication::applicationPid();
    const QString goneName = test::processFolderName(Prefix, gone);
    const struct
    {
        const char* name;
        QString folder;
        bool stale;
    } rows[] = {
        { "process gone", goneName, true },
        { "this process", test::processFolderName(Prefix, living), false },
        { "another prefix", test::processFolderName(QStringLiteral("MorvaneFTP"), gone), false },
        { "another host", Prefix + QStringLiteral("-otherhost-%1-Abcdef").arg(gone), false },
        { "old name without owner", Prefix + QStringLiteral("-Abcdef"), false },
        { "no random part", goneName.chopped(7), false },
        { "not a number", Prefix + QStringLiteral("-x-y-Abcdef"), false },
        { "process 0", test::processFolderName(Prefix, 0), false },
        { "negative", test::processFolderName(Prefix, -5), false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(processfolders::isStale(row.folder, Prefix), row.stale) << row.folder.toStdString();
    }
}

TEST(ProcessFolders, TheSweepRemovesFoldersOfGoneProcessesOnly)
{
    test::TestEnvironment env;
    const QString base = env.path(QStringLiteral("runtime"));
    QDir().mkpath(base);
    const QString stale = test::processFolderName(Prefix, test::pidOfEndedProcess());
    const QString living = test::processFolderName(Prefix, QCoreApplication::applicationPid());
    // A folder of another host is never swept, even though process 1 might be gone here.
    const QString foreign = Prefix + QStringLiteral("-otherhost-1-Abcdef");
    // Each folder gets a file, so the sweep has to remove folders that are not empty.
    for (const QString& folder : { stale, living, foreign })
        test::writeFile(base + u'/' + folder + QStringLiteral("/dumrep.mdb"), "rows");
    // A link named like a stale folder is never followed into what it points at.
    const QString target = env.path(QStringLiteral("elsewhere"));
    test::writeFile(target + QStringLiteral("/keep.txt"), "keep");
    // A symbolic link whose name would count as stale points at a folder outside base; the sweep
    // must leave both the link and keep.txt.
    const QString link = test::processFolderName(Prefix, test::pidOfEndedProcess(), QStringLiteral("Linked"));
    ASSERT_TRUE(QFile::link(target, base + u'/' + link));

    // The sweep returns the names it removed, and that must be the stale folder alone.
    EXPECT_EQ(processfolders::sweepStale(base, Prefix), QStringList { stale });

    // System is listed as well as AllEntries so that the link appears among the folders that are
    // left.
    QStringList left = QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    QStringList expected { living, foreign, link };
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/keep.txt")));
    // A base folder that does not exist gives an empty list.
    EXPECT_EQ(processfolders::sweepStale(env.path(QStringLiteral("missing")), Prefix), QStringList {});
}

} // namespace
