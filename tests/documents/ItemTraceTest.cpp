/*
 * Tests building and printing an inventory trace of one item at one outlet. PutInventoryTraceMe
 * writes one row per movement into the tracer table of a report database, and the tests read that
 * table back. The fixture creates the report database under program/dummy and points TraceFiles at
 * the session's transaction and library databases. fillYear then seeds documents on both sides of
 * the year boundary, plus some that must not count. The print test copies a report template and
 * two header databases into the program folder, renders through a PdfReportRunner, and checks the
 * prompter's messages and the page count.
 */
#include "BranchFixture.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "foundation/report/PdfReportRunner.h"
#include "reports/InventoryTrace.h"
#include "reports/ItemTracePrint.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

// The recdesc suffix that marks a document as submitted.
const QString Sub = QStringLiteral("\u00BA");
const QString Item = QStringLiteral("10000011");

// The branch's documents of one item in 2026 and 2025, traced on 03/10/2026 at the branch's outlet 900001.
class ItemTraceTest : public test::BranchFixture
{
protected:
    ItemTraceTest()
    {
        // program/dummy must exist before the report database file is created inside it.
        QDir().mkpath(env.path(QStringLiteral("program/dummy")));
        files.transactionDatabase = session.paths.transactionDatabase;
        files.libraryDatabase = session.paths.libraryDatabase;
        files.reportDatabase = env.path(QStringLiteral("program/dummy/dumrep.mdb"));
        schema::createDatabaseFile(files.reportDatabase, schema::DbKind::Report);
        addMember(QStringLiteral("000002"), QStringLiteral("SANTOS"), QStringLiteral("MARIA"),
            QStringLiteral("CRUZ"));
    }
    // Reads all ten tracer columns as text, ordered by date and document number, for comparing
    // whole rows.
    QList<QStringList> tracer()
    {
        Database db(files.reportDatabase, Database::Mode::ReadOnly);
        Query q(db,
            "SELECT dates, docno, outcode, areacode, itemdesc, begbal, drqty, repqty, strtraqty, traqty FROM "
            "tracer "
            "ORDER BY dates, docno");
        QList<QStringList> rows;
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < 10; ++c)
                row << q.text(c);
            rows << row;
        }
        return rows;
    }
    // Fills the year's documents: before the period 5 delivered and 1 released; in it 3 delivered, a transfer
    // out of 2, a replacement of 1, a submitted release of 2, an unsubmitted release of 1, returns of 1 each.
    void fillYear()
    {
        // The D.R. of 5 and the T.R.A. of 1 fall before 2026, so they reach the trace only as
        // forwarded-balance rows of 5 and -1.
        addStockDocument("DR", "drno", QStringLiteral("000001"), QStringLiteral("900001"),
            QStringLiteral("130001"), QStringLiteral("ANNA") + Sub, QDate(2025, 12, 20));
        addLine("DRDetails", "drno", QStringLiteral("000001"), Item, 5);
        addTra(QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("OTC"),
            QStringLiteral("ANNA") + Sub, QDate(2025, 12, 22));
        addLine("TRADetails", "trano", QStringLiteral("000001"), Item, 1);
        addStockDocument("DR", "drno", QStringLiteral("000002"), QStringLiteral("900001"),
            QStringLiteral("130001"), QStringLiteral("ANNA") + Sub, QDate(2026, 1, 5));
        addLine("DRDetails", "drno", QStringLiteral("000002"), Item, 3);
        addStockDocument("STR", "strno", QStringLiteral("000001"), QStringLiteral("130002"),
            QStringLiteral("900001"), QStringLiteral("ANNA") + Sub, QDate(2026, 2, 1));
        addLine("STRDetails", "strno", QStringLiteral("000001"), Item, 2);
        addStockDocument("REP", "drno", QStringLiteral("000001"), QStringLiteral("900001"),
            QStringLiteral("000002"), QStringLiteral("ANNA") + Sub, QDate(2026, 2, 2));
        addLine("REPDetails", "drno", QStringLiteral("000001"), Item, 1);
        addTra(QStringLiteral("000002"), QStringLiteral("000002"), QStringLiteral("OTC"),
            QStringLiteral("ANNA") + Sub, QDate(2026, 3, 1));
        addLine("TRADetails", "trano", QStringLiteral("000002"), Item, 2);
        // A negative T.R.A. line is a returned item, which the trace lists in the
        // delivered-quantity column.
        addLine("TRADetails", "trano", QStringLiteral("000002"), Item, -1);
        addTra(QStringLiteral("000003"), QStringLiteral("000002"), QStringLiteral("OTC"),
            QStringLiteral("ANNA"), QDate(2026, 3, 9));
        addLine("TRADetails", "trano", QStringLiteral("000003"), Item, 1);
        addLine("TRADetails", "trano", QStringLiteral("000003"), Item, -1);
        // Not counted: an unsubmitted D.R., another outlet, another item.
        addStockDocument("DR", "drno", QStringLiteral("000003"), QStringLiteral("900001"),
            QStringLiteral("130001"), QStringLiteral("ANNA"), QDate(2026, 3, 3));
        addLine("DRDetails", "drno", QStringLiteral("000003"), Item, 40);
        addStockDocument("DR", "drno", QStringLiteral("000004"), QStringLiteral("130002"),
            QStringLiteral("130001"), QStringLiteral("ANNA") + Sub, QDate(2026, 3, 3));
        addLine("DRDetails", "drno", QStringLiteral("000004"), Item, 70);
        addLine("DRDetails", "drno", QStringLiteral("000002"), QStringLiteral("10000028"), 9);
    }

    TraceFiles files;
};

} // namespace

TEST_F(ItemTraceTest, EveryMovementOfTheYearWithTheUnsubmittedTras)
{
    fillYear();
    // The period runs from January 1 of the as-of date's year to that date.
    const TraceResult trace = PutInventoryTraceMe(files, QStringLiteral("900001"), Item, QDate(2026, 3, 10));
    EXPECT_EQ(trace.periodText, QStringLiteral("From January 1, 2026 To March 10, 2026"));
    // Names are those written on the documents; a forwarded balance is one row per outlet name.
    const QString name = QStringLiteral("SOMEONE");
    // The two 2025 documents become two rows dated 2025-12-31. Unsubmitted T.R.A. 000003 is listed
    // with its own labels. The excluded D.R.s and the other item produce no rows.
    const QList<QStringList> expected {
        { u"2025-12-31"_s, u"BEG. BAL."_s, u"- FORWARDED BALANCE -"_s, u"900001"_s, u"LIPSTICK ROSE RED"_s,
            u"5"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s },
        { u"2025-12-31"_s, u"BEG. BAL."_s, u"- FORWARDED BALANCE -"_s, u"900001"_s, u"LIPSTICK ROSE RED"_s,
            u"-1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s },
        { u"2026-01-05"_s, u"DR #000002"_s, u"From: FROM"_s, u"900001"_s, u"LIPSTICK ROSE RED"_s, u"0"_s,
            u"3"_s, u"0"_s, u"0"_s, u"0"_s },
        { u"2026-02-01"_s, u"STR #000001"_s, u"To: TO"_s, u"900001"_s, u"LIPSTICK ROSE RED"_s, u"0"_s, u"0"_s,
            u"0"_s, u"2"_s, u"0"_s },
        { u"2026-02-02"_s, u"REP #000001"_s, u"FROM"_s, u"900001"_s, u"LIPSTICK ROSE RED"_s, u"0"_s, u"0"_s,
            u"1"_s, u"0"_s, u"0"_s },
        { u"2026-03-01"_s, u"TRA #000002"_s, name + u" (Returned Item)"_s, u"900001"_s,
            u"LIPSTICK ROSE RED"_s, u"0"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s },
        { u"2026-03-01"_s, u"TRA #000002"_s, name, u"900001"_s, u"LIPSTICK ROSE RED"_s, u"0"_s, u"0"_s,
            u"0"_s, u"0"_s, u"2"_s },
        { u"2026-03-09"_s, u"TRA #000003"_s, name + u" (Not Yet Submiited)"_s, u"900001"_s,
            u"LIPSTICK ROSE RED"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"1"_s },
        { u"2026-03-09"_s, u"TRA #000003"_s, name + u" (Returned Item-Not Yet Submiited)"_s, u"900001"_s,
            u"LIPSTICK ROSE RED"_s, u"0"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s },
    };
    QList<QStringList> rows = tracer();
    // Two lines of one date and document keep no fixed order between them.
    std::sort(rows.begin(), rows.end());
    QList<QStringList> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(rows, sorted);
    // The returned row count matches the nine expected rows.
    EXPECT_EQ(trace.rows, expected.size());
    // The report formula carries the period text and the note that unsubmitted T.R.A.s are
    // included.
    EXPECT_EQ(traceMeFormula0(trace),
        QStringLiteral("aaNax='From January 1, 2026 To March 10, 2026 (Including Not Yet Submitted TRAs)'"));
}

TEST_F(ItemTraceTest, ATraceIsRebuiltEachTimeAndCountsOnlyStockCodes)
{
    fillYear();
    // The second trace, of code 99999999, leaves tracer empty, so each run clears the rows of the
    // one before.
    EXPECT_GT(PutInventoryTraceMe(files, QStringLiteral("900001"), Item, QDate(2026, 3, 10)).rows, 0);
    // The charges above 99999994 are never stock; another outlet has nothing of its own.
    EXPECT_EQ(
        PutInventoryTraceMe(files, QStringLiteral("900001"), QStringLiteral("99999999"), QDate(2026, 3, 10))
            .rows,
        0);
    EXPECT_TRUE(tracer().isEmpty());
    EXPECT_EQ(PutInventoryTraceMe(files, QStringLiteral("034001"), Item, QDate(2026, 3, 10)).rows, 0);
}

TEST_F(ItemTraceTest, ThePrintPreviewsTracingOrSaysThereIsNothing)
{
    const QString program = env.path(QStringLiteral("program"));
    // QFile::copy does not overwrite, so any template from an earlier run is removed first.
    QFile::remove(program + QStringLiteral("/dummy/tracing.rpt"));
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(DRAV_TEMPLATE_DIR "/tracing.rpt"), program + QStringLiteral("/dummy/tracing.rpt")));
    schema::createDatabaseFile(program + QStringLiteral("/dummy/temp1.mdb"), schema::DbKind::Headers);
    schema::createDatabaseFile(program + QStringLiteral("/dummy/temp2.mdb"), schema::DbKind::Headers);
    const QString pdf = env.path(QStringLiteral("trace.pdf"));
    report::PdfReportRunner runner(pdf);
    PrintContext context;
    context.runner = &runner;
    context.prompter = &prompter;
    context.programFolder = program;
    context.reportDatabase = files.reportDatabase;

    // Nothing yet: the warning, and no print.
    EXPECT_EQ(printItemTrace(context, files, QStringLiteral("900001"), Item, QDate(2026, 3, 10)).rows, 0);
    EXPECT_EQ(prompter.shown, QStringList { QStringLiteral("There's nothing to print as of this moment.") });
    EXPECT_EQ(runner.pageCount(), 0);

    fillYear();
    // The recorded texts are cleared so the next check sees only messages from the second print.
    prompter.shown.clear();
    EXPECT_GT(printItemTrace(context, files, QStringLiteral("900001"), Item, QDate(2026, 3, 10)).rows, 0);
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(runner.pageCount(), 1);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    // The PDF text is checked only when pdftotext runs and exits with 0 within 60 seconds;
    // otherwise the page count is the only check of the print.
    if (text.waitForFinished(60000) && text.exitCode() == 0) {
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(printed.contains(QStringLiteral("(Including Not Yet Submitted TRAs)")));
        EXPECT_TRUE(printed.contains(QStringLiteral("SOMEONE (Not Yet Submiited)")));
    }
}
