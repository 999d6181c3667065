/*
 * Tests the document printing path. fillDocumentPrintTables copies one stock document from a
 * transaction file into the report database. DR and REP documents go to the dr tables and STR
 * documents to the str tables, replacing only that kind's tables and matching columns by name. A
 * failed copy leaves the tables as they were. mainPrintJob turns a print kind and a PrintContext
 * into a ReportJob with template, data file, destination and buttons. MainPrintMe shows a runner's
 * error through the prompter. printStockDocument fills the tables and then runs the job, which is
 * checked by recording and by rendering a real PDF.
 */
#include "ReportFixtures.h"
#include "documents/print/DocumentPrintTables.h"
#include "documents/print/MainPrintMe.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Schema.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/report/ReportRunner.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

// Takes the jobs it is given and answers with a set error.
class RecordingRunner : public report::ReportRunner
{
public:
    // Keeps every job it is given and answers with the set error, where an empty optional means
    // success, so no report is rendered.
    std::optional<QString> run(const report::ReportJob& job) override
    {
        jobs << job;
        return error;
    }

    QList<report::ReportJob> jobs;
    std::optional<QString> error;
};

// Opens the file read-only and returns each row as the text of every column, in query order.
QList<QStringList> rows(const QString& path, const char* sql)
{
    Database db(path, Database::Mode::ReadOnly);
    Query query(db, sql);
    QList<QStringList> result;
    while (query.next()) {
        QStringList row;
        for (int c = 0; c < query.columnCount(); ++c)
            row << query.text(c);
        result << row;
    }
    return result;
}

class DocumentPrintFixture : public ::testing::Test
{
protected:
    // The fixture writes D.R. 000123 with five lines and D.R. 000124 with two. It writes a
    // replacement that also has number 000123 but a different source and one line, and a transfer
    // 000045 with three lines. The shared number lets tests tell which table a print read.
    void SetUp() override
    {
        m_korb = m_env.path(u"DataServ/MAIN/2026/KORB.mdb"_s);
        schema::createDatabaseFile(m_korb, schema::DbKind::Transaction, u"v5.1"_s);
        m_report = m_env.path(u"work/dumrep.mdb"_s);
        test::createReportDatabase(m_report);

        Database db(m_korb);
        test::writeStockDocument(db, u"DR"_s, u"DRDetails"_s, u"drno"_s, test::sampleDocument(u"000123"_s));
        test::StockDocument other = test::sampleDocument(u"000124"_s);
        other.lines.resize(2);
        test::writeStockDocument(db, u"DR"_s, u"DRDetails"_s, u"drno"_s, other);
        test::StockDocument replacement = test::sampleDocument(u"000123"_s);
        replacement.fromCode = u"000321"_s;
        replacement.fromDesc = u"DELA CRUZ, JUAN P."_s;
        replacement.lines = { { u"00010001"_s, u"HERBAL SOAP 90G"_s, 2, 45.50, 0 } };
        test::writeStockDocument(db, u"REP"_s, u"REPDetails"_s, u"drno"_s, replacement);
        test::StockDocument transfer = test::sampleDocument(u"000045"_s);
        transfer.lines.resize(3);
        test::writeStockDocument(db, u"STR"_s, u"STRDetails"_s, u"strno"_s, transfer);
    }

    test::TestEnvironment m_env;
    QString m_korb;
    QString m_report;
};

TEST_F(DocumentPrintFixture, EachFillReplacesTheTablesOfItsKindOnly)
{
    // The steps run in order against one report database. A D.R. fill leaves the str tables alone,
    // and the STR fill leaves the dr tables holding 000124. A replacement fills the dr tables,
    // replacing 000124 with its own source and single line. An unknown number, or one holding a
    // quote, matches nothing but still empties the dr tables.
    const struct
    {
        PrintDocument kind;
        const char* number;
        int headers;
        int lines;
        const char* drHeader; // what dr holds afterwards: "number fromdesc", or "" for nothing
        int drLines;
        const char* strHeader;
        int strLines;
    } steps[] = {
        { PrintDocument::Dr, "000123", 1, 5, "000123 MAIN WAREHOUSE", 5, "", 0 },
        { PrintDocument::Dr, "000124", 1, 2, "000124 MAIN WAREHOUSE", 2, "", 0 },
        { PrintDocument::Str, "000045", 1, 3, "000124 MAIN WAREHOUSE", 2, "000045", 3 },
        { PrintDocument::Rep, "000123", 1, 1, "000123 DELA CRUZ, JUAN P.", 1, "000045", 3 },
        { PrintDocument::Dr, "999999", 0, 0, "", 0, "000045", 3 },
        { PrintDocument::Dr, "000123' OR '1'='1", 0, 0, "", 0, "000045", 3 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.number);
        const FilledDocument filled
            = fillDocumentPrintTables(m_korb, m_report, step.kind, QString::fromUtf8(step.number));
        EXPECT_EQ(filled.headers, step.headers);
        EXPECT_EQ(filled.lines, step.lines);
        const auto dr = rows(m_report, "SELECT drno || ' ' || fromdesc FROM dr");
        // An empty drHeader means the dr table must be empty.
        EXPECT_EQ(dr.size(), *step.drHeader ? 1 : 0);
        if (!dr.isEmpty()) {
            EXPECT_EQ(dr.first().first(), QString::fromUtf8(step.drHeader));
        }
        EXPECT_EQ(rows(m_report, "SELECT * FROM drdetails").size(), step.drLines);
        const auto str = rows(m_report, "SELECT strno FROM str");
        EXPECT_EQ(str.size(), *step.strHeader ? 1 : 0);
        EXPECT_EQ(rows(m_report, "SELECT * FROM strdetails").size(), step.strLines);
    }
}

TEST_F(DocumentPrintFixture, LinesKeepTheirOrderAndEveryColumn)
{
    fillDocumentPrintTables(m_korb, m_report, PrintDocument::Dr, u"000123"_s);
    const auto lines = rows(m_report,
        "SELECT drno, itemcode, itemdesc, pricecode, price, pricedesc, qty, grossamount, discount, "
        "netamount, posted "
        "FROM drdetails ORDER BY rowid");
    ASSERT_EQ(lines.size(), 5);
    // The price is 45.5 and the quantity 12, so the gross is 546, and with a discount of 0 the net
    // is also 546.
    EXPECT_EQ(lines.at(0),
        QStringList({ u"000123"_s, u"00010001"_s, u"HERBAL SOAP 90G"_s, u"P1"_s, u"45.5"_s, u"REGULAR"_s,
            u"12"_s, u"546"_s, u"0"_s, u"546"_s, u"0"_s }));
    // Ordering by rowid keeps the written order, so the fifth line is the last item written.
    EXPECT_EQ(lines.at(4).at(1), u"00040002"_s);
    const auto header = rows(m_report,
        "SELECT drno, sino, dates, tocode, todesc, fromcode, fromdesc, reccode, recdesc, remarks, discount, "
        "posted FROM dr");
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header.first(),
        QStringList({ u"000123"_s, u"SI-4471"_s, u"2026-03-09"_s, u"0102"_s, u"BAGUIO OUTLET"_s, u"0001"_s,
            u"MAIN WAREHOUSE"_s, u"ANNA"_s, u"ANNA REYES\u00ba"_s, u"Deliver before noon"_s, u"0"_s,
            u"0"_s }));
}

TEST_F(DocumentPrintFixture, ColumnsAreMatchedByNameNotByPosition)
{
    // A transaction file whose tables list their columns in another order than the report database's.
    const QString odd = m_env.path(u"odd/KORB.mdb"_s);
    {
        Database db(odd, Database::Mode::Create);
        // Every column of DR and DRDetails is declared in reverse order here, while the report
        // database keeps its own order.
        db.execute(
            u"CREATE TABLE DR (posted INTEGER, discount REAL, remarks TEXT, recdesc TEXT, reccode TEXT, "
            "fromdesc TEXT, fromcode TEXT, todesc TEXT, tocode TEXT, dates TEXT, sino TEXT, dateposted TEXT, "
            "drno TEXT);"
            "CREATE TABLE DRDetails (netamount REAL, discount REAL, grossamount REAL, qty REAL, pricedesc "
            "TEXT, "
            "price REAL, pricecode TEXT, itemdesc TEXT, itemcode TEXT, posted INTEGER, drno TEXT)"_s);
        test::writeStockDocument(db, u"DR"_s, u"DRDetails"_s, u"drno"_s, test::sampleDocument(u"000777"_s));
    }
    fillDocumentPrintTables(odd, m_report, PrintDocument::Dr, u"000777"_s);
    // The values land in the right columns, so the copy matched them by name, not by position.
    EXPECT_EQ(rows(m_report, "SELECT drno, todesc, discount FROM dr"),
        QList<QStringList>({ { u"000777"_s, u"BAGUIO OUTLET"_s, u"0"_s } }));
    EXPECT_EQ(rows(m_report, "SELECT itemcode, qty, netamount FROM drdetails ORDER BY rowid").at(1),
        QStringList({ u"00010002"_s, u"6"_s, u"648"_s }));
}

TEST_F(DocumentPrintFixture, FailedCopyLeavesTheTablesAsTheyWere)
{
    fillDocumentPrintTables(m_korb, m_report, PrintDocument::Dr, u"000123"_s);
    {
        Database db(m_report);
        db.execute(u"DROP TABLE drdetails"_s);
    }
    // With drdetails dropped, the line copy fails and the header deletion is undone with it.
    EXPECT_THROW(fillDocumentPrintTables(m_korb, m_report, PrintDocument::Dr, u"000124"_s), DbError);
    // Nothing of the half-done copy: the header of the earlier document is still there, not emptied.
    EXPECT_EQ(rows(m_report, "SELECT drno FROM dr"), QList<QStringList>({ { u"000123"_s } }));
    // A missing transaction file also throws DbError rather than yielding empty tables.
    EXPECT_THROW(
        fillDocumentPrintTables(m_env.path(u"none/KORB.mdb"_s), m_report, PrintDocument::Dr, u"000123"_s),
        DbError);
}

// ---- MainPrintMe
// -------------------------------------------------------------------------------------------

PrintContext contextFor(const QString& programFolder, report::ReportRunner* runner, Prompter* prompter)
{
    // The report and chat databases sit at fixed places under the program folder. The runner and
    // prompter may be null when a test only calls mainPrintJob.
    PrintContext context;
    context.runner = runner;
    context.prompter = prompter;
    context.programFolder = programFolder;
    context.reportDatabase = programFolder + u"/work/dumrep.mdb"_s;
    context.chatDatabase = programFolder + u"/Holvard/chatter.mdb"_s;
    context.versionText = u"v5.1"_s;
    return context;
}

TEST(MainPrintMe, EachPrintKindHasItsTemplateAndDataFile)
{
    // Kind 1 picks one of four T.R.A. templates by prePrinted and fullPage. Kinds 2 to 4 use the
    // report database, and kind 5 the live chat file. Kinds 6 to 15 read backups chatter01 to
    // chatter10, the kind minus 5 written as two digits. Kinds 0 and 16 fall outside and give no
    // template or data file.
    const struct
    {
        int kind;
        bool prePrinted;
        bool fullPage;
        const char* templateName; // "" for none
        const char* dataFile; // relative to the program folder
    } cases[] = {
        { 1, false, false, "tra.rpt", "work/dumrep.mdb" },
        { 1, false, true, "trafull.rpt", "work/dumrep.mdb" },
        { 1, true, false, "traprint.rpt", "work/dumrep.mdb" },
        { 1, true, true, "trafullprint.rpt", "work/dumrep.mdb" },
        { 2, false, true, "drsum.rpt", "work/dumrep.mdb" },
        { 3, false, true, "strsum.rpt", "work/dumrep.mdb" },
        { 4, false, true, "tracing.rpt", "work/dumrep.mdb" },
        { 5, false, true, "chatlog.rpt", "Holvard/chatter.mdb" },
        { 6, false, true, "chatlog.rpt", "Holvard/ChatBack/chatter01.mdb" },
        { 7, false, true, "chatlog.rpt", "Holvard/ChatBack/chatter02.mdb" },
        { 15, false, true, "chatlog.rpt", "Holvard/ChatBack/chatter10.mdb" },
        { 0, false, true, "", "" },
        { 16, false, true, "", "" },
    };
    test::TestEnvironment env;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        PrintContext context = contextFor(env.root(), nullptr, nullptr);
        context.prePrintedTra = c.prePrinted;
        context.fullPageTra = c.fullPage;
        const report::ReportJob job = mainPrintJob(context, c.kind, 0, u"Aanax='1'"_s, QString());
        const QString expectedTemplate
            = *c.templateName ? env.root() + u"/dummy/"_s + QString::fromUtf8(c.templateName) : QString();
        EXPECT_EQ(job.templatePath, expectedTemplate);
        EXPECT_EQ(
            job.dataFiles[0], *c.dataFile ? env.root() + u'/' + QString::fromUtf8(c.dataFile) : QString());
        EXPECT_TRUE(job.dataFiles[1].isEmpty());
        EXPECT_EQ(job.formulas[0], u"Aanax='1'"_s);
        // The title is built from versionText.
        EXPECT_EQ(job.title, u"Morvane Direct Selling System v5.1 Previewer     Alt-F4 to exit window..."_s);
    }
}

TEST(MainPrintMe, DestinationAndButtonsFollowThePrintingState)
{
    test::TestEnvironment env;
    // Destination 0 previews and 1 prints. printingDisabled forces a preview and hides print and
    // export, while close and navigation stay shown in every case.
    const struct
    {
        int destination;
        bool disabled;
        report::ReportJob::Destination expected;
    } cases[] = {
        { 0, false, report::ReportJob::Destination::Preview },
        { 1, false, report::ReportJob::Destination::Printer },
        { 1, true, report::ReportJob::Destination::Preview },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination * 10 + c.disabled);
        PrintContext context = contextFor(env.root(), nullptr, nullptr);
        context.printingDisabled = c.disabled;
        const report::ReportJob job = mainPrintJob(context, 1, c.destination, QString(), QString());
        EXPECT_EQ(job.destination, c.expected);
        EXPECT_EQ(job.showPrint, !c.disabled);
        EXPECT_EQ(job.showExport, !c.disabled);
        EXPECT_TRUE(job.showClose);
        EXPECT_TRUE(job.showNavigation);
    }
}

TEST(MainPrintMe, EngineErrorIsShownInAnInformationBox)
{
    test::TestEnvironment env;
    RecordingRunner runner;
    runner.error = u"Report template not found: /x/dummy/drsum.rpt"_s;
    test::ScriptedPrompter prompter;
    // The runner's error text is shown once, word for word; after it is reset, a successful run
    // shows nothing.
    MainPrintMe(contextFor(env.root(), &runner, &prompter), 2, 0, u"Aanax='1'"_s, QString());
    ASSERT_EQ(runner.jobs.size(), 1);
    EXPECT_EQ(prompter.shown, QStringList({ *runner.error }));

    runner.error.reset();
    prompter.shown.clear();
    MainPrintMe(contextFor(env.root(), &runner, &prompter), 3, 0, u"Aanax='1'"_s, QString());
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(DocumentPrintFixture, ReplacementIsPrintedThroughTheDeliveryTemplate)
{
    // The program folder of the build, with the shipped templates; the report database is this test's own.
    const QString programFolder = test::TestEnvironment::buildRoot() + u"/Systems"_s;
    // The path of a file x, less its last two characters "/x", names the headers folder itself.
    const QString headers = m_env.path(u"headers/x"_s).chopped(2);
    test::createHeaders(headers, u"MORVANE DIRECT SELLING INC."_s, u"Baguio City"_s);

    RecordingRunner recorder;
    test::ScriptedPrompter prompter;
    PrintContext context = contextFor(programFolder, &recorder, &prompter);
    context.reportDatabase = m_report;
    context.headerFolder = headers;
    // A replacement fills the dr tables and runs the delivery template with the formula Aanax='2'
    // and an empty second formula.
    printStockDocument(context, PrintDocument::Rep, m_korb, u"000123"_s, 0);
    ASSERT_EQ(recorder.jobs.size(), 1);
    EXPECT_TRUE(recorder.jobs.first().templatePath.endsWith(u"/dummy/drsum.rpt"_s));
    EXPECT_EQ(recorder.jobs.first().formulas[0], u"Aanax='2'"_s);
    EXPECT_TRUE(recorder.jobs.first().formulas[1].isEmpty());
    EXPECT_EQ(rows(m_report, "SELECT fromdesc FROM dr"), QList<QStringList>({ { u"DELA CRUZ, JUAN P."_s } }));

    const QString pdf = m_env.path(u"out/rep.pdf"_s);
    // The PDF runner renders the real template against the filled report database, so the text
    // shows what was actually printed.
    report::PdfReportRunner writer(pdf);
    context.runner = &writer;
    printStockDocument(context, PrintDocument::Rep, m_korb, u"000123"_s, 0);
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join(u'\n').toStdString();
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(u"REPLACEMENT"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"REP. No. 000123"_s));
    EXPECT_TRUE(text.contains(u"DELA CRUZ, JUAN P."_s));
    EXPECT_TRUE(text.contains(u"HERBAL SOAP 90G"_s));
    EXPECT_FALSE(text.contains(u"SHAMPOO"_s)); // the D.R. of the same number is not what was printed

    // A copy that cannot be made is shown, and nothing is printed.
    recorder.jobs.clear();
    context.runner = &recorder;
    // The transaction file is missing, so the copy fails; no job reaches the runner and one "not
    // found" message is shown.
    printStockDocument(context, PrintDocument::Rep, m_env.path(u"none/KORB.mdb"_s), u"000123"_s, 0);
    EXPECT_TRUE(recorder.jobs.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown.first().contains(u"not found"_s));
}

} // namespace
