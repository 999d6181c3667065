/*
 * Runs the statements of a chat database over a connection that the caller opened and that the
 * store holds by reference, so the connection must outlive the store. Every value is passed as a
 * bound parameter. Moments are stored as text through toStorageDateTime, and deleteDay compares
 * the first ten characters of that text with toStorageDate, so the two formats must begin alike.
 */
#include "chat/ChatStore.h"

#include "chat/ChatText.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"

namespace drav::chat {

using namespace Qt::StringLiterals;

ChatStore::ChatStore(Database& db)
    : m_db(db)
{ }

QList<ChatRow> ChatStore::rowsAfter(qint64 autoid)
{
    QList<ChatRow> rows;
    Query query(
        m_db, "SELECT autoid, datez, userz, messagez FROM CHATZ WHERE autoid > ? ORDER BY autoid", autoid);
    while (query.next()) {
        ChatRow row;
        row.autoid = query.integer(0);
        row.datez = fromStorageDateTime(query.text(1));
        row.userz = query.text(2);
        row.messagez = query.text(3);
        rows.append(row);
    }
    return rows;
}

qint64 ChatStore::lastAutoId()
{
    // max() of an empty table is NULL, and coalesce turns it into 0.
    Query query(m_db, "SELECT coalesce(max(autoid), 0) FROM CHATZ");
    return query.next() ? query.integer(0) : 0;
}

qint64 ChatStore::insert(const QDateTime& datez, const QString& userz, const QString& messagez)
{
    m_db.exec("INSERT INTO CHATZ (datez, userz, messagez) VALUES (?, ?, ?)", toStorageDateTime(datez), userz,
        messagez);
    // The new row's autoid.
    return m_db.lastInsertId();
}

bool ChatStore::contains(const QDateTime& datez, const QString& userz, const QString& messagez)
{
    // The moment is compared in its stored text form, so two moments that store alike count as the
    // same.
    Query q(m_db, "SELECT 1 FROM CHATZ WHERE datez = ?1 AND userz = ?2 AND messagez = ?3 LIMIT 1",
        toStorageDateTime(datez), userz, messagez);
    return q.next();
}

int ChatStore::deleteAll()
{
    return m_db.exec("DELETE FROM CHATZ");
}

int ChatStore::deleteRemarks()
{
    // The first five characters of each message are compared with the join and quit markers.
    return m_db.exec("DELETE FROM CHATZ WHERE substr(messagez, 1, 5) = ? OR substr(messagez, 1, 5) = ?",
        QString::fromUtf16(marker::Join), QString::fromUtf16(marker::Quit));
}

int ChatStore::deleteDay(const QDate& day)
{
    // The stored date and time must begin with the stored date for a day to match.
    return m_db.exec("DELETE FROM CHATZ WHERE substr(datez, 1, 10) = ?", toStorageDate(day));
}

int ChatStore::deleteMarked(const QString& mark)
{
    // The mark's length is bound too, so any length works: the mark "ab" compares substr(messagez,
    // 1, 2) with "ab".
    return m_db.exec("DELETE FROM CHATZ WHERE substr(messagez, 1, ?) = ?", int(mark.size()), mark);
}

QStringList ChatStore::onlineUsers()
{
    QStringList users;
    // Rows with no name or an empty name are skipped, and rowid keeps the order of insertion. Of
    // names differing only in case the first spelling is kept, so "Ana" then "ANA" gives "Ana".
    Query query(m_db, "SELECT userz FROM ONLINEZ WHERE userz IS NOT NULL AND userz <> '' ORDER BY rowid");
    while (query.next()) {
        const QString user = query.text(0);
        if (!users.contains(user, Qt::CaseInsensitive))
            users.append(user);
    }
    return users;
}

bool ChatStore::addOnline(const QString& user)
{
    // The presence check and the insert are two separate statements.
    Query present(m_db, "SELECT 1 FROM ONLINEZ WHERE ucase(userz) = ucase(?)", user);
    if (present.next())
        return false;
    m_db.exec("INSERT INTO ONLINEZ (userz) VALUES (?)", user);
    return true;
}

int ChatStore::removeOnline(const QString& user)
{
    // Every case variant of the name is removed, and the count of removed rows is returned.
    return m_db.exec("DELETE FROM ONLINEZ WHERE ucase(userz) = ucase(?)", user);
}

} // namespace drav::chat
