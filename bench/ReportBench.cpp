// Benchmarks of the report engine. Target: a D.R. of 5,000 item lines renders to a PDF in under 3 seconds
// (layout and PDF together, the whole of what `dravctl print` and the preview's export do).
#include "RawBaseline.h"
#include "foundation/Database.h"
#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/report/QtTextMeasurer.h"
#include "foundation/report/ReportEngine.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

struct Fixture
{
    // Owns the temporary folder. Because the fixture is a function static, the files last for the
    // whole run.
    QTemporaryDir dir;
    QString report;
    drav::report::ReportJob job;
};

// A report database holding one D.R. of 5,000 lines, and the company header beside it.
const Fixture& fixture()
{
    // Built once, on the first call, by a lambda run at once, and then shared by both benchmarks.
    static Fixture f = [] {
        Fixture made;
        made.report = made.dir.filePath(u"dumrep.mdb"_s);
        drav::schema::createDatabaseFile(made.report, drav::schema::DbKind::Report);
        // The two header databases must exist before PutMyHeaders writes the company header into
        // the folder.
        for (const char* name : { "temp1.mdb", "temp2.mdb" })
            drav::schema::createDatabaseFile(
                made.dir.filePath(QString::fromLatin1(name)), drav::schema::DbKind::Headers);
        drav::PutMyHeaders(made.dir.path(),
            { u"MORVANE DIRECT SELLING INC."_s, u"Session Road, Baguio City"_s, u"(074) 442-1234"_s,
                u"123-456-789-000"_s });
        drav::Database db(made.report);
        // One transaction around the 5,000 inserts, with a single commit at the end.
        drav::Transaction transaction(db);
        db.exec("INSERT INTO dr (drno, sino, dates, tocode, todesc, fromcode, fromdesc, recdesc, discount) "
                "VALUES ('000123', 'SI-1', '2026-03-09', '0102', 'BAGUIO OUTLET', '0001', 'MAIN WAREHOUSE', "
                "'ANNA', 0)");
        drav::Query insert(db,
            "INSERT INTO drdetails (drno, itemcode, itemdesc, price, qty, grossamount, discount, netamount) "
            "VALUES ('000123', ?, ?, ?, ?, ?, 0, ?)");
        for (int i = 1; i <= 5000; ++i) {
            // The price cycles through 97 values from 10.00 to 322.00 and the quantity runs from 1
            // to 12. For i = 100 that gives price 19.75, qty 5 and amount 98.75.
            const double price = 10.0 + (i % 97) * 3.25;
            const double qty = 1 + i % 12;
            // Reset before rebinding, so one prepared insert is reused for every line.
            insert.reset();
            // The item code is zero-padded to 8 digits, so 42 becomes 00000042.
            insert.bind(1, u"%1"_s.arg(i, 8, 10, QChar(u'0')));
            insert.bind(2, u"ITEM %1 OF THE SPRING CATALOGUE"_s.arg(i));
            insert.bind(3, price);
            insert.bind(4, qty);
            insert.bind(5, price * qty);
            insert.bind(6, price * qty);
            insert.exec();
        }
        transaction.commit();
        made.job.templatePath = QString::fromUtf8(DRAV_REPORT_TEMPLATES) + u"/drsum.rpt"_s;
        made.job.formulas = { u"Aanax='1'"_s, QString() };
        made.job.dataFiles[0] = made.report;
        made.job.headerFolder = made.dir.path();
        return made;
    }();
    return f;
}

// The rows the report reads, read raw: the D.R.'s header and its 5,000 lines.
std::vector<drav::bench::RawStatement> rawReportRows()
{
    // Reads the header and its lines in insertion order, as the report reads them.
    return { { "SELECT * FROM dr WHERE drno = '000123'", {} },
        { "SELECT * FROM drdetails WHERE drno = '000123' ORDER BY rowid", {} } };
}

void LayoutOf5000Lines(benchmark::State& state)
{
    const Fixture& f = fixture();
    // Built right before the loop, so the own time covers the loop and the measurer's
    // construction.
    drav::bench::RawBaseline raw(state, f.report, rawReportRows());
    const drav::report::QtTextMeasurer measurer;
    for (auto _ : state) {
        const auto built = drav::report::ReportEngine::build(f.job, measurer);
        if (!built.document)
            state.SkipWithError(built.error.toStdString().c_str());
        benchmark::DoNotOptimize(built.document->pages.size());
    }
}
BENCHMARK(LayoutOf5000Lines)->Unit(benchmark::kMillisecond);

void PdfOf5000Lines(benchmark::State& state)
{
    const Fixture& f = fixture();
    const QString pdf = f.dir.filePath(u"out.pdf"_s);
    drav::bench::RawBaseline raw(state, f.report, rawReportRows());
    for (auto _ : state) {
        // A new runner each iteration writes over the same out.pdf.
        drav::report::PdfReportRunner runner(pdf);
        if (const auto error = runner.run(f.job))
            state.SkipWithError(error->toStdString().c_str());
        // Set on each pass, so the counter shows the page count of the last run.
        state.counters["pages"] = runner.pageCount();
    }
}
BENCHMARK(PdfOf5000Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Fonts and PDF writing need the GUI module, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    drav::paths::usePrivateRuntimeFolder();
    // Created before the benchmarks run, because layout and PDF writing use its fonts.
    QGuiApplication app(argc, argv);
    // Removes the benchmark's own flags from argc and argv before RunSpecifiedBenchmarks picks
    // which benchmarks to run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
