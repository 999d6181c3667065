/*
 * Tests ItemLines in two groups. The first three tests call its static checks directly with no
 * database: the range check of a typed field, the rounding of a line's amounts and the reading of
 * an auto-discount answer. The later tests run on the branch fixture and build ItemLines from its
 * session, settings and prompter. They cover withdrawing a submission through beginAdding, asking
 * for the auto-discount again, looking up an item and listing items. The prompter gives back its
 * scripted answers in order and records each text it shows, and those recorded texts are what the
 * tests compare.
 */
#include "BranchFixture.h"
#include "documents/ItemLines.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"

#include <gtest/gtest.h>

using namespace drav;

TEST(LineFields, EachNumberHasItsRange)
{
    // tryAgain is the second line of every range warning, so each refused case expects its own
    // range sentence followed by this one.
    const QString tryAgain
        = QStringLiteral("\nPlease try again and be sure to enter a valid number, thank you.");
    struct Case
    {
        DocumentField field;
        const char* typed;
        const char* shown;
        QString warning; // empty: none
    };
    // Out-of-range values are shown as 0.00 and carry a warning. An unparsable price "x" also
    // shows 0.00 but has no warning. Quantity alone accepts negatives, down to -99999999, so -3
    // passes and -100000000 is refused. An accepted price is shown grouped to two decimals: 1250.5
    // becomes 1,250.50.
    const Case cases[] = {
        { DocumentField::Price, "-5", "0.00",
            QStringLiteral("Only numeric values from 0 up to 99999999 are allowed here.") + tryAgain },
        { DocumentField::Price, "1250.5", "1,250.50", {} },
        { DocumentField::Price, "x", "0.00", {} },
        { DocumentField::Quantity, "-3", "-3.00", {} },
        { DocumentField::Quantity, "-100000000", "0.00",
            QStringLiteral("Only numeric values from -99999999 up to 99999999 are allowed here.")
                + tryAgain },
        { DocumentField::Discount, "150", "0.00",
            QStringLiteral("Only numeric values from 0 up to 100 are allowed here.") + tryAgain },
        { DocumentField::Discount, "12.5", "12.50", {} },
    };
    for (const Case& c : cases) {
        const LineFieldCheck check = ItemLines::checkLineField(c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(check.shown, QString::fromLatin1(c.shown)) << c.typed;
        // The warning is optional, so nullopt is mapped to an empty string and compared with the
        // empty expected value that stands for no warning.
        EXPECT_EQ(check.warning.value_or(QString()), c.warning) << c.typed;
    }
}

TEST(LineFields, LineAmountsAreTakenToTheCentavo)
{
    struct Case
    {
        double price;
        double qty;
        double discount;
        double gross;
        double net;
    };
    // Gross is price × qty and net is gross less the discount percent, each rounded to the cent.
    // For example, 33.33 × 3 = 99.99, and 99.99 less 33.33% is 66.66. Also 100 × 3 = 300 less
    // 12.5% is 262.5, and 0.1 × 3 rounds to 0.3 even though its binary sum is 0.30000000000000004.
    const Case cases[] = {
        { 49.58, 3.75, 0, 185.93, 185.93 }, // 185.92499999999998 as a binary product
        { 33.33, 3, 33.33, 99.99, 66.66 },
        { 100, 3, 12.5, 300, 262.5 },
        { 140.18, -1, 0, -140.18, -140.18 },
        { 0.1, 3, 0, 0.3, 0.3 },
    };
    for (const Case& c : cases) {
        const LineAmounts amounts = ItemLines::lineAmounts(c.price, c.qty, c.discount);
        // The formatted strings check the value as displayed, while the two double checks compare
        // the stored amounts with the expected figures after roundToCents.
        EXPECT_EQ(formatAmount(amounts.gross), formatAmount(c.gross)) << c.price << " x " << c.qty;
        EXPECT_DOUBLE_EQ(amounts.gross.toDouble(), roundToCents(c.gross)) << c.price << " x " << c.qty;
        EXPECT_DOUBLE_EQ(amounts.net.toDouble(), roundToCents(c.net)) << c.price << " x " << c.qty;
    }
}

TEST(LineFields, TheAutoDiscountTakesAPercentFrom0To100)
{
    struct Case
    {
        std::optional<QString> typed;
        std::optional<double> discount;
        QString warning;
    };
    // A nullopt input is a cancelled question and gives neither a discount nor a warning, and
    // blank input does the same. Text that is not a number gets one warning and a number outside
    // 0..100 gets another. Both bounds are accepted, as the case of 100 shows.
    const Case cases[] = {
        { std::nullopt, std::nullopt, {} },
        { QStringLiteral("  "), std::nullopt, {} },
        { QStringLiteral("ten"), std::nullopt, QStringLiteral("Only numeric values are allowed here.") },
        { QStringLiteral("100.5"), std::nullopt,
            QStringLiteral("Only numeric values [0 to 100] are allowed here.") },
        { QStringLiteral("-2"), std::nullopt,
            QStringLiteral("Only numeric values [0 to 100] are allowed here.") },
        { QStringLiteral("7.5"), 7.5, {} },
        { QStringLiteral("100"), 100.0, {} },
    };
    for (const Case& c : cases) {
        const AutoDiscountAnswer answer = ItemLines::readAutoDiscount(c.typed);
        EXPECT_EQ(answer.discount, c.discount) << c.typed.value_or(QStringLiteral("<cancel>")).toStdString();
        EXPECT_EQ(answer.warning.value_or(QString()), c.warning)
            << c.typed.value_or(QStringLiteral("<cancel>")).toStdString();
    }
}

namespace {

// This empty subclass only groups the following tests under the BranchFixture's session, settings,
// prompter and databases.
class BeginAddingTest : public test::BranchFixture
{
};

} // namespace

TEST_F(BeginAddingTest, AddItemWithdrawsASubmissionAtOnce)
{
    // sub is the mark that these tests append to a document's recdesc to make that document count
    // as submitted.
    const QString sub = QStringLiteral("\u00BA");
    addStockDocument("DR", "drno", QStringLiteral("000001"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA") + sub);
    addStockDocument("DR", "drno", QStringLiteral("000002"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA"));
    ItemLines lines(session, settings, prompter);
    // On a submitted D.R., beginAdding finishes with a non-empty message and removes the mark from
    // recdesc right away, before any line changes.
    const DocumentOutcome submitted = lines.beginAdding(RecordKind::Dr, QStringLiteral("000001"));
    EXPECT_TRUE(submitted.done());
    EXPECT_FALSE(submitted.message.isEmpty());
    EXPECT_EQ(korbText("SELECT recdesc FROM DR WHERE drno = '000001'"), QStringLiteral("ANNA"));
    // An unsubmitted D.R. is also done, but gives no message.
    const DocumentOutcome plain = lines.beginAdding(RecordKind::Dr, QStringLiteral("000002"));
    EXPECT_TRUE(plain.done());
    EXPECT_TRUE(plain.message.isEmpty());

    // Refused like any line change: nothing is withdrawn.
    addStockDocument("DR", "drno", QStringLiteral("000003"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA") + sub);
    lockUntil(QDate(2026, 3, 5));
    EXPECT_FALSE(lines.beginAdding(RecordKind::Dr, QStringLiteral("000003")).done());
    EXPECT_EQ(korbText("SELECT recdesc FROM DR WHERE drno = '000003'"), QStringLiteral("ANNA") + sub);
}

TEST_F(BeginAddingTest, TheAutoDiscountIsAskedAgainAfterARefusal)
{
    const ItemLines items(session, settings, prompter);
    // The answers are used in turn: "x" is not numeric, "150" is out of range and "12.5" is
    // accepted. Each refusal shows its warning and then the question again, which gives the five
    // recorded texts.
    prompter.inputAnswers = { QStringLiteral("x"), QStringLiteral("150"), QStringLiteral("12.5") };
    EXPECT_EQ(items.askAutoDiscount(), 12.5);
    const QStringList expected = { QStringLiteral("Enter Percent Discount [0 to 100]:"),
        QStringLiteral("Only numeric values are allowed here."),
        QStringLiteral("Enter Percent Discount [0 to 100]:"),
        QStringLiteral("Only numeric values [0 to 100] are allowed here."),
        QStringLiteral("Enter Percent Discount [0 to 100]:") };
    EXPECT_EQ(prompter.shown, expected);
    // A single nullopt answer cancels the question, so askAutoDiscount returns nullopt and does
    // not ask again.
    prompter.inputAnswers = { std::nullopt };
    EXPECT_EQ(items.askAutoDiscount(), std::nullopt) << "a cancelled question leaves the line as it is";
}

TEST_F(BeginAddingTest, AnItemIsFoundByItsTypedOrScannedCode)
{
    ItemLines lines(session, settings, prompter);
    // A scanned form with a leading $ and trailing text, such as "$10000028XYZ", resolves to the
    // same item as the plain code. A nine-digit code and an empty code both find nothing.
    EXPECT_EQ(lines.item(QStringLiteral("10000011"))->name, QStringLiteral("LIPSTICK ROSE RED"));
    EXPECT_EQ(lines.item(QStringLiteral("$10000028XYZ"))->name, QStringLiteral("COLOGNE 100ML"));
    EXPECT_FALSE(lines.item(QStringLiteral("100000111")).has_value());
    EXPECT_FALSE(lines.item(QString()).has_value());
}

TEST_F(BeginAddingTest, TheItemListIsByNameAndByType)
{
    ItemLines lines(session, settings, prompter);
    QStringList names;
    // An empty type lists every item of the fixture library, which is six, in name order. Type
    // "02" narrows the list to one item and "04" to none.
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
