// The document screen on a busy branch year: opening a document of 200 lines (header, grid and totals),
// adding one item line with the stock pane and the totals refreshed, and the year's trace of one item.
// Targets: under 100 ms, 50 ms and 300 ms.
#include "BranchCopy.h"
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "documents/DocumentPrinter.h"
#include "documents/ui/DocumentScreen.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Settings.h"
#include "members/RecordingAlertSender.h"
#include "reports/InventoryTrace.h"
#include "session/Session.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// Prints nothing, so saving or printing in a benchmark stays inside the process.
class NoPrinter : public drav::DocumentPrinter
{
public:
    void printDocument(drav::RecordKind, const QString&, bool) override { }
};

// A private copy of the shared branch with a D.R. of 200 lines of the year's most used item and its
// neighbours.
struct ScreenBranch
{
    ScreenBranch()
    {
        drav::Database db(copy.transactionDatabase);
        {
            // The item with the most T.R.A. lines is the one typed into the new line and traced
            // for the year.
            drav::Query q(
                db, "SELECT itemcode FROM TRADetails GROUP BY itemcode ORDER BY count(*) DESC LIMIT 1");
            q.next();
            busyItem = q.text(0);
        }
        drav::Transaction tx(db);
        // D.R. 900000 goes from the other outlet to the branch outlet on 15 June, the clock's day.
        db.exec("INSERT INTO DR (drno, sino, dates, tocode, todesc, fromcode, fromdesc, reccode, recdesc, "
                "remarks, "
                "discount) VALUES ('900000', 'BENCH', '2026-06-15', ?, 'MAIN', ?, 'SOURCE', '000001', "
                "'BENCH', '', 0)",
            QString::fromLatin1(drav::bench::BranchOutlet), QString::fromLatin1(drav::bench::OtherOutlet));
        // Any 200 T.R.A. lines, whatever their items, become unposted lines of the D.R.; with
        // fewer T.R.A. lines the document is shorter.
        db.exec(
            "INSERT INTO DRDetails (drno, itemcode, itemdesc, pricecode, price, pricedesc, qty, grossamount, "
            "discount, netamount, posted) SELECT '900000', itemcode, itemdesc, pricecode, price, pricedesc, "
            "qty, "
            "grossamount, discount, netamount, 0 FROM TRADetails LIMIT 200");
        tx.commit();

        // The screen is built after the commit, so the document already exists when it opens.
        session = drav::bench::benchSession(copy, u"000001"_s);
        // The context refers to fields of this struct; the two pointers are declared last, so the
        // screen and context are destroyed before what they refer to.
        context = std::make_unique<drav::ui::DocumentScreenContext>(drav::ui::DocumentScreenContext {
            session, settings, clock, prompter, alerts, printer, {}, {}, {} });
        screen = std::make_unique<drav::ui::DocumentScreen>(*context);
        screen->resize(1300, 700);
    }

    drav::bench::BranchCopy copy;
    drav::Session session;
    drav::Settings settings;
    drav::FixedClock clock { QDateTime(QDate(2026, 6, 15), QTime(10, 0)) };
    drav::bench::SilentPrompter prompter;
    drav::RecordingAlertSender alerts;
    NoPrinter printer;
    QString busyItem;
    std::unique_ptr<drav::ui::DocumentScreenContext> context;
    std::unique_ptr<drav::ui::DocumentScreen> screen;
};

ScreenBranch& branch()
{
    // Built on first use and shared by the three benchmarks.
    static ScreenBranch b;
    return b;
}

// The key goes straight to the widget and is handled before sendEvent returns, whatever has focus.
void press(QWidget* widget, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void OpenDocumentOf200Lines(benchmark::State& state)
{
    ScreenBranch& b = branch();
    drav::bench::RawBaseline baseline(state, b.session.paths.transactionDatabase,
        { { "SELECT * FROM DR WHERE drno = '900000'", {} },
            { "SELECT rowid, * FROM DRDetails WHERE drno = '900000' ORDER BY rowid", {} },
            { "SELECT sum(grossamount), sum(qty), sum(netamount), count(*) FROM DRDetails WHERE drno = "
              "'900000'",
                {} } });
    for (auto _ : state) {
        // Reopening the same document on each pass measures a full load of header, grid and
        // totals.
        b.screen->showDocument(drav::RecordKind::Dr, u"900000"_s);
        benchmark::DoNotOptimize(b.screen->itemGrid());
    }
    // Checked once after the loop, on the state the last pass left.
    if (b.screen->mode() != drav::ui::DocumentScreen::Mode::Viewing)
        state.SkipWithError("the document did not open");
}
BENCHMARK(OpenDocumentOf200Lines)->Unit(benchmark::kMillisecond);

void AddOneItemLine(benchmark::State& state)
{
    ScreenBranch& b = branch();
    drav::ui::DocumentScreen& s = *b.screen;
    // The document is opened and F5 pressed before measuring; if the item editor stays closed, the
    // prompter's last text becomes the error.
    s.showDocument(drav::RecordKind::Dr, u"900000"_s);
    s.handleKey(Qt::Key_F5);
    if (!s.itemEditorOpen()) {
        state.SkipWithError(b.prompter.last.toStdString().c_str());
        return;
    }
    const QString outlet = QString::fromLatin1(drav::bench::BranchOutlet);
    drav::bench::RawBaseline baseline(state, b.session.paths.transactionDatabase,
        { { "INSERT INTO DRDetails (drno, itemcode, qty) VALUES ('900001', ?, 1)",
              drav::bench::fixedBinds({ b.busyItem }) },
            { "SELECT sum(d.qty) FROM DR h JOIN DRDetails d ON d.drno = h.drno WHERE h.tocode = ? AND "
              "d.itemcode = ?",
                drav::bench::fixedBinds({ outlet, b.busyItem }) },
            { "SELECT sum(grossamount), sum(qty), sum(netamount) FROM DRDetails WHERE drno = '900000'",
                {} } });
    // Each pass types the busy item, price code 000, price 10 and quantity 1, pressing Return in
    // each field as a user would.
    for (auto _ : state) {
        s.itemCodeField()->setText(b.busyItem);
        press(s.itemCodeField(), Qt::Key_Return);
        s.priceCodeField()->setText(u"000"_s);
        press(s.priceCodeField(), Qt::Key_Return);
        s.unitPriceField()->setText(u"10"_s);
        press(s.unitPriceField(), Qt::Key_Return);
        // The quantity field gets a focus-in event before its text is set, as when it is reached
        // from the previous field.
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(s.quantityField(), &focus);
        s.quantityField()->setText(u"1"_s);
        press(s.quantityField(), Qt::Key_Return);
        s.handleKey(Qt::Key_F2);
    }
    // Checked after the loop: both the stock pane and the net total must show some text.
    if (s.stockPane()->text().isEmpty() || s.totalLabel(drav::ui::DocumentScreen::NetTotal)->text().isEmpty())
        state.SkipWithError("the stock pane or the totals were not shown");
}
BENCHMARK(AddOneItemLine)->Unit(benchmark::kMillisecond);

void ItemTraceOfTheYear(benchmark::State& state)
{
    ScreenBranch& b = branch();
    // Transaction and library databases of the copy, and its report database for the trace's rows.
    const drav::TraceFiles files { b.session.paths.transactionDatabase, b.session.paths.libraryDatabase,
        b.copy.reportDatabase };
    const QString outlet = QString::fromLatin1(drav::bench::BranchOutlet);
    drav::bench::RawBaseline baseline(state, b.session.paths.transactionDatabase,
        { { "SELECT h.Dates, h.TRANo, sum(d.qty) FROM TRA h JOIN TRADetails d ON d.trano = h.TRANo WHERE "
            "h.OutCode "
            "= ? AND d.itemcode = ? GROUP BY h.Dates, h.TRANo",
            drav::bench::fixedBinds({ outlet, b.busyItem }) } });
    int rows = 0;
    // The trace is dated 15 June, the D.R.'s day; the row count is kept from the last pass.
    for (auto _ : state)
        rows = drav::PutInventoryTraceMe(files, outlet, b.busyItem, QDate(2026, 6, 15)).rows;
    if (rows == 0)
        state.SkipWithError("the trace found nothing");
    state.counters["rows"] = rows;
}
BENCHMARK(ItemTraceOfTheYear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen only when no platform is set, so a run can still be watched on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
