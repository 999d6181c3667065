#pragma once

#include "foundation/report/ReportDocument.h"
#include "foundation/report/ReportJob.h"

#include <QDialog>
#include <QImage>
#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace drav {
class Prompter;
}

namespace drav::report {

// The preview window of the report engine: the caller's title; first, previous, next and last page; zoom;
// print (with the printer dialog), export to PDF (with a file dialog) and close. The caller decides which
// buttons show: a held T.R.A. is previewed without print and export. Escape and Alt+F4 close the window;
// Page Up/Page Down and Home/End move through the pages; Ctrl+P prints and Ctrl+S exports when shown.
class ReportPreviewWindow : public QDialog
{
    Q_OBJECT

public:
    // Zoom choices of the zoom box, in its order.
    enum class Fit { WholePage, PageWidth, Percent };

    // prompter shows the failures of printing and exporting; without one they show in the window.
    ReportPreviewWindow(
        ReportDocument document, const ReportJob& job, Prompter* prompter, QWidget* parent = nullptr);
    ~ReportPreviewWindow() override;

    int currentPage() const { return m_page; } // 0-based
    int pageCount() const { return int(m_document.pages.size()); }
    // Screen pixels per millimetre of paper at the present zoom.
    double pixelsPerMm() const { return m_pixelsPerMm; }
    // The page as shown.
    QImage shownPage() const { return m_shown; }
    QString statusText() const;

    // Seams for tests and other front ends. The export chooser gets a suggested file name and returns the
    // chosen one (empty: cancelled); the print chooser sets up the printer and returns false to cancel.
    void setExportChooser(std::function<QString(const QString& suggested)> chooser);
    void setPrintChooser(std::function<bool(QPrinter& printer, int pageCount)> chooser);

public slots:
    void showPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void setZoomPercent(int percent);
    void setFit(Fit fit);
    void printReport();
    void exportPdf();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void updateControls();
    void showStatus(const QString& text, bool failure);
    double fitScale() const;

    ReportDocument m_document;
    Prompter* m_prompter;
    bool m_navigation;
    int m_page = 0;
    Fit m_fit = Fit::PageWidth;
    int m_percent = 100;
    double m_pixelsPerMm = 96.0 / 25.4;
    QImage m_shown;

    QToolButton* m_first = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoom = nullptr;
    QToolButton* m_print = nullptr;
    QToolButton* m_export = nullptr;
    QToolButton* m_close = nullptr;
    QLabel* m_status = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_canvas = nullptr;

    std::function<QString(const QString&)> m_exportChooser;
    std::function<bool(QPrinter&, int)> m_printChooser;
};

} // namespace drav::report
