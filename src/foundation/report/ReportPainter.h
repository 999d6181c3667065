#pragma once

#include "foundation/report/ReportDocument.h"

#include <QImage>
#include <QPageLayout>
#include <QString>
#include <optional>

class QPainter;
class QPagedPaintDevice;

namespace drav::report {

// Draws laid-out pages. Works on any paint device of Qt::Gui: a PDF writer, a printer (from the engine's UI
// part) and the preview's pictures. Text is drawn as the layout broke it, line by line.
class ReportPainter
{
public:
    // Draws one page; dotsPerMm is the device's resolution in dots per millimetre.
    static void paintPage(QPainter& painter, const ReportDocument& document, int page, double dotsPerMm);

    // Draws pages first..last (0-based, inclusive) on a paged device, one device page each. The device
    // must already carry the page layout (pageLayout()) with the page's corner as origin.
    static std::optional<QString> paintPages(
        QPagedPaintDevice& device, const ReportDocument& document, int first, int last);

    // Writes the whole document as a PDF file. An existing file is replaced only once the new one is
    // complete, so a failure never leaves half a file behind.
    static std::optional<QString> writePdf(const ReportDocument& document, const QString& path);

    // One page as a picture at a resolution (dots per inch), for the preview.
    static QImage renderPage(const ReportDocument& document, int page, double dpi);

    // The page size and orientation of the document, without margins.
    static QPageLayout pageLayout(const ReportDocument& document);

    // The resolution PDF files are written at.
    static constexpr int PdfDpi = 1200;
};

} // namespace drav::report
