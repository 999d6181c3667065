/*
 * Installs an IncomingFile that has passed its checks. The checked temporary copy is copied to
 * "<target>.part" beside the target and upgraded to this program's layout there, then renamed over
 * the target. Each failure deletes the partial and returns an outcome saying nothing was changed.
 */
#include "exchange/FileInstall.h"

#include "exchange/IncomingFile.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/FileModes.h"
#include "foundation/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace drav::exchange {

using namespace Qt::StringLiterals;

ExchangeOutcome installCheckedFile(
    const IncomingFile& file, schema::DbKind kind, const QString& target, const QString& doneMessage)
{
    const QString name = QFileInfo(file.chosenFile()).fileName();
    // The partial sits in the target's folder, so the final replace stays within one folder.
    const QString partial = target + u".part"_s;
    QFile::remove(partial);
    // The copy that passed the checks is installed, not the chosen file, so later changes to the
    // chosen file cannot reach the target.
    if (!QFile::copy(file.checkedCopy(), partial))
        return { false, u"%1 could not be written beside %2. Nothing was changed."_s.arg(name, target) };
    filemodes::removeOthersAccess(partial);
    try {
        // The upgrade works on the partial only. A file the upgrade rejects is deleted here and
        // reported with the kind's name and the engine's message.
        Database db(partial);
        schema::upgrade(db, kind);
    } catch (const DbError& e) {
        QFile::remove(partial);
        return { false,
            u"%1 cannot serve as the %2 (%3). Nothing was changed."_s.arg(
                name, schema::kindName(kind), e.message()) };
    }
    QString error;
    // Only this step touches the target; on failure the partial is removed and the target is left
    // as it was.
    if (!paths::replaceFile(partial, target, error)) {
        QFile::remove(partial);
        return { false, u"%1 could not be put in place (%2). Nothing was changed."_s.arg(name, error) };
    }
    return { true, doneMessage };
}

} // namespace drav::exchange
