#include "cashier/JournalConnection.h"

namespace drav {

namespace {

Database openMain(const AccountFiles& files, JournalConnection::Access access)
{
    if (access == JournalConnection::Access::Read)
        return Database(QStringLiteral(":memory:"), Database::Mode::Create);
    return Database(files.reportDatabase);
}

} // namespace

JournalConnection::JournalConnection(const AccountFiles& files, Access access)
    : m_db(openMain(files, access))
{
    // The report database is the process's own scratch copy: its work tables are refilled by every run, so
    // they need no journal on disk and no wait for the disk at each commit.
    if (access != Access::Read)
        m_db.execute(QStringLiteral("PRAGMA main.journal_mode = MEMORY; PRAGMA main.synchronous = OFF"));
    m_db.attach(files.transactionDatabase, QStringLiteral("korb"));
    m_db.attach(files.libraryDatabase, QStringLiteral("lib"));
}

WorkTransaction::WorkTransaction(Database& db)
    : m_db(db)
{
    m_db.execute(QStringLiteral("BEGIN DEFERRED"));
}

WorkTransaction::~WorkTransaction()
{
    if (m_done)
        return;
    try {
        m_db.execute(QStringLiteral("ROLLBACK"));
    } catch (const DbError&) {
        // Nothing more can be done while unwinding; the connection closes right after.
    }
}

void WorkTransaction::commit()
{
    m_db.execute(QStringLiteral("COMMIT"));
    m_done = true;
}

namespace journal_sql {

void lockTransactionDatabase(Database& db)
{
    // A write that changes nothing still takes the file's write lock for the rest of the transaction.
    db.exec("UPDATE korb.TRA SET TRANo = TRANo WHERE 0");
}

} // namespace journal_sql

} // namespace drav
