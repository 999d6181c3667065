/*
 * Helpers that put database files into the states a test needs. Some damage a file in place: they
 * cut or empty it, or overwrite its root pages. Others are guards. ShortBusyTimeout swaps an
 * environment variable for its lifetime. ExclusiveLock holds an open EXCLUSIVE transaction until
 * it is destroyed. dbErrorOf turns a thrown DbError into its message.
 */
#include "support/FileFaults.h"

#include "foundation/Database.h"

#include <QFile>
#include <QList>
#include <gtest/gtest.h>

namespace drav::test {

void truncateToHalf(const QString& path)
{
    QFile file(path);
    // Integer division halves the size, so a 4097-byte file becomes 2048 bytes. ASSERT_TRUE
    // returns only from this void helper, so a caller that must stop has to check for a fatal
    // failure itself.
    ASSERT_TRUE(file.resize(file.size() / 2)) << path.toStdString();
}

void makeEmpty(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.resize(0)) << path.toStdString();
}

void spoilTable(const QString& path, const QString& table)
{
    QList<qint64> pages;
    qint64 pageSize = 0;
    {
        Database db(path, Database::Mode::ReadOnly);
        // The table's own first page and those of its indexes, so that no way of reading it escapes.
        Query roots(db,
            "SELECT rootpage FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE AND rootpage > 0", table);
        while (roots.next())
            pages << roots.integer(0);
        Query size(db, "PRAGMA page_size");
        ASSERT_TRUE(size.next());
        pageSize = size.integer(0);
    }
    ASSERT_FALSE(pages.isEmpty()) << table.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    for (const qint64 page : pages) {
        // SQLite numbers pages from 1, so page 3 with a page size of 4096 starts at offset 8192.
        ASSERT_TRUE(file.seek((page - 1) * pageSize));
        file.write(QByteArray(pageSize, '\xA5'));
    }
}

// Only a DbError is caught; any other exception reaches the caller. When nothing is thrown, *kind
// is left as it was.
QString dbErrorOf(const std::function<void()>& call, DbError::Kind* kind)
{
    try {
        call();
    } catch (const DbError& e) {
        if (kind)
            *kind = e.kind();
        return e.message();
    }
    return {};
}

// m_had is kept apart from m_old, so the destructor can unset a variable that was never set
// instead of leaving it empty.
ShortBusyTimeout::ShortBusyTimeout(int milliseconds)
    : m_old(qgetenv("DRAVENLE_BUSY_TIMEOUT_MS"))
    , m_had(qEnvironmentVariableIsSet("DRAVENLE_BUSY_TIMEOUT_MS"))
{
    qputenv("DRAVENLE_BUSY_TIMEOUT_MS", QByteArray::number(milliseconds));
}

ShortBusyTimeout::~ShortBusyTimeout()
{
    if (m_had)
        qputenv("DRAVENLE_BUSY_TIMEOUT_MS", m_old);
    else
        qunsetenv("DRAVENLE_BUSY_TIMEOUT_MS");
}

ExclusiveLock::ExclusiveLock(const QString& path)
    : m_db(std::make_unique<Database>(path))
{
    // EXCLUSIVE keeps readers out too, until the rollback below.
    m_db->execute(QStringLiteral("BEGIN EXCLUSIVE"));
}

// The rollback ends the transaction and releases the lock. Its failure is swallowed because a
// destructor must not throw.
ExclusiveLock::~ExclusiveLock()
{
    try {
        m_db->execute(QStringLiteral("ROLLBACK"));
    } catch (...) { }
}

} // namespace drav::test
