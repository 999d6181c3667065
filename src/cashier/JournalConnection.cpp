#include "cashier/JournalConnection.h"

#include "foundation/Formats.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

namespace drav {

namespace {

// cents(x): the amount to the centavo as roundToCents gives it, so the statements that decide paid flags
// and discounts round exactly as the rest of the account does. A null stays null.
void centsFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_double(context, roundToCents(sqlite3_value_double(argv[0])));
}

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
    m_db.handle().createFunction("cents", 1, true, nullptr, centsFunction);
    m_db.attach(files.transactionDatabase, QStringLiteral("korb"));
    m_db.attach(files.libraryDatabase, QStringLiteral("lib"));
}

namespace journal_sql {

void lockTransactionDatabase(Database& db)
{
    // A write that changes nothing still takes the file's write lock for the rest of the transaction.
    db.exec("UPDATE korb.TRA SET TRANo = TRANo WHERE 0");
}

} // namespace journal_sql

} // namespace drav
