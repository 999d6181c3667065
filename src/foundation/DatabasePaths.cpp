#include "foundation/DatabasePaths.h"

#include "foundation/Database.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/Version.h"

#include <QFileInfo>

namespace drav {

bool ResolveDatabasePaths(
    const QString& serverFolder, const QString& activeBranch, const QString& activeYear, DatabasePaths& paths)
{
    const paths::ServerLayout layout(serverFolder);
    paths = DatabasePaths {};
    paths.serverFolder = layout.serverFolder();
    paths.userDatabase = layout.userDatabase();
    paths.chatDatabase = layout.chatDatabase();
    paths.libraryDatabase = layout.libraryDatabase();
    if (!QFileInfo::exists(paths.userDatabase))
        return false;
    paths.dataPath = layout.dataPath();
    paths.transactionDatabase = layout.transactionDatabase(activeBranch, activeYear);
    paths.smsDatabase = layout.smsDatabase(activeBranch, activeYear);
    paths.companionDatabase = layout.companionDatabase(activeBranch, activeYear);
    return QFileInfo(paths.transactionDatabase).isFile();
}

bool ResolveDatabasePaths(Settings& settings, bool online, const QString& activeBranch,
    const QString& activeYear, DatabasePaths& paths)
{
    return ResolveDatabasePaths(settings.resolveServerPath(online), activeBranch, activeYear, paths);
}

VersionCheck CheckVerz(const QString& transactionDatabase)
{
    VersionCheck result;
    try {
        Database db(transactionDatabase, Database::Mode::ReadOnly);
        Query q(db, "SELECT versionno FROM VersionNo");
        result.outcome = VersionCheck::Outcome::Version;
        if (q.next()) {
            result.version = q.text(0).toUpper();
            result.hasVersionRecord = true;
        }
    } catch (const DbError& e) {
        // A file that is being uploaded or is damaged. Unlike the original engine, SQLite leaves no lock
        // file to clean up, and a journal beside the file must never be deleted: it may be needed to
        // restore the file. A file that stays locked is in use, which says nothing about its version.
        result.problem = e.message();
        switch (e.kind()) {
        case DbError::Kind::NotADatabase:
            result.outcome = VersionCheck::Outcome::Unrecognised;
            result.version = QString::number(DbError::UnrecognisedFormatCode);
            break;
        case DbError::Kind::Busy:
            result.outcome = VersionCheck::Outcome::Busy;
            break;
        default:
            result.outcome = VersionCheck::Outcome::Failed;
            break;
        }
    }
    return result;
}

QString programVersionText()
{
    QString text = QStringLiteral("v%1.%2").arg(version::major).arg(version::minor);
    if (version::revision != 0)
        text += QStringLiteral(".%1").arg(version::revision);
    return text;
}

} // namespace drav
