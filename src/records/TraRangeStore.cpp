/*
 * Lists and edits the library's SETUPTRA rows through the connection it is given, and addresses
 * each row by the engine's rowid because the table has no key of its own.
 */
#include "records/TraRangeStore.h"

#include "foundation/Database.h"

namespace drav {

TraRangeStore::TraRangeStore(Database& db)
    : m_db(db)
{ }

QList<TraRangeRow> TraRangeStore::list() const
{
    // rowid breaks ties between equal lows, so the order stays the same from call to call.
    Query q(m_db, "SELECT rowid, tralow, trahigh, areacode, areadesc FROM SETUPTRA ORDER BY tralow, rowid");
    QList<TraRangeRow> rows;
    while (q.next())
        rows.append({ q.integer(0), q.integer(1), q.integer(2), q.text(3), q.text(4) });
    return rows;
}

qint64 TraRangeStore::add(const TraRangeRow& row)
{
    // The telephone text is stored in the areadesc column. The id is read straight after the
    // insert, on the same connection.
    m_db.exec("INSERT INTO SETUPTRA (tralow, trahigh, areacode, areadesc) VALUES (?, ?, ?, ?)", row.low,
        row.high, row.areaCode, row.telephone);
    return m_db.lastInsertId();
}

int TraRangeStore::update(const TraRangeRow& row)
{
    return m_db.exec(
        "UPDATE SETUPTRA SET tralow = ?, trahigh = ?, areacode = ?, areadesc = ? WHERE rowid = ?", row.low,
        row.high, row.areaCode, row.telephone, row.rowId);
}

int TraRangeStore::remove(qint64 rowId)
{
    return m_db.exec("DELETE FROM SETUPTRA WHERE rowid = ?", rowId);
}

} // namespace drav
