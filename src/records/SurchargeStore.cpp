/*
 * Looks up the surcharge fraction for an amount in the library's bracket table. SurchargeStore
 * runs one query on an open connection, with the table name qualified by its schema.
 * surchargePercent opens a library file read-only for callers that hold only its path, and returns
 * 0 when the file is missing or no bracket matches.
 */
#include "records/SurchargeStore.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Lookups.h"
#include "foundation/Prompter.h"
#include "records/StoreTable.h"

#include <QFileInfo>

namespace drav {

SurchargeStore::SurchargeStore(Database& db, QString schema)
    : m_db(db)
    , m_schema(std::move(schema))
{ }

std::optional<double> SurchargeStore::percentFor(double amount) const
{
    namespace s = surcharges_table;
    // Both bounds are inclusive and share the one parameter ?1. Where brackets overlap, ORDER BY
    // rowid picks the one stored first.
    Query q(m_db,
        std::string("SELECT ") + s::Percent + " FROM " + qualifiedTable(m_schema, s::Table) + " WHERE "
            + s::From + " <= ?1 AND " + s::To + " >= ?1 ORDER BY rowid LIMIT 1",
        roundToCents(amount));
    if (!q.next())
        return std::nullopt;
    return q.number(s::Percent);
}

double surchargePercent(
    const QString& libraryDatabase, double amount, Prompter* prompter, const QString& webAddress)
{
    if (!QFileInfo(libraryDatabase).isFile()) {
        if (prompter)
            prompter->messageBox(Prompter::Icon::Warning, libraryNotFoundMessage(webAddress));
        return 0.0;
    }
    Database db(libraryDatabase, Database::Mode::ReadOnly);
    return SurchargeStore(db).percentFor(amount).value_or(0.0);
}

} // namespace drav
