/*
 * Tests MemberReports: the monthly ledger lines written to the report database's dailyrep table,
 * the report-month question, the beginning balance kept in the companion database's begbal table,
 * the month-to-date otc rows and the printed ledgers. The fixture constructor seeds member 000002
 * with February and March 2026 T.R.A.s and payments. Each test builds MemberReports through
 * reports() and reads the written rows back with SQL. Prints go through PrintContext to a
 * PdfReportRunner, whose PDF text is then searched.
 */
#include "payments/MemberReports.h"

#include "PaymentFixture.h"
#include "documents/print/MainPrintMe.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "foundation/report/PdfReportRunner.h"

namespace drav::test {

namespace {

using namespace Qt::StringLiterals;

class MemberReportsTest : public PaymentFixture
{
protected:
    MemberReportsTest()
    {
        // February: a credit T.R.A. and its payment; March: credit, cash, I.O.U. and an unsubmitted one.
        addTraRow(
            u"000100"_s, u"000002"_s, QDate(2026, 2, 3), u"OTC"_s, u"REYES"_s + Sub, QDate(2026, 3, 5), 4500);
        addTraRow(
            u"000101"_s, u"000002"_s, QDate(2026, 3, 2), u"OTC"_s, u"REYES"_s + Sub, QDate(2026, 4, 5), 1000);
        addTraRow(
            u"000102"_s, u"000002"_s, QDate(2026, 3, 3), u"CSH"_s, u"REYES"_s + Sub, QDate(2026, 4, 5), 250);
        addTraRow(
            u"000103"_s, u"000002"_s, QDate(2026, 3, 4), u"IOU"_s, u"REYES"_s + Sub, QDate(2026, 4, 5), 90);
        addTraRow(u"000104"_s, u"000002"_s, QDate(2026, 3, 5), u"OTC"_s, u"REYES"_s, QDate(2026, 4, 5), 60);
        // 00000001 is dated in February and so is forwarded into March. 00000002 carries 12.5 and
        // 4 in its two extra amounts, which reach amount3 and amount4 of its ledger line. 00000003
        // is of type BAL.
        addPayment(u"00000001"_s, u"000002"_s, QDate(2026, 3, 5), QDate(2026, 2, 20), 300, u"OTC"_s,
            u"CASH"_s, 0, 0);
        addPayment(u"00000002"_s, u"000002"_s, QDate(2026, 3, 5), QDate(2026, 3, 6), 200, u"OTC"_s, u"CASH"_s,
            12.5, 4);
        addPayment(u"00000003"_s, u"000002"_s, QDate(2026, 3, 6), QDate(2026, 3, 6), 999, u"BAL"_s);
    }

    // Builds a new object on each call. A test that checks computedBalanceForwarded keeps one
    // object, because that value comes from the same object's last ledger.
    MemberReports reports() { return MemberReports(session, settings, clock, prompter, reportDatabase); }
    // Prints go to the PDF runner from the build's program folder.
    PrintContext printTo(report::ReportRunner& runner)
    {
        PrintContext print;
        print.runner = &runner;
        print.prompter = &prompter;
        print.programFolder = TestEnvironment::buildRoot() + u"/Systems"_s;
        print.reportDatabase = reportDatabase;
        print.versionText = session.versionText;
        return print;
    }
    // Ordered by rowid, so lines come back in the order PutARMember wrote them.
    QList<QVariantList> ledger() const
    {
        return rows(reportDatabase,
            "SELECT controlno, amount1, amount2, amount3, amount4, months, dates FROM dailyrep ORDER BY "
            "rowid");
    }
};

TEST_F(MemberReportsTest, MarchLedgerForwardsFebruary)
{
    auto r = reports();
    // PutARMember returns the number of dailyrep lines it wrote.
    EXPECT_EQ(r.PutARMember(u"000002"_s, 3, 2026), 5);
    const auto lines = ledger();
    ASSERT_EQ(lines.size(), 5);
    // February becomes two Balance Forwarded lines dated 1901-01-01: the 4,500.00 credit and the
    // 300.00 paid. The I.O.U. 000103, the unsubmitted 000104 and the BAL payment 00000003 add no
    // line for March.
    const QList<QVariantList> expected {
        { u"Balance Forwarded"_s, 4500.0, 0.0, 0.0, 0.0, 3, u"1901-01-01"_s },
        { u"Balance Forwarded"_s, 0.0, 300.0, 0.0, 0.0, 3, u"1901-01-01"_s },
        { u"TRA-000101"_s, 1000.0, 0.0, 0.0, 0.0, 3, u"2026-03-02"_s },
        { u"TRA-000102"_s, 250.0, 250.0, 0.0, 0.0, 3, u"2026-03-03"_s }, // cash: paid as it is made
        { u"OR-00000002"_s, 0.0, 200.0, 12.5, 4.0, 3, u"2026-03-06"_s },
    };
    for (int i = 0; i < expected.size(); ++i)
        for (int c = 0; c < expected[i].size(); ++c)
            EXPECT_EQ(lines[i][c].toString(), expected[i][c].toString()) << "line " << i << " column " << c;
    // Every line carries the member's name and code in this one text.
    EXPECT_EQ(text(reportDatabase, "SELECT names FROM dailyrep LIMIT 1"),
        u"DELA CRUZ, JUAN (SPONSOR) (DIAZ) - 000002"_s);
}

TEST_F(MemberReportsTest, MonthWithoutAnythingAddsNoLine)
{
    auto r = reports();
    // Member 000001 has no T.R.A. or payment, so nothing is written and 0 is returned.
    EXPECT_EQ(r.PutARMember(u"000001"_s, 3, 2026), 0);
    EXPECT_EQ(count(reportDatabase, "SELECT count(*) FROM dailyrep"), 0);
}

TEST_F(MemberReportsTest, ReportMonthQuestion)
{
    auto r = reports();
    // 13 is out of range and "x" is not a number. Each draws one warning and the question again,
    // and 4 is accepted.
    prompter.inputAnswers = { u"13"_s, u"x"_s, u"4"_s };
    EXPECT_EQ(r.askReportMonth(2027), 4);
    EXPECT_EQ(prompter.shown[0],
        u"For the Year 2027:\n\nEnter Report Month (1 to 12):\n\nJanuaxy = 1, February = 2 and so on..."_s);
    EXPECT_EQ(prompter.shown.count(u"Only numeric values (1 to 12) are allowed here."_s), 2);
    // An empty answer ends the question without a month.
    prompter.inputAnswers = { u""_s };
    EXPECT_FALSE(r.askReportMonth(2026));
}

TEST_F(MemberReportsTest, BeginningBalanceAdjustsEveryLaterLedger)
{
    // January of the next year's view is not asked; January of the active year asks for the balance.
    auto r = reports();
    const QString pdf = env.path(u"out/ledger.pdf"_s);
    report::PdfReportRunner runner(pdf);
    {
        // Scoped so the connection is closed before the reports read the same file.
        Database db(session.paths.transactionDatabase);
        // A credit brought into January from an earlier year.
        db.exec("INSERT INTO TRA (TRANo, Dates, times, OutCode, NameCode, recdesc, tratype, nets) VALUES "
                "('000050', "
                "'2025-12-10', '09:00:00', '900001', '000002', ?, 'OTC', 4200)",
            u"REYES"_s + Sub);
    }
    // "abc" is refused once, then 5,000.00 is taken as the beginning balance.
    prompter.inputAnswers = { u"abc"_s, u"5,000.00"_s };
    ASSERT_TRUE(r.individualLedger(u"000002"_s, 1, false, printTo(runner)));
    EXPECT_EQ(prompter.shown[0],
        u"For the Year 2026:\n\nPlease Enter Beg. Bal. Amount:\n\nAmount less than Zero will clear Beg. Bal. records."_s);
    EXPECT_EQ(prompter.shown[1], u"Only numeric values are allowed here."_s);
    // The stored adjustment is the typed amount less the forwarded one: 5,000.00 - 4,200.00 =
    // 800.00. The typed 5,000.00 is kept beside it.
    EXPECT_EQ(text(session.paths.companionDatabase,
                  "SELECT amount || ' ' || amount2 FROM begbal WHERE paycode = '000002'"),
        u"800.0 5000.0"_s);
    // The adjustment appears as its own Balance Forwarded line of 800.00.
    EXPECT_EQ(count(reportDatabase,
                  "SELECT count(*) FROM dailyrep WHERE controlno = 'Balance Forwarded' AND amount1 = 800"),
        1);
    EXPECT_DOUBLE_EQ(r.computedBalanceForwarded(), 5000);
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(u"INDIVIDUAL LEDGER"_s)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"For the Month of January"_s));
    EXPECT_TRUE(printed.contains(u"5,000.00"_s));

    // April: no question, the adjustment still forwarded.
    prompter.shown.clear();
    ASSERT_TRUE(r.individualLedger(u"000002"_s, 4, false, printTo(runner)));
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(count(reportDatabase,
                  "SELECT count(*) FROM dailyrep WHERE controlno = 'Balance Forwarded' AND amount1 = 800"),
        1);
    // The following year's ledger has no beginning balance.
    ASSERT_TRUE(r.individualLedger(u"000002"_s, 4, true, printTo(runner)));
    // The next-year ledger leaves the adjustment out entirely.
    EXPECT_EQ(count(reportDatabase, "SELECT count(*) FROM dailyrep WHERE amount1 = 800"), 0);
}

TEST_F(MemberReportsTest, NegativeBeginningBalanceClearsAfterConfirmation)
{
    // Creates the companion database so the begbal row can be inserted before any question is
    // asked.
    schema::createDatabaseFile(session.paths.companionDatabase, schema::DbKind::Companion);
    {
        Database db(session.paths.companionDatabase);
        db.exec("INSERT INTO begbal (paycode, amount, amount2) VALUES ('000002', 300, 300)");
    }
    auto r = reports();
    // CheckBegBal is called after PutARMember for the same member and month, as in each test that
    // uses it.
    r.PutARMember(u"000002"_s, 1, 2026);
    // No keeps the row; Yes clears it; then cancelling leaves it cleared.
    prompter.inputAnswers = { u"-1"_s, u"-1"_s };
    prompter.boxAnswers = { false, true, true };
    // The whole exchange ends with CheckBegBal returning 0 and the row gone.
    EXPECT_EQ(r.CheckBegBal(u"000002"_s, 1), 0);
    EXPECT_TRUE(prompter.shown.contains(u"Do you really want to clear Beg. Bal. records?"_s));
    EXPECT_TRUE(prompter.shown.contains(u"Beg. Bal. records successfully cleared."_s));
    EXPECT_EQ(count(session.paths.companionDatabase, "SELECT count(*) FROM begbal"), 0);
}

// The beginning balance is kept to the centavo; an amount too large is refused and asked again; -0.004 is
// 0.00, not a request to clear.
TEST_F(MemberReportsTest, BeginningBalanceIsKeptToTheCentavo)
{
    auto r = reports();
    r.PutARMember(u"000002"_s, 1, 2026);
    // The first answer is too large and asked again. The second, -0.004, rounds to 0.00 and so is
    // not a negative request to clear.
    prompter.inputAnswers = { u"100000000000000000"_s, u"-0.004"_s };
    EXPECT_EQ(r.CheckBegBal(u"000002"_s, 1), 0);
    EXPECT_TRUE(prompter.shown.contains(u"Amount too large. Amounts go up to 9,999,999,999,999.99 only."_s));
    EXPECT_FALSE(prompter.shown.contains(u"Do you really want to clear Beg. Bal. records?"_s));
    // The rounded 0.00 is stored in both columns.
    EXPECT_EQ(
        text(session.paths.companionDatabase, "SELECT amount || ' ' || amount2 FROM begbal"), u"0.0 0.0"_s);

    // Separators are accepted and 1,000.005 is kept as 1,000.01.
    prompter.inputAnswers = { u"1,000.005"_s };
    r.CheckBegBal(u"000002"_s, 1);
    EXPECT_EQ(text(session.paths.companionDatabase, "SELECT amount || ' ' || amount2 FROM begbal"),
        u"1000.01 1000.01"_s);
}

TEST_F(MemberReportsTest, NothingToPrintForAnEmptyMonth)
{
    auto r = reports();
    report::PdfReportRunner runner(env.path(u"out/empty.pdf"_s));
    // An empty month gives false and a message instead of an empty print.
    EXPECT_FALSE(r.individualLedger(u"000001"_s, 7, false, printTo(runner)));
    EXPECT_EQ(prompter.shown.last(), u"There's nothing to print as of this moment."_s);
}

TEST_F(MemberReportsTest, MonthToDateLinesAndBalancesForwarded)
{
    {
        Database db(session.paths.transactionDatabase);
        // A 10 % discount on T.R.A. 000101, applied to its lines below.
        db.exec("UPDATE TRA SET discount = 10 WHERE TRANo = '000101'");
    }
    addLine("TRADetails", "trano", u"000100"_s, u"10000011"_s, 1, 4500);
    addLine("TRADetails", "trano", u"000101"_s, u"10000011"_s, 2, 300);
    addLine("TRADetails", "trano", u"000101"_s, u"99999996"_s, 1, 150); // a charge: carried forward
    addLine("TRADetails", "trano", u"000104"_s, u"10000011"_s, 1, 60); // not submitted
    auto r = reports();
    // PutOTCRepMe returns the number of otc rows written for 1 to 10 March.
    EXPECT_EQ(r.PutOTCRepMe(QDate(2026, 3, 1), QDate(2026, 3, 10), u"900001"_s, u"1"_s, u"000002"_s), 5);
    const auto otc = rows(reportDatabase,
        "SELECT trano, dates, typecode, typename, discamount, payment, surcharge FROM otc ORDER BY rowid");
    // 000101's two regular items of 300.00 make 600.00, which is 540.00 after the 10 %. The
    // forwarded 4,635.00 agrees with February's 4,500.00 plus the 150.00 charge less the same 10
    // %. The period's payments follow. February's 300.00 comes back as a forwarded payment dated
    // the last day of February.
    const QList<QVariantList> expected {
        { u"000101"_s, u"2026-03-02"_s, u"01"_s, u"REGULAR"_s, 540.0, 0.0, 0.0 },
        { u" Balance Forwarded"_s, u"2026-02-28"_s, u""_s, u""_s, 4635.0, 0.0, 0.0 },
        { u"00000002"_s, u"2026-03-06"_s, u"1"_s, u"OTC ()"_s, 0.0, 200.0, 4.0 },
        { u"00000003"_s, u"2026-03-06"_s, u"1"_s, u"BAL ()"_s, 0.0, 999.0, 0.0 },
        { u" Balance Forwarded"_s, u"2026-02-28"_s, u""_s, u""_s, 0.0, 300.0, 0.0 },
    };
    ASSERT_EQ(otc.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        for (int c = 0; c < expected[i].size(); ++c)
            EXPECT_EQ(otc[i][c].toString(), expected[i][c].toString()) << "row " << i << " column " << c;
}

TEST_F(MemberReportsTest, MonthToDatePrintsWithItsPeriod)
{
    addLine("TRADetails", "trano", u"000101"_s, u"10000011"_s, 2, 300);
    // Today is 1 March, so the month-to-date period is that single day.
    setToday(QDate(2026, 3, 1));
    // Equal dates give a "FOR" heading; a range gives "FROM ... TO ...".
    EXPECT_EQ(MemberReports::periodHeading(QDate(2026, 3, 1), QDate(2026, 3, 1)), u"FOR March 1, 2026"_s);
    EXPECT_EQ(MemberReports::periodHeading(QDate(2026, 3, 1), QDate(2026, 3, 10)),
        u"FROM March 1, 2026 TO March 10, 2026"_s);
    auto r = reports();
    const QString pdf = env.path(u"out/mtd.pdf"_s);
    report::PdfReportRunner runner(pdf);
    // On failure the prompter's messages explain what stopped the print.
    ASSERT_TRUE(r.monthToDate(u"000002"_s, false, printTo(runner)))
        << prompter.shown.join(u'\n').toStdString();
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(u"INDIVIDUAL REPORT"_s)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"FOR March 1, 2026"_s));
    EXPECT_TRUE(printed.contains(u"Balance Forwarded"_s));
}

} // namespace

} // namespace drav::test
