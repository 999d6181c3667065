/*
 * Checks a server folder for missing, damaged or out-of-date databases. checkServerFolder walks
 * the layout: first the three shared databases, then every branch folder under the data path and
 * every four-digit year folder inside it. It hands each expected database file to checkFile, which
 * collects that file's own problem list. Problems with the folder itself go into the report's list
 * instead, and ok() combines both levels.
 */
#include "ctl/ServerCheck.h"

#include "foundation/Database.h"
#include "foundation/DatabasePaths.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace drav::ctl {

namespace {

using schema::DbKind;

// A missing file gets only "missing". An exception from opening or verifying the file ends its
// checks with that message, so no version is compared for it.
FileCheck checkFile(const QString& path, DbKind kind)
{
    FileCheck check { path, schema::kindName(kind), {} };
    if (!QFileInfo(path).isFile()) {
        check.problems << QStringLiteral("missing");
        return check;
    }
    try {
        Database db(path, Database::Mode::ReadOnly);
        check.problems << db.integrityProblems();
        check.problems << schema::verify(db, kind);
    } catch (const DbError& e) {
        check.problems << e.message();
        return check;
    }
    // Only transaction databases get a version check. CheckVerz must read the file. A file without
    // a version record is reported as v4.8.8 or lower. Otherwise the stored version must equal the
    // program version in upper case.
    if (kind == DbKind::Transaction) {
        const VersionCheck version = CheckVerz(path);
        const QString expected = programVersionText().toUpper();
        if (version.outcome != VersionCheck::Outcome::Version)
            check.problems << QStringLiteral("the version record cannot be read: ") + version.problem;
        else if (!version.hasVersionRecord)
            check.problems
                << QStringLiteral("version v4.8.8 or lower, this program is %1").arg(programVersionText());
        else if (version.version != expected)
            check.problems << QStringLiteral("version %1, this program is %2")
                                  .arg(version.version, programVersionText());
    }
    return check;
}

} // namespace

// True only when the folder has no problems and every file's problem list is empty.
bool ServerCheckReport::ok() const
{
    if (!problems.isEmpty())
        return false;
    for (const FileCheck& f : files)
        if (!f.problems.isEmpty())
            return false;
    return true;
}

ServerCheckReport checkServerFolder(const QString& serverFolder)
{
    ServerCheckReport report;
    const paths::ServerLayout layout(serverFolder);
    report.serverFolder = layout.serverFolder();
    // A missing server folder ends the check with no file entries. A missing Holvard folder is
    // only noted, and the shared databases are still checked.
    if (!QFileInfo(serverFolder).isDir()) {
        report.problems << QStringLiteral("The server folder %1 does not exist.").arg(serverFolder);
        return report;
    }
    if (!QFileInfo(layout.holvardFolder()).isDir())
        report.problems << QStringLiteral("The Holvard folder is missing.");
    report.files << checkFile(layout.userDatabase(), DbKind::Users);
    report.files << checkFile(layout.libraryDatabase(), DbKind::Library);
    report.files << checkFile(layout.chatDatabase(), DbKind::Chat);

    const QStringList branches = paths::branchFolders(layout.dataPath());
    if (branches.isEmpty())
        report.problems << QStringLiteral("DataServ holds no branch folder.");
    // Only subfolder names of exactly four digits count as years: "2024" is checked, while
    // "Pictures" or "2024a" is skipped.
    static const QRegularExpression yearName(QStringLiteral("^\\d{4}$"));
    for (const QString& branch : branches) {
        const QStringList years
            = QDir(layout.branchFolder(branch)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        bool anyYear = false;
        for (const QString& year : years) {
            if (!yearName.match(year).hasMatch())
                continue;
            anyYear = true;
            report.files << checkFile(layout.transactionDatabase(branch, year), DbKind::Transaction);
            report.files << checkFile(layout.smsDatabase(branch, year), DbKind::Sms);
            report.files << checkFile(layout.companionDatabase(branch, year), DbKind::Companion);
        }
        // Each branch needs at least one year folder. Its other subfolders do not count.
        if (!anyYear)
            report.problems << QStringLiteral("Branch %1 has no year folder.").arg(branch);
    }
    return report;
}

} // namespace drav::ctl
