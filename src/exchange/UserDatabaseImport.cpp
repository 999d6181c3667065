/*
 * Replaces the user database with a checked offline users file. A copy of the current file is kept
 * only when one exists, the checked copy is installed in its place, and the kept name is put into
 * the outcome whatever the install returns.
 */
#include "exchange/UserDatabaseImport.h"

#include "exchange/FileInstall.h"
#include "exchange/IncomingFile.h"

#include <QFileInfo>

namespace drav::exchange {

using namespace Qt::StringLiterals;

ExchangeOutcome importUserDatabase(const QString& chosenFile, const QString& userDatabase, const Clock& clock)
{
    const IncomingFile file = IncomingFile::check(chosenFile, IncomingKind::Users);
    if (!file.valid())
        return { false, file.problem() };
    QString kept;
    if (QFileInfo::exists(userDatabase))
        kept = keepCopyBeforeImport(userDatabase, clock);
    ExchangeOutcome outcome = installCheckedFile(
        file, schema::DbKind::Users, userDatabase, u"Importing of Offline Users Database successful."_s);
    outcome.keptCopy = kept;
    return outcome;
}

} // namespace drav::exchange
