/*
 * Reads status descriptions and the status pick list from STATCODE, qualified by the attached
 * schema when one is given.
 */
#include "records/StatusStore.h"

#include "foundation/Database.h"
#include "records/StoreTable.h"

namespace drav {

StatusStore::StatusStore(Database& db, QString schema)
    : m_db(db)
    , m_schema(std::move(schema))
{ }

std::optional<QString> StatusStore::description(const QString& code) const
{
    // Rows with an empty description are skipped, so a code whose only rows lack a description
    // returns nothing. rowid order picks the earliest stored match.
    Query q(m_db,
        std::string("SELECT ") + statuses_table::Description + " FROM "
            + qualifiedTable(m_schema, statuses_table::Table) + " WHERE " + statuses_table::Code + " = ? AND "
            + statuses_table::Description + " <> '' ORDER BY rowid LIMIT 1",
        code);
    if (!q.next())
        return std::nullopt;
    return q.text(statuses_table::Description);
}

QList<NamedCode> StatusStore::lookupList(LookupListOrder order) const
{
    static const LookupListTerms terms { "statcode", "statdesc", "statdesc DESC", "statcode",
        "statcode DESC" };
    // The statdesc <> '' filter keeps statuses without a description out of the list, in line with
    // description().
    Query q(m_db,
        "SELECT statdesc, statcode FROM " + qualifiedTable(m_schema, statuses_table::Table)
            + " WHERE statdesc <> ''" + terms.orderBy(order));
    return namedCodes(q);
}

} // namespace drav
