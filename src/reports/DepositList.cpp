/*
 * Fills and reads deptemp, the work table behind the deposits list: PutDepTemp copies one batch's
 * month from the transaction database into it, then hands off to readDepTemp for the sorted rows.
 */
#include "reports/DepositList.h"

#include "foundation/Database.h"

namespace drav {

QList<DepositListRow> PutDepTemp(const QString& transactionDatabase, const QString& reportDatabase, int year,
    int month, DepositBatch batch)
{
    QList<DepositEntry> entries;
    {
        Database korb(transactionDatabase, Database::Mode::ReadOnly);
        entries = DepositStore(korb).batchEntries(year, month, batch);
    }
    Database db(reportDatabase);
    Transaction tx(db);
    // Clearing and refilling happen in one transaction, so the old rows never remain beside the
    // new ones.
    db.exec("DELETE FROM deptemp");
    Query insert(db, "INSERT INTO deptemp (dayz, bank, amount) VALUES (?, ?, ?)");
    for (const DepositEntry& e : entries) {
        insert.bind(1, e.date.day()).bind(2, e.bank).bind(3, e.amount);
        insert.exec();
        // Reset lets the one prepared insert be bound again for the next entry.
        insert.reset();
    }
    tx.commit();
    return readDepTemp(reportDatabase);
}

QList<DepositListRow> readDepTemp(const QString& reportDatabase)
{
    Database db(reportDatabase, Database::Mode::ReadOnly);
    Query q(db, "SELECT dayz, bank, amount FROM deptemp ORDER BY dayz, bank, amount");
    QList<DepositListRow> rows;
    while (q.next())
        rows << DepositListRow { int(q.integer(0)), q.text(1), q.number(2) };
    return rows;
}

} // namespace drav
