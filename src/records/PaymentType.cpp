/*
 * Maps each payment type to its stored receipt text and back through one shared table, so both
 * directions read the same pairs; the cashier's stepping order is kept in a separate list.
 */
#include "records/PaymentType.h"

#include <array>

namespace drav {

using namespace Qt::StringLiterals;

namespace {

struct PaymentTypeName
{
    PaymentType type;
    QLatin1StringView text;
};

// One entry per enumerator: a type left out here would write as an empty text, and its text would
// never parse back.
constexpr std::array<PaymentTypeName, 5> PaymentTypeNames { {
    { PaymentType::Cash, "CASH"_L1 },
    { PaymentType::Check, "CHECK"_L1 },
    { PaymentType::BadCheck, "CHECK (BAD)"_L1 },
    { PaymentType::GiftCheck, "GIFT CHECK"_L1 },
    { PaymentType::Rebates, "REBATES"_L1 },
} };

} // namespace

QString paymentTypeText(PaymentType type)
{
    for (const PaymentTypeName& name : PaymentTypeNames)
        if (name.type == type)
            return name.text;
    return {};
}

// The match is exact and case-sensitive, so "cash" or " CASH" gives nothing.
std::optional<PaymentType> parsePaymentType(const QString& text)
{
    for (const PaymentTypeName& name : PaymentTypeNames)
        if (text == name.text)
            return name.type;
    return std::nullopt;
}

const QList<PaymentType>& paymentTypeOrder()
{
    // Built once on the first call; the returned reference stays valid for the rest of the
    // program.
    static const QList<PaymentType> order { PaymentType::Cash, PaymentType::Check, PaymentType::BadCheck,
        PaymentType::GiftCheck, PaymentType::Rebates };
    return order;
}

bool isCheck(PaymentType type)
{
    return type == PaymentType::Check || type == PaymentType::BadCheck;
}

} // namespace drav
