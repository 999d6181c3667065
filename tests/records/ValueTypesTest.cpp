/*
 * Tests the small value types. TraType and PaymentType must round trip through their exact stored
 * texts and reject any other spelling, and each TraType has its statement suffix. The test also
 * checks the cashier's payment order, the AccountState numbers, and how stored AccessLevel numbers
 * compare against the named levels.
 */
#include "records/AccessLevel.h"
#include "records/AccountState.h"
#include "records/PaymentType.h"
#include "records/TraType.h"

#include <QSet>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace drav {
namespace {

// ---- Stored texts

TEST(TraTypeText, StoredTextsRoundTrip)
{
    // OTC has no statement suffix; the other types use their text with a leading "-".
    const struct
    {
        TraType type;
        const char* text;
        std::optional<const char*> suffix;
    } rows[] = {
        { TraType::Otc, "OTC", std::nullopt },
        { TraType::Iou, "IOU", "-IOU" },
        { TraType::Cash, "CSH", "-CSH" },
    };
    for (const auto& row : rows) {
        const QString text = QString::fromLatin1(row.text);
        EXPECT_EQ(traTypeText(row.type), text);
        EXPECT_EQ(parseTraType(text), row.type) << row.text;
        const std::optional<QString> suffix
            = row.suffix ? std::optional(QString::fromLatin1(*row.suffix)) : std::nullopt;
        EXPECT_EQ(statementSuffix(row.type), suffix) << row.text;
    }
}

TEST(TraTypeText, OnlyTheExactStoredTextsParse)
{
    // Callers that accept lower case or blanks clean the text first; the parser itself is exact.
    for (const QString& text : { u"otc"_s, u" CSH"_s, u"IOU "_s, u"CASH"_s, u"O.T.C."_s, QString() })
        EXPECT_EQ(parseTraType(text), std::nullopt) << text.toStdString();
    // No type at all gives no suffix.
    EXPECT_EQ(statementSuffix(std::nullopt), std::nullopt);
}

TEST(PaymentTypeText, StoredTextsRoundTripInTheCashiersOrder)
{
    const struct
    {
        PaymentType type;
        const char* text;
        bool check;
    } rows[] = {
        { PaymentType::Cash, "CASH", false },
        { PaymentType::Check, "CHECK", true },
        { PaymentType::BadCheck, "CHECK (BAD)", true },
        { PaymentType::GiftCheck, "GIFT CHECK", false },
        { PaymentType::Rebates, "REBATES", false },
    };
    // paymentTypeOrder must hold exactly these rows in this order, so the row index also serves as
    // the position in that order.
    ASSERT_EQ(paymentTypeOrder().size(), static_cast<qsizetype>(std::size(rows)));
    for (qsizetype i = 0; i < paymentTypeOrder().size(); ++i) {
        const auto& row = rows[i];
        const QString text = QString::fromLatin1(row.text);
        EXPECT_EQ(paymentTypeOrder().at(i), row.type) << row.text;
        EXPECT_EQ(paymentTypeText(row.type), text);
        EXPECT_EQ(parsePaymentType(text), row.type) << row.text;
        // Only CHECK and CHECK (BAD) count as checks; GIFT CHECK does not.
        EXPECT_EQ(isCheck(row.type), row.check) << row.text;
    }
    // As with TraType, case, spacing or a missing blank makes the text fail to parse.
    for (const QString& text : { u"cash"_s, u"CHECK(BAD)"_s, u" CHECK"_s, u"CSH"_s, QString() })
        EXPECT_EQ(parsePaymentType(text), std::nullopt) << text.toStdString();
}

TEST(AccountStateNumber, NumbersAsReported)
{
    EXPECT_EQ(accountStateNumber(AccountState::Clear), 0);
    EXPECT_EQ(accountStateNumber(AccountState::PastDue), 1);
    EXPECT_EQ(accountStateNumber(AccountState::OverCreditLimit), 2);
}

// ---- Access levels

TEST(AccessLevelRules, NamedLevelsCompareAsTheStoredNumbers)
{
    // The thresholds are ScreenView at 1, Encoder at 3 and Supervisor at 4. Developer is matched
    // by is(), so only 5 passes. below() is the exact negation of atLeast() for every stored
    // number.
    const struct
    {
        int stored;
        bool encoder; // the cashier's module, T.R.A. entry
        bool supervisor;
        bool developer;
    } rows[] = {
        { 0, false, false, false },
        { 1, false, false, false },
        { 2, false, false, false },
        { 3, true, false, false },
        { 4, true, true, false },
        { 5, true, true, true },
    };
    for (const auto& row : rows) {
        const AccessLevel level(row.stored);
        EXPECT_EQ(level.number(), row.stored);
        EXPECT_EQ(level.atLeast(AccessLevel::Encoder), row.encoder) << row.stored;
        EXPECT_EQ(level.below(AccessLevel::Encoder), !row.encoder) << row.stored;
        EXPECT_EQ(level.atLeast(AccessLevel::Supervisor), row.supervisor) << row.stored;
        EXPECT_EQ(level.below(AccessLevel::Supervisor), !row.supervisor) << row.stored;
        EXPECT_EQ(level.is(AccessLevel::Developer), row.developer) << row.stored;
        EXPECT_EQ(level.atLeast(AccessLevel::ScreenView), row.stored >= 1) << row.stored;
    }
    // A default level equals None and ranks below ScreenView.
    EXPECT_EQ(AccessLevel(), AccessLevel(AccessLevel::None));
    EXPECT_FALSE(AccessLevel().atLeast(AccessLevel::ScreenView));
}

TEST(AccessLevelRules, AccountsHoldLevelsOneToFive)
{
    // Numbers on both sides of the range are tried, so only 1 to 5 pass; 0 is a valid level number
    // but not an account level.
    const QSet<int> valid { 1, 2, 3, 4, 5 };
    for (int n = -1; n <= 7; ++n)
        EXPECT_EQ(AccessLevel::isAccountLevel(n), valid.contains(n)) << n;
}

} // namespace
} // namespace drav
