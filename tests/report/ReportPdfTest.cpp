/*
 * Renders the shipped stock-document templates to PDF through PdfReportRunner against a report
 * database and header folder built fresh for each test, then checks the text pulled back out of
 * the file. Most tests store one document with write(), build a ReportJob with job() and hand it
 * to render(), which runs the runner, compares its page count with the file's and returns the
 * text. The last two tests drive the runner directly to check its errors: a missing template, a
 * target folder that does not exist, and a failing run that must leave an earlier file as it was.
 */
#include "ReportFixtures.h"
#include "foundation/Database.h"
#include "foundation/report/PdfReportRunner.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace drav;
using namespace drav::report;
using namespace Qt::StringLiterals;

namespace {

// A report database and a company header as the program folder would hold them, and the shipped templates.
class PdfFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp builds the report database anew for every test, so a test that never calls write()
        // sees empty tables.
        m_report = m_env.path(u"work/dumrep.mdb"_s);
        test::createReportDatabase(m_report);
        // The path of "dummy/x" minus its last two characters, the "/x", which leaves the dummy
        // folder itself.
        m_headers = m_env.path(u"dummy/x"_s).chopped(2);
        test::createHeaders(m_headers, u"MORVANE DIRECT SELLING INC."_s, u"Session Road, Baguio City"_s);
    }

    // The three names pick where the document goes, e.g. dr, drdetails and drno for a delivery
    // receipt or str, strdetails and strno for a stock transfer; a Database is opened on the
    // report file just for this write.
    void write(const QString& header, const QString& lines, const QString& number,
        const test::StockDocument& document)
    {
        Database db(m_report);
        test::writeStockDocument(db, header, lines, number, document);
    }

    // Only the first data file slot is filled and the second formula is left empty; the default
    // first formula is the one that prints the delivery receipt heading.
    ReportJob job(const QString& templateName, const QString& formula0 = u"Aanax='1'"_s) const
    {
        ReportJob result;
        result.templatePath = test::shippedTemplate(templateName);
        result.formulas = { formula0, QString() };
        result.dataFiles[0] = m_report;
        result.headerFolder = m_headers;
        return result;
    }

    // Renders and returns the PDF's text; fails the test when rendering does.
    QString render(const ReportJob& job, int* pages = nullptr)
    {
        const QString pdf = m_env.path(u"out/report.pdf"_s);
        PdfReportRunner runner(pdf);
        const auto error = runner.run(job);
        // EXPECT rather than ASSERT, so a failed run still returns whatever text the file holds
        // and the test's own checks show what went wrong.
        EXPECT_FALSE(error.has_value()) << error.value_or(QString()).toStdString();
        if (pages)
            *pages = test::pdfPages(pdf);
        // The runner's page count is checked against the file only on success, since a failed run
        // may leave no file behind.
        if (!error) {
            EXPECT_EQ(test::pdfPages(pdf), runner.pageCount());
        }
        return test::pdfText(pdf);
    }

    test::TestEnvironment m_env;
    QString m_report;
    QString m_headers;
};

// The words of a line of the PDF's text that holds the given text, blanks collapsed.
QString lineWith(const QString& text, const QString& needle)
{
    // Only the first matching line is returned; with no match the result is empty, so an EXPECT_EQ
    // against it fails and prints the expected line.
    for (const QString& line : text.split(u'\n'))
        if (line.contains(needle))
            return line.simplified();
    return {};
}

TEST_F(PdfFixture, DeliveryReceiptShowsHeaderLinesAndTotals)
{
    write(u"dr"_s, u"drdetails"_s, u"drno"_s, test::sampleDocument(u"000123"_s));
    int pages = 0;
    const QString text = render(job(u"drsum.rpt"_s), &pages);
    EXPECT_EQ(pages, 1);
    for (const char* expected : { "MORVANE DIRECT SELLING INC.", "Session Road, Baguio City",
             "TIN 123-456-789-000", "DELIVERY RECEIPT", "No. 000123", "0102 BAGUIO OUTLET",
             "0001 MAIN WAREHOUSE", "March 9, 2026", "SI-4471", "Deliver before noon", "Prepared by",
             "Received by", "D.R. No. 000123", "Page 1 of 1" }) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << text.toStdString();
    }
    EXPECT_FALSE(text.contains(u"REPLACEMENT"_s));
    EXPECT_FALSE(text.contains(u"\u00ba"_s)); // the submitted mark is not printed after the encoder's name
    EXPECT_FALSE(text.contains(u"Less"_s)); // no document discount
    // Item lines: code, description, quantity, price, gross, discount, net.
    EXPECT_EQ(lineWith(text, u"SHAMPOO"_s), u"00010002 SHAMPOO 200ML 6 120.00 720.00 10.00 648.00"_s);
    // Net is gross less the line discount percent: 6 at 120.00 is 720.00, and 10 % off leaves
    // 648.00.
    EXPECT_EQ(
        lineWith(text, u"COOKWARE"_s), u"00030007 COOKWARE SET 7 PCS 1 7,599.50 7,599.50 0.00 7,599.50"_s);
    // Five lines total 31 units, 12,345.50 gross and 12,101.50 net, so 244.00 of line discounts,
    // which has no column on this line.
    EXPECT_EQ(lineWith(text, u"TOTAL"_s), u"Items: 5 TOTAL 31 12,345.50 12,101.50"_s);
    // section keeps the first four words, so whatever else is printed further along that line does
    // not matter.
    EXPECT_EQ(lineWith(text, u"Prepared by:"_s).section(u' ', 0, 3), u"Prepared by: ANNA REYES"_s);
}

TEST_F(PdfFixture, DocumentDiscountAddsTheNetAfterDiscount)
{
    test::StockDocument document = test::sampleDocument(u"000124"_s);
    document.discount = 5;
    write(u"dr"_s, u"drdetails"_s, u"drno"_s, document);
    const QString text = render(job(u"drsum.rpt"_s));
    // 12,101.50 less 5 % is 11,496.425, rounded half away from zero.
    EXPECT_EQ(lineWith(text, u"Less"_s), u"Less 5.00% Discount: 11,496.43"_s);
    // The percentage is printed with two decimals, 5 becoming 5.00%.
    EXPECT_TRUE(lineWith(text, u"Discount:"_s).contains(u"5.00%"_s));
}

TEST_F(PdfFixture, ReplacementPrintsWithTheDeliveryTemplate)
{
    test::StockDocument document = test::sampleDocument(u"000077"_s);
    document.fromCode = u"000321"_s;
    document.fromDesc = u"DELA CRUZ, JUAN P."_s;
    write(u"dr"_s, u"drdetails"_s, u"drno"_s, document);
    // The same template, given this first formula instead of the default, prints the replacement
    // heading.
    const QString text = render(job(u"drsum.rpt"_s, u"Aanax='2'"_s));
    EXPECT_TRUE(text.contains(u"REPLACEMENT"_s));
    EXPECT_FALSE(text.contains(u"DELIVERY RECEIPT"_s));
    EXPECT_TRUE(text.contains(u"Member:"_s));
    EXPECT_TRUE(text.contains(u"000321 DELA CRUZ, JUAN P."_s));
    EXPECT_TRUE(text.contains(u"REP. No. 000077"_s));
    EXPECT_TRUE(text.contains(u"Approved by"_s));
    // The member receiving the replacement signs for it.
    EXPECT_FALSE(lineWith(text, u"ANNA REYES"_s).isEmpty());
    const QStringList lines = text.split(u'\n');
    // Index of the first line holding "Received by"; the loop stops as soon as it is set.
    qsizetype received = -1;
    for (qsizetype i = 0; i < lines.size() && received < 0; ++i)
        if (lines.at(i).contains(u"Received by"_s))
            received = i;
    ASSERT_GE(received, 0);
    bool memberAbove = false;
    // Up to four lines above the signature line are searched for the member's name; std::max keeps
    // the start at 0 when the signature is near the top.
    for (qsizetype i = std::max<qsizetype>(0, received - 4); i < received; ++i)
        memberAbove = memberAbove || lines.at(i).contains(u"DELA CRUZ, JUAN P."_s);
    EXPECT_TRUE(memberAbove) << text.toStdString();
}

TEST_F(PdfFixture, StockTransferReceipt)
{
    write(u"str"_s, u"strdetails"_s, u"strno"_s, test::sampleDocument(u"000045"_s));
    const QString text = render(job(u"strsum.rpt"_s));
    EXPECT_TRUE(text.contains(u"STOCK TRANSFER RECEIPT"_s));
    EXPECT_TRUE(text.contains(u"Transfer to:"_s));
    EXPECT_TRUE(text.contains(u"S.T.R. No. 000045"_s));
    EXPECT_EQ(lineWith(text, u"TOTAL"_s), u"Items: 5 TOTAL 31 12,345.50 12,101.50"_s);
}

TEST_F(PdfFixture, LongDocumentRunsOverPagesWithTotalsOnTheLast)
{
    test::StockDocument document = test::sampleDocument(u"000500"_s);
    document.lines.clear();
    // 150 lines of 1 unit at 10.25 give 1,537.50 gross and net; arg(i, 8, 10, '0') pads the code
    // to eight digits, 7 becoming 00000007.
    for (int i = 1; i <= 150; ++i)
        document.lines << test::StockLine { u"%1"_s.arg(i, 8, 10, QChar(u'0')), u"ITEM NUMBER %1"_s.arg(i), 1,
            10.25, 0 };
    write(u"dr"_s, u"drdetails"_s, u"drno"_s, document);
    int pages = 0;
    const QString text = render(job(u"drsum.rpt"_s), &pages);
    ASSERT_GT(pages, 2);
    // Both %1 take the same argument, e.g. "Page 3 of 3".
    const QString last = u"Page %1 of %1"_s.arg(pages);
    EXPECT_TRUE(text.contains(last));
    EXPECT_TRUE(text.contains(u"Page 1 of %1"_s.arg(pages)));
    EXPECT_EQ(lineWith(text, u"TOTAL"_s), u"Items: 150 TOTAL 150 1,537.50 1,537.50"_s);
    // Every line printed once, column headings on every page.
    for (int i : { 1, 75, 150 })
        EXPECT_EQ(text.count(u"ITEM NUMBER %1 "_s.arg(i)), 1) << i;
    // One "Unit Price" heading per page means the headings repeat on each page.
    EXPECT_EQ(text.count(u"Unit Price"_s), pages);
    // The totals follow the last line, on the last page.
    const QStringList pageTexts = text.split(u'\f');
    EXPECT_TRUE(pageTexts.at(pages - 1).contains(u"TOTAL"_s));
    EXPECT_TRUE(pageTexts.at(pages - 1).contains(u"ITEM NUMBER 150"_s));
}

TEST_F(PdfFixture, EmptyTablesPrintAnEmptyForm)
{
    // Nothing is written, so the template runs over empty header and line tables.
    int pages = 0;
    const QString text = render(job(u"drsum.rpt"_s), &pages);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(text.contains(u"DELIVERY RECEIPT"_s));
    EXPECT_EQ(lineWith(text, u"TOTAL"_s), u"Items: 0 TOTAL 0 0.00 0.00"_s);
    EXPECT_TRUE(text.contains(u"Page 1 of 1"_s));
}

TEST_F(PdfFixture, MissingTemplateIsAnErrorAndWritesNothing)
{
    const QString pdf = m_env.path(u"out/none.pdf"_s);
    PdfReportRunner runner(pdf);
    ReportJob missing = job(u"drsum.rpt"_s);
    missing.templatePath = m_env.path(u"dummy/nosuch.rpt"_s);
    const auto error = runner.run(missing);
    ASSERT_TRUE(error.has_value());
    // The path in the message uses the platform's native separators.
    EXPECT_EQ(*error, u"Report template not found: "_s + QDir::toNativeSeparators(missing.templatePath));
    // Failing before rendering leaves no file and a page count of zero.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(runner.pageCount(), 0);
}

TEST_F(PdfFixture, UnwritablePdfIsAnErrorThatKeepsTheOldFile)
{
    const QString pdf = m_env.path(u"out/keep.pdf"_s);
    test::writeFile(pdf, "an earlier export");
    // The target lies in a folder that does not exist under the environment's root.
    PdfReportRunner intoMissingFolder(m_env.root() + u"/no such folder/x.pdf"_s);
    const auto error = intoMissingFolder.run(job(u"drsum.rpt"_s));
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(u"its folder does not exist"_s)) << error->toStdString();

    // A failing run leaves what the file held.
    PdfReportRunner failing(pdf);
    ReportJob broken = job(u"drsum.rpt"_s);
    // An unknown field in the formula makes the run fail after the target file already holds
    // earlier bytes.
    broken.formulas[0] = u"Nope='1'"_s;
    EXPECT_TRUE(failing.run(broken).has_value());
    EXPECT_EQ(test::readFile(pdf), QByteArray("an earlier export"));
}

} // namespace
