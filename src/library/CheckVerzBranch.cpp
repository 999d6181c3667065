/*
 * Reduces CheckVerz's outcome to one string: the version, the UnfinishedDatabase marker, or empty
 * on failure.
 */
#include "library/CheckVerzBranch.h"

#include "foundation/DatabasePaths.h"

#include <QFile>

namespace drav {

QString CheckVerzBranch(const QString& transactionDatabase)
{
    const VersionCheck check = CheckVerz(transactionDatabase);
    switch (check.outcome) {
    case VersionCheck::Outcome::Version:
        return check.version;
    case VersionCheck::Outcome::Unrecognised:
        // chopped(3) swaps the extension, so "KORB.mdb" gives "KORB.ldb".
        if (transactionDatabase.size() > 3)
            QFile::remove(transactionDatabase.chopped(3) + QStringLiteral("ldb"));
        return QString::fromLatin1(UnfinishedDatabase);
    case VersionCheck::Outcome::Failed:
        break;
    }
    return {};
}

} // namespace drav
