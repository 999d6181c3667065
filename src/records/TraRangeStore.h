#pragma once

#include <QList>
#include <QString>

namespace drav {

class Database;

// One T.R.A. number range of the library (SETUPTRA): "From", "To", "Type" (the area code, or "DEL"/"APP" for
// the alert numbers) and "Tel. No. (NONE = Disable)".
struct TraRangeRow
{
    qint64 rowId = 0; // the engine's row id: the table has no key of its own
    qint64 low = 0;
    qint64 high = 0;
    QString areaCode;
    QString telephone;
};

// The library's T.R.A. number ranges. Works on an open connection to the library. Engine faults come out as
// DbError.
class TraRangeStore
{
public:
    explicit TraRangeStore(Database& db);

    // Every range by its first number (ties in stored order).
    QList<TraRangeRow> list() const;
    // Adds a row; returns its row id.
    qint64 add(const TraRangeRow& row);
    // Rewrites the four values of the row with row.rowId; returns the rows changed.
    int update(const TraRangeRow& row);
    int remove(qint64 rowId);

private:
    Database& m_db;
};

} // namespace drav
