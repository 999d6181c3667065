/*
 * Runs catalogue reports end to end on a fixture branch. The constructor points a
 * `CatalogueContext` at the branch's transaction and library databases, at a work folder's report
 * and downline databases, the template folder and a company header. It then fills March 2026 with
 * members, T.R.A.s, payments and stock documents. `PrintedReportTest` renders each report to a PDF
 * and searches its extracted text. The other tests swap in `RecordingRunner` to inspect the job
 * handed to the engine and the outcome for refused dates, empty results, stopped builds, missing
 * templates or library, and the hooks that pass reports to other screens.
 */
#include "BranchFixture.h"
#include "foundation/Database.h"
#include "foundation/Lookups.h"
#include "foundation/Schema.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/report/ReportWorkFolder.h"
#include "reports/ReportCatalogueRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

// Appended to a receiver description, this mark records a document as submitted. Report 19 lists
// only documents without it: DR 000022 appears and DR 000021 does not.
const QString Sub = u"\u00BA"_s;

// A recording engine: keeps the jobs it was handed and answers with a set error.
class RecordingRunner : public report::ReportRunner
{
public:
    // Keeps every job it receives and returns the preset error. Left unset, every run succeeds
    // without rendering anything.
    std::optional<QString> run(const report::ReportJob& job) override
    {
        jobs << job;
        return error;
    }
    QList<report::ReportJob> jobs;
    std::optional<QString> error;
};

// The fixture's branch with a little of everything the catalogue prints, dated in March 2026.
class ReportRunTest : public test::BranchFixture
{
protected:
    // The work folder supplies the report database, the downline database and the header folder;
    // the branch's own databases come from the session.
    ReportRunTest()
        : work(env.path(u"program/dummy"_s), env.root())
    {
        context.files.transactionDatabase = session.paths.transactionDatabase;
        context.files.libraryDatabase = session.paths.libraryDatabase;
        context.files.reportDatabase = work.reportDatabase();
        context.files.downlineDatabase = downlineDatabaseIn(work.path());
        // Real templates from the build tree, so the printed tests exercise actual layouts.
        context.dummyFolder = QString::fromUtf8(DRAV_TEMPLATE_DIR);
        context.headerFolder = work.headerFolder(CompanyHeader {
            u"MORVANE TEST COMPANY"_s, u"12 RIZAL ST., MANILA"_s, u"555-0101"_s, u"000-111"_s });
        // Matches the `OutCode` of every inserted T.R.A.
        context.areaCode = u"900001"_s;
        context.versionText = u"v5.1"_s;
        context.webAddress = u"www.example.com"_s;
        context.prompter = &prompter;
        context.settings = &settings;
        fillBranch();
    }

    void fillBranch()
    {
        // Member 000002 has status "2" and takes 000005 as the member in its last argument, with 5
        // as its `percentdown`.
        addMember(u"000005"_s, u"CRUZ"_s, u"PEDRO"_s, u"DIAZ"_s, u"1"_s);
        addMember(u"000002"_s, u"SANTOS"_s, u"MARIA"_s, u"CRUZ"_s, u"2"_s, u"YES"_s, u"000005"_s);
        Database db(session.paths.transactionDatabase);
        db.exec("UPDATE MEMBERS SET percentdown = 5 WHERE IDNo = '000002'");
        // Inserts one T.R.A. header for member 000002 at outlet 900001. `submitted` decides
        // whether the receiver text carries the `Sub` mark.
        const auto tra = [&](const char* number, const char* date, const char* type, bool submitted,
                             const char* due, double nets) {
            db.exec(
                "INSERT INTO TRA (TRANo, Dates, times, OutCode, outdesc, NameCode, namedesc, reccode, "
                "recdesc, "
                "StatCode, tratype, discount, duedate, nets) VALUES (?1, ?2, '10:00:00', '900001', 'MAIN', "
                "'000002', 'SANTOS, MARIA C.', '000001', ?3, '2', ?4, 0, ?5, ?6)",
                QString::fromLatin1(number), QString::fromLatin1(date),
                submitted ? u"ANNA"_s + Sub : u"ANNA"_s, QString::fromLatin1(type), QString::fromLatin1(due),
                nets);
        };
        // The nets equal quantity times 185.5 from the detail lines: 2 gives 371, 1 gives 185.5
        // and 3 gives 556.5. 000013 is the cash sale ("CSH"), due the day it was made.
        tra("000011", "2026-03-02", "OTC", true, "2026-03-08", 371);
        tra("000012", "2026-03-04", "OTC", false, "2026-04-03", 185.5);
        tra("000013", "2026-03-03", "CSH", true, "2026-03-03", 556.5);
        // Payment 000101 settles 100 against T.R.A. 000011. Payment 000102 is a balance payment
        // with no T.R.A. and a NULL due date. Together they total 140.00, which report 13 prints.
        db.exec(
            "INSERT INTO OFR (orno, dates, tracode, tradesc, paycode, paydesc, amount, surcharge, areacode, "
            "areadesc, charpay, remarks, duedate) VALUES ('000101', '2026-03-05', '000011', 'TRA', '000002', "
            "'SANTOS, MARIA C.', 100, 0, '900001', 'MAIN', 'CASH', 'CASH', '2026-03-08'), ('000102', "
            "'2026-03-06', '', 'BAL', '000002', 'SANTOS, MARIA C.', 40, 0, '900001', 'MAIN', 'CASH', 'CASH', "
            "NULL)");
        addLine("TRADetails", "trano", u"000011"_s, u"10000011"_s, 2, 185.5);
        addLine("TRADetails", "trano", u"000012"_s, u"10000028"_s, 1, 185.5);
        addLine("TRADetails", "trano", u"000013"_s, u"10000158"_s, 3, 185.5);
        // DR 000021, STR 000031 and REP 000041 are submitted and have one line each. DR 000022 is
        // unsubmitted and has no lines.
        addStockDocument(
            "DR", "drno", u"000021"_s, u"900001"_s, u"130001"_s, u"ANNA"_s + Sub, QDate(2026, 3, 2));
        addLine("DRDetails", "drno", u"000021"_s, u"10000011"_s, 12);
        addStockDocument("DR", "drno", u"000022"_s, u"900001"_s, u"130001"_s, u"ANNA"_s, QDate(2026, 3, 6));
        addStockDocument(
            "STR", "strno", u"000031"_s, u"130002"_s, u"900001"_s, u"ANNA"_s + Sub, QDate(2026, 3, 3));
        addLine("STRDetails", "strno", u"000031"_s, u"10000028"_s, 4);
        addStockDocument(
            "REP", "drno", u"000041"_s, u"900001"_s, u"000002"_s, u"ANNA"_s + Sub, QDate(2026, 3, 4));
        addLine("REPDetails", "drno", u"000041"_s, u"10000158"_s, 1);
    }

    // Same extraction as the command-line test: layout text on standard output with a 60-second
    // limit.
    QString pdfText(const QString& pdf)
    {
        QProcess text;
        text.start(u"pdftotext"_s, { u"-layout"_s, pdf, u"-"_s });
        EXPECT_TRUE(text.waitForFinished(60000));
        EXPECT_EQ(text.exitCode(), 0);
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    // Built in the initializer list before the constructor body reads its databases into
    // `context`.
    report::ReportWorkFolder work;
    CatalogueContext context;
};

// One printed report: its number, dates, an optional status code, the yes/no answer and the texts
// to look for.
struct PrintedCase
{
    int report;
    bool range;
    QDate start;
    QDate end;
    const char* status; // for 2 and 3
    bool answer; // the question of 20 and 22
    QStringList printed; // texts the PDF must show
    QStringList absent; // texts it must not show
};

class PrintedReportTest : public ReportRunTest, public ::testing::WithParamInterface<PrintedCase>
{
};

// Each report prepared and rendered with its template, read back from the PDF.
TEST_P(PrintedReportTest, PreparedRenderedAndReadBack)
{
    const PrintedCase& c = GetParam();
    const QString pdf = env.path(u"out/report.pdf"_s);
    // The real engine, writing its output to the given PDF path.
    report::PdfReportRunner runner(pdf);
    context.runner = &runner;
    // Queued for the question of reports 20 and 22.
    prompter.boxAnswers << c.answer;
    // The default is the all-status choice. A named code is looked up in the library's status
    // list, so the printed name comes from the branch data.
    StatusChoice status { u"X"_s, {} };
    for (const StatusChoice& choice : statusChoices(context.files.libraryDatabase)) {
        if (c.status && choice.code == QString::fromLatin1(c.status))
            status = choice;
    }
    const ReportDates dates = c.range ? ReportDates::between(c.start, c.end) : ReportDates::oneDate(c.start);
    // The last argument 1 selects the panel's second button.
    const RunResult result = runCatalogueReport(context, c.report, dates, status, 1);
    ASSERT_EQ(result.outcome, RunOutcome::Shown) << result.message.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"MORVANE TEST COMPANY"_s)) << text.toStdString();
    // Each fixture report fits on one page and carries the header from the work folder.
    EXPECT_TRUE(text.contains(u"Page 1 of 1"_s)) << text.toStdString();
    for (const QString& needle : c.printed)
        EXPECT_TRUE(text.contains(needle)) << needle.toStdString() << "\n" << text.toStdString();
    for (const QString& needle : c.absent)
        EXPECT_FALSE(text.contains(needle)) << needle.toStdString() << "\n" << text.toStdString();
}

const QDate Mar1(2026, 3, 1);
const QDate Mar10(2026, 3, 10);

// On March 10, report 7's balance is 271.00, which is 371.00 less the 100.00 payment. On March 2,
// report 10 shows only 000011, not 000013 of March 3. Report 14 keeps the payment tied to a T.R.A.
// and 15 the other; 16 keeps only the cash sale 000013. Report 20 answered yes lists by members,
// and answered no gives the plain listing; both leave out 000012. Report 22 answered no drops the
// old price column for a summary.
INSTANTIATE_TEST_SUITE_P(Catalogue, PrintedReportTest,
    ::testing::Values(
        PrintedCase { 2, true, Mar1, Mar10, nullptr, true,
            { u"ALL STATUS - INDIVIDUAL REPORT"_s, u"FROM March 1, 2026 TO March 10, 2026"_s, u"000011"_s } },
        PrintedCase { 3, true, Mar1, Mar10, "2", true,
            { u"SALES PER MEMBER STATUS"_s, u"MEMBER SUMMARY REPORT"_s, u"SANTOS, MARIA C."_s,
                u"371.00"_s } },
        PrintedCase { 6, true, Mar1, Mar10, nullptr, true,
            { u"PERCENT TO DOWNLINE REPORT"_s, u"CRUZ, PEDRO (DIAZ)"_s, u"SANTOS, MARIA C."_s,
                u"140.00"_s } },
        PrintedCase { 7, false, Mar10, Mar10, nullptr, true,
            // The newest T.R.A. due by then is the cash one: its due date is the journal's.
            { u"PAST DUE OF MEMBERS REPORT"_s, u"Past Due Report as of March 10, 2026"_s, u"000013"_s,
                u"371.00"_s, u"100.00"_s, u"271.00"_s } },
        PrintedCase { 8, false, QDate(2026, 3, 9), QDate(2026, 3, 9), nullptr, true,
            { u"CURRENT DUE OF MEMBERS REPORT"_s, u"Due Report as of March 9, 2026 with 3 Days"_s,
                u"03/08/2026"_s, u"271.00"_s } },
        PrintedCase { 9, true, Mar1, Mar10, nullptr, true,
            { u"DELIVERY RECEIPTS SUMMARY FROM March 1, 2026 TO March 10, 2026"_s, u"000021"_s, u"10000011"_s,
                u"000022"_s } },
        PrintedCase { 10, false, QDate(2026, 3, 2), QDate(2026, 3, 2), nullptr, true,
            { u"TRUST RECEIPTS AGREEMENT SUMMARY FOR March 2, 2026"_s, u"000011"_s }, { u"000013"_s } },
        PrintedCase { 11, true, Mar1, Mar10, nullptr, true,
            { u"STOCK TRANSFER RECEIPTS SUMMARY FROM"_s, u"000031"_s } },
        PrintedCase {
            12, true, Mar1, Mar10, nullptr, true, { u"I.O.U. REPLACEMENTS SUMMARY FROM"_s, u"000041"_s } },
        PrintedCase { 13, true, Mar1, Mar10, nullptr, true,
            { u"PROVISIONAL RECEIPTS SUMMARY FROM"_s, u"000101"_s, u"000102"_s, u"140.00"_s } },
        PrintedCase { 14, true, Mar1, Mar10, nullptr, true,
            { u"PAYMENT REPORT (WITH T.R.A.)"_s, u"Range: From March 1, 2026 to March 10, 2026"_s,
                u"000101"_s },
            { u"000102"_s } },
        PrintedCase { 15, true, Mar1, Mar10, nullptr, true, { u"PAYMENT REPORT (NON-T.R.A.)"_s, u"000102"_s },
            { u"000101"_s } },
        PrintedCase { 16, true, Mar1, Mar10, nullptr, true,
            { u"PAYMENT REPORT (CASH PURCHASE)"_s, u"000013"_s, u"556.50"_s }, { u"000011"_s } },
        PrintedCase { 17, true, Mar1, Mar10, nullptr, true,
            { u"LIST OF USED T.R.A. NUMBERS"_s, u"000011"_s, u"000012"_s, u"000013"_s } },
        PrintedCase { 19, true, Mar1, Mar10, nullptr, true,
            { u"LIST OF DOCUMENTS NOT YET SUBMITTED"_s, u"TR000012"_s, u"DR000022"_s }, { u"DR000021"_s } },
        PrintedCase { 20, true, Mar1, Mar10, nullptr, true, { u"T.R.A. LISTING BY MEMBERS"_s, u"000011"_s },
            { u"000012"_s } },
        PrintedCase { 20, true, Mar1, Mar10, nullptr, false, { u"T.R.A. LISTING"_s, u"000013"_s },
            { u"BY MEMBERS"_s, u"000012"_s } },
        PrintedCase {
            21, false, Mar1, Mar1, nullptr, true, { u"LIST OF ALL MEMBERS"_s, u"SANTOS, MARIA"_s } },
        PrintedCase { 22, false, Mar1, Mar1, nullptr, true,
            { u"LIST OF ITEM NAMES AND PRICES"_s, u"LIPSTICK ROSE RED"_s, u"OLD PRICE"_s } },
        PrintedCase { 22, false, Mar1, Mar1, nullptr, false, { u"(SUMMARY)"_s, u"MULTIVITAMINS"_s },
            { u"OLD PRICE"_s } },
        PrintedCase {
            23, false, Mar1, Mar1, nullptr, true, { u"LIST OF AREAS AND OUTLETS"_s, u"QUEZON CITY"_s } }));

// The engine is handed the template, formulas, data file, title and destination of the catalogue.
TEST_F(ReportRunTest, TheEngineCallOfAReport)
{
    RecordingRunner runner;
    context.runner = &runner;
    // Button 0 means preview, and the job still offers a print action.
    const RunResult result = runCatalogueReport(context, 7, ReportDates::between(Mar1, Mar10), {}, 0);
    ASSERT_EQ(result.outcome, RunOutcome::Shown) << result.message.toStdString();
    ASSERT_EQ(runner.jobs.size(), 1);
    const report::ReportJob& job = runner.jobs[0];
    // Report 7's data file is the downline database, and its template resolves to a full path
    // ending in `dues.rpt`.
    EXPECT_TRUE(job.templatePath.endsWith(u"/dues.rpt"_s));
    EXPECT_EQ(job.formulas[0], u"aAnax='Past Due Report from March 1, 2026 to March 10, 2026'"_s);
    EXPECT_EQ(job.dataFiles[0], context.files.downlineDatabase);
    // The previewer title is built from the context's `versionText`.
    EXPECT_EQ(job.title, u"Morvane Direct Selling System v5.1 Previewer     Alt-F4 to exit window..."_s);
    EXPECT_EQ(job.destination, report::ReportJob::Destination::Preview);
    EXPECT_TRUE(job.showPrint);
    // The dates are kept for the next time.
    EXPECT_TRUE(settings.rangeDate());
    EXPECT_EQ(settings.rangeDef(1, {}), Mar1);
    EXPECT_EQ(settings.rangeDef(2, {}), Mar10);
    // A successful run shows no message box.
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join(u" | "_s).toStdString();
}

// A start after the end is refused before anything is emptied, and the dates are not stored.
TEST_F(ReportRunTest, AStartAfterTheEndIsRefusedBeforeAnythingIsEmptied)
{
    RecordingRunner runner;
    context.runner = &runner;
    // A first good run leaves two DR rows in the report database, the baseline for the checks
    // below.
    ASSERT_EQ(
        runCatalogueReport(context, 9, ReportDates::between(Mar1, Mar10), {}, 0).outcome, RunOutcome::Shown);
    // A marker date shows whether the refused run writes settings.
    settings.setRangeDef(1, QDate(2026, 1, 1));
    const RunResult refused = runCatalogueReport(context, 9, ReportDates::between(Mar10, Mar1), {}, 0);
    EXPECT_EQ(refused.outcome, RunOutcome::Refused);
    EXPECT_EQ(prompter.shown, QStringList { u"Starting Date should not be greater than the Ending Date."_s });
    // No second job is made, the DR rows are untouched and the marker date survives.
    EXPECT_EQ(runner.jobs.size(), 1);
    EXPECT_EQ(count(context.files.reportDatabase, "SELECT count(*) FROM DR"), 2);
    EXPECT_EQ(settings.rangeDef(1, {}), QDate(2026, 1, 1));
}

TEST_F(ReportRunTest, NothingPreparedIsSaidAndNothingRuns)
{
    RecordingRunner runner;
    context.runner = &runner;
    // There are no stock transfers on February 1, so report 11 has nothing to show.
    const RunResult result = runCatalogueReport(context, 11, ReportDates::oneDate(QDate(2026, 2, 1)), {}, 0);
    EXPECT_EQ(result.outcome, RunOutcome::NothingToPrint);
    EXPECT_EQ(prompter.shown, QStringList { u"There's nothing to print as of this moment."_s });
    // The empty result is reported before the engine is called.
    EXPECT_TRUE(runner.jobs.isEmpty());
}

// Escape during the preparation: nothing is shown, no message, the report database as it was.
TEST_F(ReportRunTest, AStoppedPreparationShowsNothing)
{
    RecordingRunner runner;
    context.runner = &runner;
    // The first run leaves both payments in the report's OFR table.
    ASSERT_EQ(
        runCatalogueReport(context, 13, ReportDates::between(Mar1, Mar10), {}, 0).outcome, RunOutcome::Shown);
    const RunResult result = runCatalogueReport(
        context, 13, ReportDates::oneDate(QDate(2026, 3, 6)), {}, 0, [](int done, int) { return done < 1; });
    EXPECT_EQ(result.outcome, RunOutcome::Stopped);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(runner.jobs.size(), 1);
    // Still two rows, so a stopped build leaves the previous data in place.
    EXPECT_EQ(count(context.files.reportDatabase, "SELECT count(*) FROM OFR"), 2);
}

TEST_F(ReportRunTest, AMissingTemplateGivesTheWarning)
{
    RecordingRunner runner;
    context.runner = &runner;
    context.dummyFolder = env.path(u"empty"_s);
    // The folder exists but holds no templates, so only the template file is missing.
    QDir().mkpath(context.dummyFolder);
    const RunResult result = runCatalogueReport(context, 10, ReportDates::between(Mar1, Mar10), {}, 0);
    EXPECT_EQ(result.outcome, RunOutcome::EngineFailed);
    EXPECT_EQ(prompter.shown,
        QStringList {
            u"Warning!!!\n\nT.R.A. Summary (Range)\n\nSysRep10.rpt file not found in application folder."_s });
    // A missing template ends the run before any job reaches the engine.
    EXPECT_TRUE(runner.jobs.isEmpty());
}

// A template that does not parse: the engine's own error text, naming the template.
TEST_F(ReportRunTest, ATemplateThatFailsToParseGivesTheEnginesError)
{
    context.dummyFolder = env.path(u"broken"_s);
    // Truncated JSON, so the file exists but cannot be parsed.
    test::writeFile(context.dummyFolder + u"/sysrep21.rpt"_s, "{ \"title\": \"List\", \"queries\": [ ");
    report::PdfReportRunner runner(env.path(u"out/broken.pdf"_s));
    context.runner = &runner;
    const RunResult result = runCatalogueReport(context, 21, {}, {}, 0);
    EXPECT_EQ(result.outcome, RunOutcome::EngineFailed);
    ASSERT_EQ(prompter.shown.size(), 1);
    // The engine's error becomes both the single message shown and the result's message.
    EXPECT_EQ(prompter.shown[0], result.message);
    EXPECT_TRUE(result.message.contains(u"sysrep21.rpt"_s)) << result.message.toStdString();
    EXPECT_FALSE(result.message.contains(u"not found in application folder"_s));
    // A failed parse writes no PDF.
    EXPECT_FALSE(QFile::exists(env.path(u"out/broken.pdf"_s)));
}

// Without the library the sales reports warn; the price list says nothing; the member list still runs.
TEST_F(ReportRunTest, AMissingLibrary)
{
    RecordingRunner runner;
    context.runner = &runner;
    // Without the library, report 2 is refused with the message that embeds the context's web
    // address.
    QFile::remove(context.files.libraryDatabase);
    EXPECT_EQ(runCatalogueReport(context, 2, ReportDates::between(Mar1, Mar10), {}, 0).outcome,
        RunOutcome::Refused);
    EXPECT_EQ(prompter.shown, QStringList { libraryNotFoundMessage(u"www.example.com"_s) });
    prompter.shown.clear();
    // Reports 22 and 4 are refused too, but without any message.
    EXPECT_EQ(runCatalogueReport(context, 22, {}, {}, 0).outcome, RunOutcome::Refused);
    EXPECT_EQ(runCatalogueReport(context, 4, {}, {}, 0).outcome, RunOutcome::Refused);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(runCatalogueReport(context, 21, {}, {}, 0).outcome, RunOutcome::Shown);
    // Only report 21 reaches the engine.
    EXPECT_EQ(runner.jobs.size(), 1);
}

// Reports 4 and 5 store the mode and hand over to the ranking screen; 1 opens the inventory screen after
// its build; 18 is prepared by the cash management build.
TEST_F(ReportRunTest, HooksOfTheOtherScreens)
{
    RecordingRunner runner;
    context.runner = &runner;
    // The templates of the inventory and cash management belong to their own screens: stand-ins are enough
    // for the engine call here.
    context.dummyFolder = env.path(u"others"_s);
    // Minimal template files, enough for the engine call to find a path.
    test::writeFile(context.dummyFolder + u"/invent.rpt"_s, "{}");
    test::writeFile(context.dummyFolder + u"/sysrep18.rpt"_s, "{}");
    QList<int> opened;
    QList<int> prepared;
    QList<bool> reused;
    context.hooks.openScreen = [&](int report) { opened << report; };
    // The prepare hook records each call and its reuse flag, and always reports that something was
    // produced.
    context.hooks.prepare = [&](int report, const ReportDates&, bool reuse, const BuildProgress&) {
        prepared << report;
        reused << reuse;
        BuildResult result;
        result.produced = true;
        return result;
    };
    EXPECT_EQ(runCatalogueReport(context, 5, {}, {}, 0).outcome, RunOutcome::ScreenOpened);
    // Report 5 stores one-date mode, and report 4 stores range mode, before each opens its screen.
    EXPECT_FALSE(settings.rangeDate());
    EXPECT_EQ(runCatalogueReport(context, 4, {}, {}, 0).outcome, RunOutcome::ScreenOpened);
    EXPECT_TRUE(settings.rangeDate());
    EXPECT_EQ(runCatalogueReport(context, 1, ReportDates::between(Mar1, Mar10), {}, 0).outcome,
        RunOutcome::ScreenOpened);
    // Report 1 opens its screen only after its build, so it appears in both `opened` and
    // `prepared`.
    EXPECT_EQ(opened, (QList<int> { 5, 4, 1 }));
    EXPECT_TRUE(runner.jobs.isEmpty());
    // "Load OLD = F6" of the inventory reuses the last build and previews it.
    EXPECT_EQ(
        runCatalogueReport(context, 0, ReportDates::between(Mar1, Mar10), {}, 1).outcome, RunOutcome::Shown);
    EXPECT_EQ(
        runCatalogueReport(context, 18, ReportDates::between(Mar1, Mar10), {}, 1).outcome, RunOutcome::Shown);
    EXPECT_EQ(prepared, (QList<int> { 1, 0, 18 }));
    EXPECT_EQ(reused, (QList<bool> { false, true, false }));
    ASSERT_EQ(runner.jobs.size(), 2);
    EXPECT_TRUE(runner.jobs[0].templatePath.endsWith(u"/invent.rpt"_s));
    EXPECT_EQ(runner.jobs[0].destination, report::ReportJob::Destination::Preview);
    EXPECT_TRUE(runner.jobs[1].templatePath.endsWith(u"/sysrep18.rpt"_s));
    EXPECT_EQ(runner.jobs[1].destination, report::ReportJob::Destination::Printer);
}

} // namespace
