/*
 * Tests the cash management builders, which read receipts (OFR), sales (TRA) and outflows
 * (DEPOSITS) from the transaction database for a month or a date range and write rows into the
 * manage table of the report database, where each day can have a collection row of cash and
 * checks, an AM outflow row and a PM outflow row, each carrying the period's label. A builder
 * returns true when it wrote something to print; an empty period leaves the tables empty and a
 * reversed range changes nothing. The fixture inserts source rows and reads manage back as
 * pipe-joined text. The print fixture copies both templates into a program folder, renders them to
 * PDF through the report runner, turns the PDF into text with pdftotext and matches lines by their
 * words.
 */
#include "reports/CashManagement.h"

#include "BranchFixture.h"
#include "foundation/Database.h"
#include "foundation/Lookups.h"
#include "foundation/Schema.h"
#include "foundation/report/PdfReportRunner.h"
#include "records/DepositStore.h"
#include "reports/CashManagementPrint.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <functional>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

// cashSale appends this mark to the sale's name when it is submitted; a sale without it is
// expected not to count as a cash sale.
const QString Sub = u"\u00BA"_s;

// One row of manage as text: "date|cash|checks|am|ambank|pm|pmbank|ranger", empty for what it does not
// carry.
QString manageLine(const Query& q)
{
    // Columns are 0 date, 1 cash, 2 checks, 3 AM amount, 4 AM banks, 5 PM amount, 6 PM banks, 7
    // the period label; banks and label are copied as text, amounts printed with two decimals and
    // a NULL left empty, e.g. "2026-03-03|1325.50|610.00||||" followed by the label.
    QStringList parts { q.text(0) };
    for (int c = 1; c <= 6; ++c) {
        if (q.isNull(c))
            parts << QString();
        else if (c == 4 || c == 6)
            parts << q.text(c);
        else
            parts << QString::number(q.number(c), 'f', 2);
    }
    parts << q.text(7);
    return parts.join(u'|');
}

// The cash management builders on the branch of the fixture (year 2026).
class CashManagementTest : public test::BranchFixture
{
public:
    // The report database starts fresh with the Report schema each time, so manage holds only what
    // the test's builders wrote.
    CashManagementTest()
    {
        files.transactionDatabase = session.paths.transactionDatabase;
        files.reportDatabase = env.path(u"work/dumrep.mdb"_s);
        schema::createDatabaseFile(files.reportDatabase, schema::DbKind::Report);
    }

    // Receipt numbers come from a counter padded to eight digits, so every receipt inserted by one
    // test is distinct.
    void receipt(const QDate& date, const QString& type, double amount, double surcharge = 0)
    {
        Database db(files.transactionDatabase);
        db.exec("INSERT INTO OFR (orno, dates, charpay, amount, surcharge) VALUES (?, ?, ?, ?, ?)",
            QString::number(++m_receipts).rightJustified(8, u'0'), date, type, amount, surcharge);
    }
    void cashSale(const QDate& date, double nets, bool submitted = true, const QString& type = u"CSH"_s)
    {
        // Sale numbers are padded to six digits from their own counter; nets is set afterwards
        // with an UPDATE on that number.
        const QString number = QString::number(++m_sales).rightJustified(6, u'0');
        addTra(number, u"000001"_s, type, submitted ? u"ANNA"_s + Sub : u"ANNA"_s, date);
        Database db(files.transactionDatabase);
        db.exec("UPDATE TRA SET nets = ? WHERE TRANo = ?", nets, number);
    }
    void outflow(const QDate& date, const QString& bank, DepositBatch batch, double amount)
    {
        Database db(files.transactionDatabase);
        DepositStore(db).insert({ date, bank, batch, Money::fromDouble(amount) });
    }

    // manage is opened read-only so a check cannot change what the builders wrote.
    QStringList manage()
    {
        Database db(files.reportDatabase, Database::Mode::ReadOnly);
        // Within a day, rows with cash (the collection) sort first because false sorts before
        // true, then AM rows before PM rows by the same rule, giving a fixed order to compare.
        Query q(db,
            "SELECT dates, cash, checks, amamount, ambank, pmamount, pmbank, ranger FROM manage ORDER BY "
            "dates, "
            "cash IS NULL, pmamount IS NOT NULL");
        QStringList rows;
        while (q.next())
            rows << manageLine(q);
        return rows;
    }

    // Both databases the builders use, filled in by the constructor.
    CashManagementFiles files;
    int m_receipts = 0;
    int m_sales = 0;
};

} // namespace

// A month label names only the month; a range of one day is labelled as a date, a longer one with
// both ends in words.
TEST(CashPeriodLabel, NamesTheMonthOrTheRange)
{
    const struct
    {
        QString label;
        QString expected;
    } cases[] = {
        { monthPeriodLabel(1), u"For the Month of January"_s },
        { monthPeriodLabel(12), u"For the Month of December"_s },
        { rangePeriodLabel(QDate(2026, 3, 3), QDate(2026, 3, 3)), u"Date: March 3, 2026"_s },
        { rangePeriodLabel(QDate(2026, 2, 27), QDate(2026, 3, 4)),
            u"Range: From February 27, 2026 to March 4, 2026"_s },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.label, c.expected);
}

// The AM/PM day: collections of cash and checks, two AM entries of one day summed with their banks in name
// order, another AM day, and a PM entry.
TEST_F(CashManagementTest, ADayHasItsCollectionsAndItsAmAndPmOutflows)
{
    // Cash collected on 3 March is 1000 + 25.50 surcharge + 300 from the cash sale = 1325.50;
    // checks are 500 + 100 + 10 = 610, since every type other than CASH is counted among them.
    receipt(QDate(2026, 3, 3), u"CASH"_s, 1000, 25.5);
    receipt(QDate(2026, 3, 3), u"CHECK"_s, 500);
    receipt(QDate(2026, 3, 3), u"GIFT CHECK"_s, 100);
    receipt(QDate(2026, 3, 3), u"REBATES"_s, 10);
    cashSale(QDate(2026, 3, 3), 300);
    outflow(QDate(2026, 3, 3), u"B"_s, DepositBatch::Am, 700);
    outflow(QDate(2026, 3, 3), u"A"_s, DepositBatch::Am, 200);
    outflow(QDate(2026, 3, 4), u"C"_s, DepositBatch::Am, 50);
    // A negative PM outflow is kept as it is, -30.00; the two AM entries of 3 March add up to 900
    // with their banks listed in name order as "A, B".
    outflow(QDate(2026, 3, 3), u"SNACKS"_s, DepositBatch::Pm, -30);

    EXPECT_TRUE(BuildMonthCashManagement(files, 2026, 3));
    const QString label = u"For the Month of March"_s;
    EXPECT_EQ(manage(),
        (QStringList {
            u"2026-03-03|1325.50|610.00||||"_s + u"|"_s + label,
            u"2026-03-03|||900.00|A, B|||"_s + label,
            u"2026-03-03|||||-30.00|SNACKS|"_s + label,
            u"2026-03-04|||50.00|C|||"_s + label,
        }));
}

// What counts and what does not, as a table of one-day cases; each row says what manage holds for the day.
TEST_F(CashManagementTest, WhatCountsOnADay)
{
    const QDate day(2026, 3, 10);
    // Receipts count as cash only for the exact type CASH, while sales count for csh in any case;
    // only submitted sales of that type count, and a surcharge alone makes a cash amount.
    const struct
    {
        const char* name;
        std::function<void(CashManagementTest&)> fill;
        QStringList expected; // without the label
    } cases[] = {
        { "checks only give cash 0", [&](CashManagementTest& t) { t.receipt(day, u"CHECK"_s, 80); },
            { u"2026-03-10|0.00|80.00|||||"_s } },
        { "a lower-case cash type is not cash", [&](CashManagementTest& t) { t.receipt(day, u"cash"_s, 80); },
            { u"2026-03-10|0.00|80.00|||||"_s } },
        { "an unsubmitted cash sale does not count",
            [&](CashManagementTest& t) { t.cashSale(day, 80, false); }, {} },
        { "an IOU sale does not count", [&](CashManagementTest& t) { t.cashSale(day, 80, true, u"IOU"_s); },
            {} },
        { "a lower-case csh type is a cash sale",
            [&](CashManagementTest& t) { t.cashSale(day, 80, true, u"csh"_s); },
            { u"2026-03-10|80.00|0.00|||||"_s } },
        { "a surcharge alone counts", [&](CashManagementTest& t) { t.receipt(day, u"CASH"_s, 0, 15); },
            { u"2026-03-10|15.00|0.00|||||"_s } },
        { "receipts that cancel out give no collection row",
            [&](CashManagementTest& t) {
                // In doubles 0.1 + 0.2 - 0.3 comes to about 5.6e-17 rather than 0, yet no row is
                // expected, so the builder has to treat such a day's collection as zero.
                t.receipt(day, u"CASH"_s, 0.1);
                t.receipt(day, u"CASH"_s, 0.2);
                t.receipt(day, u"CASH"_s, -0.3);
            },
            {} },
        { "AM entries that cancel out give no AM row",
            [&](CashManagementTest& t) {
                t.outflow(day, u"BDO"_s, DepositBatch::Am, 100);
                t.outflow(day, u"BPI"_s, DepositBatch::Am, -100);
            },
            {} },
        { "a bank named twice is listed once",
            [&](CashManagementTest& t) {
                // BDO appears twice but is listed once, after ALLOWANCE in name order, and 100 + 5
                // + 1 = 106.
                t.outflow(day, u"BDO"_s, DepositBatch::Pm, 100);
                t.outflow(day, u"BDO"_s, DepositBatch::Pm, 5);
                t.outflow(day, u"ALLOWANCE"_s, DepositBatch::Pm, 1);
            },
            { u"2026-03-10|||||106.00|ALLOWANCE, BDO|"_s } },
        { "a row with both amounts is an AM outflow",
            [&](CashManagementTest& t) {
                // Written directly so the row can carry both amounts, which the store's insert
                // does not offer; only the AM amount is expected to count.
                Database db(t.files.transactionDatabase);
                db.exec("INSERT INTO DEPOSITS (dates, bank, amamount, pmamount) VALUES ('2026-03-10', 'BDO', "
                        "40, 60)");
            },
            { u"2026-03-10|||40.00|BDO|||"_s } },
        { "a row with both amounts 0 adds nothing",
            [&](CashManagementTest& t) {
                Database db(t.files.transactionDatabase);
                db.exec(
                    "INSERT INTO DEPOSITS (dates, bank, amamount, pmamount) VALUES ('2026-03-10', 'BDO', 0, "
                    "0)");
            },
            {} },
    };
    // The three source tables are emptied before each case so earlier cases leave nothing behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Database db(files.transactionDatabase);
            db.exec("DELETE FROM OFR");
            db.exec("DELETE FROM TRA");
            db.exec("DELETE FROM DEPOSITS");
        }
        c.fill(*this);
        // A builder reports true exactly when it wrote rows, and the one-day range gets the label
        // "Date: March 10, 2026".
        EXPECT_EQ(BuildCashManagement(files, day, day), !c.expected.isEmpty());
        QStringList expected;
        for (const QString& row : c.expected)
            expected << row + u"Date: March 10, 2026"_s;
        EXPECT_EQ(manage(), expected);
    }
}

// The month boundaries: the first and last days belong to the month, the days around and another year do
// not; the range takes exactly its days.
TEST_F(CashManagementTest, MonthsAndRangesTakeExactlyTheirDays)
{
    // Only 1 and 28 February 2026 belong to February; 31 January, 1 March and February of 2025
    // must be left out.
    receipt(QDate(2026, 1, 31), u"CASH"_s, 1);
    receipt(QDate(2026, 2, 1), u"CASH"_s, 2);
    receipt(QDate(2026, 2, 28), u"CASH"_s, 3);
    receipt(QDate(2026, 3, 1), u"CASH"_s, 4);
    receipt(QDate(2025, 2, 10), u"CASH"_s, 5);
    outflow(QDate(2026, 2, 28), u"BDO"_s, DepositBatch::Pm, 6);
    outflow(QDate(2026, 3, 1), u"BDO"_s, DepositBatch::Am, 7);

    EXPECT_TRUE(BuildMonthCashManagement(files, 2026, 2));
    const QString feb = u"For the Month of February"_s;
    EXPECT_EQ(manage(),
        (QStringList { u"2026-02-01|2.00|0.00||||"_s + u"|"_s + feb, u"2026-02-28|3.00|0.00|||||"_s + feb,
            u"2026-02-28|||||6.00|BDO|"_s + feb }));

    // The range includes both ends: 28 February and 1 March, each with its collection row before
    // its outflow row.
    EXPECT_TRUE(BuildCashManagement(files, QDate(2026, 2, 28), QDate(2026, 3, 1)));
    const QString range = u"Range: From February 28, 2026 to March 1, 2026"_s;
    EXPECT_EQ(manage(),
        (QStringList { u"2026-02-28|3.00|0.00|||||"_s + range, u"2026-02-28|||||6.00|BDO|"_s + range,
            u"2026-03-01|4.00|0.00|||||"_s + range, u"2026-03-01|||7.00|BDO|||"_s + range }));
}

TEST_F(CashManagementTest, AnEmptyPeriodEmptiesTheTablesAndPrintsNothing)
{
    outflow(QDate(2026, 3, 3), u"BDO"_s, DepositBatch::Am, 100);
    // An AM outflow alone is enough for March to print: one row.
    ASSERT_TRUE(BuildMonthCashManagement(files, 2026, 3));
    // A month with outflows only still prints; one with nothing leaves nothing behind.
    EXPECT_EQ(manage().size(), 1);
    EXPECT_FALSE(BuildMonthCashManagement(files, 2026, 4));
    EXPECT_TRUE(manage().isEmpty());
    // count comes from the fixture's support code; manage2 of the report database must be left
    // empty as well.
    EXPECT_EQ(count(files.reportDatabase, "SELECT count(*) FROM manage2"), 0);
}

TEST_F(CashManagementTest, AReversedRangeTouchesNothing)
{
    // A reversed range and an invalid start date both return false and leave the March row written
    // before untouched.
    outflow(QDate(2026, 3, 3), u"BDO"_s, DepositBatch::Am, 100);
    ASSERT_TRUE(BuildMonthCashManagement(files, 2026, 3));
    EXPECT_FALSE(BuildCashManagement(files, QDate(2026, 3, 4), QDate(2026, 3, 3)));
    EXPECT_FALSE(BuildCashManagement(files, QDate(), QDate(2026, 3, 3)));
    EXPECT_EQ(manage().size(), 1);
}

namespace {

// The two cash management templates rendered to PDF from the builders' rows and read back as text.
class CashManagementPrintTest : public CashManagementTest
{
protected:
    CashManagementPrintTest()
    {
        // The program folder gets copies of both templates and two header databases, so the
        // printed header carries the branch name put here.
        const QString dummy = env.path(u"program/dummy"_s);
        QDir().mkpath(dummy);
        for (const QString& name : { cashManagementMonthTemplate(), cashManagementRangeTemplate() })
            EXPECT_TRUE(
                QFile::copy(QStringLiteral(DRAV_TEMPLATE_DIR) + u"/"_s + name, dummy + u"/"_s + name));
        schema::createDatabaseFile(dummy + u"/temp1.mdb"_s, schema::DbKind::Headers);
        schema::createDatabaseFile(dummy + u"/temp2.mdb"_s, schema::DbKind::Headers);
        PutMyHeaders(dummy, CompanyHeader { u"DRAVEN BRANCH OFFICE"_s, u"RIZAL ST."_s, {}, {} });
    }

    // The text of the report printed with a template, or an empty text with the failure recorded.
    QString render(const QString& templateName)
    {
        const QString pdf = env.path(u"out/"_s + templateName + u".pdf"_s);
        // The runner writes the PDF; its page count is kept in pages for the tests to check.
        report::PdfReportRunner runner(pdf);
        PrintContext context;
        context.runner = &runner;
        context.programFolder = env.path(u"program"_s);
        context.reportDatabase = files.reportDatabase;
        const std::optional<QString> error = runner.run(cashManagementJob(context, templateName, 0));
        EXPECT_FALSE(error) << error.value_or(QString()).toStdString();
        pages = runner.pageCount();
        QProcess text;
        // With -layout pdftotext keeps each printed row on one line; "-" sends the text to
        // standard output, and a failure or a run longer than 60 s fails the test.
        text.start(u"pdftotext"_s, { u"-layout"_s, pdf, u"-"_s });
        if (!text.waitForFinished(60000) || text.exitCode() != 0) {
            ADD_FAILURE() << "pdftotext failed";
            return {};
        }
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    int pages = 0;
};

// How many printed lines hold exactly these words, so the checks do not depend on the columns' spacing.
qsizetype countLines(const QString& printed, const QStringList& words)
{
    // simplified folds runs of spaces into one, so a line matches when it holds exactly these
    // words in this order, whatever the spacing between columns.
    const QStringList lines = printed.split(u'\n');
    return std::count_if(lines.cbegin(), lines.cend(),
        [&words](const QString& line) { return line.simplified().split(u' ') == words; });
}

bool hasLine(const QString& printed, const QStringList& words)
{
    return countLines(printed, words) > 0;
}

} // namespace

TEST_F(CashManagementPrintTest, BothTemplatesPrintTheDaysWithTheirTotals)
{
    receipt(QDate(2026, 3, 3), u"CASH"_s, 1000, 25.5);
    receipt(QDate(2026, 3, 3), u"CHECK"_s, 610);
    outflow(QDate(2026, 3, 3), u"B"_s, DepositBatch::Am, 700);
    outflow(QDate(2026, 3, 3), u"A"_s, DepositBatch::Am, 200);
    // Here the PM outflow is positive: 30.00 printed and subtracted from what stays.
    outflow(QDate(2026, 3, 3), u"SNACKS"_s, DepositBatch::Pm, 30);
    outflow(QDate(2026, 3, 4), u"C"_s, DepositBatch::Am, 50);

    const struct
    {
        QString templateName;
        std::function<bool()> build;
        QString period;
    } cases[] = {
        { cashManagementMonthTemplate(), [this] { return BuildMonthCashManagement(files, 2026, 3); },
            u"For the Month of March"_s },
        { cashManagementRangeTemplate(),
            [this] { return BuildCashManagement(files, QDate(2026, 3, 1), QDate(2026, 3, 31)); },
            u"Range: From March 1, 2026 to March 31, 2026"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateName.toStdString());
        ASSERT_TRUE(c.build());
        const QString printed = render(c.templateName);
        EXPECT_EQ(pages, 1);
        EXPECT_TRUE(printed.contains(u"DRAVEN BRANCH OFFICE"_s));
        EXPECT_TRUE(printed.contains(u"CASH MANAGEMENT REPORT"_s));
        EXPECT_TRUE(printed.contains(c.period));
        EXPECT_TRUE(printed.contains(u"Page 1 of 1"_s));
        // Day: cash, checks, collected, AM banks and total, PM bank and total, what stays.
        EXPECT_TRUE(hasLine(printed,
            { u"03/03/2026"_s, u"1,025.50"_s, u"610.00"_s, u"1,635.50"_s, u"A,"_s, u"B"_s, u"900.00"_s,
                u"SNACKS"_s, u"30.00"_s, u"705.50"_s }))
            << printed.toStdString();
        EXPECT_TRUE(hasLine(
            printed, { u"03/04/2026"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"C"_s, u"50.00"_s, u"(50.00)"_s }))
            << printed.toStdString();
        EXPECT_TRUE(hasLine(printed, { u"Total"_s, u"for"_s, u"March"_s, u"2026"_s }))
            << printed.toStdString();
        // The month's subtotal and the grand total.
        EXPECT_EQ(countLines(printed,
                      { u"1,025.50"_s, u"610.00"_s, u"1,635.50"_s, u"950.00"_s, u"30.00"_s, u"655.50"_s }),
            2)
            << printed.toStdString();
        EXPECT_TRUE(hasLine(printed, { u"GRAND"_s, u"TOTAL"_s })) << printed.toStdString();
    }
}

TEST_F(CashManagementPrintTest, AYearRangeBreaksIntoPagesAndMonths)
{
    // Each day of 2026 gets one cash receipt of its month's number, 1 for January up to 12 for
    // December.
    for (QDate d(2026, 1, 1); d.year() == 2026; d = d.addDays(1))
        receipt(d, u"CASH"_s, d.month());
    ASSERT_TRUE(BuildCashManagement(files, QDate(2026, 1, 1), QDate(2026, 12, 31)));
    const QString printed = render(cashManagementRangeTemplate());
    // 365 day rows plus twelve month subtotals are expected to fill more than five pages, and the
    // footer must count them all.
    EXPECT_GT(pages, 5);
    EXPECT_TRUE(printed.contains(u"Page 2 of "_s + QString::number(pages)));
    // Each month has its subtotal: February's 28 days of 2.00.
    EXPECT_TRUE(hasLine(printed, { u"Total"_s, u"for"_s, u"February"_s, u"2026"_s }));
    EXPECT_TRUE(hasLine(printed, { u"56.00"_s, u"0.00"_s, u"56.00"_s, u"0.00"_s, u"0.00"_s, u"56.00"_s }));
    // 31 + 56 + 93 + 120 + 155 + 180 + 217 + 248 + 270 + 310 + 330 + 372
    EXPECT_TRUE(printed.contains(u"2,382.00"_s));
}
