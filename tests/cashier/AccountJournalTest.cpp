/*
 * Tests the member account engine against seeded transaction, library and report databases: type
 * groups and discount brackets, monthly volume discounts, the journal lines and statement tables
 * that BuildJournal and ComputeAccount write, payment cut-offs, dues, line settlement and the
 * credit-limit state. Most tests first seed credit T.R.A.s, items and payments through the fixture
 * helpers. They then run a display or print context as of a date and read the results back with
 * report, reportRows and readJournal, or read the transaction database with korbText. Each run
 * replaces the journal tables the previous one wrote, as the three differing sums in
 * TheTraPrintCountsHeldAndUnsubmittedCreditTras show, so every check reads the report right after
 * the run it is about.
 */
#include "JournalFixture.h"
#include "foundation/Database.h"

using namespace drav;
using namespace drav::test;

namespace {

constexpr double Cent = 0.001;

// Default entry time of every seeded T.R.A. and payment; the computed T.R.A.'s entry time becomes
// the context's asOfTime.
const QTime Ten(10, 0);
const QDate Mar2(2026, 3, 2);
// The as-of date D of most tests, in the same month as Mar2.
const QDate Mar10(2026, 3, 10);

// A member's credit T.R.A., submitted, with one line of the given item.
struct Purchase
{
    // Held as a raw pointer, so the caller's buffer must outlive the buy call.
    const char* number;
    QDate date;
    QDate due;
    const char* item;
    // Used both as the T.R.A.'s credit amount and as the amount of its single item line.
    double net;
    // The prompt discount already stored on the T.R.A.
    double prompt;
};

// Adds shortcuts over the fixture's seed helpers, with member 000002 as the default member.
class AccountJournalTest : public JournalFixture
{
protected:
    void buy(const Purchase& p, const QString& member = QStringLiteral("000002"))
    {
        // The trailing Sub on the record description marks the T.R.A. as submitted; the dues view
        // needs this, and T.R.A. 000016 in CreditTrasOfOneDayAndDueDateMakeOneLine lacks it and is
        // left out.
        addTraRow(QString::fromLatin1(p.number), member, p.date, Ten, QStringLiteral("OTC"),
            QStringLiteral("ANNA") + Sub, p.due, p.net, p.prompt);
        // One item line of the same amount puts the purchase in the volume totals under its item's
        // type group.
        addItem(QString::fromLatin1(p.number), QString::fromLatin1(p.item), p.net);
    }
    // The cashier's display for the member as of D, for no document (nothing is written back).
    AccountFigures display(const QDate& asOf, const QString& member = QStringLiteral("000002"))
    {
        // The display context runs the dues view, which counts only submitted T.R.A.s.
        AccountContext c = displayContext(asOf);
        // An empty document number with Receipt as kind gives no T.R.A. to write nets or a prompt
        // back to, but the journal and statement tables in the report database are still rebuilt.
        return ComputeAccount(files, c, member, {}, JournalDocument::Receipt, {});
    }
};

} // namespace

TEST(TypeGroups, EveryTypeCodeFallsInItsGroupOrInNone)
{
    // A code is read as a number, ignoring leading zeros and surrounding spaces. 2 gives group 1,
    // 1 and 3 to 39 give group 2, 40 to 59 group 3, 60 to 79 group 4, and 81 to 99 group 5. 80, 0,
    // 100, empty and non-numeric codes give group 0.
    const struct
    {
        const char* code;
        int group;
    } cases[] = { { "2", 1 }, { "02", 1 }, { "1", 2 }, { "3", 2 }, { "39", 2 }, { "40", 3 }, { "59", 3 },
        { "60", 4 }, { "79", 4 }, { "80", 0 }, { "81", 5 }, { "99", 5 }, { "100", 0 }, { "0", 0 }, { "", 0 },
        { "X1", 0 }, { " 45 ", 3 } };
    for (const auto& c : cases)
        EXPECT_EQ(typeGroup(QString::fromLatin1(c.code)), c.group) << c.code;
}

// All five item lines belong to T.R.A. 000010: 600 + 250 + 75.5 = 925.5, while the type 80 line of
// 99 and the unlisted item of 10 add nothing.
TEST_F(AccountJournalTest, TypeTotalsAddEachLineToItsGroupAndLeaveOutTypeEightyAndUnknownItems)
{
    buy({ "000010", Mar2, QDate(2026, 4, 16), "10000158", 600, 0 }); // type 02: group 1
    addItem(QStringLiteral("000010"), QStringLiteral("10000011"), 250); // type 01: group 2
    addItem(QStringLiteral("000010"), QStringLiteral("20000045"), 75.5); // group 3
    addItem(QStringLiteral("000010"), QStringLiteral("20000080"), 99); // type 80: no group
    addItem(QStringLiteral("000010"), QStringLiteral("77777777"), 10); // not in the library
    const GroupTotals totals = TypeTotals(files, QStringLiteral("000010"));
    const GroupTotals expected { 600, 250, 75.5, 0, 0 };
    EXPECT_EQ(totals, expected);
    EXPECT_DOUBLE_EQ(groupSum(totals), 925.5);
}

TEST_F(AccountJournalTest, DiscountRatesComeFromTheBracketOfTheGroup)
{
    // Group 1's first bracket starts at exactly 5,000.00, so one centavo less gets no rate.
    EXPECT_DOUBLE_EQ(DiscountRate(files.libraryDatabase, 1, 5000), 0.05);
    EXPECT_DOUBLE_EQ(DiscountRate(files.libraryDatabase, 1, 4999.99), 0.0);
    EXPECT_DOUBLE_EQ(DiscountRate(files.libraryDatabase, 2, 1000), 0.10);
    // Group 4 has no bracket even at 50,000.
    EXPECT_DOUBLE_EQ(DiscountRate(files.libraryDatabase, 4, 50000), 0.0);
    // Below the first bracket the percent is absent instead of zero, which lets a statement tell
    // "no bracket" from 0 %.
    EXPECT_FALSE(discountPercent(files.libraryDatabase, 1, 10).has_value());
}

// Month total 10,000.00 in group 1 at 5 %: 10,000 / 1.12 x 0.05 = 446.43, none for status "2".
TEST_F(AccountJournalTest, MonthlyDiscountIsTheMonthsVolumeDiscountWithoutTax)
{
    // March holds 6,000 + 4,000 = 10,000; the February T.R.A. counts only for February.
    buy({ "000010", Mar2, QDate(2026, 4, 16), "10000158", 6000, 240 });
    buy({ "000011", QDate(2026, 3, 25), QDate(2026, 4, 20), "10000158", 4000, 160 });
    buy({ "000012", QDate(2026, 2, 25), QDate(2026, 4, 10), "10000158", 4000, 160 }); // another month
    const AccountContext c = displayContext(Mar10);
    EXPECT_DOUBLE_EQ(MonthlyDiscount(files, c, QStringLiteral("000002"), 3, 2026, false), 446.43);
    // The last argument set to true stands for status "2" and zeroes the discount.
    EXPECT_DOUBLE_EQ(MonthlyDiscount(files, c, QStringLiteral("000002"), 3, 2026, true), 0.0);
    EXPECT_DOUBLE_EQ(MonthlyDiscount(files, c, QStringLiteral("000002"), 2, 2026, false), 0.0);
    // The month matches but the year does not, so nothing is counted.
    EXPECT_DOUBLE_EQ(MonthlyDiscount(files, c, QStringLiteral("000002"), 3, 2025, false), 0.0);
}

// The discount still due on a month is its volume discount (446.43) less the prompts already given on its
// T.R.A.s, kept from 0.50 on and put on the month's largest line; payjournal keeps it whatever it is.
TEST_F(AccountJournalTest, TheDiscountStillDueSitsOnTheLargestLineOfTheMonth)
{
    const struct
    {
        // Prompts on the first T.R.A. are fixed at 240, so the amount still due is 446.43 − 240 −
        // secondPrompt.
        double secondPrompt;
        double journal;
        double payjournal;
    } cases[] = { { 160, 46.43, 46.43 }, { 205.94, 0, 0.49 }, { 205.93, 0.50, 0.50 }, { 300, 0, -93.57 } };
    for (const auto& c : cases) {
        // Both T.R.A. tables are emptied on every pass, so each case starts with only its own two
        // T.R.A.s.
        Database(files.transactionDatabase).exec("DELETE FROM TRA");
        Database(files.transactionDatabase).exec("DELETE FROM TRADetails");
        buy({ "000010", Mar2, QDate(2026, 4, 16), "10000158", 6000, 240 });
        buy({ "000011", QDate(2026, 3, 5), QDate(2026, 4, 20), "10000158", 4000, c.secondPrompt });
        // display rebuilds journal and payjournal, which the checks below read.
        display(Mar10);
        EXPECT_NEAR(
            report("SELECT promptdisc FROM journal WHERE duedate = '2026-04-16'").toDouble(), c.journal, Cent)
            << c.secondPrompt;
        EXPECT_NEAR(report("SELECT promptdisc FROM payjournal WHERE duedate = '2026-04-16'").toDouble(),
            c.payjournal, Cent)
            << c.secondPrompt;
        // The 4,000 line due 04/20 is not the month's largest line, so it never carries the
        // discount.
        EXPECT_EQ(report("SELECT promptdisc FROM journal WHERE duedate = '2026-04-20'").toDouble(), 0.0);
    }
}

TEST_F(AccountJournalTest, AMemberOfStatusTwoGetsNoVolumeDiscount)
{
    // Member 000003 is the status-"2" member; its stored prompt of 400 must not turn into a
    // discount.
    buy({ "000020", Mar2, QDate(2026, 4, 16), "10000158", 10000, 400 }, QStringLiteral("000003"));
    AccountContext c = displayContext(Mar2);
    const AccountFigures f
        = ComputeAccount(files, c, QStringLiteral("000003"), QStringLiteral("000020"), JournalDocument::Tra);
    // The figures flag the member as having no discount, and the journal below carries no prompt
    // discount at all.
    EXPECT_TRUE(f.noDiscount);
    EXPECT_DOUBLE_EQ(f.documentTotal.toDouble(), 10000);
    EXPECT_DOUBLE_EQ(f.promptDiscount.toDouble(), 0);
    EXPECT_FALSE(f.discountPercent[0].has_value());
    EXPECT_EQ(report("SELECT count(*) FROM journal WHERE promptdisc <> 0").toInt(), 0);
}

// credits 1,000.00, payment 953.57 and a discount still due of 46.43: paid in the as-of month; the same
// line bought in a month after the as-of month (an earlier year's) is not.
TEST_F(AccountJournalTest, ALineIsPaidWhenPaymentAndDiscountCoverItInTheCurrentMonthOnly)
{
    buy({ "000010", Mar2, QDate(2026, 4, 16), "10000158", 1000, 400 });
    // The second item raises the month to 10,000, making the volume discount 446.43; less the
    // stored 400, 46.43 is still due.
    addItem(QStringLiteral("000010"), QStringLiteral("10000158"), 9000); // month total 10,000.00
    // The third argument is the due date the payment is posted against; 953.57 + 46.43 = 1,000
    // covers the line.
    addPayment(QStringLiteral("00000001"), QStringLiteral("000002"), QDate(2026, 4, 16), QDate(2026, 3, 9),
        Ten, 953.57);
    AccountFigures f = display(Mar10);
    ASSERT_EQ(readJournal(files.reportDatabase).size(), 1);
    JournalLine line = readJournal(files.reportDatabase).first();
    EXPECT_TRUE(line.paid);
    // Once paid, the line shows the full 1,000 as payment and zero discount still due.
    EXPECT_DOUBLE_EQ(line.payment, 1000);
    EXPECT_DOUBLE_EQ(line.promptDisc, 0);
    EXPECT_DOUBLE_EQ(f.outstanding.toDouble(), 0);
    EXPECT_TRUE(f.dueSlots.isEmpty());

    // The T.R.A. moves to November 2025, a month number after the as-of March, so it counts as an
    // earlier year's month and its discount no longer applies.
    Database(files.transactionDatabase).exec("UPDATE TRA SET Dates = '2025-11-02', duedate = '2026-01-05'");
    // Moves the payment to the line's new due date so it still matches the line.
    Database(files.transactionDatabase).exec("UPDATE OFR SET duedate = '2026-01-05'");
    f = display(Mar10);
    line = readJournal(files.reportDatabase).first();
    // The line's months field now holds 11, the month of the moved purchase date.
    EXPECT_EQ(line.months, 11);
    EXPECT_FALSE(line.paid);
    // Without the discount, 46.43 stays unpaid, and a due date of 01/05 is past as of D.
    EXPECT_NEAR(f.outstanding.toDouble(), 46.43, Cent);
    EXPECT_EQ(f.accountState, AccountState::PastDue);
}

TEST_F(AccountJournalTest, CreditTrasOfOneDayAndDueDateMakeOneLine)
{
    // The four submitted credit T.R.A.s due 04/16 (300, 200.25, 100 and 50) merge into one journal
    // line of 650.25, even across days and months.
    buy({ "000010", Mar2, QDate(2026, 4, 16), "10000011", 300, 0 });
    buy({ "000011", Mar2, QDate(2026, 4, 16), "10000011", 200.25, 0 });
    buy({ "000012", QDate(2026, 3, 3), QDate(2026, 4, 16), "10000011", 100, 0 }); // same due date, later day
    buy({ "000013", QDate(2026, 1, 20), QDate(2026, 4, 16), "10000011", 50, 0 }); // an earlier month
    // Cash T.R.A.s create no receivable.
    addTraRow(QStringLiteral("000014"), QStringLiteral("000002"), Mar2, Ten, QStringLiteral("CSH"),
        QStringLiteral("ANNA") + Sub, QDate(2026, 4, 16), 999); // cash: no receivable
    addTraRow(QStringLiteral("000015"), QStringLiteral("000002"), Mar2, Ten, QStringLiteral("OTC"),
        QStringLiteral("ANNA") + Sub, QDate(2026, 4, 16), 999, -1, QStringLiteral("000099"));
    addTraRow(QStringLiteral("000016"), QStringLiteral("000002"), Mar2, Ten, QStringLiteral("OTC"),
        QStringLiteral("ANNA"), QDate(2026, 4, 16), 999); // not submitted: not in the dues view
    // BuildJournal alone writes the journal tables without computing the account figures.
    BuildJournal(files, displayContext(Mar10), QStringLiteral("000002"), JournalDocument::Tra);
    EXPECT_EQ(reportRows("SELECT months, credits FROM journal"), (QList<QVariantList> { { 1, 650.25 } }));
    // journal2 keeps one row per purchase day and due date: 03/02, 03/03 and 01/20.
    EXPECT_EQ(reportRows("SELECT count(*) FROM journal2"), (QList<QVariantList> { { 3 } }));
    EXPECT_EQ(report("SELECT paid FROM journal").toInt(), 0);
}

// Payments against a line due 04/16: what counts when payments are cut at 03/10 10:00 and at any date.
TEST_F(AccountJournalTest, BadChecksAndPaymentsWithoutRecordNeverCountPostDatedChecksAlways)
{
    const QDate due(2026, 4, 16);
    buy({ "000010", Mar2, due, "10000011", 1000, 0 });
    const QString m = QStringLiteral("000002");
    // Counted with the cut at D 10:00: 100 on 03/03.
    addPayment(QStringLiteral("00000001"), m, due, QDate(2026, 3, 3), Ten, 100);
    // A bad check is never counted.
    addPayment(QStringLiteral("00000002"), m, due, QDate(2026, 3, 4), Ten, 50, QStringLiteral("CHECK (BAD)"));
    // The 70 entered with BAL is left out under both cuts.
    addPayment(QStringLiteral("00000003"), m, due, QDate(2026, 3, 4), QTime(11, 0), 70,
        QStringLiteral("CASH"), QStringLiteral("BAL"));
    // A post-dated check of 200 counts even though it falls after D.
    addPayment(QStringLiteral("00000004"), m, due, QDate(2026, 3, 20), Ten, 200, QStringLiteral("check"));
    // A cash payment after D counts only when payments at any date are allowed.
    addPayment(QStringLiteral("00000005"), m, due, QDate(2026, 3, 20), Ten, 30);
    addPayment(QStringLiteral("00000006"), m, due, Mar10, QTime(11, 0), 10); // on D after T
    // The 5 at 09:00 on D counts, but its surcharge of 40 adds nothing to payment.
    addPayment(QStringLiteral("00000007"), m, due, Mar10, QTime(9, 0), 5, QStringLiteral("CASH"),
        QStringLiteral("OTC"), 0, 40); // surcharges are not payments
    AccountContext c = displayContext(Mar10);
    // asOfTime is set explicitly, so the 11:00 payment on D falls after the cut.
    c.asOfTime = Ten;
    c.paymentsAtAnyDate = false;
    BuildJournal(files, c, m, JournalDocument::Tra);
    EXPECT_DOUBLE_EQ(report("SELECT payment FROM journal").toDouble(), 100 + 200 + 5);
    EXPECT_DOUBLE_EQ(report("SELECT payment FROM payjournal").toDouble(), 100 + 200 + 5);
    c.paymentsAtAnyDate = true;
    BuildJournal(files, c, m, JournalDocument::Tra);
    // Adds the 30 and the 10 that were cut before: 345 in all.
    EXPECT_DOUBLE_EQ(report("SELECT payment FROM journal").toDouble(), 100 + 200 + 30 + 10 + 5);
    // The counted payments group as 03/03 10:00, 03/20 10:00 (the 200 and the 30 together), 03/10
    // 11:00 and 03/10 09:00.
    EXPECT_EQ(report("SELECT count(*) FROM payment2").toInt(), 4) << "one group per due date, date and time";
}

// A T.R.A. entered on D later than the computed one is out of the volume totals and the journal; its
// stored prompt still enters the prompt table.
TEST_F(AccountJournalTest, ALaterTraOfTheSameDayIsLeftOutButItsPromptCounts)
{
    addTraRow(QStringLiteral("000010"), QStringLiteral("000002"), Mar10, Ten, QStringLiteral("OTC"),
        QStringLiteral("ANNA") + Sub, QDate(2026, 4, 24), 600, 0);
    addItem(QStringLiteral("000010"), QStringLiteral("10000011"), 600);
    // Entered on D at 15:30, after the computed T.R.A.'s 10:00.
    addTraRow(QStringLiteral("000011"), QStringLiteral("000002"), Mar10, QTime(15, 30), QStringLiteral("OTC"),
        QStringLiteral("ANNA") + Sub, QDate(2026, 4, 25), 500, 20);
    addItem(QStringLiteral("000011"), QStringLiteral("10000011"), 500);
    AccountContext c = displayContext(Mar10);
    const AccountFigures f
        = ComputeAccount(files, c, QStringLiteral("000002"), QStringLiteral("000010"), JournalDocument::Tra);
    // Computing for T.R.A. 000010 takes its entry time as the cut.
    EXPECT_EQ(c.asOfTime, Ten);
    // Index 1 is group 2, where item 10000011 falls; only the 600 of the earlier T.R.A. is
    // counted.
    EXPECT_DOUBLE_EQ(f.monthToDate[1], 600);
    EXPECT_DOUBLE_EQ(f.yearToDate[1], 600);
    EXPECT_EQ(reportRows("SELECT duedate FROM journal"),
        (QList<QVariantList> { { QStringLiteral("2026-04-24") } }));
    // The later T.R.A. stays out of the journal, but its stored prompt of 20 is still summed in
    // the prompt table.
    EXPECT_EQ(report("SELECT sum(prompts) FROM prompt").toDouble(), 20);
}

// The statement figures of a credit T.R.A. and the write-back of its nets and prompt.
TEST_F(AccountJournalTest, TheStatementFiguresOfACreditTra)
{
    // The February purchase of 700, with 200 paid against its 03/27 due date, leaves the previous
    // balance of 500.
    buy({ "000009", QDate(2026, 2, 10), QDate(2026, 3, 27), "10000011", 700, 0 });
    addPayment(QStringLiteral("00000001"), QStringLiteral("000002"), QDate(2026, 3, 27), QDate(2026, 3, 1),
        Ten, 200);
    addTraRow(QStringLiteral("000010"), QStringLiteral("000002"), Mar10, Ten, QStringLiteral("OTC"),
        QStringLiteral("ANNA") + Sub, QDate(2026, 4, 24), 0);
    addItem(QStringLiteral("000010"), QStringLiteral("10000011"), 1120); // group 2: 10 % from 1,000.00
    addItem(QStringLiteral("000010"), QStringLiteral("10000158"), 560); // group 1: no bracket below 5,000
    AccountContext c = printContext(Mar10);
    // The first run writes the nets and prompt back to the T.R.A.; the second run's figures are
    // the ones checked.
    ComputeAccount(files, c, QStringLiteral("000002"), QStringLiteral("000010"), JournalDocument::Tra);
    const AccountFigures f
        = ComputeAccount(files, c, QStringLiteral("000002"), QStringLiteral("000010"), JournalDocument::Tra);
    EXPECT_DOUBLE_EQ(f.documentTotal.toDouble(), 1680);
    EXPECT_DOUBLE_EQ(f.promptDiscount.toDouble(), 100); // 1,120 / 1.12 x 0.10
    EXPECT_DOUBLE_EQ(f.netInvoice.toDouble(), 1580);
    EXPECT_EQ(f.discountPercent[1], 10.0);
    EXPECT_FALSE(f.discountPercent[0].has_value());
    EXPECT_DOUBLE_EQ(f.creditLimit->toDouble(), 5000);
    // 500 previous balance plus the 1,580 net invoice; 5,000 − 2,080 leaves 2,920 available.
    EXPECT_DOUBLE_EQ(f.outstanding.toDouble(), 500 + 1580);
    EXPECT_DOUBLE_EQ(f.previousBalance.toDouble(), 500);
    EXPECT_DOUBLE_EQ(f.amountAdded.toDouble(), 1580);
    EXPECT_DOUBLE_EQ(f.currentBalance.toDouble(), 2080);
    EXPECT_DOUBLE_EQ(f.availableCredit.toDouble(), 2920);
    ASSERT_EQ(f.dueSlots.size(), 2);
    // Slots come in due-date order: 03/27 with 500, then 04/24 with 1,580.
    EXPECT_EQ(f.dueSlots[0].dueDate, QDate(2026, 3, 27));
    EXPECT_DOUBLE_EQ(f.dueSlots[0].amountDue.toDouble(), 500);
    EXPECT_EQ(f.accountState, AccountState::Clear);
    EXPECT_EQ(korbText("SELECT nets || '/' || prompt FROM TRA WHERE TRANo = '000010'"),
        QStringLiteral("1580.0/100.0"));
    EXPECT_EQ(korbText("SELECT recdesc FROM TRA WHERE TRANo = '000010'"), QStringLiteral("ANNA") + Sub);

    // The statement tables of the same run.
    EXPECT_EQ(
        reportRows("SELECT ycl, total, discount, invoiceamt, pab, ati, cab, aclao, sop1, sop11, sop2, sop12, "
                   "sop3 FROM tra4"),
        (QList<QVariantList> { { 5000.0, 1680.0, 100.0, 1580.0, 500.0, 1580.0, 2080.0, 2920.0,
            QStringLiteral("2026-03-27"), 500.0, QStringLiteral("2026-04-24"), 1580.0, QVariant() } }));
    // ytddps for group 2 is 700 + 1,120 = 1,820 because the February purchase falls in the same
    // year; group 1 has no bracket, so its discount is null.
    EXPECT_EQ(
        reportRows("SELECT orders, types, ctddps, discount, ytddps, invoice FROM tra3 WHERE orders <= 2 "
                   "ORDER BY orders"),
        (QList<QVariantList> { { 1, QStringLiteral("HEALTH"), 560.0, QVariant(), 560.0, 560.0 },
            { 2, QStringLiteral("REGULAR"), 1120.0, 10.0, 1820.0, 1120.0 } }));
    // Rows of orders 3 exist with zero amounts.
    EXPECT_EQ(reportRows("SELECT count(*), min(ctddps) FROM tra3 WHERE orders = 3"),
        (QList<QVariantList> { { 2, 0.0 } }));
    EXPECT_EQ(reportRows("SELECT FDName, Address, FDNumber, Location, TRANo, Dates, Times FROM tra1"),
        (QList<QVariantList> { { QStringLiteral("DELA CRUZ, JUAN D."), QStringLiteral("12 RIZAL ST."),
            QStringLiteral("000002"), QStringLiteral("MAIN BRANCH"), QStringLiteral("000010"),
            QStringLiteral("2026-03-10"), QStringLiteral("10:00:00") } }));
}

// The print path runs the computation twice; any later run gives the same figures as the second.
TEST_F(AccountJournalTest, RunsAfterTheWriteBackGiveTheSameFigures)
{
    buy({ "000009", QDate(2026, 3, 1), QDate(2026, 4, 15), "10000158", 4000, 0 });
    addTraRow(QStringLiteral("000010"), QStringLiteral("000002"), Mar10, Ten, QStringLiteral("OTC"),
        QStringLiteral("ANNA"), QDate(2026, 4, 24), 0);
    addItem(QStringLiteral("000010"), QStringLiteral("10000158"), 2000);
    // Within the limit: an over-limit run would hold the T.R.A., and a held T.R.A. leaves the volume totals.
    Database(files.transactionDatabase).exec("UPDATE MEMBERS SET credits = 50000 WHERE IDNo = '000002'");
    auto run = [&] {
        AccountContext c = printContext(Mar10);
        const AccountFigures f = ComputeAccount(
            files, c, QStringLiteral("000002"), QStringLiteral("000010"), JournalDocument::Tra);
        return std::make_pair(f,
            reportRows("SELECT months, duedate, credits, payment, promptdisc, paid FROM "
                       "journal ORDER BY duedate"));
    };
    // The first run is the one that writes nets and prompt back to the T.R.A., so its figures are
    // not compared.
    run();
    const auto second = run();
    const auto third = run();
    EXPECT_EQ(second.second, third.second);
    EXPECT_DOUBLE_EQ(second.first.netInvoice.toDouble(), third.first.netInvoice.toDouble());
    EXPECT_DOUBLE_EQ(second.first.currentBalance.toDouble(), third.first.currentBalance.toDouble());
    EXPECT_EQ(third.first.accountState, AccountState::Clear);
    EXPECT_DOUBLE_EQ(
        second.first.promptDiscount.toDouble(), 89.29); // 2,000 / 1.12 x 0.05 (month total 6,000)
    EXPECT_DOUBLE_EQ(second.first.netInvoice.toDouble(), 1910.71);
    // The month's 267.86 less the 89.29 given on the T.R.A., on the month's largest line.
    EXPECT_NEAR(
        report("SELECT promptdisc FROM journal WHERE duedate = '2026-04-15'").toDouble(), 178.57, Cent);
}

TEST_F(AccountJournalTest, SmallUnpaidAmountsPrintAsZeroAndAnEighthDueDateHasNoSlot)
{
    // Eight T.R.A.s of 100 each, due 04/01 through 04/08. qPrintable's buffer lives until buy
    // returns.
    for (int i = 0; i < 8; ++i)
        buy({ qPrintable(QStringLiteral("00002%1").arg(i)), QDate(2026, 3, 1), QDate(2026, 4, 1 + i),
            "10000011", 100, 0 });
    // 99.6 leaves 0.40 on the 04/01 line.
    addPayment(QStringLiteral("00000001"), QStringLiteral("000002"), QDate(2026, 4, 1), QDate(2026, 3, 2),
        Ten, 99.6);
    const AccountFigures f = display(Mar10);
    // The 04/01 line still counts as unpaid, yet its slot prints 0; the seven slots leave out the
    // eighth due date.
    EXPECT_EQ(f.unpaidDueDates, 8);
    ASSERT_EQ(f.dueSlots.size(), 7);
    EXPECT_DOUBLE_EQ(f.dueSlots[0].amountDue.toDouble(), 0);
    EXPECT_DOUBLE_EQ(f.dueSlots[6].amountDue.toDouble(), 100);
    // 700 for the seven untouched lines plus the 0.40 that remains.
    EXPECT_NEAR(f.outstanding.toDouble(), 700.40, Cent);
    // The 0.40 does not make the account past due as of D, since every due date is in April.
    EXPECT_EQ(f.accountState, AccountState::Clear);
}

TEST_F(AccountJournalTest, PastDueOverridesOverTheCreditLimit)
{
    // 3,000 + 2,500 = 5,500 goes over the 5,000 limit.
    buy({ "000010", QDate(2026, 1, 5), QDate(2026, 3, 9), "10000011", 3000, 0 });
    buy({ "000011", QDate(2026, 3, 1), QDate(2026, 4, 16), "10000011", 2500, 0 });
    // On 03/09 the 03/09 due date is not yet past, so only the limit shows.
    EXPECT_EQ(display(QDate(2026, 3, 9)).accountState, AccountState::OverCreditLimit);
    // One day later the same line is past due, and that state takes precedence over the limit.
    EXPECT_EQ(display(Mar10).accountState, AccountState::PastDue);
}

// As of Monday 03/09/2026 a line due on Sunday 03/08 is not past due, one due on Saturday 03/07 is.
TEST_F(AccountJournalTest, DuesCountASundayDueDateAsTheMondayAfter)
{
    buy({ "000010", QDate(2026, 1, 5), QDate(2026, 3, 8), "10000011", 300, 0 });
    buy({ "000011", QDate(2026, 1, 6), QDate(2026, 3, 7), "10000011", 200, 0 });
    addPayment(
        QStringLiteral("00000001"), QStringLiteral("000002"), QDate(2026, 3, 7), QDate(2026, 3, 1), Ten, 50);
    // display rebuilds the journal, and PutDues then reads it from the report database.
    display(QDate(2026, 3, 9));
    const Dues dues = PutDues(files.reportDatabase, QDate(2026, 3, 9));
    EXPECT_DOUBLE_EQ(dues.credit.toDouble(), 500);
    EXPECT_DOUBLE_EQ(dues.payment.toDouble(), 50);
    EXPECT_DOUBLE_EQ(dues.balance.toDouble(), 450);
    // As of 03/09 only the 03/07 line is past due: 200 − 50 = 150.
    EXPECT_DOUBLE_EQ(dues.pastDueCredit.toDouble(), 200);
    EXPECT_DOUBLE_EQ(dues.pastDuePayment.toDouble(), 50);
    EXPECT_DOUBLE_EQ(dues.pastDueBalance.toDouble(), 150);
    // As of 03/10 the Sunday 03/08 line is also past due: 450.
    EXPECT_DOUBLE_EQ(PutDues(files.reportDatabase, Mar10).pastDueBalance.toDouble(), 450);
}

// A line with credits 1,000.00, payment 200.00 and prompt discount 50.00; surcharge 2 %.
TEST_F(AccountJournalTest, SettlingALineOnAPaymentDate)
{
    const struct
    {
        QDate due;
        QDate paid;
        LineStatus status;
        double amountDue;
        double discount;
        double surcharge;
    } cases[] = {
        { QDate(2016, 3, 13), QDate(2016, 3, 14), LineStatus::OnTime, 750, 50, 0 }, // a Sunday
        { QDate(2016, 3, 13), QDate(2016, 3, 13), LineStatus::Advance, 750, 50, 0 },
        { QDate(2016, 3, 14), QDate(2016, 3, 14), LineStatus::OnTime, 750, 50, 0 },
        { QDate(2016, 3, 10), QDate(2016, 3, 14), LineStatus::PastDue, 800, 0, 16 },
        { QDate(2016, 3, 13), QDate(2016, 3, 15), LineStatus::PastDue, 800, 0, 16 },
    };
    for (const auto& c : cases) {
        // A line from month 3 with credits 1,000, payment 200, prompt discount 50, not yet paid.
        JournalLine line { 3, c.due, 1000, 200, 50, false };
        // On time or in advance, 1,000 − 200 − 50 = 750 is due with the discount. Past due, the
        // discount is lost: 800, plus a 2 % surcharge of 16.
        const Settlement s = SettleLine(line, c.paid, files.libraryDatabase);
        EXPECT_EQ(s.status, c.status)
            << qPrintable(c.due.toString(Qt::ISODate)) << " " << qPrintable(c.paid.toString(Qt::ISODate));
        EXPECT_DOUBLE_EQ(s.amountDue.toDouble(), c.amountDue);
        EXPECT_DOUBLE_EQ(s.promptDiscount.toDouble(), c.discount);
        EXPECT_DOUBLE_EQ(s.surchargeRate, 0.02);
        EXPECT_DOUBLE_EQ(s.surcharge.toDouble(), c.surcharge);
    }
    EXPECT_EQ(lineStatusText(LineStatus::PastDue), QStringLiteral("Past Due"));
    EXPECT_EQ(lineStatusText(LineStatus::OnTime), QStringLiteral("On Time"));
}

TEST_F(AccountJournalTest, AMemberWithoutTrasHasAnEmptyJournal)
{
    // Member 000003 has no T.R.A.s, so available credit equals the whole 5,000 limit.
    const AccountFigures f = display(Mar10, QStringLiteral("000003"));
    EXPECT_TRUE(readJournal(files.reportDatabase).isEmpty());
    EXPECT_DOUBLE_EQ(f.outstanding.toDouble(), 0);
    EXPECT_DOUBLE_EQ(f.availableCredit.toDouble(), 5000);
    EXPECT_EQ(f.accountState, AccountState::Clear);
}

TEST(AccountContexts, TheFiltersFollowTheCaller)
{
    const struct
    {
        // The dues view restricts both filters to submitted T.R.A.s. Otherwise the volume takes
        // T.R.A.s that are not held, and the journal credits take any T.R.A. only for a non-cash
        // T.R.A. print without payments at any date.
        bool duesView;
        bool anyDate;
        bool cash;
        JournalDocument kind;
        TraFilter volume;
        TraFilter credits;
    } cases[] = {
        { true, true, false, JournalDocument::Tra, TraFilter::SubmittedOnly, TraFilter::SubmittedOnly },
        { true, false, true, JournalDocument::Tra, TraFilter::SubmittedOnly, TraFilter::SubmittedOnly },
        { false, false, false, JournalDocument::Tra, TraFilter::NotHeld, TraFilter::Any }, // the T.R.A. print
        { false, false, true, JournalDocument::Tra, TraFilter::NotHeld, TraFilter::NotHeld },
        { false, false, false, JournalDocument::Receipt, TraFilter::NotHeld, TraFilter::NotHeld },
        { false, true, false, JournalDocument::Tra, TraFilter::NotHeld, TraFilter::NotHeld },
    };
    for (const auto& c : cases) {
        AccountContext context;
        context.duesView = c.duesView;
        context.paymentsAtAnyDate = c.anyDate;
        context.cashDocument = c.cash;
        EXPECT_EQ(context.volumeFilter(), c.volume);
        EXPECT_EQ(context.journalCreditFilter(c.kind), c.credits);
    }
}

// The T.R.A. print counts every credit T.R.A. of the member, held or not; the cashier's display only the
// submitted ones.
TEST_F(AccountJournalTest, TheTraPrintCountsHeldAndUnsubmittedCreditTras)
{
    buy({ "000010", Mar2, QDate(2026, 4, 16), "10000011", 300, 0 });
    // The trailing * marks this T.R.A. as held.
    addTraRow(QStringLiteral("000011"), QStringLiteral("000002"), Mar2, Ten, QStringLiteral("OTC"),
        QStringLiteral("ANNA") + Sub + QStringLiteral("*"), QDate(2026, 4, 17), 200);
    addTraRow(QStringLiteral("000012"), QStringLiteral("000002"), Mar2, Ten, QStringLiteral("OTC"),
        QStringLiteral("ANNA"), QDate(2026, 4, 18), 100);
    AccountContext print = printContext(Mar10);
    BuildJournal(files, print, QStringLiteral("000002"), JournalDocument::Tra);
    // The print counts 300 + 200 + 100 = 600.
    EXPECT_DOUBLE_EQ(report("SELECT sum(credits) FROM journal").toDouble(), 600);
    print.cashDocument = true;
    BuildJournal(files, print, QStringLiteral("000002"), JournalDocument::Tra);
    // A cash document drops the held 200 but keeps the unsubmitted 100: 400.
    EXPECT_DOUBLE_EQ(report("SELECT sum(credits) FROM journal").toDouble(), 400);
    BuildJournal(files, displayContext(Mar10), QStringLiteral("000002"), JournalDocument::Tra);
    // The dues view keeps only the submitted 300.
    EXPECT_DOUBLE_EQ(report("SELECT sum(credits) FROM journal").toDouble(), 300);
}

// ---- Amounts at the brackets, the limit and the paid flag ----------------------------------------------

namespace {

// Five group lines that the engine adds up to 4,999.999999999999: 5,000.00 to the centavo, the first amount
// of the group-1 bracket (5 %).
constexpr double FiveLines[] = { 619.14, 1549.15, 1455.81, 1301.37, 74.53 };

} // namespace

TEST_F(AccountJournalTest, TheBracketOfAnAmountIsJudgedToTheCentavo)
{
    double sum = 0;
    for (const double line : FiveLines)
        sum += line;
    // The binary sum lands just under 5,000, which is why the bracket check has to round first.
    ASSERT_LT(sum, 5000.0); // the noise this is about
    EXPECT_DOUBLE_EQ(DiscountRate(files.libraryDatabase, 1, sum), 0.05);
    EXPECT_EQ(discountPercent(files.libraryDatabase, 1, sum), 5.0);
    // 333.33 + 333.33 + 333.34 reaches group 2's 1,000 bracket.
    EXPECT_DOUBLE_EQ(DiscountRate(files.libraryDatabase, 2, 333.33 + 333.33 + 333.34), 0.10);
}

// The T.R.A. whose lines reach the bracket: its prompt discount, net amount and balances, and so the
// credit-limit check (a limit of 4,800.00 holds 4,776.79 but not 5,000.00), all follow the 5 % bracket.
TEST_F(AccountJournalTest, ATraWhoseLinesSumToABracketBoundaryGetsItsDiscount)
{
    // A limit of 4,800 lies between the discounted and the undiscounted total.
    Database(files.transactionDatabase).exec("UPDATE MEMBERS SET credits = 4800 WHERE IDNo = '000002'");
    addTraRow(QStringLiteral("000010"), QStringLiteral("000002"), Mar10, Ten, QStringLiteral("OTC"),
        QStringLiteral("ANNA"), QDate(2026, 4, 24), 0);
    for (const double line : FiveLines)
        addItem(QStringLiteral("000010"), QStringLiteral("10000158"), line);
    AccountContext c = printContext(Mar10);
    // The first run writes the nets and prompt back to the T.R.A.
    ComputeAccount(files, c, QStringLiteral("000002"), QStringLiteral("000010"), JournalDocument::Tra);
    // Clears the state the first run left in the context, so the Clear checked below is the second
    // run's own result.
    c.accountState = AccountState::Clear;
    const AccountFigures f
        = ComputeAccount(files, c, QStringLiteral("000002"), QStringLiteral("000010"), JournalDocument::Tra);
    EXPECT_EQ(f.discountPercent[0], 5.0);
    EXPECT_DOUBLE_EQ(f.documentTotal.toDouble(), 5000);
    EXPECT_DOUBLE_EQ(f.promptDiscount.toDouble(), 223.21); // 5,000 / 1.12 x 0.05
    EXPECT_DOUBLE_EQ(f.netInvoice.toDouble(), 4776.79);
    EXPECT_DOUBLE_EQ(f.currentBalance.toDouble(), 4776.79);
    // 4,800 − 4,776.79 = 23.21.
    EXPECT_DOUBLE_EQ(f.availableCredit.toDouble(), 23.21);
    EXPECT_EQ(f.accountState, AccountState::Clear);
    EXPECT_EQ(korbText("SELECT nets || '/' || prompt || '/' || recdesc FROM TRA WHERE TRANo = '000010'"),
        QStringLiteral("4776.79/223.21/ANNA"));
    EXPECT_EQ(reportRows("SELECT discount, invoice FROM tra3 WHERE orders = 1"),
        (QList<QVariantList> { { 5.0, 5000.0 } }));
    EXPECT_EQ(reportRows("SELECT discount, invoiceamt, cab, aclao FROM tra4"),
        (QList<QVariantList> { { 223.21, 4776.79, 4776.79, 23.21 } }));
}

// The same amounts on five T.R.A.s of one month: the month total reaches the bracket, so the monthly
// discount is 223.21 and what is still due of it (less the 5.00 of prompts given) sits on the month's line.
TEST_F(AccountJournalTest, AMonthWhoseTrasSumToABracketBoundaryGetsItsDiscount)
{
    int n = 20;
    for (const double line : FiveLines) {
        // Numbers 000020 to 000024; the byte array keeps its buffer alive for Purchase's raw
        // pointer.
        const QByteArray number = QByteArray::number(n++).rightJustified(6, '0');
        // Each T.R.A. carries a prompt of 1, which gives the 5.00 of prompts.
        buy({ number.constData(), Mar2, QDate(2026, 4, 16), "10000158", line, 1 });
    }
    const AccountContext c = displayContext(Mar10);
    EXPECT_DOUBLE_EQ(MonthlyDiscount(files, c, QStringLiteral("000002"), 3, 2026, false), 223.21);
    const AccountFigures f = display(Mar10);
    EXPECT_EQ(f.discountPercent[0], 5.0);
    // 223.21 − 5 = 218.21.
    EXPECT_DOUBLE_EQ(report("SELECT promptdisc FROM journal").toDouble(), 218.21);
    EXPECT_DOUBLE_EQ(report("SELECT promptdisc FROM payjournal").toDouble(), 218.21);
    EXPECT_EQ(reportRows("SELECT ctddps, discount FROM tra3 WHERE orders = 1"),
        (QList<QVariantList> { { 5000.0, 5.0 } }));
}

// A payment stored with a fraction of a centavo (as older versions stored typed amounts) settles a line it
// covers to the centavo.
TEST_F(AccountJournalTest, APaymentCoveringTheLineToTheCentavoPaysIt)
{
    buy({ "000010", Mar2, QDate(2026, 4, 16), "10000011", 1000, 0 });
    // 999.995 rounds to 1,000.00, which covers the line's credits.
    addPayment(QStringLiteral("00000001"), QStringLiteral("000002"), QDate(2026, 4, 16), QDate(2026, 3, 9),
        Ten, 999.995);
    const AccountFigures f = display(Mar10);
    ASSERT_EQ(readJournal(files.reportDatabase).size(), 1);
    EXPECT_TRUE(readJournal(files.reportDatabase).first().paid);
    EXPECT_DOUBLE_EQ(f.outstanding.toDouble(), 0);
    EXPECT_TRUE(f.dueSlots.isEmpty());
}
