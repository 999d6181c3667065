/*
 * Draws a laid-out ReportDocument on Qt paint devices. Element positions and sizes are in
 * millimetres; each entry point turns its resolution into dots per millimetre, and paintPage
 * multiplies every rectangle, line end and line height by that factor. paintPage builds the
 * document's fonts and their metrics for the current device, then draws each element of the page
 * in list order. paintPages feeds a paged device one page at a time. writePdf runs paintPages on a
 * PDF writer over a save file that replaces the target only on success. renderPage paints one page
 * into a white image.
 */
#include "foundation/report/ReportPainter.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace drav::report {

using namespace Qt::StringLiterals;

namespace {

// Dividing a resolution in dots per inch by this gives dots per millimetre; for example, 1200 dpi
// gives about 47.24 dots per mm.
constexpr double MillimetresPerInch = 25.4;

// Left, and any value the switch does not name, end at the final return and give AlignLeft.
Qt::Alignment horizontal(ReportTemplate::Align align)
{
    switch (align) {
    case ReportTemplate::Align::Center:
        return Qt::AlignHCenter;
    case ReportTemplate::Align::Right:
        return Qt::AlignRight;
    case ReportTemplate::Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Scales position and size by one factor, turning millimetres into device dots; for example, a 10
// x 5 mm rectangle at 10 dots per mm becomes 100 x 50 dots.
QRectF scaled(const QRectF& rect, double factor)
{
    return QRectF(rect.x() * factor, rect.y() * factor, rect.width() * factor, rect.height() * factor);
}

// A width of zero or less gives no pen, so a box then shows only its fill. The width in dots is
// never below one dot: a 0.05 mm line at 4 dots per mm would be 0.2 dots and is drawn 1 dot wide.
// An invalid colour falls back to black. Flat caps end lines exactly at their end points.
QPen pen(const ReportDocument::Element& element, double dotsPerMm)
{
    if (element.lineWidth <= 0)
        return QPen(Qt::NoPen);
    QPen result(element.color.isValid() ? element.color : QColor(Qt::black));
    result.setWidthF(std::max(element.lineWidth * dotsPerMm, 1.0));
    result.setCapStyle(Qt::FlatCap);
    result.setJoinStyle(Qt::MiterJoin);
    return result;
}

// The lines arrive already broken by the layout and are stacked one line height apart from a
// vertically aligned top. For example, in a rect 20 dots tall holding 2 lines of 6 dots (12 in
// total), Middle moves the top down 4 and Bottom moves it down 8. A block taller than its rect
// gets a negative offset and starts above the rect.
void paintText(QPainter& painter, const ReportDocument::Element& element, const QFont& font,
    const QFontMetricsF& metrics, double dotsPerMm)
{
    const QRectF rect = scaled(element.rect, dotsPerMm);
    const double lineHeight = element.lineHeight * dotsPerMm;
    const double total = lineHeight * element.lines.size();
    double top = rect.top();
    if (element.valign == ReportTemplate::VAlign::Middle)
        top += (rect.height() - total) / 2;
    else if (element.valign == ReportTemplate::VAlign::Bottom)
        top += rect.height() - total;

    painter.setFont(font);
    painter.setPen(element.color.isValid() ? element.color : QColor(Qt::black));
    const Qt::Alignment flags = horizontal(element.align) | Qt::AlignTop;
    for (int i = 0; i < element.lines.size(); ++i) {
        const QString& line = element.lines.at(i);
        // An empty line still takes its slot, because each line's position is computed from its
        // index; only the drawing is skipped.
        if (line.isEmpty())
            continue;
        const QRectF lineRect(rect.left(), top + i * lineHeight, rect.width(), lineHeight);
        // A text wider than its item is cut at the item's edges, as the form's columns require.
        const bool tooWide = metrics.horizontalAdvance(line) > rect.width() + 0.5;
        if (tooWide) {
            painter.save();
            // The clip is the item's width but 1.2 line heights tall, so it cuts at the sides and
            // leaves room below the line box. save() and restore() keep the clip to this one line.
            painter.setClipRect(QRectF(rect.left(), lineRect.top(), rect.width(), lineHeight * 1.2));
        }
        // TextDontClip lets a line that fits be drawn without any clip. TextSingleLine stops Qt
        // from breaking a line the layout has already broken.
        painter.drawText(lineRect, int(flags) | Qt::TextSingleLine | Qt::TextDontClip, line);
        if (tooWide)
            painter.restore();
    }
}

} // namespace

void ReportPainter::paintPage(QPainter& painter, const ReportDocument& document, int page, double dotsPerMm)
{
    // A page outside the document draws nothing.
    if (page < 0 || page >= document.pages.size())
        return;
    // The fonts and metrics lists follow document.fonts index by index, so an element's font
    // number selects both. The metrics are made for the painter's device, so measured widths match
    // what is drawn.
    QList<QFont> fonts;
    QList<QFontMetricsF> metrics;
    for (const ReportFont& font : document.fonts) {
        fonts << font.toQFont();
        metrics << QFontMetricsF(fonts.constLast(), painter.device());
    }

    for (const ReportDocument::Element& element : document.pages.at(page).elements) {
        switch (element.kind) {
        case ReportDocument::Element::Kind::Text:
            // A text whose font number lies outside the document's fonts is skipped.
            if (element.font >= 0 && element.font < fonts.size())
                paintText(painter, element, fonts.at(element.font), metrics.at(element.font), dotsPerMm);
            break;
        case ReportDocument::Element::Kind::Line:
            painter.setPen(pen(element, dotsPerMm));
            painter.drawLine(QLineF(element.line.p1() * dotsPerMm, element.line.p2() * dotsPerMm));
            break;
        case ReportDocument::Element::Kind::Box:
            painter.setPen(pen(element, dotsPerMm));
            painter.setBrush(element.fill.isValid() ? QBrush(element.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(scaled(element.rect, dotsPerMm));
            // The brush is reset so one box's fill does not carry over to later shapes.
            painter.setBrush(Qt::NoBrush);
            break;
        case ReportDocument::Element::Kind::Picture: {
            if (element.image.isNull())
                break;
            // The picture keeps its proportions, centred in its frame.
            const QRectF frame = scaled(element.rect, dotsPerMm);
            QSizeF size = element.image.size();
            // For example, a 200 x 100 image in a 50 x 50 frame is scaled to 50 x 25 and moved
            // down 12.5 to centre it.
            size.scale(frame.size(), Qt::KeepAspectRatio);
            const QRectF target(frame.left() + (frame.width() - size.width()) / 2,
                frame.top() + (frame.height() - size.height()) / 2, size.width(), size.height());
            painter.drawImage(target, element.image);
            break;
        }
        }
    }
}

// The range is clamped to the document: a negative first becomes 0, and a last past the end
// becomes the last page. When first > last, the painter still begins and ends but no page is
// drawn. Each page after the first asks the device for a new page; if the device refuses, painting
// stops and a message is returned.
std::optional<QString> ReportPainter::paintPages(
    QPagedPaintDevice& device, const ReportDocument& document, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, int(document.pages.size()) - 1);
    QPainter painter;
    if (!painter.begin(&device))
        return u"The report cannot be drawn on the chosen output."_s;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Only the horizontal logical resolution is read; it scales both axes.
    const double dotsPerMm = device.logicalDpiX() / MillimetresPerInch;
    for (int page = first; page <= last; ++page) {
        if (page > first && !device.newPage()) {
            painter.end();
            return u"The output refused a new page."_s;
        }
        paintPage(painter, document, page, dotsPerMm);
    }
    if (!painter.end())
        return u"The report could not be finished on the chosen output."_s;
    return std::nullopt;
}

// Every failure returns a message that names the path in the platform's notation. An empty path, a
// folder that does not exist, an open failure, a painting failure and a commit failure each
// produce their own text.
std::optional<QString> ReportPainter::writePdf(const ReportDocument& document, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (path.isEmpty())
        return u"No PDF file name was given."_s;
    // Checking the parent folder first gives a plainer message than the error of a failed open
    // would.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return u"Cannot write "_s + shown + u": its folder does not exist."_s;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return u"Cannot write "_s + shown + u": "_s + file.errorString();
    {
        QPdfWriter writer(&file);
        // At PdfDpi, paintPages converts millimetres at about 47.24 dots each.
        writer.setResolution(PdfDpi);
        writer.setTitle(document.title);
        writer.setCreator(u"Morvane Direct Selling System"_s);
        writer.setPageLayout(pageLayout(document));
        if (const auto error = paintPages(writer, document, 0, int(document.pages.size()) - 1)) {
            // cancelWriting drops the partly written output, so the existing file at the path is
            // left as it was.
            file.cancelWriting();
            return u"Cannot write "_s + shown + u": "_s + *error;
        }
    }
    if (!file.commit())
        return u"Cannot write "_s + shown + u": "_s + file.errorString();
    return std::nullopt;
}

// The image size is the page size in millimetres times dots per mm, rounded, and never below 1
// pixel. For example, A4 (210 x 297 mm) at 96 dpi, about 3.78 dots per mm, gives 794 x 1123
// pixels. A page out of range gives a blank white image.
QImage ReportPainter::renderPage(const ReportDocument& document, int page, double dpi)
{
    const double dotsPerMm = dpi / MillimetresPerInch;
    const QSize size(qMax(1, qRound(document.pageSize.width() * dotsPerMm)),
        qMax(1, qRound(document.pageSize.height() * dotsPerMm)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image records its resolution in dots per metre; for example, 96 dpi gives 3780.
    const int dotsPerMetre = qRound(dotsPerMm * 1000.0);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // The image is filled white first, because a newly made QImage holds no set pixel values.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintPage(painter, document, page, dotsPerMm);
    painter.end();
    return image;
}

// The size is turned to portrait before the lookup, because standard page size ids describe
// portrait sheets. The fuzzy match maps sizes close to a standard one onto it; any other size
// becomes an exact custom size. Orientation comes from the landscape flag. For example, 297 x 210
// mm with landscape set gives A4, Landscape.
QPageLayout ReportPainter::pageLayout(const ReportDocument& document)
{
    const QSizeF portrait(std::min(document.pageSize.width(), document.pageSize.height()),
        std::max(document.pageSize.width(), document.pageSize.height()));
    const QPageSize::PageSizeId id = QPageSize::id(portrait, QPageSize::Millimeter, QPageSize::FuzzyMatch);
    const QPageSize size = id == QPageSize::Custom
        ? QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch)
        : QPageSize(id);
    return QPageLayout(
        size, document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

} // namespace drav::report
