/*
 * Shows a laid-out report one page at a time in a modal dialog with a toolbar for paging, zoom,
 * print, PDF export and close. Every page change, zoom change or fitted resize goes through
 * render, which repaints the page image at the current scale and then refreshes the page label and
 * the enabled state of the paging buttons. The zoom box stores -2 for whole page, -1 for page
 * width and a plain percent otherwise; the box and the setters keep each other in step without
 * feeding back. Printing and export ask through replaceable chooser functions, so tests can answer
 * without dialogs.
 */
#include "foundation/report/ui/ReportPreviewWindow.h"

#include "foundation/Prompter.h"
#include "foundation/report/ReportPainter.h"
#include "foundation/report/ui/ChosenPrinter.h"
#include "foundation/report/ui/ReportPrinter.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace drav::report {

using namespace Qt::StringLiterals;

namespace {

// Converts between the pixels-per-millimetre scale and the dots-per-inch scale the painter takes.
constexpr double MillimetresPerInch = 25.4;
// Room around the page inside the scroll area.
constexpr int PageMargin = 12;

// SP_CustomBase means no icon: such buttons show text only. Buttons never take focus, so the arrow
// and page keys stay with the window's shortcuts.
QToolButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QString& tip,
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    if (icon != QStyle::SP_CustomBase) {
        button->setIcon(parent->style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A file name for the export from the window's title, without characters file systems refuse.
QString suggestedFileName(const QString& title)
{
    // Example: the title " Sales: May/June " becomes "Sales_ May_June.pdf". Control characters
    // below 32 are replaced too, an empty or all-space title gives "report.pdf", and the name is
    // cut to 80 characters before the suffix is added.
    QString name = title.trimmed();
    static const QString forbidden = u"\\/:*?\"<>|"_s;
    for (QChar& c : name)
        if (forbidden.contains(c) || c.unicode() < 32)
            c = u'_';
    if (name.isEmpty())
        name = u"report"_s;
    return name.left(80) + u".pdf"_s;
}

} // namespace

ReportPreviewWindow::ReportPreviewWindow(
    ReportDocument document, const ReportJob& job, Prompter* prompter, QWidget* parent)
    : QDialog(parent)
    , m_document(std::move(document))
    , m_prompter(prompter)
    , m_navigation(job.showNavigation)
{
    setObjectName(u"ReportPreviewWindow"_s);
    setWindowTitle(job.title.isEmpty() ? m_document.title : job.title);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    m_first = makeButton(
        this, u"firstButton"_s, u"First"_s, u"First page (Home)"_s, QStyle::SP_MediaSkipBackward);
    m_previous = makeButton(
        this, u"previousButton"_s, u"Previous"_s, u"Previous page (Page Up)"_s, QStyle::SP_MediaSeekBackward);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(u"pageLabel"_s);
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_next = makeButton(
        this, u"nextButton"_s, u"Next"_s, u"Next page (Page Down)"_s, QStyle::SP_MediaSeekForward);
    m_last = makeButton(this, u"lastButton"_s, u"Last"_s, u"Last page (End)"_s, QStyle::SP_MediaSkipForward);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(u"zoomBox"_s);
    m_zoom->setToolTip(u"Zoom"_s);
    m_zoom->setFocusPolicy(Qt::NoFocus);
    // The item data codes are the ones the zoom lambda and setFit match on; percent items carry
    // the percent itself.
    m_zoom->addItem(u"Whole Page"_s, -2);
    m_zoom->addItem(u"Page Width"_s, -1);
    for (int percent : { 50, 75, 100, 125, 150, 200, 300 })
        m_zoom->addItem(QString::number(percent) + u'%', percent);
    // Index 1 is Page Width, matching the default m_fit. It is set before the change signal is
    // connected, so no render happens here.
    m_zoom->setCurrentIndex(1);
    m_print = makeButton(this, u"printButton"_s, u"Print..."_s, u"Print the report"_s);
    m_export = makeButton(
        this, u"exportButton"_s, u"Export PDF..."_s, u"Save the report as a PDF file (Ctrl+S)"_s);
    m_close = makeButton(this, u"closeButton"_s, u"Close"_s, u"Close the preview (Esc)"_s);
    m_status = new QLabel(this);
    m_status->setObjectName(u"statusLabel"_s);
    // A long "Saved to" path is cut at the bar's end (the tip shows it whole): it never widens the window.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    bar->addWidget(m_first);
    bar->addWidget(m_previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(12);
    bar->addWidget(m_zoom);
    bar->addSpacing(12);
    bar->addWidget(m_status, 1);
    bar->addWidget(m_print);
    bar->addWidget(m_export);
    bar->addWidget(m_close);

    m_canvas = new QLabel;
    m_canvas->setObjectName(u"pageCanvas"_s);
    // Pages hang from the top, as on a desk; the margin keeps them off the scroll area's edges.
    m_canvas->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_canvas->setContentsMargins(PageMargin, PageMargin, PageMargin, PageMargin);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"pageArea"_s);
    m_scroll->setWidget(m_canvas);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The viewport's resize events drive refitting; see eventFilter.
    m_scroll->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    const bool canPrint = job.showPrint;
    const bool canExport = job.showExport;
    m_print->setVisible(canPrint);
    m_export->setVisible(canExport);
    m_close->setVisible(job.showClose);
    // With navigation hidden the paging keys below are not created either, so the page can only
    // change through the public slots.
    for (QWidget* w : { static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_previous),
             static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_last) })
        w->setVisible(m_navigation);

    connect(m_first, &QToolButton::clicked, this, &ReportPreviewWindow::firstPage);
    connect(m_previous, &QToolButton::clicked, this, &ReportPreviewWindow::previousPage);
    connect(m_next, &QToolButton::clicked, this, &ReportPreviewWindow::nextPage);
    connect(m_last, &QToolButton::clicked, this, &ReportPreviewWindow::lastPage);
    connect(m_print, &QToolButton::clicked, this, &ReportPreviewWindow::printReport);
    connect(m_export, &QToolButton::clicked, this, &ReportPreviewWindow::exportPdf);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    // The item's data, not its index, picks the mode, so the order of the percent items can change
    // freely.
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this](int index) {
        const int value = m_zoom->itemData(index).toInt();
        if (value == -2)
            setFit(Fit::WholePage);
        else if (value == -1)
            setFit(Fit::PageWidth);
        else
            setZoomPercent(value);
    });

    // Alt+F4 is the window manager's on a desktop; the shortcut keeps it working wherever there is none.
    auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(altF4, &QShortcut::activated, this, &QDialog::reject);
    if (m_navigation) {
        const std::pair<QKeySequence, void (ReportPreviewWindow::*)()> keys[] = {
            { QKeySequence(Qt::Key_PageUp), &ReportPreviewWindow::previousPage },
            { QKeySequence(Qt::Key_PageDown), &ReportPreviewWindow::nextPage },
            { QKeySequence(Qt::Key_Home), &ReportPreviewWindow::firstPage },
            { QKeySequence(Qt::Key_End), &ReportPreviewWindow::lastPage },
        };
        for (const auto& [sequence, slot] : keys)
            connect(new QShortcut(sequence, this), &QShortcut::activated, this, slot);
    }
    if (canPrint)
        connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this,
            &ReportPreviewWindow::printReport);
    // Ctrl+S saves the report as a PDF file, as the export button does.
    if (canExport)
        connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            &ReportPreviewWindow::exportPdf);

    // Default choosers open the standard dialogs; setExportChooser and setPrintChooser replace
    // them, and an empty function makes print or export do nothing.
    m_exportChooser = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, u"Export to PDF"_s, suggested, u"PDF files (*.pdf)"_s);
    };
    // The range limits are 1-based page numbers, as printReport and ReportPrinter read them back.
    m_printChooser = [this](QPrinter& printer, int pages) {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, pages);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
        return dialog.exec() == QDialog::Accepted;
    };

    resize(900, 760);
    // This first render uses the viewport's size before layout; the viewport's first resize
    // renders again at the real size.
    render();
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

void ReportPreviewWindow::setExportChooser(std::function<QString(const QString&)> chooser)
{
    m_exportChooser = std::move(chooser);
}

void ReportPreviewWindow::setPrintChooser(std::function<bool(QPrinter&, int)> chooser)
{
    m_printChooser = std::move(chooser);
}

QString ReportPreviewWindow::statusText() const
{
    return m_status->text();
}

void ReportPreviewWindow::showPage(int page)
{
    // Example: with 5 pages, 7 becomes 4 and -1 becomes 0; with no pages everything becomes 0. The
    // same page is redrawn only while nothing has been rendered yet.
    const int bounded = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (bounded == m_page && !m_shown.isNull())
        return;
    m_page = bounded;
    render();
    // A new page starts at its top, not at the previous page's scroll position.
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreviewWindow::firstPage()
{
    showPage(0);
}

void ReportPreviewWindow::previousPage()
{
    showPage(m_page - 1);
}

void ReportPreviewWindow::nextPage()
{
    showPage(m_page + 1);
}

void ReportPreviewWindow::lastPage()
{
    showPage(pageCount() - 1);
}

void ReportPreviewWindow::setZoomPercent(int percent)
{
    m_fit = Fit::Percent;
    // Percents outside 10 to 800 are pulled into that range. A value not in the box, such as 110,
    // leaves the box's current item as it was.
    m_percent = std::clamp(percent, 10, 800);
    const int index = m_zoom->findData(m_percent);
    if (index >= 0 && index != m_zoom->currentIndex()) {
        // Blocking signals keeps the zoom lambda from calling back into this setter and rendering
        // twice.
        const QSignalBlocker block(m_zoom);
        m_zoom->setCurrentIndex(index);
    }
    render();
}

void ReportPreviewWindow::setFit(Fit fit)
{
    m_fit = fit;
    // For Percent the box is matched to the stored percent, so switching back to Percent selects
    // its item again.
    const int index = m_zoom->findData(fit == Fit::WholePage ? -2 : fit == Fit::PageWidth ? -1 : m_percent);
    if (index >= 0 && index != m_zoom->currentIndex()) {
        const QSignalBlocker block(m_zoom);
        m_zoom->setCurrentIndex(index);
    }
    render();
}

double ReportPreviewWindow::fitScale() const
{
    // Example at 96 logical dpi: 96 / 25.4 = 3.78 pixels per mm, so 150% gives 5.67. The page size
    // is used as millimetres here.
    const double screenPerMm = logicalDpiX() / MillimetresPerInch;
    if (m_fit == Fit::Percent)
        return screenPerMm * m_percent / 100.0;
    // Example: an 876-pixel-wide viewport leaves 852 pixels, and a 210 mm wide page then gives 852
    // / 210 = 4.06 pixels per mm. max(1, ...) keeps a tiny or empty viewport from giving a zero or
    // negative scale.
    const QSize room = m_scroll->viewport()->size() - QSize(2 * PageMargin, 2 * PageMargin);
    const double byWidth = std::max(1, room.width()) / m_document.pageSize.width();
    if (m_fit == Fit::PageWidth)
        return byWidth;
    const double byHeight = std::max(1, room.height()) / m_document.pageSize.height();
    return std::min(byWidth, byHeight);
}

void ReportPreviewWindow::render()
{
    m_pixelsPerMm = fitScale();
    const double ratio = devicePixelRatioF();
    // The painter takes device dots per inch: 3.78 px/mm × 25.4 × a device pixel ratio of 2
    // renders at 192 dpi. The ratio set on the image makes it show at its logical size, sharp on
    // high-density screens.
    m_shown = ReportPainter::renderPage(m_document, m_page, m_pixelsPerMm * MillimetresPerInch * ratio);
    m_shown.setDevicePixelRatio(ratio);
    m_canvas->setPixmap(QPixmap::fromImage(m_shown));
    // The minimum size makes the scroll area scroll around a large page instead of shrinking the
    // label; the margins match the canvas's contents margins.
    m_canvas->setMinimumSize(
        m_shown.deviceIndependentSize().toSize() + QSize(2 * PageMargin, 2 * PageMargin));
    updateControls();
}

void ReportPreviewWindow::updateControls()
{
    m_pageLabel->setText(u"Page "_s + QString::number(m_page + 1) + u" of "_s + QString::number(pageCount()));
    // First/previous and next/last are enabled in pairs: at the first page and at the last page
    // respectively there is nowhere to go.
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pageCount());
    m_last->setEnabled(m_page + 1 < pageCount());
}

void ReportPreviewWindow::showStatus(const QString& text, bool failure)
{
    m_status->setText(text);
    m_status->setToolTip(text);
    // The status line always gets the text; a failure also raises a warning box when a prompter
    // was given.
    if (failure && m_prompter)
        m_prompter->messageBox(Prompter::Icon::Warning, text);
}

void ReportPreviewWindow::printReport()
{
    // The slot is public, so a direct call when the job hides printing does nothing.
    if (!m_print->isVisibleTo(this))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_document.title);
    // Zero from and to mean no range, so ReportPrinter prints all pages unless the dialog sets
    // one.
    printer.setFromTo(0, 0);
    // The dialog opens on the printer chosen with Printer Setup; one no longer there leaves the default.
    ChosenPrinter::applyTo(printer);
    if (!m_printChooser || !m_printChooser(printer, pageCount()))
        return;
    // The print dialog leaves the page numbers unset for "current page", so the shown page is
    // written in as 1-based from and to, which ReportPrinter reads back.
    if (printer.printRange() == QPrinter::CurrentPage)
        printer.setFromTo(m_page + 1, m_page + 1);
    if (const auto error = ReportPrinter::print(m_document, printer))
        showStatus(*error, true);
    else
        showStatus(u"Sent to "_s
                + (printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()),
            false);
}

void ReportPreviewWindow::exportPdf()
{
    // Like printing, export does nothing when the job hides its button.
    if (!m_export->isVisibleTo(this))
        return;
    // The suggestion is the title-based name inside the user's Documents folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(documents).filePath(suggestedFileName(m_document.title));
    QString path = m_exportChooser ? m_exportChooser(suggested) : QString();
    if (path.isEmpty())
        return;
    // A folder chosen instead of a file gets the offered name inside it (not a file called ".pdf").
    if (QFileInfo(path).isDir())
        path = QDir(path).filePath(QFileInfo(suggested).fileName());
    else if (QFileInfo(path).suffix().isEmpty())
        path += u".pdf"_s;
    if (const auto error = ReportPainter::writePdf(m_document, path))
        showStatus(*error, true);
    else
        showStatus(u"Saved to "_s + QDir::toNativeSeparators(path), false);
}

// Percent zoom does not depend on the room, so only fitted modes re-render. The event is always
// passed on, so the viewport still handles its own resize.
bool ReportPreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A fitted page follows the room it is shown in. That room is the page area's viewport, which gets its
    // size after the window's own resize (on the first show only once the window has been laid out), so the
    // viewport's resize is the one to follow.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_fit != Fit::Percent)
        render();
    return QDialog::eventFilter(watched, event);
}

} // namespace drav::report
