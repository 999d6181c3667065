#include "BranchFixture.h"
#include "documents/ItemLines.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"

#include <gtest/gtest.h>

using namespace drav;

TEST(LineFields, EachNumberHasItsRange)
{
    struct Case
    {
        DocumentField field;
        const char* typed;
        const char* shown;
        bool warned;
    };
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
    lockUntil(QDate(2026, 3, 5));
    EXPECT_FALSE(lines.beginAdding(RecordKind::Dr, QStringLiteral("000003")).done());
    EXPECT_EQ(korbText("SELECT recdesc FROM DR WHERE drno = '000003'"), QStringLiteral("ANNA") + sub);
}

TEST_F(BeginAddingTest, AnItemIsFoundByItsTypedOrScannedCode)
{
    ItemLines lines(session, settings, prompter);
    EXPECT_EQ(lines.item(QStringLiteral("10000011"))->name, QStringLiteral("LIPSTICK ROSE RED"));
    EXPECT_EQ(lines.item(QStringLiteral("$10000028XYZ"))->name, QStringLiteral("COLOGNE 100ML"));
    EXPECT_FALSE(lines.item(QStringLiteral("100000111")).has_value());
    EXPECT_FALSE(lines.item(QString()).has_value());
}

TEST_F(BeginAddingTest, TheItemListIsByNameAndByType)
{
    ItemLines lines(session, settings, prompter);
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
