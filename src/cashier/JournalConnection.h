#pragma once

#include "cashier/AccountJournal.h"
#include "foundation/Database.h"

#include <optional>
#include <string>

// The cashier's own plumbing for the account journal and the statement tables: one connection per call with
// the transaction database attached as "korb" and the library as "lib", so each step is one set-based
// statement and the writes of one computation share one transaction. The connection offers cents(x), an
// amount to the centavo as roundToCents gives it.
namespace drav {

class JournalConnection
{
public:
    enum class Access {
        Read, // only the transaction database and the library are read (an in-memory main database)
        WorkTables, // the report database's work tables are written
    };

    // Throws DbError when one of the files is missing.
    JournalConnection(const AccountFiles& files, Access access);

    Database& db() { return m_db; }

private:
    Database m_db;
};

namespace journal_sql {

// The condition on recdesc of a filter for the T.R.A. table under the alias; "1" for TraFilter::Any.
std::string traFilter(TraFilter filter, const char* alias);

// BuildJournal on an open connection, inside the caller's transaction.
void buildJournal(Database& db, const AccountContext& context, const QString& member, JournalDocument kind);

// What a full computation found, and whether it adds (yes) or removes (no) the T.R.A.'s held mark (nothing
// when it keeps the mark as it is).
struct Computation
{
    AccountFigures figures;
    std::optional<bool> hold;
};

// ComputeAccount on an open connection, inside the caller's transaction: fills the work tables and the
// statement tables; the T.R.A. itself is left to keepFigures.
Computation computeAccount(Database& db, AccountContext& context, const QString& memberCode,
    const QString& traNumber, JournalDocument kind, const QString& receiptNumber);

// Whether the T.R.A.'s stored nets, prompt or held mark differ from what the computation keeps; traTable as
// for keepFigures. Reads only.
bool figuresDiffer(
    Database& db, const char* traTable, const QString& traNumber, const Computation& computation);

// Writes what a computation keeps of its T.R.A. into traTable: "TRA" on a connection to the transaction
// database, "korb.TRA" on a journal connection. Nothing at all when nothing differs; otherwise nets and
// prompt when they changed and the held mark as the computation decided.
void keepFigures(
    Database& db, const char* traTable, const QString& traNumber, const Computation& computation);

// Takes the transaction database's write lock on a journal connection inside a deferred transaction, before
// anything is read: a connection that first reads and then asks for the write lock can be refused at once
// when another writer waits, instead of queueing behind it.
void lockTransactionDatabase(Database& db);

} // namespace journal_sql

namespace statement_tables {

// Empties tra1 to tra5 and fills tra1 to tra4 from the figures of a computation, on its connection and
// inside its transaction.
void fill(Database& db, const AccountContext& context, const AccountFigures& figures, const QString& member,
    const QString& traNumber, JournalDocument kind, const QString& receiptNumber);

// FillCashBlock on an open journal connection, inside the caller's transaction.
void fillCashBlock(
    Database& db, const AccountContext& context, const QString& traNumber, const QString& suffix);

} // namespace statement_tables

} // namespace drav
