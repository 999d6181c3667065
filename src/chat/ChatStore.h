#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace drav {
class Database;
}

namespace drav::chat {

// One row of CHATZ.
struct ChatRow
{
    qint64 autoid = 0;
    QDateTime datez;
    QString userz;
    QString messagez;
};

// The statements on a chat database (CHATZ and ONLINEZ), on a connection the caller opened. Failures come
// out as DbError.
class ChatStore
{
public:
    explicit ChatStore(Database& db);

    // Rows after the given autoid, in conversation order (0 for every row).
    QList<ChatRow> rowsAfter(qint64 autoid);
    // The highest autoid stored; 0 for an empty table.
    qint64 lastAutoId();
    qint64 insert(const QDateTime& datez, const QString& userz, const QString& messagez);
    // Whether a row with this moment, user and text is already stored.
    bool contains(const QDateTime& datez, const QString& userz, const QString& messagez);

    int deleteAll();
    // The join and quit rows.
    int deleteRemarks();
    // The rows of one day.
    int deleteDay(const QDate& day);
    // The rows that begin with the mark.
    int deleteMarked(const QString& mark);

    // The distinct names of ONLINEZ in order (compared without regard to case).
    QStringList onlineUsers();
    // Adds the user unless present (without regard to case); true when added.
    bool addOnline(const QString& user);
    int removeOnline(const QString& user);

private:
    Database& m_db;
};

} // namespace drav::chat
