#include "foundation/Compaction.h"

#include "foundation/Database.h"
#include "foundation/FileModes.h"
#include "foundation/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace drav {

namespace {

void removeWithJournal(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

QString compactCopyPath(const QString& path)
{
    return path.chopped(qMin<qsizetype>(4, path.size())) + QStringLiteral("com.mdb");
}

CompactResult CompactMyFile(const QString& path)
{
    CompactResult result;
    const QString copy = compactCopyPath(path);
    removeWithJournal(copy);
    try {
        {
            // Opening read-write lets the engine roll back a hot journal left by a crash before copying.
            Database source(path);
            source.vacuumInto(copy);
        }
        {
            Database check(copy, Database::Mode::ReadOnly);
            const QStringList problems = check.integrityProblems();
            if (!problems.isEmpty())
                throw DbError(DbError::Kind::NotADatabase, problems.join(QLatin1Char('\n')));
        }
    } catch (const DbError& e) {
        removeWithJournal(copy);
        result.error = e.message();
        return result;
    }
    // The compacted file takes the place of the original and so keeps its rights: a group-writable file
    // of the branch's share must stay writable for the other users.
    filemodes::takeRightsOf(path, copy);
    if (!paths::replaceFile(copy, path, result.error)) {
        removeWithJournal(copy);
        return result;
    }
    result.ok = true;
    return result;
}

CompactResult compactInPlace(const QString& path)
{
    CompactResult result;
    try {
        Database db(path);
        db.execute(QStringLiteral("VACUUM"));
        result.ok = true;
    } catch (const DbError& e) {
        result.error = e.message();
    }
    return result;
}

CompactResult copyLiveDatabase(const QString& source, const QString& dest)
{
    CompactResult result;
    const QString partial = dest + QStringLiteral(".part");
    removeWithJournal(partial);
    try {
        Database db(source, Database::Mode::ReadOnly);
        db.backupTo(partial);
    } catch (const DbError& e) {
        removeWithJournal(partial);
        result.error = e.message();
        return result;
    }
    if (!paths::replaceFile(partial, dest, result.error)) {
        removeWithJournal(partial);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace drav
