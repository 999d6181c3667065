/*
 * Runs the SQL behind SmsStore on SQLite: the log lives in table members and the outbox in
 * smsoutbox, with the state kept as the integer of OutboxState. Outbox readers share the column
 * list and readOutbox, so both must keep the same order. A send runs addPending first, then
 * markFailed or logSent on the returned id; markAbandoned settles older pending rows.
 */
#include "messaging/SmsStore.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"

using namespace Qt::StringLiterals;

namespace drav {

namespace {

// readOutbox reads these by position; reordering them means changing its indexes too.
constexpr const char* OutboxColumns = "id, idno, telno, duedate, message, created, state";

OutboxEntry readOutbox(const Query& q)
{
    OutboxEntry e;
    e.id = q.integer(0);
    e.idNo = q.text(1);
    e.telno = q.text(2);
    e.dueDate = q.date(3);
    e.message = q.text(4);
    e.created = fromStorageDateTime(q.text(5));
    // The stored integer is cast straight to the enum, so its values must stay as declared.
    e.state = OutboxState(q.integer(6));
    return e;
}

} // namespace

SmsStore::SmsStore(Database& db)
    : m_db(db)
{ }

void SmsStore::ensureOutbox(Database& db)
{
    // Checking first skips the DDL on databases that already have the table.
    if (db.tableExists(u"smsoutbox"_s))
        return;
    db.execute(u"CREATE TABLE IF NOT EXISTS smsoutbox (id INTEGER PRIMARY KEY AUTOINCREMENT, "
               "idno TEXT COLLATE NOCASE, telno TEXT, duedate TEXT, message TEXT, created TEXT, "
               "state INTEGER NOT NULL DEFAULT 0)"_s);
}

void SmsStore::appendLog(const SmsLogEntry& e)
{
    m_db.exec("INSERT INTO members (idno, clientname, telno, smsdate, duedate, amount, encoder) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        e.idNo, e.clientName, e.telno, toStorageDateTime(e.smsDate), e.dueDate, e.amount, e.encoder);
}

int SmsStore::countForDueDate(const QString& idNo, const QDate& dueDate)
{
    // date() compares only the date part, so a stored due date carrying a time still matches.
    Query q(m_db, "SELECT count(*) FROM members WHERE idno = ?1 AND date(duedate) = ?2", idNo, dueDate);
    return q.next() ? int(q.integer(0)) : 0;
}

QList<SmsLogEntry> SmsStore::history(const QString& idNo)
{
    QList<SmsLogEntry> rows;
    Query q(m_db,
        "SELECT smsdate, duedate, amount, encoder, telno, clientname FROM members WHERE idno = ?1 "
        "ORDER BY date(duedate) DESC, smsdate DESC",
        idNo);
    while (q.next()) {
        SmsLogEntry e;
        e.idNo = idNo;
        e.smsDate = fromStorageDateTime(q.text(0));
        e.dueDate = q.date(1);
        // A null amount is read as 0.
        e.amount = q.isNull(2) ? 0.0 : q.number(2);
        e.encoder = q.text(3);
        e.telno = q.text(4);
        e.clientName = q.text(5);
        rows << e;
    }
    return rows;
}

qint64 SmsStore::addPending(const OutboxEntry& e)
{
    // The outbox is created on the first pending write, so an older database gains it when it
    // first sends.
    ensureOutbox(m_db);
    m_db.exec("INSERT INTO smsoutbox (idno, telno, duedate, message, created, state) VALUES (?1, ?2, ?3, ?4, "
              "?5, 0)",
        e.idNo, e.telno, e.dueDate, e.message, toStorageDateTime(e.created));
    return m_db.lastInsertId();
}

void SmsStore::markFailed(qint64 id)
{
    m_db.exec("UPDATE smsoutbox SET state = ?1 WHERE id = ?2", int(OutboxState::Failed), id);
}

void SmsStore::markAbandoned(qint64 id)
{
    m_db.exec("UPDATE smsoutbox SET state = ?1 WHERE id = ?2", int(OutboxState::Abandoned), id);
}

void SmsStore::logSent(qint64 outboxId, const SmsLogEntry& entry)
{
    // The commit runs only after both the log row and the Sent mark are written.
    Transaction tx(m_db);
    appendLog(entry);
    m_db.exec("UPDATE smsoutbox SET state = ?1 WHERE id = ?2", int(OutboxState::Sent), outboxId);
    tx.commit();
}

QList<OutboxEntry> SmsStore::unknown()
{
    QList<OutboxEntry> rows;
    // Without the table, nothing is pending; the readers never create it, so read-only use writes
    // nothing.
    if (!m_db.tableExists(u"smsoutbox"_s))
        return rows;
    Query q(m_db, std::string("SELECT ") + OutboxColumns + " FROM smsoutbox WHERE state = 0 ORDER BY id");
    while (q.next())
        rows << readOutbox(q);
    return rows;
}

std::optional<OutboxEntry> SmsStore::unknownFor(const QString& idNo, const QDate& dueDate)
{
    if (!m_db.tableExists(u"smsoutbox"_s))
        return std::nullopt;
    Query q(m_db,
        std::string("SELECT ") + OutboxColumns
            + " FROM smsoutbox WHERE state = 0 AND idno = ?1 AND duedate IS ?2 ORDER BY id LIMIT 1",
        idNo, dueDate);
    if (q.next())
        return readOutbox(q);
    return std::nullopt;
}

} // namespace drav
