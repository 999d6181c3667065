/*
 * Builds the files the launcher tests start from: an installation tree under Systems holding
 * databases made by schema::createDatabaseFile, seed text files and, when asked, a main program; a
 * single transaction database in its own folder; and a reader that turns a query's first column
 * into strings. Tests call makeInstallRoot before they set up a server from that root.
 */
#include "LauncherFixtures.h"

#include "foundation/Database.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace drav::test {

using schema::DbKind;

void makeInstallRoot(const QString& installRoot, bool withMainProgram)
{
    const QString systems = paths::join(installRoot, QStringLiteral("Systems"));
    const QString temp = paths::join(systems, QStringLiteral("temp"));
    // mkpath makes missing parents too, so this one call also creates Systems; the databases and
    // files below are written into folders that must already exist.
    QDir().mkpath(temp);
    QDir().mkpath(paths::join(systems, QStringLiteral("initdata/year")));
    QDir().mkpath(paths::join(systems, QStringLiteral("dummy")));
    schema::createDatabaseFile(paths::join(temp, QStringLiteral("holvard.mdb")), DbKind::Users);
    schema::createDatabaseFile(paths::join(temp, QStringLiteral("KORBLIB.mdb")), DbKind::Library);
    schema::createDatabaseFile(paths::join(temp, QStringLiteral("chatter.mdb")), DbKind::Chat);
    writeFile(paths::join(temp, QStringLiteral("misvismorvane.txt")), "Mission\n");
    writeFile(paths::join(systems, QStringLiteral("initdata/branch-seed.txt")), "branch\n");
    writeFile(paths::join(systems, QStringLiteral("initdata/year/year-seed.txt")), "year\n");
    // The conversion template is a transaction database carrying the version text "v0".
    schema::createDatabaseFile(
        paths::join(systems, QStringLiteral("dummy/check.tmp")), DbKind::Transaction, QStringLiteral("v0"));
    writeFile(paths::join(systems, QStringLiteral("dummy/report.rpt")), "report\n");
    // The main program is only a shell header line, enough for a file to exist at
    // Systems/Dravenle.
    if (withMainProgram)
        writeFile(paths::join(systems, QStringLiteral("Dravenle")), "#!/bin/sh\n");
}

void makeTransactionDatabase(const QString& path, const QString& version)
{
    // Makes the parent folder first, so that for ".../a/b.mdb" the folder ".../a" exists before
    // the database is created.
    QDir().mkpath(QFileInfo(path).absolutePath());
    schema::createDatabaseFile(path, DbKind::Transaction, version);
}

QStringList columnOf(const QString& database, const char* sql)
{
    QStringList values;
    // The database is opened read-only. Rows come back in query order, and a query with no rows
    // gives an empty list.
    Database db(database, Database::Mode::ReadOnly);
    Query q(db, sql);
    while (q.next())
        values << q.text(0);
    return values;
}

} // namespace drav::test
