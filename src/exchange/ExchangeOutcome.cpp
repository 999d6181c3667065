#include "exchange/ExchangeOutcome.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"

#include <QFile>

namespace drav::exchange {

using namespace Qt::StringLiterals;

QString beforeImportName(const QString& path, const Clock& clock)
{
    return path + u".before-import-"_s + clock.now().toString(u"yyyyMMdd-HHmmss"_s);
}

QString keepCopyBeforeImport(const QString& path, const Clock& clock)
{
    const QString copy = beforeImportName(path, clock);
    QFile::remove(copy);
    // The engine's own backup: a consistent copy even while another PC reads the file.
    Database db(path, Database::Mode::ReadOnly);
    db.backupTo(copy);
    return copy;
}

} // namespace drav::exchange
