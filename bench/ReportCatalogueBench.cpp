// The report catalogue on a branch year (the large one with DRAV_BENCH_FULL=1). Targets: the D.R., T.R.A. and
// P.R. summaries of the full year prepared under 2 s each; the past-due report of every member under 5 s; a
// report of 5,000 lines written as a PDF under 3 s.
#include "BranchCopy.h"
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "foundation/Database.h"
#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "foundation/report/PdfReportRunner.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportCatalogue.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

const QDate YearStart(2026, 1, 1);
const QDate YearEnd(2026, 12, 31);

// A private copy of the shared branch with the account columns the generator leaves empty: each T.R.A. falls
// due 30 days after its date, every other payment pays its member's earliest due date.
struct CatalogueBranch
{
    CatalogueBranch()
    {
        files.transactionDatabase = copy.transactionDatabase;
        files.libraryDatabase = copy.libraryDatabase;
        files.reportDatabase = copy.reportDatabase;
        files.downlineDatabase = drav::downlineDatabaseIn(copy.dir.path());
        drav::bench::fillAccountColumns(files.transactionDatabase);
    }

    drav::bench::BranchCopy copy;
    drav::ReportFiles files;
};

CatalogueBranch& branch()
{
    static CatalogueBranch b;
    return b;
}

void Summary(benchmark::State& state, int report, std::vector<drav::bench::RawStatement> raw)
{
    CatalogueBranch& b = branch();
    drav::bench::RawBaseline baseline(state, b.files.transactionDatabase, std::move(raw));
    bool produced = false;
    for (auto _ : state)
        produced = drav::copyReportDocuments(b.files, report, YearStart, YearEnd).produced;
    if (!produced)
        state.SkipWithError("nothing was copied");
}

void DeliverySummaryOfTheYear(benchmark::State& state)
{
    Summary(state, 9,
        { { "SELECT * FROM DR WHERE dates >= '2026-01-01' AND dates <= '2026-12-31'", {} },
            { "SELECT * FROM DRDetails", {} } });
}
BENCHMARK(DeliverySummaryOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(3);

void TraSummaryOfTheYear(benchmark::State& state)
{
    Summary(state, 10,
        { { "SELECT * FROM TRA WHERE Dates >= '2026-01-01' AND Dates <= '2026-12-31'", {} },
            { "SELECT * FROM TRADetails", {} } });
}
BENCHMARK(TraSummaryOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReceiptSummaryOfTheYear(benchmark::State& state)
{
    Summary(state, 13, { { "SELECT * FROM OFR WHERE dates >= '2026-01-01' AND dates <= '2026-12-31'", {} } });
}
BENCHMARK(ReceiptSummaryOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(3);

void PastDueReportOfEveryMember(benchmark::State& state)
{
    CatalogueBranch& b = branch();
    drav::bench::RawBaseline raw(state, b.files.transactionDatabase,
        { { "SELECT NameCode, duedate, Dates, times, nets, recdesc, tratype, OutCode, TRANo, namedesc FROM "
            "TRA",
              {} },
            { "SELECT paycode, duedate, amount, tradesc, charpay FROM OFR", {} } });
    bool produced = false;
    for (auto _ : state)
        produced = drav::buildDues(b.files, drav::DuesKind::Past, false, YearEnd, YearEnd).produced;
    if (!produced)
        state.SkipWithError("no member was listed");
}
BENCHMARK(PastDueReportOfEveryMember)->Unit(benchmark::kMillisecond)->Iterations(3);

// The P.R. summary's template over 5,000 receipts, laid out and written as a PDF.
void ReceiptSummaryPdfOf5000Lines(benchmark::State& state)
{
    CatalogueBranch& b = branch();
    QTemporaryDir work;
    const QString data = work.filePath(u"dumrep.mdb"_s);
    drav::schema::createDatabaseFile(data, drav::schema::DbKind::Report);
    {
        drav::Database db(data);
        db.attach(b.files.transactionDatabase, u"korb"_s);
        db.exec("INSERT INTO main.OFR SELECT * FROM korb.OFR ORDER BY rowid LIMIT 5000");
    }
    drav::report::ReportJob job;
    job.templatePath = QDir(QString::fromUtf8(DRAV_REPORT_TEMPLATES)).filePath(u"sysrep13.rpt"_s);
    job.formulas[0] = drav::reportFormulas(13, drav::ReportDates::between(YearStart, YearEnd))[0];
    job.dataFiles[0] = data;
    for (const char* name : { "temp1.mdb", "temp2.mdb" })
        drav::schema::createDatabaseFile(
            work.filePath(QString::fromLatin1(name)), drav::schema::DbKind::Headers);
    drav::PutMyHeaders(work.path(),
        { u"MORVANE DIRECT SELLING INC."_s, u"Session Road, Baguio City"_s, u"(074) 442-1234"_s,
            u"123-456-789-000"_s });
    job.headerFolder = work.path();
    drav::bench::RawBaseline raw(state, data, { { "SELECT * FROM OFR ORDER BY dates, orno, rowid", {} } });
    int pages = 0;
    for (auto _ : state) {
        drav::report::PdfReportRunner runner(work.filePath(u"out.pdf"_s));
        if (const auto error = runner.run(job)) {
            state.SkipWithError(error->toStdString().c_str());
            return;
        }
        pages = runner.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(ReceiptSummaryPdfOf5000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Fonts and PDF writing need the GUI module, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    drav::paths::usePrivateRuntimeFolder();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
