#include "members/MemberLookups.h"

#include "foundation/Database.h"
#include "records/AreaStore.h"
#include "records/StatusStore.h"
#include "records/TraStore.h"

#include <QFileInfo>

namespace drav {

namespace {

// The library when it is there; a file that is there but cannot be read is no code not found: its DbError
// goes to the caller.
std::optional<Database> openIfPresent(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return Database(path, Database::Mode::ReadOnly);
}

} // namespace

QString statusDescription(const QString& libraryDatabase, const QString& statCode)
{
    auto db = openIfPresent(libraryDatabase);
    if (!db)
        return QString();
    return StatusStore(*db).description(statCode.trimmed()).value_or(QString());
}

QString areaDescription(const QString& libraryDatabase, const QString& areaCode)
{
    auto db = openIfPresent(libraryDatabase);
    if (!db)
        return QString();
    const auto area = AreaStore(*db).find(areaCode.trimmed());
    return area ? area->description : QString();
}

bool memberNamedOnTra(const QString& transactionDatabase, const QString& idNo)
{
    auto db = openIfPresent(transactionDatabase);
    if (!db)
        return false;
    return TraStore(*db).namesMember(idNo);
}

} // namespace drav
