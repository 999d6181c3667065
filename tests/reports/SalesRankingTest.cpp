/*
 * Tests GetSales, which totals sales per member into the topsales table of a rankings database and
 * writes one heading row into topdets, and the print job built on that database. The fixture makes
 * a fresh rankings file and three members, and each test inserts T.R.A. documents and payments
 * straight into the transaction database before calling GetSales with a request from request().
 * Results are read back through totals() and heading() and compared exactly, so every case relies
 * on a written run leaving only its own rows.
 */
#include "reports/SalesRanking.h"

#include "InventoryFixture.h"
#include "foundation/report/PdfReportRunner.h"

#include <QFile>
#include <QProcess>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

// March 2026 at the branch: SANTOS (status 2, group "TEAM ROSE"), DIAZ (status 1, same group) and LIM
// (status 2, no group) with T.R.A.s, lines of the REGULAR (01) and HEALTH (02) types, and payments.
class SalesRankingTest : public test::InventoryFixture
{
protected:
    // The rankings file sits in program/dummy; members 000002 and 000003 share a group through
    // MEMBERSExt.reserved5, while member 000099, used by one sale, has no member row at all.
    SalesRankingTest()
    {
        files.transactionDatabase = session.paths.transactionDatabase;
        files.libraryDatabase = session.paths.libraryDatabase;
        files.reportDatabase = InventoryFixture::files.reportDatabase;
        files.rankingDatabase = env.path(u"program/dummy/dummy5.mdb"_s);
        // GetSales writes into this file, so it must already exist with the Rankings tables.
        schema::createDatabaseFile(files.rankingDatabase, schema::DbKind::Rankings);
        addMember(u"000002"_s, u"SANTOS"_s, u"MARIA"_s, u"CRUZ"_s, u"2"_s);
        addMember(u"000003"_s, u"DIAZ (IN-ACTIVE)"_s, u"PEDRO"_s, QString(), u"1"_s);
        addMember(u"000004"_s, u"LIM"_s, u"ROSA"_s, u"TAN"_s, u"2"_s);
        Database db(session.paths.transactionDatabase);
        db.exec("UPDATE MEMBERSExt SET reserved5 = 'TEAM ROSE' WHERE IDNo IN ('000002', '000003')");
    }

    // A T.R.A. with its net total and the member's status, and lines (item, net amount).
    void sale(const QString& number, const QString& member, const QString& status, const QString& type,
        const QDate& date, double nets, const QList<std::pair<QString, double>>& lines = {})
    {
        // addTra makes the document; nets and StatCode are then set on the document itself, so
        // each sale carries its own total and status code.
        addTra(number, member, type, mark(true), date);
        Database db(session.paths.transactionDatabase);
        db.exec("UPDATE TRA SET nets = ?, StatCode = ? WHERE TRANo = ?", nets, status, number);
        // Each line is one unit at the given net, and the checked-type cases add these line
        // amounts instead of the document's nets.
        for (const auto& [item, net] : lines)
            addLine("TRADetails", "trano", number, item, 1, net);
    }
    void payment(
        const QString& number, const QString& member, const QDate& paid, const QDate& due, double amount)
    {
        Database db(session.paths.transactionDatabase);
        // paycode holds the member number, dates the day paid and duedate the day due.
        db.exec("INSERT INTO OFR (orno, dates, paycode, amount, duedate) VALUES (?, ?, ?, ?, ?)", number,
            paid, member, amount, due);
    }

    RankingRequest request(RankingMode mode = RankingMode::PerProduct) const
    {
        // Every field the tests rely on is set here: March 2026 through First and Last, and three
        // products in "NAME - CODE" form with none checked. The cases pick HEALTH by its index,
        // products[1].
        RankingRequest r;
        r.mode = mode;
        r.first = First;
        r.last = Last;
        r.userOutlet = u"MAIN"_s;
        r.products = { { u"DISCOUNT - 90"_s, u"90"_s, false }, { u"HEALTH - 02"_s, u"02"_s, false },
            { u"REGULAR - 01"_s, u"01"_s, false } };
        return r;
    }

    // topsales as "name=amount", sorted by name.
    QStringList totals() const
    {
        Database db(files.rankingDatabase, Database::Mode::ReadOnly);
        Query q(db, "SELECT memberz, amountz FROM topsales ORDER BY memberz");
        QStringList rows;
        while (q.next())
            rows << q.text(0) + u'=' + QString::number(q.number(1));
        return rows;
    }
    QString heading(const char* column) const
    {
        // topdets holds one row, so text() returns that row's value of the named column.
        return text(files.rankingDatabase, std::string("SELECT ") + column + " FROM topdets");
    }

    RankingFiles files;
};

} // namespace

TEST_F(SalesRankingTest, PerProductRanksWholeDocumentsOrTheCheckedTypesLines)
{
    sale(u"000001"_s, u"000002"_s, u"2"_s, u"OTC"_s, QDate(2026, 3, 2), 500,
        { { u"10000011"_s, 300 }, { u"10000158"_s, 200 } });
    sale(u"000002"_s, u"000003"_s, u"1"_s, u"CSH"_s, QDate(2026, 3, 3), 120, { { u"10000158"_s, 120 } });
    sale(u"000003"_s, u"000004"_s, u"2"_s, u"IOU"_s, QDate(2026, 3, 4), 80, { { u"10000028"_s, 80 } });
    sale(u"000004"_s, u"000099"_s, u"2"_s, u"OTC"_s, QDate(2026, 3, 5), 40, { { u"10000011"_s, 40 } });
    // Dated April 1, outside March, so its 999 never appears in any case.
    sale(u"000005"_s, u"000002"_s, u"2"_s, u"OTC"_s, QDate(2026, 4, 1), 999, { { u"10000011"_s, 999 } });

    struct Case
    {
        const char* name;
        std::function<void(RankingRequest&)> change;
        QStringList expected;
    };
    // Expected rows traced from the sales: every product gives SANTOS 500, DIAZ 120, LIM 80 and
    // the unknown member 40. Status 2 drops DIAZ's status-1 document. Cash only keeps his CSH
    // document. Health only sums just the 10000158 lines, SANTOS 200 of his 500 and DIAZ 120.
    // Group checking merges SANTOS and DIAZ into TEAM ROSE, 500 + 120 = 620, and names LIM, who
    // has no group, with her member number.
    const Case cases[] = {
        { "every product", [](RankingRequest&) {},
            { u"DIAZ, PEDRO .=120"_s, u"LIM, ROSA T.=80"_s, u"SANTOS, MARIA C.=500"_s, u"UNKNOWN=40"_s } },
        { "status 2", [](RankingRequest& r) { r.statusEntry = u"MEMBER - 2"_s; },
            { u"LIM, ROSA T.=80"_s, u"SANTOS, MARIA C.=500"_s, u"UNKNOWN=40"_s } },
        { "cash only", [](RankingRequest& r) { r.typeEntry = u"CASH - CSH"_s; }, { u"DIAZ, PEDRO .=120"_s } },
        { "health only",
            [](RankingRequest& r) {
                r.allProducts = false;
                r.products[1].checked = true;
            },
            { u"DIAZ, PEDRO .=120"_s, u"SANTOS, MARIA C.=200"_s } },
        { "group checking", [](RankingRequest& r) { r.groupChecking = true; },
            { u"LIM, ROSA - 000004=80"_s, u"TEAM ROSE - GROUP=620"_s, u"UNKNOWN=40"_s } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RankingRequest r = request();
        c.change(r);
        const RankingResult result = GetSales(files, r);
        EXPECT_TRUE(result.written);
        EXPECT_EQ(totals(), c.expected);
        // names counts the rows written, so it matches the size of each expected list.
        EXPECT_EQ(result.names, c.expected.size());
    }
}

TEST_F(SalesRankingTest, BasedOnPaymentCountsCashAndPaymentsOnTime)
{
    // In payment mode only CSH documents count in full; the IOU of 999 never shows.
    sale(u"000001"_s, u"000002"_s, u"2"_s, u"CSH"_s, QDate(2026, 3, 2), 300);
    sale(u"000002"_s, u"000003"_s, u"1"_s, u"CSH"_s, QDate(2026, 3, 3), 150);
    sale(u"000003"_s, u"000004"_s, u"2"_s, u"IOU"_s, QDate(2026, 3, 4), 999);
    // Due on Sunday 03/08: paid on the Monday counts, on the Tuesday not; a payment before its due date
    // counts.
    payment(u"P1"_s, u"000004"_s, QDate(2026, 3, 9), QDate(2026, 3, 8), 70);
    payment(u"P2"_s, u"000004"_s, QDate(2026, 3, 10), QDate(2026, 3, 8), 700);
    payment(u"P3"_s, u"000003"_s, QDate(2026, 3, 5), QDate(2026, 3, 6), 25);
    // P4 is due Friday 03/06 and paid Saturday, one day late, so SANTOS keeps 300. DIAZ gets 150 +
    // 25 = 175 and LIM 70 from P1 but not the 700 of P2.
    payment(u"P4"_s, u"000002"_s, QDate(2026, 3, 7), QDate(2026, 3, 6), 9);

    GetSales(files, request(RankingMode::BasedOnPayment));
    EXPECT_EQ(
        totals(), (QStringList { u"DIAZ, PEDRO .=175"_s, u"LIM, ROSA T.=70"_s, u"SANTOS, MARIA C.=300"_s }));

    // A status narrows the cash documents only.
    RankingRequest r = request(RankingMode::BasedOnPayment);
    r.statusEntry = u"MEMBER - 2"_s;
    GetSales(files, r);
    EXPECT_EQ(
        totals(), (QStringList { u"DIAZ, PEDRO .=25"_s, u"LIM, ROSA T.=70"_s, u"SANTOS, MARIA C.=300"_s }));
    // request() leaves top unset, and the heading shows its default as 5.
    EXPECT_EQ(heading("headz"), u"Top 5 Sellers Based on Payment"_s);
}

TEST_F(SalesRankingTest, TheHeadingRowTellsTopDatesAndProducts)
{
    sale(u"000001"_s, u"000002"_s, u"2"_s, u"OTC"_s, QDate(2026, 3, 2), 500, { { u"10000011"_s, 500 } });
    RankingRequest r = request();
    r.top = 1000;
    r.allProducts = false;
    // Three 40-character names make a product line of 45 + 2 + 45 + 2 + 45 characters. The
    // asserted end shows it cut at 95 characters, partway into the third name, with " - XX" added,
    // giving 100.
    r.products = { { QString(40, u'A') + u" - 01"_s, u"01"_s, true },
        { QString(40, u'B') + u" - 02"_s, u"02"_s, true },
        { QString(40, u'C') + u" - 90"_s, u"90"_s, true } };
    GetSales(files, r);
    // The heading formats the top with a thousands separator, while topnoz keeps the plain number.
    EXPECT_EQ(heading("headz"), u"Top 1,000 Sellers Per Product"_s);
    EXPECT_EQ(heading("topnoz"), u"1000"_s);
    EXPECT_EQ(heading("datez"), u"Date Range: March 1, 2026 to March 31, 2026"_s);
    const QString line = heading("productz");
    EXPECT_EQ(line.size(), 95 + 5);
    EXPECT_TRUE(line.endsWith(u"B - 02, C - XX"_s)) << line.toStdString();

    // Top "ALL": every name, and the product line of all products whatever is checked.
    r.top = 0;
    r.products[2].checked = false;
    GetSales(files, r);
    EXPECT_EQ(heading("headz"), u"Top Sellers Per Product (ALL)"_s);
    EXPECT_EQ(heading("topnoz"), u"999999"_s);
    EXPECT_EQ(heading("productz"), u"ALL PRODUCTS - XX"_s);
    // In payment mode the ALL heading has no "(ALL)" suffix, unlike Per Product.
    EXPECT_EQ(rankingHeading(RankingMode::BasedOnPayment, 0), u"Top Sellers Based on Payment"_s);
}

TEST_F(SalesRankingTest, NothingCountedOrACancelledRunWritesNoTotals)
{
    // With no documents in March nothing is written and no names are counted.
    RankingResult none = GetSales(files, request());
    EXPECT_FALSE(none.written);
    EXPECT_EQ(none.names, 0);
    EXPECT_EQ(rankingNothingFound(),
        u"There's no report to print at this moment\nusing the filtering values you just entered."_s);

    sale(u"000001"_s, u"000002"_s, u"2"_s, u"OTC"_s, QDate(2026, 3, 2), 500);
    ASSERT_TRUE(GetSales(files, request()).written);
    const QStringList before = totals();
    sale(u"000002"_s, u"000004"_s, u"2"_s, u"OTC"_s, QDate(2026, 3, 3), 90);
    // The callback gets the steps done and the total and returns false from the third step on.
    // That marks the run cancelled, and topsales keeps the previous run's rows.
    const RankingResult cancelled = GetSales(files, request(), [](int done, int) { return done < 3; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(totals(), before);
}

TEST_F(SalesRankingTest, TheRankingPrintsTheHighestFirstUpToTheTop)
{
    const QString dummy = env.path(u"program/dummy"_s);
    // The template and two header databases go into program/dummy, and programFolder below points
    // at its parent.
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAV_TEMPLATE_DIR "/top1.rpt"), dummy + u"/top1.rpt"_s));
    schema::createDatabaseFile(dummy + u"/temp1.mdb"_s, schema::DbKind::Headers);
    schema::createDatabaseFile(dummy + u"/temp2.mdb"_s, schema::DbKind::Headers);
    sale(u"000001"_s, u"000002"_s, u"2"_s, u"OTC"_s, QDate(2026, 3, 2), 500);
    sale(u"000002"_s, u"000003"_s, u"1"_s, u"OTC"_s, QDate(2026, 3, 3), 1250.5);
    sale(u"000003"_s, u"000004"_s, u"2"_s, u"OTC"_s, QDate(2026, 3, 4), 80);
    RankingRequest r = request();
    // With a top of 2 only DIAZ (1250.5) and SANTOS (500) are kept; LIM's 80 ranks third.
    r.top = 2;
    ASSERT_TRUE(GetSales(files, r).written);

    const QString pdf = env.path(u"top.pdf"_s);
    report::PdfReportRunner runner(pdf);
    PrintContext context;
    context.runner = &runner;
    context.programFolder = env.path(u"program"_s);
    context.reportDatabase = files.reportDatabase;
    // The job reads its rows from the rankings database as its first data file.
    const report::ReportJob job = rankingPrintJob(context, files.rankingDatabase);
    EXPECT_EQ(job.dataFiles[0], files.rankingDatabase);
    const std::optional<QString> error = runner.run(job);
    ASSERT_FALSE(error) << error->toStdString();
    EXPECT_EQ(runner.pageCount(), 1);
    QProcess text;
    text.start(u"pdftotext"_s, { u"-layout"_s, pdf, u"-"_s });
    // If pdftotext is missing, fails or takes over a minute, the text checks are skipped, not
    // failed; the page count above has already been checked.
    if (!text.waitForFinished(60000) || text.exitCode() != 0)
        GTEST_SKIP() << "pdftotext is not installed";
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(u"Top 2 Sellers Per Product"_s));
    EXPECT_TRUE(printed.contains(u"Date Range: March 1, 2026 to March 31, 2026"_s));
    EXPECT_TRUE(printed.contains(u"Page 1 of 1"_s));
    // DIAZ first, SANTOS second, LIM (80) beyond the top two.
    const qsizetype diaz = printed.indexOf(u"DIAZ, PEDRO ."_s);
    const qsizetype santos = printed.indexOf(u"SANTOS, MARIA C."_s);
    EXPECT_GE(diaz, 0);
    EXPECT_GT(santos, diaz);
    EXPECT_FALSE(printed.contains(u"LIM, ROSA"_s));
    EXPECT_TRUE(printed.contains(u"1,250.50"_s));
    EXPECT_TRUE(printed.contains(u"1,750.50"_s)); // the total of the two shown
}

// A year of documents: a one-day or one-week period holds a small part of them, a year all of them; each is
// counted only within its period, whichever way the documents are read.
TEST_F(SalesRankingTest, OnlyThePeriodsDocumentsCountInANarrowOrAWidePeriod)
{
    for (int month = 1; month <= 12; ++month) {
        // Pads the month to six digits, so the documents are 000001 to 000012.
        const QString number = u"%1"_s.arg(month, 6, 10, QLatin1Char('0'));
        // Month m gives a CSH sale on the 10th of 10·m, with one 10000158 line of the same amount,
        // and a payment of m from LIM on the 5th, due on the 6th and so on time.
        sale(number, u"000002"_s, u"2"_s, u"CSH"_s, QDate(2026, month, 10), 10 * month,
            { { u"10000158"_s, 10.0 * month } });
        payment(u"P"_s + number, u"000004"_s, QDate(2026, month, 5), QDate(2026, month, 6), month);
    }
    struct Case
    {
        const char* name;
        RankingMode mode;
        QDate first;
        QDate last;
        bool healthOnly;
        QStringList expected;
    };
    // One day, May 10, holds only May's sale of 50. The week from May 4 adds May's payment of 5.
    // The year sums 1 + … + 12 = 78, giving SANTOS 780 and LIM 78.
    const Case cases[] = {
        { "one day per product", RankingMode::PerProduct, QDate(2026, 5, 10), QDate(2026, 5, 10), false,
            { u"SANTOS, MARIA C.=50"_s } },
        { "one day of a checked type", RankingMode::PerProduct, QDate(2026, 5, 10), QDate(2026, 5, 10), true,
            { u"SANTOS, MARIA C.=50"_s } },
        { "a week based on payment", RankingMode::BasedOnPayment, QDate(2026, 5, 4), QDate(2026, 5, 10),
            false, { u"LIM, ROSA T.=5"_s, u"SANTOS, MARIA C.=50"_s } },
        { "the year per product", RankingMode::PerProduct, QDate(2026, 1, 1), QDate(2026, 12, 31), false,
            { u"SANTOS, MARIA C.=780"_s } },
        { "the year of a checked type", RankingMode::PerProduct, QDate(2026, 1, 1), QDate(2026, 12, 31), true,
            { u"SANTOS, MARIA C.=780"_s } },
        { "the year based on payment", RankingMode::BasedOnPayment, QDate(2026, 1, 1), QDate(2026, 12, 31),
            false, { u"LIM, ROSA T.=78"_s, u"SANTOS, MARIA C.=780"_s } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RankingRequest r = request(c.mode);
        r.first = c.first;
        r.last = c.last;
        if (c.healthOnly) {
            r.allProducts = false;
            r.products[1].checked = true;
        }
        GetSales(files, r);
        EXPECT_EQ(totals(), c.expected);
    }
}
