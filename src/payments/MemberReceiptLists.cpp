/*
 * Reads one member's provisional receipts and submitted receipt pairs over a single read-only
 * connection, storing cashMode with the lists it selected.
 */
#include "payments/MemberReceiptLists.h"

#include "foundation/Database.h"
#include "records/TraStore.h"

namespace drav {

MemberReceiptLists MemberReceiptLists::read(
    const QString& transactionDatabase, const QString& memberCode, bool cashMode)
{
    Database db(transactionDatabase, Database::Mode::ReadOnly);
    MemberReceiptLists lists;
    lists.cashMode = cashMode;
    lists.provisional = ReceiptStore(db).memberReceipts(memberCode);
    lists.receipts = TraStore(db).submittedReceipts(memberCode, cashMode);
    return lists;
}

} // namespace drav
