#pragma once

#include "records/ReceiptStore.h"

#include <QList>
#include <QString>
#include <utility>

namespace drav {

// The receipt lists of the cashier's area for the member shown: the P.R.s, newest first, and the receipt
// numbers of the member's submitted T.R.A.s with the T.R.A. each prints, in one of two modes ("CASH Receipt
// No.": the cash T.R.A.s; "Trust Receipt No.": every submitted T.R.A.).
struct MemberReceiptLists
{
    QList<ReceiptListRow> provisional;
    QList<std::pair<QString, QString>> receipts; // (receipt number, T.R.A. number)
    bool cashMode = true;

    // Reads both lists from the transaction database.
    static MemberReceiptLists read(
        const QString& transactionDatabase, const QString& memberCode, bool cashMode);
};

} // namespace drav
