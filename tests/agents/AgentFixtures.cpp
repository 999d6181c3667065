/*
 * Test helpers that build and inspect database files on disk. makeServerFolder lays out a server
 * tree with the users and chat databases and one folder per year. In each year folder, three
 * databases each store the year as a mark, which yearMarkOf reads back from whichever table the
 * file holds. The other helpers corrupt a page in the middle of a file, read and seed the chat and
 * online-user tables, write a file with a chosen modification time, and list a folder's files.
 */
#include "AgentFixtures.h"

#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace drav::test {

using schema::DbKind;

void makeServerFolder(const QString& serverFolder, const QString& branch, const QList<int>& years)
{
    const QString holvard = serverFolder + QStringLiteral("/Holvard");
    QDir().mkpath(holvard);
    schema::createDatabaseFile(holvard + QStringLiteral("/holvard.mdb"), DbKind::Users);
    schema::createDatabaseFile(holvard + QStringLiteral("/chatter.mdb"), DbKind::Chat);
    const QString branchFolder = serverFolder + QStringLiteral("/DataServ/") + branch;
    QDir().mkpath(branchFolder + QStringLiteral("/Pictures"));
    // For year 2024, the folder is <server>/DataServ/<branch>/2024. Its KORB.mdb gets version
    // "v2024", its KORBSMS.mdb a members idno "2024", and its KORBTMP.mdb a begbal paycode "2024".
    for (const int year : years) {
        const QString mark = QString::number(year);
        const QString folder = branchFolder + QLatin1Char('/') + mark;
        QDir().mkpath(folder);
        schema::createDatabaseFile(
            folder + QStringLiteral("/KORB.mdb"), DbKind::Transaction, QStringLiteral("v") + mark);
        schema::createDatabaseFile(folder + QStringLiteral("/KORBSMS.mdb"), DbKind::Sms);
        schema::createDatabaseFile(folder + QStringLiteral("/KORBTMP.mdb"), DbKind::Companion);
        Database sms(folder + QStringLiteral("/KORBSMS.mdb"));
        sms.exec("INSERT INTO members (idno) VALUES (?)", mark);
        Database companion(folder + QStringLiteral("/KORBTMP.mdb"));
        companion.exec("INSERT INTO begbal (paycode) VALUES (?)", mark);
    }
}

QString yearMarkOf(const QString& databasePath)
{
    // Tables are checked in a fixed order: VersionNo with its first character dropped ("v2024"
    // gives "2024"), then begbal, then members. A missing row or any DbError gives an empty
    // string.
    try {
        Database db(databasePath, Database::Mode::ReadOnly);
        if (db.tableExists(QStringLiteral("VersionNo"))) {
            Query q(db, "SELECT versionno FROM VersionNo");
            return q.next() ? q.text(0).mid(1) : QString();
        }
        if (db.tableExists(QStringLiteral("begbal"))) {
            Query q(db, "SELECT paycode FROM begbal");
            return q.next() ? q.text(0) : QString();
        }
        Query q(db, "SELECT idno FROM members");
        return q.next() ? q.text(0) : QString();
    } catch (const DbError&) {
        return {};
    }
}

void damageMiddlePage(const QString& databasePath)
{
    qint64 pageSize = 0;
    qint64 pages = 0;
    {
        Database db(databasePath);
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS padding (filler TEXT)"));
        Transaction tx(db);
        for (int i = 0; i < 300; ++i)
            db.exec("INSERT INTO padding (filler) VALUES (?)", QString(400, u'p') + QString::number(i));
        tx.commit();
        Query size(db, "PRAGMA page_size");
        ASSERT_TRUE(size.next());
        pageSize = size.integer(0);
        Query count(db, "PRAGMA page_count");
        ASSERT_TRUE(count.next());
        pages = count.integer(0);
    }
    ASSERT_GT(pages, 10);
    QFile file(databasePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The write lands at the start of page pages/2. With 4096-byte pages and 40 pages, that is
    // offset 81920, and it overwrites 64 bytes there.
    ASSERT_TRUE(file.seek(pageSize * (pages / 2)));
    ASSERT_EQ(file.write(QByteArray(64, char(0xA5))), 64);
}

QStringList chatRows(const QString& chatDatabase)
{
    QStringList rows;
    Database db(chatDatabase, Database::Mode::ReadOnly);
    // Each row comes back as "user: message", in insertion order by autoid.
    Query q(db, "SELECT userz, messagez FROM CHATZ ORDER BY autoid");
    while (q.next())
        rows.append(q.text(0) + QStringLiteral(": ") + q.text(1));
    return rows;
}

QStringList onlineUsers(const QString& chatDatabase)
{
    QStringList users;
    Database db(chatDatabase, Database::Mode::ReadOnly);
    Query q(db, "SELECT userz FROM ONLINEZ ORDER BY userz");
    while (q.next())
        users.append(q.text(0));
    return users;
}

// The reverse of chatRows: each entry is split at its first ": " into user and message. The file
// is created first when missing, and every row gets the same fixed date.
void addChatRows(const QString& chatDatabase, const QStringList& rows)
{
    if (!QFileInfo::exists(chatDatabase))
        schema::createDatabaseFile(chatDatabase, DbKind::Chat);
    Database db(chatDatabase);
    for (const QString& row : rows) {
        const qsizetype colon = row.indexOf(QStringLiteral(": "));
        db.exec("INSERT INTO CHATZ (datez, userz, messagez) VALUES ('2026-03-01 10:00:00', ?, ?)",
            row.left(colon), row.mid(colon + 2));
    }
}

void addOnlineUsers(const QString& chatDatabase, const QStringList& users)
{
    if (!QFileInfo::exists(chatDatabase))
        schema::createDatabaseFile(chatDatabase, DbKind::Chat);
    Database db(chatDatabase);
    for (const QString& user : users)
        db.exec("INSERT INTO ONLINEZ (userz) VALUES (?)", user);
}

void writeFileAt(const QString& path, const QByteArray& content, const QDateTime& modified)
{
    // The content is written first, then the modification time is set, so the write itself cannot
    // overwrite the chosen time.
    writeFile(path, content);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

QStringList fileNames(const QString& folder)
{
    // Returns plain files, including hidden ones, sorted by name. Folders are not listed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace drav::test
