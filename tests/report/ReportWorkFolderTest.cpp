// The per-process folder for report work tables.
#include "foundation/report/ReportWorkFolder.h"

#include "foundation/Database.h"
#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "support/FileModeChecks.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

using namespace drav;

namespace {

using namespace Qt::StringLiterals;

QStringList entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

TEST(ReportWorkFolder, IsItsOwnersAloneAndItsCopiesAreClosedToOthers)
{
    // With umask 022 new files would still be readable by group and others, so the mode checks
    // below show that the work folder closes itself rather than relying on the umask.
    const test::ScopedUmask common(022);
    test::TestEnvironment env;
    const QString dummy = env.path(u"Systems/dummy"_s);
    QDir().mkpath(dummy);
    // The program folder's copies are readable by everybody on an installed system.
    const struct
    {
        const char16_t* name;
        schema::DbKind kind;
    } seeds[] = { { paths::name::ReportDatabase, schema::DbKind::Report },
        { paths::name::Headers1Database, schema::DbKind::Headers } };
    for (const auto& seed : seeds) {
        const QString path = dummy + u'/' + QString::fromUtf16(seed.name);
        schema::createDatabaseFile(path, seed.kind);
        // ReadOther is added to each seed database so the sources are open to everybody; the
        // copies made in the work folder must still come out closed to others.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOther);
    }
    const QString base = env.path(u"runtime"_s);

    // The runtime base does not exist yet; the constructor has to make it, and the check on base
    // further down expects it closed to others as well.
    report::ReportWorkFolder work(dummy, base);
    ASSERT_TRUE(work.isValid());
    const QString reportDatabase = work.reportDatabase(); // an online backup of the program folder's file
    // The seeds hold no temp2.mdb, so the header folder for this company has to get a new one
    // rather than a copy.
    const QString headers = work.headerFolder(CompanyHeader { u"MORVANE CORPORATION"_s, {}, {}, {} });
    EXPECT_TRUE(QFileInfo::exists(headers + u"/temp2.mdb"_s)) << "made new where the program folder has none";

    // 0700 is read, write and search for the owner and nothing for group or others.
    EXPECT_EQ(test::modeOf(work.path()), 0700u);
    EXPECT_EQ(test::openToOthers(work.path()), QStringList {});
    EXPECT_EQ(test::openToOthers(base), QStringList {}) << "the runtime folder made for it, too";
    EXPECT_EQ(QFileInfo(reportDatabase).fileName(), u"dumrep.mdb"_s);
    // The folder name must begin with the prefix built from the program's name and this process's
    // id, which is how a later sweep can tell whose folder it is.
    const QString ownerPart
        = test::processFolderName(u"dravenle-reports"_s, QCoreApplication::applicationPid(), QString());
    EXPECT_TRUE(QFileInfo(work.path()).fileName().startsWith(ownerPart)) << "named after its owner";
}

TEST(ReportWorkFolder, FoldersOfGoneProcessesAreSweptAndLivingOnesKept)
{
    test::TestEnvironment env;
    const QString dummy = env.path(u"Systems/dummy"_s);
    const QString base = env.path(u"runtime"_s);
    // pidOfEndedProcess gives an id with no running process behind it, so this folder, holding a
    // work file, stands for what a crashed run leaves behind.
    const QString crashed = test::processFolderName(u"dravenle-reports"_s, test::pidOfEndedProcess());
    test::writeFile(base + u'/' + crashed + u"/dumrep.mdb"_s, "rows of a crashed print");
    // A folder under the same prefix whose name has a different shape; every check below expects
    // it to survive the sweeps.
    const QString otherUse = u"dravenle-reports-otherhost-1-Abcdef"_s;
    QDir().mkpath(base + u'/' + otherUse);

    // Held in an optional so the living folder can be destroyed at a chosen point with reset(),
    // after the inner one has already gone.
    std::optional<report::ReportWorkFolder> living;
    living.emplace(dummy, base);
    ASSERT_TRUE(living->isValid());
    // Called for its effect on the folder; the returned path is not kept.
    living->reportDatabase();
    const QString livingName = QFileInfo(living->path()).fileName();
    QStringList both { livingName, otherUse };
    both.sort();
    // Constructing the first folder removed the crashed process's folder and kept the foreign one,
    // so only these two names remain.
    EXPECT_EQ(entries(base), both);

    {
        // A second folder in the same process gets a name of its own, and its sweep must leave the
        // first one because its owner is still running.
        report::ReportWorkFolder next(dummy, base);
        ASSERT_TRUE(next.isValid());
        QStringList expected { livingName, otherUse, QFileInfo(next.path()).fileName() };
        expected.sort();
        EXPECT_EQ(entries(base), expected) << "a folder of a living process stays";
    }
    // The inner folder was removed when its block closed; destroying the first removes it too,
    // leaving only the foreign folder.
    living.reset();
    EXPECT_EQ(entries(base), QStringList { otherUse });
}

} // namespace
