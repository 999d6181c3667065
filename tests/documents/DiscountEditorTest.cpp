/*
 * Tests the discount arithmetic, the checks on typed fields, and how ItemLines starts adding lines
 * and finds items. DiscountFormula takes a gross, a first percent, a divisor and a second percent:
 * first() takes the first percent of the gross, and second() applies the second percent to what is
 * left divided by the divisor. result() plus net() must give back the gross. The field checks turn
 * typed text into a value, a shown text and an optional warning. BeginAddingTest runs ItemLines
 * against a fixture branch.
 */
#include "documents/DiscountEditor.h"

#include "BranchFixture.h"
#include "documents/ItemLines.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"

#include <gtest/gtest.h>

using namespace drav;

namespace {

struct FormulaCase
{
    double gross, p1, divisor, p2;
    double first, rest, second, net;
};

class DiscountFormulaTest : public ::testing::TestWithParam<FormulaCase>
{
};

} // namespace

TEST_P(DiscountFormulaTest, TheTwoStepsAndTheResult)
{
    const FormulaCase& c = GetParam();
    const DiscountFormula f { c.gross, c.p1, c.divisor, c.p2 };
    EXPECT_DOUBLE_EQ(f.first(), c.first);
    EXPECT_DOUBLE_EQ(f.rest(), c.rest);
    EXPECT_DOUBLE_EQ(f.second(), c.second);
    EXPECT_DOUBLE_EQ(f.net(), c.net);
    // What the line receives and what is left make up the gross.
    EXPECT_DOUBLE_EQ(roundToCents(f.result() + f.net()), c.gross);
}

// Worked through the first case: 10% of 1,000 is 100, leaving 900, and 900 / 1.12 x 5% is
// 40.178..., kept as 40.18, so the net is 859.82. In the last case, 12.5% of 333.33 is 41.66625,
// rounded to 41.67, and 291.66 / 2 at 100% gives 145.83.
INSTANTIATE_TEST_SUITE_P(Cases, DiscountFormulaTest,
    ::testing::Values(FormulaCase { 1000, 10, 1.12, 5, 100, 900, 40.18, 859.82 },
        FormulaCase { 1000, 0, 1, 0, 0, 1000, 0, 1000 }, FormulaCase { 250, 100, 1, 50, 250, 0, 0, 0 },
        FormulaCase { 333.33, 12.5, 2, 100, 41.67, 291.66, 145.83, 145.83 }));

TEST(DiscountFormula, TheStepsReadAsTheEditorShowsThem)
{
    const DiscountFormula f { 1000, 10, 1.12, 5 };
    EXPECT_EQ(f.firstText(), QStringLiteral("1,000.00 x 10.00% = 100.00"));
    EXPECT_EQ(f.secondText(), QStringLiteral("900.00 / 1.12 x 5.00% = 40.18"));
    // The result is both steps added, 100 + 40.18.
    EXPECT_DOUBLE_EQ(f.result(), 140.18);
}

TEST(DiscountFields, OutOfRangeIsRefusedAndResetAnythingElseBecomesTheDefault)
{
    struct Case
    {
        bool divisor;
        const char* typed;
        double value;
        bool warned;
    };
    // A percent outside 0 to 100 is refused with a warning and reset to 0, and text that is no
    // number silently becomes 0. A divisor falls back to 1 the same way, and may go as low as 0.01
    // but not to 0.
    const Case cases[] = { { false, "10", 10, false }, { false, "100.5", 0, true },
        { false, "abc", 0, false }, { true, "0", 1, true }, { true, "0.01", 0.01, false },
        { true, "", 1, false }, { true, "101", 1, true } };
    for (const Case& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        const DiscountFieldCheck check
            = c.divisor ? checkDiscountDivisor(typed) : checkDiscountPercent(typed);
        EXPECT_DOUBLE_EQ(check.value, c.value) << c.typed;
        EXPECT_EQ(check.warning.has_value(), c.warned) << c.typed;
        // In every case the shown text is the stored value formatted as an amount, so after a
        // reset the field shows the default.
        EXPECT_EQ(check.shown, formatAmount(c.value)) << c.typed;
    }
    EXPECT_EQ(*checkDiscountDivisor(QStringLiteral("0")).warning,
        QStringLiteral("Only numeric values from 0.01 to 100 are allowed here."));
    EXPECT_EQ(*checkDiscountPercent(QStringLiteral("101")).warning,
        QStringLiteral("Only numeric values from 0 to 100 are allowed here."));
}

TEST(LineFields, EachNumberHasItsRange)
{
    struct Case
    {
        DocumentField field;
        const char* typed;
        const char* shown;
        bool warned;
    };
    // A negative price is refused, but a negative quantity is kept as typed; only a quantity far
    // out of range, such as -100,000,000, is refused. Text that is no number shows 0.00 with no
    // warning.
    const Case cases[] = { { DocumentField::Price, "-5", "0.00", true },
        { DocumentField::Price, "1250.5", "1,250.50", false }, { DocumentField::Price, "x", "0.00", false },
        { DocumentField::Quantity, "-3", "-3.00", false },
        { DocumentField::Quantity, "-100000000", "0.00", true },
        { DocumentField::Discount, "150", "0.00", true },
        { DocumentField::Discount, "12.5", "12.50", false } };
    for (const Case& c : cases) {
        const LineFieldCheck check = ItemLines::checkLineField(c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(check.shown, QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(check.warning.has_value(), c.warned) << c.typed;
    }
    // The line discount's warning is worded apart from the header discount's and adds a second
    // sentence.
    EXPECT_EQ(*ItemLines::checkLineField(DocumentField::Discount, QStringLiteral("150")).warning,
        QStringLiteral(
            "Only numeric values from 0 up to 100 are allowed here.\nPlease try again and be sure to "
            "enter a valid number, thank you."));
}

namespace {

class BeginAddingTest : public test::BranchFixture
{
};

} // namespace

// A delivery whose recdesc ends in the º mark counts as submitted: beginAdding strips the mark at
// once and says so in a message, while an unsubmitted one opens with no message.
TEST_F(BeginAddingTest, AddItemWithdrawsASubmissionAtOnce)
{
    const QString sub = QStringLiteral("\u00BA");
    addStockDocument("DR", "drno", QStringLiteral("000001"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA") + sub);
    addStockDocument("DR", "drno", QStringLiteral("000002"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA"));
    ItemLines lines(session, settings, prompter);
    const DocumentOutcome submitted = lines.beginAdding(RecordKind::Dr, QStringLiteral("000001"));
    EXPECT_TRUE(submitted.done());
    EXPECT_FALSE(submitted.message.isEmpty());
    EXPECT_EQ(korbText("SELECT recdesc FROM DR WHERE drno = '000001'"), QStringLiteral("ANNA"));
    const DocumentOutcome plain = lines.beginAdding(RecordKind::Dr, QStringLiteral("000002"));
    EXPECT_TRUE(plain.done());
    EXPECT_TRUE(plain.message.isEmpty());

    // Refused like any line change: nothing is withdrawn.
    addStockDocument("DR", "drno", QStringLiteral("000003"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA") + sub);
    // With the lock date set to March 5, 2026, the same call on 000003 is refused before anything
    // is written, so its mark stays.
    lockUntil(QDate(2026, 3, 5));
    EXPECT_FALSE(lines.beginAdding(RecordKind::Dr, QStringLiteral("000003")).done());
    EXPECT_EQ(korbText("SELECT recdesc FROM DR WHERE drno = '000003'"), QStringLiteral("ANNA") + sub);
}

TEST_F(BeginAddingTest, AnItemIsFoundByItsTypedOrScannedCode)
{
    ItemLines lines(session, settings, prompter);
    // A scanned form with a leading $ and trailing characters still finds its item, while a
    // nine-digit code that starts with a known code finds nothing, so matching is not by prefix.
    EXPECT_EQ(lines.item(QStringLiteral("10000011"))->name, QStringLiteral("LIPSTICK ROSE RED"));
    EXPECT_EQ(lines.item(QStringLiteral("$10000028XYZ"))->name, QStringLiteral("COLOGNE 100ML"));
    EXPECT_FALSE(lines.item(QStringLiteral("100000111")).has_value());
    EXPECT_FALSE(lines.item(QString()).has_value());
}

TEST_F(BeginAddingTest, TheItemListIsByNameAndByType)
{
    ItemLines lines(session, settings, prompter);
    // With an empty type the list holds all six items in name order; a type code narrows it, and a
    // type with no items gives an empty list.
    QStringList names;
    for (const ItemRow& item : lines.itemList(QString()))
        names << item.name;
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(names.size(), 6);
    const QList<ItemRow> health = lines.itemList(QStringLiteral("02"));
    ASSERT_EQ(health.size(), 1);
    EXPECT_EQ(health.first().code, QStringLiteral("10000158"));
    EXPECT_TRUE(lines.itemList(QStringLiteral("04")).isEmpty());
}
