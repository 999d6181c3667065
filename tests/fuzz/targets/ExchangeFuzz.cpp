/*
 * Runs the import's check on fuzz bytes as an incoming file and, when it passes, counts the rows
 * of every expected table in the checked copy.
 */
#include "ExchangeFuzz.h"

#include "../FuzzTarget.h"
#include "foundation/Database.h"

#include <QFile>

namespace drav::fuzz {

void checkIncoming(const std::uint8_t* data, std::size_t size, exchange::IncomingKind kind)
{
    // Every input reuses this path, truncated on write, and it is removed at the end so the next
    // input starts without it.
    const QString path = writeScratchFile(QStringLiteral("incoming/morvlib.exe"), data, size);
    const exchange::IncomingFile file = exchange::IncomingFile::check(path, kind);
    if (file.valid()) {
        // What the import reads next: every expected table of the checked copy.
        Database db(file.checkedCopy(), Database::Mode::ReadOnly);
        for (const schema::Table& table : exchange::expectedTables(kind)) {
            Query q(db, "SELECT count(*) FROM \"" + table.name.toStdString() + "\"");
            q.next();
        }
    }
    QFile::remove(path);
}

} // namespace drav::fuzz
