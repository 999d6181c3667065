/*
 * Exercises the report preview window and the GUI report runner with real Qt widgets in a running
 * event loop. Window tests build a three-page A5 ReportDocument in memory and check page
 * navigation, which toolbar buttons a ReportJob shows, the closing keys, zoom and fit arithmetic,
 * the status line, and export and print, where setExportChooser and setPrintChooser take the place
 * of the file and printer dialogs. Runner tests render the shipped delivery-receipt template from
 * a report database built in SetUp, catch the preview through setPreviewHook, and check printing
 * straight to a printer destination, a ChosenPrinter choice that outlives a single run, and an
 * engine error that opens no window.
 */
#include "ReportFixtures.h"
#include "foundation/Database.h"
#include "foundation/report/ui/ChosenPrinter.h"
#include "foundation/report/ui/GuiReportRunner.h"
#include "foundation/report/ui/ReportPreviewWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

using namespace drav;
using namespace drav::report;
using namespace Qt::StringLiterals;

namespace {

// Three A5 pages that say which page they are.
ReportDocument threePages()
{
    // Sizes are in millimetres: 148 by 210 is the A5 page the zoom tests divide by.
    ReportDocument document;
    document.title = u"Three pages"_s;
    document.pageSize = QSizeF(148, 210);
    document.fonts << ReportFont {};
    // Each page gets a box inset 10 mm from every edge and one line of text naming the page, so a
    // printed range can be checked by its words, e.g. "page two".
    for (const char* name : { "page one", "page two", "page three" }) {
        ReportDocument::Element text;
        text.rect = QRectF(20, 20, 100, 10);
        text.lines = QStringList { QString::fromLatin1(name) };
        text.lineHeight = 5;
        ReportDocument::Element box;
        box.kind = ReportDocument::Element::Kind::Box;
        box.rect = QRectF(10, 10, 128, 190);
        document.pages << ReportDocument::Page { { box, text } };
    }
    return document;
}

// Looks the widget up by object name; a missing one is recorded as a failure naming it, and the
// pointer is still returned, possibly null.
template<class T> T* child(QWidget& window, const char* name)
{
    T* widget = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Saves what a window shows when DRAV_REPORT_SNAPSHOTS names a folder, to look at the layout by eye.
void snapshot(QWidget& window, const QString& name)
{
    // With the variable unset or empty nothing is saved, so the grab costs nothing in a normal
    // run.
    const QString folder = qEnvironmentVariable("DRAV_REPORT_SNAPSHOTS");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + u".png"_s));
}

TEST(ReportPreviewWindow, NavigatesPagesWithButtonsAndKeys)
{
    ReportJob job;
    job.title = u"Morvane Direct Selling System v5.1 Previewer     Alt-F4 to exit window..."_s;
    ReportPreviewWindow window(threePages(), job, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The job's title becomes the window title as given.
    EXPECT_EQ(window.windowTitle(), job.title);
    auto* label = child<QLabel>(window, "pageLabel");
    auto* next = child<QToolButton>(window, "nextButton");
    auto* previous = child<QToolButton>(window, "previousButton");
    // The label counts from one while currentPage() counts from zero; the window opens on the
    // first page.
    EXPECT_EQ(label->text(), u"Page 1 of 3"_s);
    EXPECT_FALSE(previous->isEnabled());

    // Each step acts, then names the zero-based page it must land on; "next at the end" checks
    // that next on the last page stays put, and every step also checks which of next and previous
    // are enabled.
    const struct
    {
        const char* action;
        std::function<void()> act;
        int page;
    } steps[] = {
        { "next", [&] { next->click(); }, 1 },
        { "next again", [&] { next->click(); }, 2 },
        { "next at the end", [&] { next->click(); }, 2 },
        { "first", [&] { child<QToolButton>(window, "firstButton")->click(); }, 0 },
        { "last", [&] { child<QToolButton>(window, "lastButton")->click(); }, 2 },
        { "previous", [&] { previous->click(); }, 1 },
        { "Home", [&] { QTest::keyClick(&window, Qt::Key_Home); }, 0 },
        { "Page Down", [&] { QTest::keyClick(&window, Qt::Key_PageDown); }, 1 },
        { "End", [&] { QTest::keyClick(&window, Qt::Key_End); }, 2 },
        { "Page Up", [&] { QTest::keyClick(&window, Qt::Key_PageUp); }, 1 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        step.act();
        EXPECT_EQ(window.currentPage(), step.page);
        EXPECT_EQ(label->text(), u"Page %1 of 3"_s.arg(step.page + 1));
        EXPECT_EQ(next->isEnabled(), step.page < 2);
        EXPECT_EQ(previous->isEnabled(), step.page > 0);
    }
}

TEST(ReportPreviewWindow, CallerChoosesTheButtons)
{
    const struct
    {
        bool print;
        bool exportPdf;
        bool close;
        bool navigation;
    } cases[] = { { true, true, true, true }, { false, false, true, true }, { true, false, false, false } };
    for (const auto& c : cases) {
        // Each case's four flags are traced together, so a failure names the case it came from.
        SCOPED_TRACE(QString(u"%1%2%3%4"_s)
                         .arg(c.print)
                         .arg(c.exportPdf)
                         .arg(c.close)
                         .arg(c.navigation)
                         .toStdString());
        ReportJob job;
        job.showPrint = c.print;
        job.showExport = c.exportPdf;
        job.showClose = c.close;
        job.showNavigation = c.navigation;
        ReportPreviewWindow window(threePages(), job, nullptr);
        window.show();
        EXPECT_EQ(child<QToolButton>(window, "printButton")->isVisible(), c.print);
        EXPECT_EQ(child<QToolButton>(window, "exportButton")->isVisible(), c.exportPdf);
        EXPECT_EQ(child<QToolButton>(window, "closeButton")->isVisible(), c.close);
        for (const char* name : { "firstButton", "previousButton", "nextButton", "lastButton" })
            EXPECT_EQ(child<QToolButton>(window, name)->isVisible(), c.navigation) << name;
        // Hidden export does nothing even when asked for.
        bool asked = false;
        // The chooser only records that it was asked; it is consulted only when export is shown.
        window.setExportChooser([&](const QString&) {
            asked = true;
            return QString();
        });
        // Calling exportPdf directly still respects a hidden export button.
        window.exportPdf();
        EXPECT_EQ(asked, c.exportPdf);
        // Ctrl+S exports as the button does, and only where the button shows.
        asked = false;
        // The shortcut reaches the window only once it is active, hence the wait before the key
        // click.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(asked, c.exportPdf);
    }
}

TEST(ReportPreviewWindow, EscapeAndAltF4Close)
{
    // Two key presses, Escape alone and F4 with Alt, each on a fresh window.
    for (const auto& [key, modifiers] : { std::pair { Qt::Key_Escape, Qt::KeyboardModifiers() },
             std::pair { Qt::Key_F4, Qt::KeyboardModifiers(Qt::AltModifier) } }) {
        SCOPED_TRACE(key);
        ReportPreviewWindow window(threePages(), ReportJob {}, nullptr);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QTest::keyClick(&window, key, modifiers);
        EXPECT_FALSE(window.isVisible());
        // Closing by key ends the dialog as Rejected.
        EXPECT_EQ(window.result(), QDialog::Rejected);
    }
}

TEST(ReportPreviewWindow, ZoomScalesThePage)
{
    ReportPreviewWindow window(threePages(), ReportJob {}, nullptr);
    window.resize(800, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Screen pixels per millimetre: at 96 dpi, 96 / 25.4 ≈ 3.78, so at 200 % a 148 mm page is
    // about 1119 px wide.
    const double screen = window.logicalDpiX() / 25.4;
    for (int percent : { 50, 100, 200 }) {
        SCOPED_TRACE(percent);
        window.setZoomPercent(percent);
        EXPECT_NEAR(window.pixelsPerMm(), screen * percent / 100.0, 1e-9);
        EXPECT_NEAR(window.shownPage().deviceIndependentSize().width(), 148 * screen * percent / 100.0, 1.0);
        // The zoom box follows the zoom, showing e.g. "200%".
        EXPECT_EQ(child<QComboBox>(window, "zoomBox")->currentText(), u"%1%"_s.arg(percent));
    }
    // Whole-page fit must keep the page's height within the page area.
    window.setFit(ReportPreviewWindow::Fit::WholePage);
    const double whole = window.pixelsPerMm();
    EXPECT_LE(
        window.shownPage().deviceIndependentSize().height(), child<QWidget>(window, "pageArea")->height());
    window.setFit(ReportPreviewWindow::Fit::PageWidth);
    EXPECT_GT(window.pixelsPerMm(), whole); // an A5 page is taller than wide: fitting the width zooms in
}

TEST(ReportPreviewWindow, TheFirstPageShownAlreadyFitsTheWindow)
{
    // The fit chosen before the window shows is the one the first page is drawn with, in the room the page
    // area has once the window stands: no thumbnail until the window is resized.
    const struct
    {
        // With no fit set the window uses page width, which is why the first case expects the
        // width scale.
        const char* name;
        std::optional<ReportPreviewWindow::Fit> fit;
        QSize size;
    } cases[] = {
        { "page width by default", std::nullopt, QSize(900, 760) },
        { "page width, wide window", ReportPreviewWindow::Fit::PageWidth, QSize(1366, 700) },
        { "whole page", ReportPreviewWindow::Fit::WholePage, QSize(900, 760) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportPreviewWindow window(threePages(), ReportJob {}, nullptr);
        if (c.fit)
            window.setFit(*c.fit);
        window.resize(c.size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The room is the scroll area's viewport less 24 px each way; a 876 px wide viewport
        // leaves 852 px, so page width gives 852 / 148 ≈ 5.76 px/mm.
        const QSize room = child<QScrollArea>(window, "pageArea")->viewport()->size() - QSize(24, 24);
        const double byWidth = room.width() / 148.0;
        // Whole page takes the smaller of the width and height scales, so the whole 148 by 210 mm
        // page fits both ways.
        const double expected = c.fit == ReportPreviewWindow::Fit::WholePage
            ? std::min(byWidth, room.height() / 210.0)
            : byWidth;
        EXPECT_NEAR(window.pixelsPerMm(), expected, 1e-6);
        EXPECT_NEAR(window.shownPage().deviceIndependentSize().width(), 148 * expected, 1.0);
        // Far larger than the thumbnail a page area without its size gives.
        EXPECT_GT(window.shownPage().deviceIndependentSize().width(), c.size.width() / 3);
    }
}

TEST(ReportPreviewWindow, ALongStatusLeavesTheWindowItsSize)
{
    test::TestEnvironment env;
    ReportPreviewWindow window(threePages(), ReportJob {}, nullptr);
    window.resize(700, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QSize before = window.size();
    // A path far longer than the status bar's room, to check that showing it does not widen the
    // window.
    const QString exported = env.path(u"a folder with a rather long name for the exports of the day/"_s
        + u"and a report file name that is longer still than the room of the bar.pdf"_s);
    // The folder is created so the export succeeds and the status shows the saved path.
    QDir().mkpath(QFileInfo(exported).path());
    window.setExportChooser([&](const QString&) { return exported; });
    window.exportPdf();
    QApplication::processEvents();
    EXPECT_EQ(window.statusText(), u"Saved to "_s + QDir::toNativeSeparators(exported));
    // The window keeps its size, and the label's tooltip carries the full status text.
    EXPECT_EQ(window.size(), before);
    EXPECT_EQ(child<QLabel>(window, "statusLabel")->toolTip(), window.statusText());
}

TEST(ReportPreviewWindow, ExportsAndPrintsThroughTheChosenFileAndPrinter)
{
    test::TestEnvironment env;
    test::ScriptedPrompter prompter;
    ReportPreviewWindow window(threePages(), ReportJob {}, &prompter);

    // An answer without ".pdf", which exportPdf adds.
    const QString exported = env.path(u"exports/three"_s);
    window.setExportChooser([&](const QString& suggested) {
        // The suggested name is built from the document's title.
        EXPECT_TRUE(suggested.endsWith(u"Three pages.pdf"_s)) << suggested.toStdString();
        return exported;
    });
    window.exportPdf();
    EXPECT_EQ(test::pdfPages(exported + u".pdf"_s), 3); // ".pdf" added to a name without one
    EXPECT_TRUE(window.statusText().startsWith(u"Saved to"_s));

    // A folder for an answer: the offered name inside it.
    const QString folder = env.path(u"exports/day"_s);
    QDir().mkpath(folder);
    // An answer ending in a separator is taken as a folder, and the suggested file name is written
    // inside it.
    window.setExportChooser([&](const QString&) -> QString { return folder + u"/"_s; });
    window.exportPdf();
    EXPECT_EQ(test::pdfPages(folder + u"/Three pages.pdf"_s), 3);
    // No file made of the bare extension appears in that folder.
    EXPECT_FALSE(QFileInfo::exists(folder + u"/.pdf"_s));

    // A target in a folder that does not exist: the error goes to the prompter as one message
    // instead of a file.
    window.setExportChooser([&](const QString&) -> QString { return env.root() + u"/no folder/x.pdf"_s; });
    window.exportPdf();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown.first().contains(u"its folder does not exist"_s));

    // The printer dialog's choices: all pages, then only the second.
    const QString printed = env.path(u"printed/all.pdf"_s);
    // The chooser is given the document's page count; returning true lets printing go ahead, here
    // into a PDF file.
    window.setPrintChooser([&](QPrinter& printer, int pages) {
        EXPECT_EQ(pages, 3);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    window.printReport();
    EXPECT_EQ(test::pdfPages(printed), 3);
    const QString second = env.path(u"printed/second.pdf"_s);
    window.setPrintChooser([&](QPrinter& printer, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(second);
        // A page range from 2 to 2, counted from one, prints only the second page.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        return true;
    });
    window.printReport();
    EXPECT_EQ(test::pdfPages(second), 1);
    EXPECT_TRUE(test::pdfText(second).contains(u"page two"_s));
    // Cancelling the dialog prints nothing.
    const QString cancelled = env.path(u"printed/cancelled.pdf"_s);
    // Returning false stands for cancelling the dialog, so nothing reaches the output file.
    window.setPrintChooser([&](QPrinter& printer, int) {
        printer.setOutputFileName(cancelled);
        return false;
    });
    window.printReport();
    EXPECT_FALSE(QFileInfo::exists(cancelled));
}

// Builds the same report database and header folder as the PDF tests, with a 5 % document discount
// and a long description on the third line, plus the job every runner test starts from.
class GuiRunnerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_report = m_env.path(u"work/dumrep.mdb"_s);
        test::createReportDatabase(m_report);
        Database db(m_report);
        test::StockDocument document = test::sampleDocument(u"000123"_s);
        document.discount = 5;
        // Assumes sampleDocument gives at least three lines.
        document.lines[2].description
            = u"VITAMIN C 500MG X 100 TABLETS WITH ZINC AND ELDERBERRY EXTRACT, FAMILY PACK"_s;
        test::writeStockDocument(db, u"dr"_s, u"drdetails"_s, u"drno"_s, document);
        m_headers = m_env.path(u"dummy/x"_s).chopped(2);
        test::createHeaders(m_headers, u"MORVANE DIRECT SELLING INC."_s, u"Session Road, Baguio City"_s);
        m_job.templatePath = test::shippedTemplate(u"drsum.rpt"_s);
        m_job.formulas = { u"Aanax='1'"_s, QString() };
        m_job.dataFiles[0] = m_report;
        m_job.headerFolder = m_headers;
        m_job.title = u"Morvane Direct Selling System v5.1 Previewer     Alt-F4 to exit window..."_s;
    }

    test::TestEnvironment m_env;
    QString m_report;
    QString m_headers;
    ReportJob m_job;
};

TEST_F(GuiRunnerFixture, PreviewShowsTheRenderedTemplate)
{
    test::ScriptedPrompter prompter;
    GuiReportRunner runner(&prompter, nullptr);
    int shown = 0;
    // The hook receives the modal window before it runs; work on it is queued with singleShot(0)
    // so it happens once the window's event loop is turning.
    runner.setPreviewHook([&](ReportPreviewWindow& window) {
        ++shown;
        EXPECT_EQ(window.windowTitle(), m_job.title);
        EXPECT_EQ(window.pageCount(), 1);
        EXPECT_TRUE(window.isModal());
        QTimer::singleShot(0, &window, [&window] {
            // A fixed size and 100 % zoom give the page a known scale for the pixel count and for
            // any snapshot.
            window.resize(1000, 1100);
            window.setZoomPercent(100);
            snapshot(window, u"preview-drsum"_s);
            // The page is drawn: something other than white where the title stands.
            const QImage page = window.shownPage();
            // Every second pixel of the page's top quarter is sampled; more than 200 darker than
            // mid-gray means text is drawn where the title stands.
            int dark = 0;
            for (int x = 0; x < page.width(); x += 2)
                for (int y = 0; y < page.height() / 4; y += 2)
                    dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
            EXPECT_GT(dark, 200);
            // Escape closes the window so that run can return.
            QTest::keyClick(&window, Qt::Key_Escape);
        });
    });
    // A closed preview is not an error, and nothing was shown through the prompter.
    EXPECT_FALSE(runner.run(m_job).has_value());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(GuiRunnerFixture, PrinterDestinationPrintsWithoutAPreview)
{
    GuiReportRunner runner(nullptr, nullptr);
    // Any preview at all fails the test.
    runner.setPreviewHook([](ReportPreviewWindow&) { ADD_FAILURE() << "a preview was shown"; });
    const QString printed = m_env.path(u"printed/dr.pdf"_s);
    // The printer setup sends the output to a PDF file so the printed text can be read back.
    runner.setPrinterSetup([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
    });
    m_job.destination = ReportJob::Destination::Printer;
    EXPECT_FALSE(runner.run(m_job).has_value());
    const QString text = test::pdfText(printed);
    EXPECT_TRUE(text.contains(u"DELIVERY RECEIPT"_s)) << text.toStdString();
    // 11,496.43 is the net after the 5 % document discount set in SetUp.
    EXPECT_TRUE(text.contains(u"11,496.43"_s));
}

TEST_F(GuiRunnerFixture, LaterPrintsGoWherePrinterSetupPointed)
{
    // The destructor clears ChosenPrinter even when an ASSERT leaves the test early, so the choice
    // cannot reach other tests.
    struct Reset
    {
        ~Reset() { ChosenPrinter::clear(); }
    } reset;
    m_job.destination = ReportJob::Destination::Printer;
    GuiReportRunner runner(nullptr, nullptr);
    runner.setPreviewHook([](ReportPreviewWindow&) { ADD_FAILURE() << "a preview was shown"; });

    // A file chosen in place of a printer receives every later print, without a dialog.
    const QString chosen = m_env.path(u"printed/chosen.pdf"_s);
    // An empty printer name with a file path chooses the file in place of a printer.
    ChosenPrinter::set({ QString(), chosen });
    EXPECT_FALSE(runner.run(m_job).has_value());
    EXPECT_TRUE(test::pdfText(chosen).contains(u"DELIVERY RECEIPT"_s));
    // Removing the file and running again shows the choice still holds for the next print.
    QFile::remove(chosen);
    EXPECT_FALSE(runner.run(m_job).has_value());
    EXPECT_TRUE(QFileInfo::exists(chosen));

    // A chosen printer that is not there is reported; nothing is printed elsewhere instead.
    ChosenPrinter::set({ u"Epson LX-310 (gone)"_s, QString() });
    // A chosen printer that is not available is refused with a message naming it.
    const auto refused = runner.run(m_job);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, u"The printer Epson LX-310 (gone) chosen with Printer Setup is not available."_s);

    // The preview's print dialog opens on the chosen printer.
    ChosenPrinter::set({ QString(), chosen });
    // The chosen file is set again, so the preview's printer must start out pointing at it.
    ReportPreviewWindow window(threePages(), m_job, nullptr, nullptr);
    QString offered;
    // The chooser only records the printer's output file and cancels, so nothing is printed.
    window.setPrintChooser([&](QPrinter& printer, int) {
        offered = printer.outputFileName();
        return false;
    });
    window.printReport();
    EXPECT_EQ(offered, chosen);
}

TEST_F(GuiRunnerFixture, EngineErrorComesBackWithoutAWindow)
{
    GuiReportRunner runner(nullptr, nullptr);
    runner.setPreviewHook([](ReportPreviewWindow&) { ADD_FAILURE() << "a preview was shown"; });
    // A template path that does not exist makes the engine fail before any preview.
    m_job.templatePath = m_env.path(u"dummy/drsum2.rpt"_s);
    const auto error = runner.run(m_job);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->startsWith(u"Report template not found: "_s));
}

} // namespace
