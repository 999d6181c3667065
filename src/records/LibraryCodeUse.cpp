/*
 * Tells whether the transaction documents still refer to a library code. Each check is an
 * existence query run by one helper, and the first table with a hit ends the search.
 */
#include "records/LibraryCodeUse.h"

#include "foundation/Database.h"

namespace drav {

namespace {

bool anyRow(Database& db, const char* sql, const QString& code)
{
    Query q(db, sql, code);
    return q.next();
}

} // namespace

bool areaInUse(Database& transaction, const QString& areaCode)
{
    // ?1 is used twice, so one bound code checks both columns. || skips the remaining tables after
    // a hit.
    return anyRow(transaction, "SELECT 1 FROM DR WHERE tocode = ?1 OR fromcode = ?1 LIMIT 1", areaCode)
        || anyRow(transaction, "SELECT 1 FROM TRA WHERE OutCode = ?1 LIMIT 1", areaCode)
        || anyRow(transaction, "SELECT 1 FROM STR WHERE tocode = ?1 OR fromcode = ?1 LIMIT 1", areaCode)
        || anyRow(transaction, "SELECT 1 FROM REP WHERE tocode = ?1 LIMIT 1", areaCode);
}

bool itemInUse(Database& transaction, const QString& itemCode)
{
    // The four detail tables are checked in turn, returning at the first that holds the item code.
    for (const char* sql : { "SELECT 1 FROM DRDetails WHERE itemcode = ? LIMIT 1",
             "SELECT 1 FROM TRADetails WHERE itemcode = ? LIMIT 1",
             "SELECT 1 FROM STRDetails WHERE itemcode = ? LIMIT 1",
             "SELECT 1 FROM REPDetails WHERE itemcode = ? LIMIT 1" })
        if (anyRow(transaction, sql, itemCode))
            return true;
    return false;
}

} // namespace drav
