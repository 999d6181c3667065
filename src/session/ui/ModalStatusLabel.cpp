/*
 * Draws plain text as columns of at most linesPerColumn lines, placed side by side. columns()
 * splits the text at its line breaks and cuts the lines into chunks. sizeHint, minimumSizeHint and
 * paintEvent all measure from that same split, so the width a layout is asked for matches the
 * width that is painted.
 */
#include "session/ui/ModalStatusLabel.h"

#include <QPainter>
#include <QStyle>

namespace drav::ui {

ModalStatusLabel::ModalStatusLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // The header decides the height; the columns take the width they need.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
}

void ModalStatusLabel::setLinesPerColumn(int lines)
{
    // A column holds at least one line, so the chunking step in columns() is never zero. An
    // unchanged value skips the relayout and the repaint.
    const int bounded = std::max(1, lines);
    if (bounded == m_linesPerColumn)
        return;
    m_linesPerColumn = bounded;
    updateGeometry();
    update();
}

QList<QStringList> ModalStatusLabel::columns() const
{
    QList<QStringList> result;
    const QStringList lines = text().split(QLatin1Char('\n'));
    // Empty text gives no columns rather than one empty line. Example: five lines at two per
    // column give columns of 2, 2 and 1 lines.
    if (text().isEmpty())
        return result;
    for (qsizetype start = 0; start < lines.size(); start += m_linesPerColumn)
        result << lines.mid(start, m_linesPerColumn);
    return result;
}

int ModalStatusLabel::columnWidth(const QStringList& lines) const
{
    const QFontMetrics metrics(font());
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line) + 1);
    return width;
}

int ModalStatusLabel::columnGap() const
{
    return 2 * QFontMetrics(font()).averageCharWidth();
}

QSize ModalStatusLabel::sizeHint() const
{
    const QList<QStringList> shown = columns();
    int width = 0;
    for (const QStringList& column : shown)
        width += columnWidth(column);
    if (shown.size() > 1)
        width += int(shown.size() - 1) * columnGap();
    const QMargins m = contentsMargins();
    // The height covers the first column, which is the tallest. With columns of 2, 2 and 1 lines
    // and two gaps between them, the height is two line spacings plus the margins.
    const int lines = std::min<qsizetype>(m_linesPerColumn, shown.isEmpty() ? 1 : shown.first().size());
    return QSize(
        width + m.left() + m.right(), int(lines) * QFontMetrics(font()).lineSpacing() + m.top() + m.bottom());
}

QSize ModalStatusLabel::minimumSizeHint() const
{
    // The minimum equals the hint, so a layout cannot squeeze the columns narrower than their
    // text.
    return sizeHint();
}

void ModalStatusLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QRect area = contentsRect();
    const QList<QStringList> shown = columns();
    const int rows = shown.isEmpty() ? 0 : int(shown.first().size());
    const int blockHeight = rows * metrics.lineSpacing();
    const int top = area.top() + std::max(0, (area.height() - blockHeight) / 2);
    // The block is right-aligned within the contents and centred vertically. When the label is
    // narrower than its hint, x stays at the left edge and the columns run past the right side.
    int x = area.left()
        + std::max(
            0, area.width() - (sizeHint().width() - contentsMargins().left() - contentsMargins().right()));
    for (const QStringList& column : shown) {
        const int width = columnWidth(column);
        int y = top;
        for (const QString& line : column) {
            painter.drawText(
                QRect(x, y, width, metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += metrics.lineSpacing();
        }
        x += width + columnGap();
    }
}

} // namespace drav::ui
