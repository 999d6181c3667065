/*
 * Tests ItemLines editing the lines of documents stored in the fixture's transaction and library
 * databases. The tests cover the stock check and its formula, storing a line with its dated price
 * and rounded amounts, refusing out-of-range or unknown entries, sign rules for negative
 * quantities, withdrawing a submitted document when its lines change, refusals on imported, posted
 * or locked documents, and the OTC balance. Every call goes through lines(), which builds a new
 * ItemLines each time, so the only state between steps is in the databases, the settings and the
 * prompter's scripted answers. Results are read from each DocumentOutcome's message, field and
 * status, and from direct SQL through korbCount and korbText.
 */
#include "documents/ItemLines.h"

#include "BranchFixture.h"
#include "documents/DocumentHeaders.h"
#include "foundation/Database.h"

using namespace drav;

namespace {

// The recdesc suffix that marks a stock document or T.R.A. as submitted; sino values starting with
// it mark an imported record.
const QString Submitted = QStringLiteral("\u00BA");
// The item used by most tests; the fixture library names it LIPSTICK ROSE RED.
const QString Item = QStringLiteral("10000011");

class ItemLinesTest : public test::BranchFixture
{
protected:
    // Every test starts with member 000002 and an unsubmitted OTC T.R.A. 000100, which is the
    // document that lines are added to.
    ItemLinesTest()
    {
        addMember(QStringLiteral("000002"), QStringLiteral("SANTOS"), QStringLiteral("MARIA"),
            QStringLiteral("CRUZ"));
        addTra(QStringLiteral("000100"), QStringLiteral("000002"), QStringLiteral("OTC"),
            QStringLiteral("ANNA"));
    }

    // A new ItemLines is built on each call, so a check made after a change reads the change from
    // the databases.
    ItemLines lines() { return ItemLines(session, settings, prompter); }

    // 5 units delivered to the branch, 2 sent on to another outlet, 2 on a T.R.A. not yet submitted.
    void stockOfOne()
    {
        // These rows give the formula (5 + 0) - (2 + 2) = 1 at outlet 900001. The 5 comes from
        // submitted D.R. 000001. The first 2 is submitted STR 000001 leaving 900001, and the
        // second 2 is unsubmitted T.R.A. 000050. D.R. 000002 (unsubmitted) and D.R. 000003 (to
        // outlet 130002) are left out.
        addStockDocument("DR", "drno", QStringLiteral("000001"), QStringLiteral("900001"),
            QStringLiteral("130001"), QStringLiteral("ANNA") + Submitted);
        addLine("DRDetails", "drno", QStringLiteral("000001"), Item, 5);
        addStockDocument("STR", "strno", QStringLiteral("000001"), QStringLiteral("130002"),
            QStringLiteral("900001"), QStringLiteral("ANNA") + Submitted);
        addLine("STRDetails", "strno", QStringLiteral("000001"), Item, 2);
        addTra(QStringLiteral("000050"), QStringLiteral("000002"), QStringLiteral("OTC"),
            QStringLiteral("ANNA"));
        addLine("TRADetails", "trano", QStringLiteral("000050"), Item, 2);
        // Documents not submitted and other outlets do not count.
        addStockDocument("DR", "drno", QStringLiteral("000002"), QStringLiteral("900001"),
            QStringLiteral("130001"), QStringLiteral("ANNA"));
        addLine("DRDetails", "drno", QStringLiteral("000002"), Item, 50);
        addStockDocument("DR", "drno", QStringLiteral("000003"), QStringLiteral("130002"),
            QStringLiteral("130001"), QStringLiteral("ANNA") + Submitted);
        addLine("DRDetails", "drno", QStringLiteral("000003"), Item, 70);
    }

    // Builds a LineEntry from an item code, a quantity and a price code that defaults to "001".
    // Unit price and discount are left empty, in the same field order as the brace-built entries
    // further down.
    static LineEntry line(
        const QString& code, const QString& qty, const QString& priceCode = QStringLiteral("001"))
    {
        return LineEntry { code, priceCode, QString(), qty, QString() };
    }
};

} // namespace

TEST_F(ItemLinesTest, TheStockCheckHoldsAgainstWhatIsLeftAtTheOutlet)
{
    stockOfOne();
    const StockFigures figures = lines().availableQuantity(QStringLiteral("900001"), Item);
    EXPECT_DOUBLE_EQ(figures.available(), 1.0);
    EXPECT_EQ(figures.formula(), QStringLiteral("(5 + 0) - (2 + 2) = 1"));

    // A quantity of 2 is more than the 1 available, so the line is refused and the shortage
    // message is compared word for word.
    const DocumentOutcome refused
        = lines().addLine(RecordKind::Tra, QStringLiteral("000100"), line(Item, QStringLiteral("2")));
    EXPECT_EQ(refused.message,
        QStringLiteral("Note:\n\nAvaliable QTY for:\n\nLIPSTICK ROSE RED\nis only 1 item(s).\n\nThere's is a "
                       "shortage of stock this time."));
    // The 1 fits. After that the unsubmitted lines of T.R.A. 000100 count against stock too, so a
    // second 1 is refused and points at the Quantity field.
    EXPECT_TRUE(
        lines().addLine(RecordKind::Tra, QStringLiteral("000100"), line(Item, QStringLiteral("1"))).done());
    EXPECT_EQ(
        lines().addLine(RecordKind::Tra, QStringLiteral("000100"), line(Item, QStringLiteral("1"))).field,
        DocumentField::Quantity)
        << "nothing is left now";

    // Releasing at zero stock is an option; codes above 99999900 are never stock.
    settings.setSysOption(16, true);
    EXPECT_TRUE(
        lines().addLine(RecordKind::Tra, QStringLiteral("000100"), line(Item, QStringLiteral("2"))).done());
    settings.setSysOption(16, false);
    EXPECT_TRUE(lines()
                    .addLine(RecordKind::Tra, QStringLiteral("000100"),
                        line(QStringLiteral("99999980"), QStringLiteral("3")))
                    .done());
    // Three lines are stored: 1 and 2 of the item, and the 99999980 line.
    EXPECT_EQ(korbCount("SELECT count(*) FROM TRADetails WHERE trano = '000100'"), 3);
}

TEST_F(ItemLinesTest, ALineIsStoredWithItsDatedPriceAndAmounts)
{
    // Option 16 is set so that stock never refuses these lines.
    settings.setSysOption(16, true);
    // The scanned code "$10000028" is stored as 10000028. Price code 001 gives 185.5, so gross is
    // 185.5 × 3 = 556.5 and net with 10% off is 500.85.
    LineEntry e = line(QStringLiteral("$10000028"), QStringLiteral("3"));
    e.discount = QStringLiteral("10");
    ASSERT_TRUE(lines().addLine(RecordKind::Tra, QStringLiteral("000100"), e).done());
    const QList<ItemLine> stored = lines().lines(RecordKind::Tra, QStringLiteral("000100"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].itemCode, QStringLiteral("10000028"));
    EXPECT_EQ(stored[0].itemDesc, QStringLiteral("COLOGNE 100ML"));
    EXPECT_EQ(stored[0].priceDesc, QStringLiteral("REGULAR PRICE"));
    EXPECT_DOUBLE_EQ(stored[0].price.toDouble(), 185.5);
    EXPECT_DOUBLE_EQ(stored[0].grossAmount.toDouble(), 556.5);
    EXPECT_DOUBLE_EQ(stored[0].netAmount.toDouble(), 500.85);

    // "000" takes the typed price; a price code not valid on the document's date is unknown.
    LineEntry typed = line(QStringLiteral("10000158"), QStringLiteral("1"), QStringLiteral("000"));
    // Price code "000" takes this typed price, and the thousands separator is accepted.
    typed.unitPrice = QStringLiteral("1,250.00");
    ASSERT_TRUE(lines().addLine(RecordKind::Tra, QStringLiteral("000100"), typed).done());
    EXPECT_EQ(lines().lines(RecordKind::Tra, QStringLiteral("000100")).last().priceDesc,
        QStringLiteral("PRICE OVERRIDE"));
    EXPECT_EQ(lines()
                  .addLine(RecordKind::Tra, QStringLiteral("000100"),
                      line(QStringLiteral("10000158"), QStringLiteral("1"), QStringLiteral("002")))
                  .message,
        QStringLiteral("Price Code 002 not found in library database. Re-check entries."));
    // pricesOn shows that code 002 exists for this item on 2024-06-01, so the refusal above comes
    // from the document's date and not from a missing code.
    EXPECT_EQ(
        lines().pricesOn(QStringLiteral("10000158"), QDate(2024, 6, 1)).value(0).code, QStringLiteral("002"));

    {
        // The scope ends db before totals are read; it sets a 5% discount on the T.R.A. header.
        Database db(session.paths.transactionDatabase);
        db.exec("UPDATE TRA SET discount = 5 WHERE TRANo = '000100'");
    }
    // There are 2 lines, with qty 3 + 1 = 4. Gross is 556.50 + 1,250.00 = 1,806.50 and net is
    // 500.85 + 1,250.00 = 1,750.85. The header's 5% off net gives 1,663.3075, shown as 1,663.31.
    const QStringList expected
        = { QStringLiteral("Count: 2"), QStringLiteral("QTY: 4.00"), QStringLiteral("Gross: 1,806.50"),
              QStringLiteral("Net: 1,750.85"), QStringLiteral("Less 5.00% Discount: 1,663.31") };
    EXPECT_EQ(lines().totals(RecordKind::Tra, QStringLiteral("000100")).lines(), expected);
}

TEST_F(ItemLinesTest, NumbersOutsideTheirRangesAreRefused)
{
    struct Case
    {
        const char* name;
        LineEntry entry;
        QString message;
        DocumentField field;
    };
    const QString tryAgain
        = QStringLiteral("\nPlease try again and be sure to enter a valid number, thank you.");
    // Each refusal names the field that the editor should focus. The unknown code 4242 is echoed
    // padded to eight digits. The empty price code is echoed as nothing, which leaves two spaces
    // in the message.
    const Case cases[] = {
        { "zero", line(Item, QStringLiteral("0")),
            QStringLiteral("Zero QTY Value is not allowed here. Re-check entries."),
            DocumentField::Quantity },
        { "not a number", line(Item, QStringLiteral("two")),
            QStringLiteral("Only numeric values are allowed here. Re-check entries."),
            DocumentField::Quantity },
        { "huge", line(Item, QStringLiteral("100000000")),
            QStringLiteral("Only numeric values from -99999999 up to 99999999 are allowed here.") + tryAgain,
            DocumentField::Quantity },
        { "discount 150",
            LineEntry { Item, QStringLiteral("001"), {}, QStringLiteral("1"), QStringLiteral("150") },
            QStringLiteral("Only numeric values from 0 up to 100 are allowed here.") + tryAgain,
            DocumentField::Discount },
        { "negative override",
            LineEntry { Item, QStringLiteral("000"), QStringLiteral("-5"), QStringLiteral("1"), {} },
            QStringLiteral("Only numeric values from 0 up to 99999999 are allowed here.") + tryAgain,
            DocumentField::Price },
        { "unknown item", line(QStringLiteral("4242"), QStringLiteral("1")),
            QStringLiteral("Item Code 00004242 not found in library database. Re-check entries."),
            DocumentField::ItemCode },
        { "no price code", line(Item, QStringLiteral("1"), QString()),
            QStringLiteral("Price Code  not found in library database. Re-check entries."),
            DocumentField::PriceCode },
    };
    // Option 16 is set so that stock cannot be the reason for any of these refusals.
    settings.setSysOption(16, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentOutcome outcome = lines().addLine(RecordKind::Tra, QStringLiteral("000100"), c.entry);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.field, c.field);
    }
    // None of the refused entries left a row behind.
    EXPECT_EQ(korbCount("SELECT count(*) FROM TRADetails"), 0);
}

TEST_F(ItemLinesTest, NegativeQuantitiesAreReturnsOrDiscountsOfTrasOnly)
{
    settings.setSysOption(16, true);
    const QString tra = QStringLiteral("000100");
    // Once the item has a positive line on this T.R.A., a negative line of the same code is
    // refused as a duplicate.
    ASSERT_TRUE(lines().addLine(RecordKind::Tra, tra, line(Item, QStringLiteral("3"))).done());
    EXPECT_EQ(lines().addLine(RecordKind::Tra, tra, line(Item, QStringLiteral("-1"))).message,
        QStringLiteral("Warning!!!\n\nThere's already a POSITIVE entry of Item Code 10000011.\nDuplicate "
                       "entry of this Item Code is not allowed anymore."));

    // A return of another item is asked about; No leaves it out.
    prompter.boxAnswers = { false, true };
    EXPECT_EQ(
        lines().addLine(RecordKind::Tra, tra, line(QStringLiteral("10000028"), QStringLiteral("-2"))).status,
        DocumentOutcome::Status::Cancelled);
    EXPECT_EQ(prompter.shown.last(), QStringLiteral("Is this a Return of Purchase Transaction?"));
    EXPECT_TRUE(
        lines().addLine(RecordKind::Tra, tra, line(QStringLiteral("10000028"), QStringLiteral("-2"))).done());
    EXPECT_EQ(
        lines().addLine(RecordKind::Tra, tra, line(QStringLiteral("10000028"), QStringLiteral("1"))).message,
        QStringLiteral("Warning!!!\n\nThere's already a NEGATIVE entry of Item Code 10000028.\nDuplicate "
                       "entry of this Item Code is not allowed anymore."));

    // Discount lines need no question; 99999980 may appear with either sign; an item without a type may not.
    const int asked = int(prompter.shown.size());
    EXPECT_TRUE(
        lines().addLine(RecordKind::Tra, tra, line(QStringLiteral("99999990"), QStringLiteral("-1"))).done());
    EXPECT_EQ(prompter.shown.size(), asked);
    EXPECT_TRUE(
        lines().addLine(RecordKind::Tra, tra, line(QStringLiteral("99999980"), QStringLiteral("2"))).done());
    prompter.boxAnswers = { true };
    EXPECT_TRUE(
        lines().addLine(RecordKind::Tra, tra, line(QStringLiteral("99999980"), QStringLiteral("-2"))).done());
    EXPECT_EQ(
        lines().addLine(RecordKind::Tra, tra, line(QStringLiteral("10000999"), QStringLiteral("-1"))).message,
        QStringLiteral("Negative QTY is only allowed on T.R.A. Discounts. Re-check entries."));

    // Unsubmitted D.R. 000009 is used to show that negative quantities are refused outside
    // T.R.A.s.
    addStockDocument("DR", "drno", QStringLiteral("000009"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA"));
    EXPECT_EQ(
        lines().addLine(RecordKind::Dr, QStringLiteral("000009"), line(Item, QStringLiteral("-5"))).message,
        QStringLiteral("Negative QTY is only allowed on T.R.A. Transactions. Re-check entries."));
}

TEST_F(ItemLinesTest, ChangingTheLinesOfASubmittedDocumentWithdrawsIt)
{
    addStockDocument("DR", "drno", QStringLiteral("000009"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA") + Submitted);
    const auto recdesc = [this] { return korbText("SELECT recdesc FROM DR WHERE drno = '000009'"); };
    // The first added line withdraws the submitted D.R., which drops the mark from its recdesc.
    ASSERT_TRUE(
        lines().addLine(RecordKind::Dr, QStringLiteral("000009"), line(Item, QStringLiteral("4"))).done());
    EXPECT_EQ(recdesc(), QStringLiteral("ANNA"));
    ASSERT_TRUE(lines()
                    .addLine(RecordKind::Dr, QStringLiteral("000009"),
                        line(QStringLiteral("10000028"), QStringLiteral("4")))
                    .done());

    // This re-marks the D.R. as submitted; the update has no WHERE clause, so every D.R. row gets
    // the mark.
    Database(session.paths.transactionDatabase).exec("UPDATE DR SET recdesc = 'ANNA' || ?", Submitted);
    const qint64 first = lines().lines(RecordKind::Dr, QStringLiteral("000009")).first().rowId;
    // The two removeLine calls take the message answers in turn. The answer 3 cancels, leaving the
    // row and the mark in place, and the answer 2 removes the row.
    prompter.messageAnswers = { 3, 2 };
    EXPECT_EQ(lines().removeLine(RecordKind::Dr, QStringLiteral("000009"), first).outcome.status,
        DocumentOutcome::Status::Cancelled);
    EXPECT_TRUE(prompter.shown.last().startsWith(
        QStringLiteral("Selected Row Details...\n       Item Code: 10000011\n")));
    EXPECT_EQ(recdesc(), QStringLiteral("ANNA") + Submitted);
    const LineRemoval removal = lines().removeLine(RecordKind::Dr, QStringLiteral("000009"), first);
    ASSERT_TRUE(removal.outcome.done());
    // A removal asks for the editor to reopen and returns the removed line, so the caller can show
    // it.
    EXPECT_TRUE(removal.reopenEditor);
    EXPECT_EQ(removal.removed.itemCode, Item);
    EXPECT_EQ(recdesc(), QStringLiteral("ANNA"));
    EXPECT_EQ(korbCount("SELECT count(*) FROM DRDetails"), 1);

    Database(session.paths.transactionDatabase).exec("UPDATE DR SET recdesc = 'ANNA' || ?", Submitted);
    // The Yes answer confirms "Remove All Items"; every D.R. line goes and the mark is dropped
    // again.
    prompter.boxAnswers = { true };
    EXPECT_TRUE(lines().removeAllLines(RecordKind::Dr, QStringLiteral("000009")).done());
    EXPECT_EQ(prompter.shown.last(), QStringLiteral("Do you really want to Remove All Items?"));
    EXPECT_EQ(korbCount("SELECT count(*) FROM DRDetails"), 0);
    EXPECT_EQ(recdesc(), QStringLiteral("ANNA"));
}

TEST_F(ItemLinesTest, ImportedPostedAndLockedDocumentsKeepTheirLines)
{
    addStockDocument("DR", "drno", QStringLiteral("000009"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA"));
    // A sino starting with the mark makes this D.R. imported. Adding and removing are both
    // refused, with messages that name TRA/STR records.
    Database(session.paths.transactionDatabase)
        .exec("UPDATE DR SET sino = ? WHERE drno = '000009'", Submitted + QStringLiteral("000123"));
    EXPECT_EQ(
        lines().addLine(RecordKind::Dr, QStringLiteral("000009"), line(Item, QStringLiteral("1"))).message,
        QStringLiteral("You cannot ADD an Item to an Imported TRA/STR record."));
    EXPECT_EQ(lines().removeAllLines(RecordKind::Dr, QStringLiteral("000009")).message,
        QStringLiteral("You cannot REMOVE an Item from an Imported TRA/STR record."));

    addLine("TRADetails", "trano", QStringLiteral("000100"), Item, 1);
    // Posted lines make the whole T.R.A. unchangeable, and the refusal names its number.
    Database(session.paths.transactionDatabase).exec("UPDATE TRADetails SET posted = 1");
    EXPECT_EQ(lines().removeAllLines(RecordKind::Tra, QStringLiteral("000100")).message,
        QStringLiteral("T.R.A. No. 000100 is already posted and can no longer be changed."));

    Database(session.paths.transactionDatabase).exec("UPDATE TRADetails SET posted = 0");
    // Locking up to 2026-03-02 covers this T.R.A., so the refusal points at the Date field and its
    // one line stays.
    lockUntil(QDate(2026, 3, 2));
    EXPECT_EQ(lines().removeAllLines(RecordKind::Tra, QStringLiteral("000100")).field, DocumentField::Date);
    EXPECT_EQ(korbCount("SELECT count(*) FROM TRADetails"), 1);
}

// The 6th argument of addLine sets the line's unit amount, so these lines are worth 1000, 1000 and
// 200. Only submitted OTC T.R.A. 000001 counts, and the IOU T.R.A. does not. From it are taken the
// 300 OTC cash and the 25 rebate, but not the BAL cash or the check: 1000 - 300 - 25 = 675.
TEST_F(ItemLinesTest, TheOtcBalanceCountsSubmittedSalesLessCashAndRebates)
{
    addTra(QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("OTC"),
        QStringLiteral("ANNA") + Submitted);
    addLine("TRADetails", "trano", QStringLiteral("000001"), Item, 10, 100);
    addTra(QStringLiteral("000002"), QStringLiteral("000002"), QStringLiteral("IOU"),
        QStringLiteral("ANNA") + Submitted);
    addLine("TRADetails", "trano", QStringLiteral("000002"), Item, 10, 100);
    addLine("TRADetails", "trano", QStringLiteral("000100"), Item, 2, 100);
    {
        Database db(session.paths.transactionDatabase);
        db.exec("INSERT INTO OFR (orno, paycode, tradesc, charpay, amount) VALUES ('1', '000002', 'OTC', "
                "'CASH', 300), ('2', '000002', 'BAL', 'CASH', 50), ('3', '000002', 'OTC', 'CHECK', 70)");
        db.exec("INSERT INTO Rebates (fdcode, discamount) VALUES ('000002', 25)");
    }
    const OtcBalance balance = lines().otcBalance(QStringLiteral("000002"));
    EXPECT_DOUBLE_EQ(balance.balance.toDouble(), 675.0);
    // Unsubmitted T.R.A. 000100 adds 2 × 100 = 200 as the unposted part.
    EXPECT_DOUBLE_EQ(balance.unposted.toDouble(), 200.0);
    EXPECT_EQ(balance.text(), QStringLiteral("675.00 + 200.00 (Unposted T.R.A.) = 875.00"));
}

// The price typed and the amounts computed are stored as the grid shows them: to the centavo, judged on the
// decimal value (3.75 x 49.58 is 185.925 on paper, 185.92499999999998 in binary).
TEST_F(ItemLinesTest, PricesAndLineAmountsAreStoredToTheCentavo)
{
    // Decimal half-up decides each case. 10.005 is stored as 10.01, and 33.33 × 3 = 99.99 less
    // 12.5% is 87.49125, stored as 87.49. The grouped 99,999,999.004 is stored as 99999999. Whole
    // values read back as text with ".0".
    const struct
    {
        const char* price;
        const char* qty;
        const char* discount;
        const char* stored; // price|grossamount|netamount
    } cases[] = {
        { "49.58", "3.75", "", "49.58|185.93|185.93" },
        { "10.005", "1", "", "10.01|10.01|10.01" },
        { "0.10", "3", "", "0.1|0.3|0.3" },
        { "33.33", "3", "12.5", "33.33|99.99|87.49" },
        { "99,999,999.004", "1", "", "99999999.0|99999999.0|99999999.0" },
    };
    settings.setSysOption(16, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        LineEntry e = line(QStringLiteral("10000158"), QString::fromLatin1(c.qty), QStringLiteral("000"));
        e.unitPrice = QString::fromLatin1(c.price);
        e.discount = QString::fromLatin1(c.discount);
        const DocumentOutcome outcome = lines().addLine(RecordKind::Tra, QStringLiteral("000100"), e);
        ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
        // The newest row, by rowid, is the line just added.
        EXPECT_EQ(korbText("SELECT price || '|' || grossamount || '|' || netamount FROM TRADetails "
                           "ORDER BY rowid DESC LIMIT 1"),
            QString::fromLatin1(c.stored));
    }
}

// Unposted lines that cancel out leave nothing to show, whatever noise their sum carries.
TEST_F(ItemLinesTest, UnpostedLinesThatCancelOutAreNotShown)
{
    // In binary 0.1 + 0.2 - 0.3 is not exactly zero. The text still shows only 0.00, with no
    // unposted part.
    addLine("TRADetails", "trano", QStringLiteral("000100"), Item, 1, 0.1);
    addLine("TRADetails", "trano", QStringLiteral("000100"), Item, 1, 0.2);
    addLine("TRADetails", "trano", QStringLiteral("000100"), Item, -1, 0.3);
    const OtcBalance balance = lines().otcBalance(QStringLiteral("000002"));
    EXPECT_EQ(balance.text(), QStringLiteral("0.00"));
}
