/*
 * Reads up to three delivery alert numbers from the library's SETUPTRA table, then pads and
 * adjusts the list to exactly three entries.
 */
#include "session/AlertNumbers.h"

#include "foundation/Database.h"

namespace drav {

QStringList loadAlertNumbers(const QString& libraryDatabase, const QString& defaultNumber)
{
    QStringList numbers;
    try {
        Database db(libraryDatabase, Database::Mode::ReadOnly);
        Query q(db, "SELECT areacode, areadesc FROM SETUPTRA WHERE areadesc <> '' ORDER BY tralow");
        // Stops after three matches. The area code comparison ignores case and surrounding spaces.
        while (numbers.size() < 3 && q.next()) {
            if (q.text(0).trimmed().toUpper() == QLatin1String("DEL"))
                numbers << q.text(1);
        }
    } catch (const DbError&) {
        // Without the library the deployment's number stands alone.
    }
    // Padded to three so that callers can index 0 to 2 even after a read failure.
    while (numbers.size() < 3)
        numbers << QString();
    // Only the first entry is checked for NONE (in any case) or emptiness; entries 1 and 2 keep
    // what the table gave.
    if (numbers[0].toUpper() == QLatin1String("NONE"))
        numbers[0].clear();
    else if (numbers[0].isEmpty())
        numbers[0] = defaultNumber;
    return numbers;
}

} // namespace drav
