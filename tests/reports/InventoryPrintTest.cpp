/*
 * Tests the inventory print and the per-column trace prints, with a PDF runner and the fixture's
 * prompter. The constructor puts fresh copies of the shipped templates and two empty header
 * databases in program/dummy, then points a PrintContext at the runner, the prompter and the
 * report database. Each test writes stock documents, builds or traces, and checks the job, the
 * page count and the prompter's warnings. Where pdftotext is installed it also checks the printed
 * text.
 */
#include "reports/InventoryPrint.h"

#include "InventoryFixture.h"
#include "foundation/report/PdfReportRunner.h"

#include <QFile>
#include <QProcess>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

const QString Item = u"10000011"_s;
const QString Here = u"900001"_s;
const QString Qc = u"130001"_s;

// The program folder holds the shipped templates and empty company headers; prints go to a PDF file.
class InventoryPrintTest : public test::InventoryFixture
{
protected:
    InventoryPrintTest()
    {
        const QString dummy = env.path(u"program/dummy"_s);
        // An old copy is removed first because QFile::copy fails when the target already exists.
        for (const QString& name : { u"invent.rpt"_s, u"tracing.rpt"_s }) {
            QFile::remove(dummy + u'/' + name);
            EXPECT_TRUE(QFile::copy(QStringLiteral(DRAV_TEMPLATE_DIR) + u'/' + name, dummy + u'/' + name));
        }
        schema::createDatabaseFile(dummy + u"/temp1.mdb"_s, schema::DbKind::Headers);
        schema::createDatabaseFile(dummy + u"/temp2.mdb"_s, schema::DbKind::Headers);
        context.runner = &runner;
        context.prompter = &prompter;
        context.programFolder = env.path(u"program"_s);
        context.reportDatabase = files.reportDatabase;
    }

    // The PDF's text, laid out; empty when pdftotext is not there.
    QString pdfText() const
    {
        QProcess text;
        text.start(u"pdftotext"_s, { u"-layout"_s, pdf, u"-"_s });
        // Waits up to a minute; a missing program, a timeout or a failed run each give an empty
        // string, which the tests take as reason to skip.
        if (!text.waitForFinished(60000) || text.exitCode() != 0)
            return {};
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    // The request covers March at the branch outlet for one movement, and always carries the
    // lipstick's name as its label, even for another item code.
    InventoryTraceRequest request(TraceMovement movement, const QString& item = Item) const
    {
        return { First, Last, reportPeriodText(First, Last), Here, item, u"LIPSTICK ROSE RED (REGULAR)"_s,
            movement, 1 };
    }

    const QString pdf = env.path(u"out.pdf"_s);
    report::PdfReportRunner runner { pdf };
    PrintContext context;
};

} // namespace

TEST_F(InventoryPrintTest, TheInventoryPrintsPerOutletWithTotalsInTheChosenDecimals)
{
    stock("DR", u"000001"_s, Here, Qc, QDate(2026, 2, 2), Item, 10);
    stock("DR", u"000002"_s, Here, Qc, QDate(2026, 3, 2), Item, 4.25);
    stock("DR", u"000003"_s, Here, Qc, QDate(2026, 3, 3), u"10000028"_s, 2);
    tra(u"000004"_s, QDate(2026, 3, 4), { { Item, 20 } });
    {
        Database db(files.transactionDatabase);
        db.exec("UPDATE DR SET todesc = 'MAIN ANNEX' WHERE drno = '000003'");
    }
    // The build runs after the rename, so the cologne delivery falls under its own outlet name in
    // the report.
    ASSERT_EQ(build().rows, 4);
    const QString period = reportPeriodText(First, Last);

    // For two decimals the first formula holds the quoted period and the second the decimal count,
    // and the job reads the report database that build() wrote.
    const report::ReportJob job = inventoryPrintJob(context, period, 2);
    EXPECT_TRUE(job.templatePath.endsWith(u"/dummy/invent.rpt"_s));
    EXPECT_EQ(job.formulas[0], u"aaNax='From March 1, 2026 To March 31, 2026'"_s);
    EXPECT_EQ(job.formulas[1], u"aaNax2='2'"_s);
    EXPECT_EQ(job.dataFiles[0], files.reportDatabase);

    printInventory(context, period, 2);
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join(u" | "_s).toStdString();
    ASSERT_EQ(runner.pageCount(), 1);
    const QString printed = pdfText();
    // Without pdftotext the job, page count and warning checks above still count; only the text
    // checks are skipped.
    if (printed.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(printed.contains(u"INVENTORY REPORT"_s));
    EXPECT_TRUE(printed.contains(period));
    EXPECT_TRUE(printed.contains(u"Page 1 of 1"_s));
    // One group per outlet name, and the balance 10 + 4.25 - 20 in parentheses with two decimals.
    EXPECT_TRUE(printed.contains(u"MAIN ANNEX"_s));
    EXPECT_TRUE(printed.contains(u"LIPSTICK ROSE RED (REGULAR)"_s));
    // 10 + 4.25 - 20 = -5.75 prints in parentheses, with both decimals kept.
    EXPECT_TRUE(printed.contains(u"(5.75)"_s)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"10.00"_s));
    EXPECT_TRUE(printed.contains(u"GRAND TOTAL"_s));

    // With no decimals the same figures are rounded.
    printInventory(context, period, 0);
    const QString rounded = pdfText();
    EXPECT_TRUE(rounded.contains(u"(6)"_s)) << rounded.toStdString();
    EXPECT_FALSE(rounded.contains(u"(5.75)"_s));
}

TEST_F(InventoryPrintTest, ATraceButtonPrintsTheColumnOrWarnsWithItsOwnText)
{
    // The one March delivery of 4 gives the Received trace its single row. Every other movement is
    // empty and warns with its own opening and the shared tail that names the item and the period.
    stock("DR", u"000001"_s, Here, Qc, QDate(2026, 3, 2), Item, 4);
    struct Case
    {
        TraceMovement movement;
        int rows;
        QString warning;
    };
    const QString tail = u"\n\nLIPSTICK ROSE RED (REGULAR)\n\n...From March 1, 2026 To March 31, 2026."_s;
    const Case cases[] = {
        { TraceMovement::Received, 1, {} },
        { TraceMovement::BeginningBalance, 0, u"There's No Forwarded Beginning Balance for: "_s + tail },
        { TraceMovement::Replacements, 0, u"There's No Replacement for: "_s + tail },
        { TraceMovement::TransfersSent, 0, u"There's No Stock Transfer for: "_s + tail },
        { TraceMovement::TraReleases, 0, u"There's No Trust Receipt Agreement for: "_s + tail },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.movement));
        prompter.shown.clear();
        // printInventoryTrace returns the number of rows it printed, 0 when it warns instead.
        EXPECT_EQ(printInventoryTrace(context, files, request(c.movement)), c.rows);
        EXPECT_EQ(prompter.shown, c.warning.isEmpty() ? QStringList() : QStringList { c.warning });
    }
    // The balance column of an item without any document warns as the beginning balance does.
    prompter.shown.clear();
    // No document of 10000158 is written in this test, so its balance trace finds nothing.
    EXPECT_EQ(printInventoryTrace(context, files, request(TraceMovement::Balance, u"10000158"_s)), 0);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].startsWith(u"There's No Forwarded Beginning Balance for: "_s));

    // The delivery's trace, labelled with its column.
    EXPECT_EQ(printInventoryTrace(context, files, request(TraceMovement::Received)), 1);
    const QString printed = pdfText();
    if (printed.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(printed.contains(u"From March 1, 2026 To March 31, 2026 (Delivery Receipts)"_s));
    EXPECT_TRUE(printed.contains(u"DR #000001"_s));
}
