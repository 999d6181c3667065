/*
 * Runs the print path end to end into PDF files through PdfReportRunner and checks the text
 * pdftotext extracts. It also covers template choice by payTemplateName and payPrintJob, the
 * reprint rules and the items-per-page prompt. The fixture creates a headers folder with two
 * header databases, then writes the company header into it before any test prints. context builds
 * a PrintContext around a runner, the fixture's prompter, the report database and that folder.
 * Each test fills the report tables with ComputeAccount or a Fill call and then prints, so the
 * print reads what those calls left.
 */
#include "JournalFixture.h"
#include "cashier/print/CashierPrints.h"
#include "cashier/print/PrintMePay.h"
#include "foundation/Database.h"
#include "foundation/Lookups.h"
#include "foundation/Schema.h"
#include "foundation/report/PdfReportRunner.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

using namespace drav;
using namespace drav::test;

namespace {

// Runs pdftotext with layout kept, writing to standard output. A failure, a nonzero exit or a run
// longer than 60 seconds yields an empty string, which is why tests check for empty text before
// looking for content.
QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

class TraPrintTest : public JournalFixture
{
protected:
    // Both header database files must exist before PutMyHeaders writes into the folder.
    TraPrintTest()
    {
        headers = env.path(QStringLiteral("headers"));
        QDir().mkpath(headers);
        for (const char* name : { "temp1.mdb", "temp2.mdb" })
            schema::createDatabaseFile(
                QDir(headers).filePath(QString::fromLatin1(name)), schema::DbKind::Headers);
        PutMyHeaders(headers,
            CompanyHeader { QStringLiteral("MORVANE CORPORATION"), QStringLiteral("12 MAIN ST."),
                QStringLiteral("(074) 442-1234"), QStringLiteral("123-456-789-000") });
    }
    // Stores a pointer to the caller's runner, so the runner must outlive every use of the
    // returned context.
    PrintContext context(report::ReportRunner& runner)
    {
        PrintContext c;
        c.runner = &runner;
        c.prompter = &prompter;
        c.programFolder = TestEnvironment::buildRoot() + QStringLiteral("/Systems");
        c.reportDatabase = files.reportDatabase;
        c.headerFolder = headers;
        c.versionText = QStringLiteral("v5.1");
        return c;
    }
    QString headers;
};

} // namespace

// Rows pair print kind and screen with System Options 1, 0 and 2. A blank form ignores the
// pre-printed option and follows only the full-page option, and kind 5 yields an empty template
// name.
TEST(PrintMePayTemplates, TheOptionsChooseTheTemplate)
{
    const struct
    {
        int kind;
        int screen;
        bool blank;
        bool prePrinted; // System Option 1
        bool fullPage; // System Option 0
        bool separate; // System Option 2
        const char* name;
    } cases[] = {
        { 1, 1, false, false, true, true, "tra.rpt" },
        { 1, 1, false, true, true, true, "traprint.rpt" },
        { 1, 2, false, false, true, false, "tra.rpt" },
        { 1, 2, false, true, true, false, "traprint.rpt" },
        { 1, 2, false, true, true, true, "traor.rpt" },
        { 1, 3, false, false, false, true, "tra.rpt" },
        { 1, 3, false, true, false, true, "traprint.rpt" },
        { 1, 3, false, false, true, true, "trafull.rpt" },
        { 1, 3, false, true, true, true, "trafullprint.rpt" },
        { 1, 4, true, true, true, true, "trafull.rpt" }, // a blank form is always plain
        { 1, 4, true, true, false, true, "tra.rpt" },
        { 2, 0, false, false, true, true, "traor.rpt" },
        { 2, 0, false, true, false, false, "traorprint.rpt" },
        { 3, 0, false, true, true, true, "indledge.rpt" },
        { 4, 0, false, true, true, true, "CBFDOTC.rpt" },
        { 5, 0, false, false, true, true, "" },
    };
    for (const auto& c : cases) {
        PrintContext context;
        context.prePrintedTra = c.prePrinted;
        context.fullPageTra = c.fullPage;
        context.separateReceiptPaper = c.separate;
        EXPECT_EQ(payTemplateName(context, c.kind, c.screen, c.blank), QString::fromLatin1(c.name))
            << c.kind << "/" << c.screen;
    }
    // With printing disabled the job is only previewed, with neither print nor export offered; the
    // second data file is left empty.
    PrintContext context;
    context.reportDatabase = QStringLiteral("/tmp/dumrep.mdb");
    context.printingDisabled = true;
    const report::ReportJob job = payPrintJob(context, 4, 0, false, 1, QStringLiteral("aaNax='X'"), {});
    EXPECT_EQ(job.formulas[1], QStringLiteral("aaNax2 = 'INDIVIDUAL REPORT'"));
    EXPECT_EQ(job.dataFiles[0], QStringLiteral("/tmp/dumrep.mdb"));
    EXPECT_TRUE(job.dataFiles[1].isEmpty());
    EXPECT_EQ(job.destination, report::ReportJob::Destination::Preview) << "a held print is only previewed";
    EXPECT_FALSE(job.showPrint);
    EXPECT_FALSE(job.showExport);
}

// The statement a member and a cashier read: heading, lines, volume discount, summary, due dates.
TEST_F(TraPrintTest, TheStatementPrintsItsFiguresOnEveryTemplate)
{
    // An earlier T.R.A. of 700 plus 25 lines of 44.80 (1,120.00) make the year-to-date group 2
    // total 1,820.00 expected below.
    addTraRow(QStringLiteral("000009"), QStringLiteral("000002"), QDate(2026, 2, 10), QTime(9, 0),
        QStringLiteral("OTC"), QStringLiteral("ANNA") + Sub, QDate(2026, 3, 27), 700, 0);
    addItem(QStringLiteral("000009"), QStringLiteral("10000011"), 700);
    addTraRow(QStringLiteral("000010"), QStringLiteral("000002"), QDate(2026, 3, 10), QTime(10, 0),
        QStringLiteral("OTC"), QStringLiteral("ANNA") + Sub, QDate(2026, 4, 24), 0);
    for (int i = 0; i < 25; ++i)
        addItem(QStringLiteral("000010"), QStringLiteral("10000011"), 44.8,
            QStringLiteral("LIPSTICK SHADE %1").arg(i + 1, 2, 10, QLatin1Char('0')));
    // Template names starting with trafull are full page: 25 lines print on 2 pages (21 + 4), the
    // half-page ones on 3 (12 + 12 + 1). Names containing print are the pre-printed forms.
    for (const char* name : { "trafull.rpt", "tra.rpt", "trafullprint.rpt", "traprint.rpt" }) {
        const bool full = QByteArray(name).startsWith("trafull");
        AccountContext account = printContext(QDate(2026, 3, 10));
        account.fullPageTra = full;
        // Computing twice in a row must still leave 25 lines; 50 lines would print one page more
        // on the full page.
        ComputeAccount(
            files, account, QStringLiteral("000002"), QStringLiteral("000010"), JournalDocument::Tra);
        ComputeAccount(
            files, account, QStringLiteral("000002"), QStringLiteral("000010"), JournalDocument::Tra);
        const QString pdf
            = env.path(QStringLiteral("out/") + QString::fromLatin1(name) + QStringLiteral(".pdf"));
        report::PdfReportRunner runner(pdf);
        PrintContext print = context(runner);
        print.fullPageTra = full;
        print.prePrintedTra = QByteArray(name).contains("print");
        PrintMePay(print, pay_print::Statement, pay_screen::TrustReceipt, false, 0, {}, {});
        // Any message shown through the prompter means the print did not go through quietly; the
        // messages are joined into the failure text.
        ASSERT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join(u'\n').toStdString();
        const QString text = pdfText(pdf);
        ASSERT_FALSE(text.isEmpty()) << name;
        EXPECT_EQ(runner.pageCount(), full ? 2 : 3) << name;
        EXPECT_TRUE(text.contains(QStringLiteral("DELA CRUZ, JUAN D."))) << name;
        EXPECT_TRUE(text.contains(QStringLiteral("No. 000010"))) << name;
        EXPECT_TRUE(text.contains(QStringLiteral("LIPSTICK SHADE 25"))) << name;
        EXPECT_TRUE(text.contains(QStringLiteral("1,820.00")))
            << name << ": the year-to-date total of group 2";
        EXPECT_TRUE(text.contains(QStringLiteral("1,020.00"))) << name << ": the net invoice amount";
        EXPECT_TRUE(text.contains(QStringLiteral("Mar 27, 2026 (Fri)"))) << name;
        // Only the plain templates print the agreement title, the company header and the available
        // credit label.
        const bool plain = !print.prePrintedTra;
        EXPECT_EQ(text.contains(QStringLiteral("TRUST RECEIPTS AGREEMENT")), plain) << name;
        EXPECT_EQ(text.contains(QStringLiteral("MORVANE CORPORATION")), plain) << name;
        EXPECT_EQ(text.contains(QStringLiteral("Available Credit:")), plain) << name;
    }
}

// A payment made on its due date, amount 1000 with promptz 46.43, printed alone as a one-page
// provisional receipt.
TEST_F(TraPrintTest, ReceiptsPrintOnTheirOwnPaper)
{
    addPayment(QStringLiteral("00000042"), QStringLiteral("000002"), QDate(2026, 3, 12), QDate(2026, 3, 12),
        QTime(10, 0), 1000, QStringLiteral("CASH"), QStringLiteral("OTC"), 46.43, 0,
        QStringLiteral("CHECK 1234"));
    AccountContext account = printContext(QDate(2026, 3, 12));
    account.keepHoldMark = true;
    account.cashierName = QStringLiteral("ANNA REYES");
    ComputeAccount(
        files, account, QStringLiteral("000002"), {}, JournalDocument::Receipt, QStringLiteral("00000042"));
    FillReceiptBlock(files, account, QStringLiteral("000002"), QStringLiteral("00000042"), QDate(2026, 3, 12),
        QDate(2026, 3, 12));
    const QString pdf = env.path(QStringLiteral("out/receipt.pdf"));
    report::PdfReportRunner runner(pdf);
    PrintMePay(context(runner), pay_print::SeparateReceipt, 0, false, 0, {}, {});
    ASSERT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join(u'\n').toStdString();
    const QString text = pdfText(pdf);
    EXPECT_EQ(runner.pageCount(), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("PROVISIONAL RECEIPT")));
    EXPECT_TRUE(text.contains(QStringLiteral("No. 00000042")));
    EXPECT_TRUE(text.contains(QStringLiteral("DELA CRUZ, JUAN D. - CHECK 1234")));
    EXPECT_TRUE(text.contains(QStringLiteral("P1,000.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("ANNA REYES")));
}

// A trust receipt of a member with past dues is only previewed; a cash receipt prints unless the dues check
// on cash purchases is on.
TEST_F(TraPrintTest, ReceiptReprintsOfTrasAreDisabledByDues)
{
    // A credit T.R.A. whose due date is already past by the as-of date, and a later cash T.R.A. of
    // 500.
    addTraRow(QStringLiteral("000001"), QStringLiteral("000002"), QDate(2026, 1, 10), QTime(9, 0),
        QStringLiteral("OTC"), QStringLiteral("ANNA") + Sub, QDate(2026, 2, 24), 1000, 0);
    addItem(QStringLiteral("000001"), QStringLiteral("10000011"), 1000);
    addTraRow(QStringLiteral("000002"), QStringLiteral("000002"), QDate(2026, 3, 10), QTime(10, 0),
        QStringLiteral("CSH"), QStringLiteral("ANNA") + Sub, QDate(2026, 4, 24), 500, 0);
    addItem(QStringLiteral("000002"), QStringLiteral("10000011"), 500);
    const QString pdf = env.path(QStringLiteral("out/reprint.pdf"));
    report::PdfReportRunner runner(pdf);
    AccountContext account = displayContext(QDate(2026, 3, 10));

    // The cash T.R.A. of 03/10 has the member's dues of 02/24 behind it.
    EXPECT_EQ(ReprintTraReceipt(
                  context(runner), settings, files, account, QStringLiteral("000002"), true, false, 0),
        ReprintResult::Printed);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("00000042-CSH")));

    // With System Option 4 on, the dues check on cash purchases stops the print and shows one
    // message.
    settings.setSysOption(4, true);
    account.readSettings(settings);
    EXPECT_EQ(ReprintTraReceipt(
                  context(runner), settings, files, account, QStringLiteral("000002"), false, false, 0),
        ReprintResult::PrintingDisabled);
    EXPECT_EQ(prompter.shown, QStringList { QStringLiteral("A/R Dues detected. Printing disabled.") });
    // The document screen's T.R.A. was submitted: printed whatever the dues.
    EXPECT_EQ(
        ReprintTraReceipt(context(runner), settings, files, account, QStringLiteral("000002"), true, true, 0),
        ReprintResult::Printed);
    // A member number with no T.R.A. gives NotFound.
    EXPECT_EQ(
        ReprintTraReceipt(context(runner), settings, files, account, QStringLiteral("999999"), true, true, 0),
        ReprintResult::NotFound);
}

// A payment of 250 made one day before its due date, reprinted with System Option 2 on and then
// off; each pass writes a fresh PDF to the same path.
TEST_F(TraPrintTest, APrReprintUsesTheSeparatePaperOption)
{
    addPayment(QStringLiteral("00000042"), QStringLiteral("000002"), QDate(2026, 3, 12), QDate(2026, 3, 11),
        QTime(10, 0), 250);
    AccountContext account = displayContext(QDate(2026, 3, 12));
    const QString pdf = env.path(QStringLiteral("out/pr.pdf"));
    for (const bool separate : { true, false }) {
        settings.setSysOption(2, separate);
        report::PdfReportRunner runner(pdf);
        EXPECT_EQ(ReprintProvisionalReceipt(
                      context(runner), settings, files, account, QStringLiteral("00000042"), 0),
            ReprintResult::Printed);
        const QString text = pdfText(pdf);
        EXPECT_EQ(text.contains(QStringLiteral("PROVISIONAL RECEIPT")), separate);
        EXPECT_EQ(text.contains(QStringLiteral("TRUST RECEIPTS AGREEMENT")), !separate);
        // Either way, the amount falls in the advance column aopamt3.
        EXPECT_EQ(report("SELECT aopamt3 FROM tra5").toDouble(), 250.0) << "paid before its due date";
    }
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join(u'\n').toStdString();
}

// The computed T.R.A. of 1000 leaves figures in the report tables, so their absence from the blank
// form shows it ignores them.
TEST_F(TraPrintTest, ABlankFormPrintsNoFigures)
{
    addTraRow(QStringLiteral("000001"), QStringLiteral("000002"), QDate(2026, 3, 10), QTime(9, 0),
        QStringLiteral("OTC"), QStringLiteral("ANNA") + Sub, QDate(2026, 4, 24), 1000, 0);
    addItem(QStringLiteral("000001"), QStringLiteral("10000011"), 1000);
    AccountContext account = printContext(QDate(2026, 3, 10));
    ComputeAccount(files, account, QStringLiteral("000002"), QStringLiteral("000001"), JournalDocument::Tra);
    const QString pdf = env.path(QStringLiteral("out/blank.pdf"));
    report::PdfReportRunner runner(pdf);
    PrintContext print = context(runner);
    print.prePrintedTra = true; // a blank form is always printed plain
    PrintBlankTra(print, 0);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("TRUST RECEIPTS AGREEMENT")));
    EXPECT_FALSE(text.contains(QStringLiteral("DELA CRUZ")));
    EXPECT_FALSE(text.contains(QStringLiteral("1,000.00")));
}

// 22 and 0 are out of range and 7.5 is not whole, giving three messages; " 7 " is accepted after
// trimming. An empty answer keeps the stored 7.
TEST_F(TraPrintTest, TheItemsPerPageAreAskedUntilAWholeNumberFromOneToTwentyOne)
{
    prompter.inputAnswers
        = { QStringLiteral("22"), QStringLiteral("0"), QStringLiteral("7.5"), QStringLiteral(" 7 ") };
    EXPECT_EQ(NumberOfItemsInAPage(settings, prompter), QStringLiteral("Number of Items in a Page = 7"));
    EXPECT_EQ(settings.numOfItems(), 7);
    EXPECT_EQ(prompter.shown.count(QStringLiteral("Only numeric values [1 to 21] are allowed here.")), 3);
    prompter.inputAnswers = { QString() };
    EXPECT_EQ(NumberOfItemsInAPage(settings, prompter), QStringLiteral("Number of Items in a Page = 7"));
}
