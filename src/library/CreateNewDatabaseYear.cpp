/*
 * Creates a branch's new year in stages. Each database of the year before is copied into a staging
 * folder, emptied of the year's business and compacted, and only then are the copies moved into
 * the new year folder. The transaction database comes last at every step, and its presence is what
 * marks a year as made, so a run that stops early leaves no usable year. Once the staging folder
 * exists, any failure removes it and returns Failed with a message. Progress goes from 0 through
 * 90 over the copies to 100 after the move.
 */
#include "library/CreateNewDatabaseYear.h"

#include "foundation/Compaction.h"
#include "foundation/Database.h"
#include "foundation/FileModes.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace drav {

namespace {

namespace name = paths::name;

struct YearFile
{
    QString fileName;
    // Tables deleted from the copy; emptyCopy skips one the file does not have.
    QStringList emptiedTables;
    // Only the transaction database gets the new version row.
    bool writesVersion;
};

QList<YearFile> yearFiles()
{
    return {
        { QString::fromUtf16(name::SmsDatabase), { QStringLiteral("members") }, false },
        { QString::fromUtf16(name::CompanionDatabase), { QStringLiteral("BegBal") }, false },
        // Last: a year counts as made once its KORB.mdb is there.
        { QString::fromUtf16(name::TransactionDatabase),
            { QStringLiteral("Deposits"), QStringLiteral("DR"), QStringLiteral("DRDetails"),
                QStringLiteral("OFR"), QStringLiteral("Rebates"), QStringLiteral("REP"),
                QStringLiteral("REPDetails"), QStringLiteral("STR"), QStringLiteral("STRDetails"),
                QStringLiteral("TRA"), QStringLiteral("TRADetails"), QStringLiteral("VersionNo") },
            true },
    };
}

QString yearText(int year)
{
    // Zero-padded to four digits: 987 gives "0987", 2026 gives "2026".
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

// Empties the year's business from a private copy, in one transaction. A table an older file does not
// have is skipped, as each statement stands on its own.
void emptyCopy(const QString& path, const YearFile& file, const QString& versionText)
{
    Database db(path);
    Transaction tx(db);
    for (const QString& table : file.emptiedTables) {
        if (!db.tableExists(table))
            continue;
        Query(db, QStringLiteral("DELETE FROM \"%1\"").arg(table).toStdString()).exec();
    }
    if (file.writesVersion)
        db.exec("INSERT INTO VersionNo (versionno) VALUES (?)", versionText);
    // The commit is reached only when every statement ran without throwing.
    tx.commit();
}

} // namespace

NewYearResult CreateNewDatabaseYear(const QString& branchFolder, int year, const QString& versionText,
    const std::function<void(int)>& progress)
{
    NewYearResult result;
    auto report = [&](int percent) {
        if (progress)
            progress(percent);
    };
    const QString oldFolder = paths::join(branchFolder, yearText(year - 1));
    const QString newFolder = paths::join(branchFolder, yearText(year));
    // An existing transaction database means the year is made, and nothing is touched.
    if (QFileInfo::exists(paths::join(newFolder, QString::fromUtf16(name::TransactionDatabase)))) {
        result.status = NewYearResult::Status::AlreadyExists;
        return result;
    }
    if (!filemodes::makeFolders(newFolder)) {
        result.error
            = QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(newFolder));
        return result;
    }
    report(0);

    // The staging folder's name is not a year, so the branch-and-year screen never lists it.
    const QString staging = paths::join(branchFolder,
        QStringLiteral(".newyear-") + yearText(year) + QLatin1Char('-')
            + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8));
    // For 2026 the name is ".newyear-2026-" followed by eight characters of a fresh UUID; any
    // leftover folder of that name is cleared first.
    QDir(staging).removeRecursively();
    if (!filemodes::makeFolders(staging)) {
        result.error
            = QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(staging));
        return result;
    }
    auto fail = [&](const QString& message) {
        QDir(staging).removeRecursively();
        result.status = NewYearResult::Status::Failed;
        result.error = message;
        return result;
    };

    const QList<YearFile> files = yearFiles();
    QStringList made;
    for (int i = 0; i < files.size(); ++i) {
        const YearFile& file = files.at(i);
        const QString source = paths::join(oldFolder, file.fileName);
        // A file missing from the old year is listed in skipped and not created; the rest still go
        // ahead.
        if (!QFileInfo(source).isFile()) {
            result.skipped << file.fileName;
            continue;
        }
        const QString copy = paths::join(staging, file.fileName);
        const CompactResult copied = copyLiveDatabase(source, copy);
        if (!copied.ok)
            return fail(QStringLiteral("%1 of %2 could not be copied: %3")
                            .arg(file.fileName, yearText(year - 1), copied.error));
        try {
            emptyCopy(copy, file, versionText);
        } catch (const DbError& e) {
            return fail(QStringLiteral("%1 could not be prepared for %2: %3")
                            .arg(file.fileName, yearText(year), e.message()));
        }
        // A copy that cannot be compacted is still a sound database, only larger.
        CompactMyFile(copy);
        made << file.fileName;
        // Spread over 90 percent: with three files the reports are 30, 60 and 90; a skipped file
        // reports nothing.
        report(int((i + 1) * 90 / files.size()));
    }

    // Moved in the same order, so the transaction database arrives last, after every copy is
    // ready.
    for (const QString& fileName : std::as_const(made)) {
        QString error;
        if (!paths::replaceFile(paths::join(staging, fileName), paths::join(newFolder, fileName), error)) {
            // Files already moved are the side files; without KORB.mdb the year is not made.
            return fail(QStringLiteral("%1 could not be put into %2: %3")
                            .arg(fileName, QDir::toNativeSeparators(newFolder), error));
        }
    }
    QDir(staging).removeRecursively();
    report(100);
    result.status = NewYearResult::Status::Created;
    return result;
}

} // namespace drav
