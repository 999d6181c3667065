#include "members/MemberLookups.h"

#include "foundation/Database.h"
#include "records/TraStore.h"

#include <QFileInfo>

namespace drav {

namespace {

QString firstText(const QString& path, std::string_view sql, const QString& key)
{
    if (!QFileInfo(path).isFile())
        return QString();
    // A file that is there but cannot be read is no code not found: its DbError goes to the caller.
    Database db(path, Database::Mode::ReadOnly);
    Query q(db, sql, key);
    return q.next() ? q.text(0) : QString();
}

} // namespace

QString statusDescription(const QString& libraryDatabase, const QString& statCode)
{
    return firstText(libraryDatabase,
        "SELECT statdesc FROM STATCODE WHERE statcode = ? AND statdesc <> '' ORDER BY rowid LIMIT 1",
        statCode.trimmed());
}

QString areaDescription(const QString& libraryDatabase, const QString& areaCode)
{
    return firstText(libraryDatabase, "SELECT description FROM AREA WHERE codes = ? ORDER BY rowid LIMIT 1",
        areaCode.trimmed());
}

bool memberNamedOnTra(const QString& transactionDatabase, const QString& idNo)
{
    Database db(transactionDatabase, Database::Mode::ReadOnly);
    return TraStore(db).namesMember(idNo);
}

} // namespace drav
