#pragma once

#include "foundation/report/ReportFont.h"
#include "foundation/report/ReportTemplate.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

namespace drav::report {

// A laid-out report: pages of positioned elements, in millimetres from each page's top-left corner. The
// layout makes it; the painter draws it on a PDF writer, a printer or the preview's picture.
struct ReportDocument
{
    struct Element
    {
        enum class Kind { Text, Line, Box, Picture };
        Kind kind = Kind::Text;
        QRectF rect; // Text, Box, Picture
        QLineF line; // Line
        QStringList lines; // Text: broken into lines by the layout, drawn one per line height
        int font = 0; // Text: index into fonts
        double lineHeight = 0; // Text
        ReportTemplate::Align align = ReportTemplate::Align::Left;
        ReportTemplate::VAlign valign = ReportTemplate::VAlign::Top;
        QColor color = Qt::black;
        QColor fill; // Box; invalid for none
        double lineWidth = 0.25; // Line, Box
        QImage image; // Picture

        QString text() const { return lines.join(QLatin1Char('\n')); }
    };

    struct Page
    {
        QList<Element> elements;
    };

    QString title;
    QSizeF pageSize { 210.0, 297.0 }; // as printed, width and height after the orientation
    bool landscape = false;
    QList<ReportFont> fonts;
    QList<Page> pages;

    // The font's index in fonts, added when new.
    int fontIndex(const ReportFont& font);
    // The texts of a page in the order they were placed, one entry per text element.
    QStringList pageTexts(int page) const;
};

} // namespace drav::report
