/*
 * Checks how ComputeAccount, FillReceiptBlock, FillCashBlock and clearStatementTables fill the
 * report tables tra1 to tra5, and how printName and AccountContext read names and settings. Each
 * test writes rows through the fixture, runs the code under a print context and reads the report
 * database back. traWithLines inserts items in reverse description order, so the order seen in
 * tra2 shows a sort by description rather than by insertion. pages turns tra2 into one row per
 * page number with its line count.
 */
#include "JournalFixture.h"
#include "foundation/Database.h"

using namespace drav;
using namespace drav::test;

namespace {

const QTime Ten(10, 0);
const QDate Mar10(2026, 3, 10);

class StatementTablesTest : public JournalFixture
{
protected:
    // A credit T.R.A. 000030 of member 000002 with the given number of lines, items named so that their
    // print order (by description) is known.
    void traWithLines(int lines)
    {
        // A credit header of type OTC with stored nets 0; the receiver description is ANNA
        // followed by Sub.
        addTraRow(QStringLiteral("000030"), QStringLiteral("000002"), Mar10, Ten, QStringLiteral("OTC"),
            QStringLiteral("ANNA") + Sub, QDate(2026, 4, 24), 0);
        // Counting down makes insertion order the reverse of description order. Each description
        // carries a quote, two spaces and a bar, such as ITEM'03 followed by spaces and a bar for
        // i = 3, so the cleaning of descriptions can be seen.
        for (int i = lines; i >= 1; --i)
            addItem(QStringLiteral("000030"), QStringLiteral("10000011"), 10,
                QStringLiteral("ITEM'%1  |").arg(i, 2, 10, QLatin1Char('0')));
    }
    QList<QVariantList> pages()
    {
        // For 25 lines at 21 a page this gives {1, 21} and {2, 4}.
        return reportRows("SELECT Pages, count(*) FROM tra2 GROUP BY Pages ORDER BY Pages");
    }
};

} // namespace

// Per the table, a part in parentheses, after a slash up to the comma, after an asterisk or after
// a colon is dropped, while the final initial stays. Text after @ is trimmed and appended after "
// - ", even when empty.
TEST(PrintNames, NotesAreCutAndTheMiddleInitialKept)
{
    const struct
    {
        const char* stored;
        const char* printed;
    } cases[] = {
        { "DELA CRUZ, JUAN (SPONSOR) D.", "DELA CRUZ, JUAN D." },
        { "DELA CRUZ, JUAN (SPONSOR) D.@CHECK 1234", "DELA CRUZ, JUAN D. - CHECK 1234" },
        { "DELA CRUZ, JUAN D.@  CHECK 1234  ", "DELA CRUZ, JUAN D. - CHECK 1234" },
        { "SANTOS/BRANCH 2, MARIA C.", "SANTOS, MARIA C." },
        { "REYES, ANNA *VIP L.", "REYES, ANNA L." },
        { "REYES, ANNA", "REYES, ANNA" }, // no initial: as stored
        { "GARCIA, PEDRO: NEW A.", "GARCIA, PEDRO A." },
        { "LIM, ROSA S.@", "LIM, ROSA S. - " },
    };
    // The stored name is streamed on failure so the failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(printName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.printed)) << c.stored;
}

// 25 item lines: with NumOfItems 21 and the full page, pages of 21 and 4; half page, 12, 12 and 1.
TEST_F(StatementTablesTest, ItemLinesArePagedByTheItemsPerPage)
{
    // 25 lines: a full page at 21 gives 21 + 4; a half page caps a page at 12 per the expected
    // rows, giving 12 + 12 + 1; 10 a page gives 10 + 10 + 5.
    traWithLines(25);
    const struct
    {
        int perPage;
        bool full;
        QList<QVariantList> pages;
    } cases[] = {
        { 21, true, { { 1, 21 }, { 2, 4 } } }, { 21, false, { { 1, 12 }, { 2, 12 }, { 3, 1 } } },
        { 10, true, { { 1, 10 }, { 2, 10 }, { 3, 5 } } },
        { 0, true, { { 1, 21 }, { 2, 4 } } }, // out of range reads as the most a page holds
    };
    // Every case recomputes the same T.R.A. and expects exactly 25 lines, so each ComputeAccount
    // must rebuild tra2 rather than add to it.
    for (const auto& c : cases) {
        AccountContext context = printContext(Mar10);
        context.itemsPerPage = c.perPage;
        context.fullPageTra = c.full;
        ComputeAccount(
            files, context, QStringLiteral("000002"), QStringLiteral("000030"), JournalDocument::Tra);
        EXPECT_EQ(pages(), c.pages) << c.perPage << (c.full ? " full" : " half");
    }
    // In the order of the description, cleaned.
    EXPECT_EQ(
        report("SELECT Description FROM tra2 ORDER BY rowid LIMIT 1").toString(), QStringLiteral("ITEM`01"));
    // The first line is the item at quantity 1 and price 10 with no discount; its type reads
    // REGULAR from the item data.
    EXPECT_EQ(reportRows(
                  "SELECT FSCode, Types, QTY, Price, Amount, Discount, Net FROM tra2 ORDER BY rowid LIMIT 1"),
        (QList<QVariantList> {
            { QStringLiteral("10000011"), QStringLiteral("REGULAR"), 1.0, 10.0, 10.0, 0.0, 10.0 } }));
}

// NumOfItems feeds itemsPerPage and System Option 0 feeds fullPageTra. System Option 4 feeds
// duesCheckOnCash, and a second readSettings on the same context picks up the change.
TEST_F(StatementTablesTest, SettingsGiveTheItemsPerPage)
{
    settings.setNumOfItems(7);
    settings.setSysOption(0, false);
    AccountContext context;
    context.readSettings(settings);
    EXPECT_EQ(context.itemsPerPage, 7);
    EXPECT_FALSE(context.fullPageTra);
    EXPECT_FALSE(context.duesCheckOnCash);
    settings.setSysOption(4, true);
    context.readSettings(settings);
    EXPECT_TRUE(context.duesCheckOnCash);
}

// A user's context: the settings, the clock, and the user's name on receipts only under System Option 3.
TEST_F(StatementTablesTest, AUsersContextNamesTheCashierOnlyWhenTheEncodersNameIsOn)
{
    // Options 4 and the item count are set once; only Option 3 changes between the two passes of
    // the loop.
    settings.setNumOfItems(9);
    settings.setSysOption(4, true);
    for (const bool named : { false, true }) {
        settings.setSysOption(3, named);
        const AccountContext context = AccountContext::forUser(settings, clock, QStringLiteral("ANNA REYES"));
        EXPECT_EQ(context.cashierName, named ? QStringLiteral("ANNA REYES") : QString()) << named;
        EXPECT_EQ(context.clock, &clock);
        EXPECT_EQ(context.itemsPerPage, 9);
        EXPECT_TRUE(context.duesCheckOnCash);
        // The run flags stay as a new context has them.
        EXPECT_TRUE(context.duesView);
        EXPECT_TRUE(context.keepHoldMark);
        EXPECT_EQ(context.accountState, AccountState::Clear);
    }
}

// The receipt block of a P.R.: the amount under the column of its date against its due date.
TEST_F(StatementTablesTest, AReceiptShowsItsAmountUnderPastDueOnTimeOrAdvance)
{
    // Paid one day after the due date goes to aopamt1, on it to aopamt2, one day before to
    // aopamt3; aopamt4 stays 0 in every case.
    const QDate due(2026, 3, 12);
    const struct
    {
        QDate paid;
        const char* column;
    } cases[] = { { QDate(2026, 3, 13), "aopamt1" }, { due, "aopamt2" }, { QDate(2026, 3, 11), "aopamt3" } };
    for (const auto& c : cases) {
        // OFR is emptied each pass so that receipt 00000042 is the only payment on file.
        Database(files.transactionDatabase).exec("DELETE FROM OFR");
        // Amount 1000 with surcharge 20 gives the expected AmtPaid and copamt2 of 1020; promptz
        // 46.43 shows in copamt3.
        addPayment(QStringLiteral("00000042"), QStringLiteral("000002"), due, c.paid, Ten, 1000,
            QStringLiteral("CASH"), QStringLiteral("OTC"), 46.43, 20, QStringLiteral("CHECK 1234"));
        AccountContext context = printContext(c.paid);
        context.keepHoldMark = true;
        context.cashierName = QStringLiteral("ANNA REYES");
        ComputeAccount(files, context, QStringLiteral("000002"), {}, JournalDocument::Receipt,
            QStringLiteral("00000042"));
        FillReceiptBlock(files, context, QStringLiteral("000002"), QStringLiteral("00000042"), c.paid, due);
        // ifnull turns unfilled aopamt columns into 0, so the loop below can compare every column
        // with a number.
        const std::string columns
            = "ReceiptNo, AmtPaid, Cashier, form1, amount1, copamt2, copamt3, ifnull(aopamt1, 0), "
              "ifnull(aopamt2, 0), ifnull(aopamt3, 0), ifnull(aopamt4, 0)";
        const QList<QVariantList> rows = reportRows("SELECT " + columns + " FROM tra5");
        ASSERT_EQ(rows.size(), 1);
        const QVariantList& r = rows.first();
        EXPECT_EQ(r[0].toString(), QStringLiteral("00000042"));
        EXPECT_EQ(r[1].toDouble(), 1020.0) << "amount and surcharge";
        EXPECT_EQ(r[2].toString(), QStringLiteral("ANNA REYES"));
        EXPECT_EQ(r[3].toString(), QStringLiteral("CASH"));
        EXPECT_EQ(r[5].toDouble(), 1020.0);
        EXPECT_EQ(r[6].toDouble(), 46.43);
        // Maps the expected column name to its index in the row: aopamt1 at 7, aopamt2 at 8,
        // aopamt3 at 9.
        const int chosen = std::string(c.column) == "aopamt1" ? 7
            : std::string(c.column) == "aopamt2"              ? 8
                                                              : 9;
        for (int col = 7; col <= 10; ++col)
            EXPECT_EQ(r[col].toDouble(), col == chosen ? 1020.0 : 0.0) << c.column << " column " << col;
    }
    // The label columns of the receipt block, with form2 left empty; after the loop this is the
    // last pass's row.
    EXPECT_EQ(reportRows("SELECT cop1, aop1, cop2, aop2, cop3, aop3, cop4, aop4, form2 FROM tra5"),
        (QList<QVariantList> {
            { QStringLiteral("A/R Balance:"), QStringLiteral("Past Due:"), QStringLiteral("Less Payment:"),
                QStringLiteral("On-Time:"), QStringLiteral("Prompt Disc:"), QStringLiteral("Adv. Payment:"),
                QStringLiteral("New A/R Bal:"), QStringLiteral("Misc. A/R:"), QString() } }));
    // The heading of a receipt: the payer's print name with the remarks, "NONE" for the T.R.A.
    EXPECT_EQ(reportRows("SELECT FDName, FDNumber, Location, TRANo FROM tra1"),
        (QList<QVariantList> { { QStringLiteral("DELA CRUZ, JUAN D. - CHECK 1234"), QStringLiteral("000002"),
            QStringLiteral("MAIN, BRANCH"), QStringLiteral("NONE") } }));
    // A receipt still leaves one placeholder line in tra2: page 1, no item code, net 0.
    EXPECT_EQ(
        reportRows("SELECT Pages, FSCode, Net FROM tra2"), (QList<QVariantList> { { 1, QString(), 0.0 } }));
}

// A BAL payment with no T.R.A. computed: the whole 300 lands in aopamt4 and every copamt column
// stays 0.
TEST_F(StatementTablesTest, APaymentWithoutTraRecordShowsOnlyAsMiscellaneous)
{
    addPayment(QStringLiteral("00000043"), QStringLiteral("000002"), Mar10, Mar10, Ten, 300,
        QStringLiteral("CASH"), QStringLiteral("BAL"));
    AccountContext context = printContext(Mar10);
    FillReceiptBlock(files, context, QStringLiteral("000002"), QStringLiteral("00000043"), Mar10, Mar10);
    EXPECT_EQ(
        reportRows("SELECT aopamt1, aopamt2, aopamt3, aopamt4, copamt1, copamt2, copamt3, copamt4 FROM tra5"),
        (QList<QVariantList> { { 0.0, 0.0, 0.0, 300.0, 0.0, 0.0, 0.0, 0.0 } }));
}

TEST_F(StatementTablesTest, CashTrasGetTheirReceiptAndIouTrasOnlyTheSuffix)
{
    // A cash (CSH) T.R.A. of one 560 item: it is not receivable, so nothing is added to the
    // balance.
    addTraRow(QStringLiteral("000031"), QStringLiteral("000002"), Mar10, Ten, QStringLiteral("CSH"),
        QStringLiteral("ANNA") + Sub, QDate(2026, 4, 24), 0);
    addItem(QStringLiteral("000031"), QStringLiteral("10000011"), 560);
    AccountContext context = printContext(Mar10);
    context.keepHoldMark = true;
    context.cashDocument = true;
    context.cashierName = QStringLiteral("ANNA REYES");
    const AccountFigures f = ComputeAccount(
        files, context, QStringLiteral("000002"), QStringLiteral("000031"), JournalDocument::Tra);
    EXPECT_TRUE(f.notReceivable);
    EXPECT_DOUBLE_EQ(f.amountAdded.toDouble(), 0);
    // The suffix is appended to the T.R.A. number in tra1 and to the receipt number in tra5; the
    // whole 560 shows as paid on time.
    FillCashBlock(files, context, QStringLiteral("000002"), QStringLiteral("000031"), QStringLiteral("-CSH"));
    EXPECT_EQ(report("SELECT TRANo FROM tra1").toString(), QStringLiteral("000031-CSH"));
    EXPECT_EQ(reportRows("SELECT ReceiptNo, AmtPaid, amount1, copamt2, aopamt2, form1, Cashier FROM tra5"),
        (QList<QVariantList> { { QStringLiteral("00000042-CSH"), 560.0, 560.0, 560.0, 560.0,
            QStringLiteral("CASH"), QStringLiteral("ANNA REYES") } }));

    // An IOU T.R.A. gets only the suffix in tra1; tra5 is left with no rows.
    addTraRow(QStringLiteral("000032"), QStringLiteral("000002"), Mar10, Ten, QStringLiteral("IOU"),
        QStringLiteral("ANNA") + Sub, QDate(2026, 4, 24), 0);
    ComputeAccount(files, context, QStringLiteral("000002"), QStringLiteral("000032"), JournalDocument::Tra);
    FillCashBlock(files, context, QStringLiteral("000002"), QStringLiteral("000032"), QStringLiteral("-IOU"));
    EXPECT_EQ(report("SELECT TRANo FROM tra1").toString(), QStringLiteral("000032-IOU"));
    EXPECT_EQ(report("SELECT count(*) FROM tra5").toInt(), 0);
}

// Two lines are computed first so the clearing has rows to remove; the sum of counts checks all
// five tables at once.
TEST_F(StatementTablesTest, ABlankFormEmptiesEveryTable)
{
    traWithLines(2);
    AccountContext context = printContext(Mar10);
    ComputeAccount(files, context, QStringLiteral("000002"), QStringLiteral("000030"), JournalDocument::Tra);
    ASSERT_EQ(report("SELECT count(*) FROM tra2").toInt(), 2);
    clearStatementTables(files.reportDatabase);
    EXPECT_EQ(
        report("SELECT (SELECT count(*) FROM tra1) + (SELECT count(*) FROM tra2) + (SELECT count(*) FROM "
               "tra3) + (SELECT count(*) FROM tra4) + (SELECT count(*) FROM tra5)")
            .toInt(),
        0);
}
