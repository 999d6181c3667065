#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace drav {

// How a payment was made, as a receipt row stores it (`OFR.charpay`).
enum class PaymentType {
    Cash,
    Check,
    BadCheck,
    GiftCheck,
    Rebates,
};

// The stored text: "CASH", "CHECK", "CHECK (BAD)", "GIFT CHECK", "REBATES".
QString paymentTypeText(PaymentType type);
// The type of a stored text, compared exactly (callers clean the text first); none for any other text.
std::optional<PaymentType> parsePaymentType(const QString& text);
// Every type in the order the cashier's type field steps through them.
const QList<PaymentType>& paymentTypeOrder();
// A check, good or bad: the only payments that may be dated after today.
bool isCheck(PaymentType type);

} // namespace drav
