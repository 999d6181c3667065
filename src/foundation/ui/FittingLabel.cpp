/*
 * Draws a plain-text label whose lines are laid out again for whatever width it is given.
 * linesFor() is the one place that splits the text at its newlines and then wraps or elides each
 * paragraph. shownLines(), heightForWidth() and paintEvent() all go through it, so the measured
 * height and the drawn lines agree. The size hints let a layout shrink the label, and event()
 * offers the whole text as a tooltip once eliding has cut it.
 */
#include "foundation/ui/FittingLabel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>
#include <cmath>

namespace drav::ui {

namespace {

// What the narrowest label still shows: a few characters, or one and the ellipsis.
constexpr int MinimumCharacters = 4;
// A wrapping label prefers lines of about this many characters when nothing narrower is asked of it.
constexpr int PreferredLineCharacters = 50;

// A wrapped line keeps the blank it broke at; chopping it makes the line text match what is drawn,
// and a line of only blanks becomes empty.
QString withoutTrailingBlanks(QString line)
{
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}

} // namespace

FittingLabel::FittingLabel(Fit fit, QWidget* parent)
    : QLabel(parent)
    , m_fit(fit)
{
    // Plain text only: linesFor() measures the raw string, so rich-text markup would be counted as
    // letters.
    setTextFormat(Qt::PlainText);
    QSizePolicy policy = sizePolicy();
    // Preferred lets a layout give less than sizeHint(), down to minimumSizeHint(); heightForWidth
    // is set only when wrapping, so layouts ask for the height at the width they settle on.
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    policy.setHeightForWidth(fit == Fit::Wrap);
    setSizePolicy(policy);
}

FittingLabel::FittingLabel(const QString& text, Fit fit, QWidget* parent)
    : FittingLabel(fit, parent)
{
    setText(text);
}

QSize FittingLabel::frameExtra() const
{
    // A frame's widths are part of the contents margins.
    const QMargins m = contentsMargins();
    // margin() lies inside the contents margins on every side, so it counts twice on each axis.
    return QSize(m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin());
}

int FittingLabel::textWidth(int labelWidth) const
{
    // At least one pixel, so a label squeezed to nothing still lays out and elides instead of
    // getting a zero or negative width.
    return qMax(1, labelWidth - frameExtra().width());
}

QStringList FittingLabel::linesFor(int width) const
{
    QStringList lines;
    const QFontMetrics metrics(font());
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
        // Eliding keeps exactly one line per paragraph, however narrow the width.
        if (m_fit == Fit::Elide) {
            lines << metrics.elidedText(paragraph, Qt::ElideRight, width);
            continue;
        }
        // An empty paragraph, from two newlines in a row, still takes one blank line of height.
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Setting the width before reading textStart and textLength is what fixes where this
            // line breaks.
            line.setLineWidth(width);
            lines << withoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

QStringList FittingLabel::shownLines() const
{
    return linesFor(textWidth(width()));
}

bool FittingLabel::isElided() const
{
    // Any paragraph that elidedText shortened makes the two lists differ.
    return m_fit == Fit::Elide && shownLines() != text().split(QLatin1Char('\n'));
}

QSize FittingLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QFontMetricsF exact(font());
    const QStringList paragraphs = text().split(QLatin1Char('\n'));
    // Rounded up: a line exactly as wide as its text must not break before its last letter.
    int natural = 0;
    for (const QString& paragraph : paragraphs)
        natural = qMax(natural, int(std::ceil(exact.horizontalAdvance(paragraph))) + 1);
    const QSize extra = frameExtra();
    if (m_fit == Fit::Elide)
        return QSize(natural, int(paragraphs.size()) * metrics.lineSpacing()) + extra;
    // Wrapping caps the width at fifty average characters: with 7-pixel characters, a 900-pixel
    // text asks for 350 plus the frame, and for the height at that width.
    const int width = qMin(natural, metrics.averageCharWidth() * PreferredLineCharacters) + extra.width();
    return QSize(width, heightForWidth(width));
}

QSize FittingLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    // A wrapping label may shrink to one line's height here; its true height comes from
    // heightForWidth().
    const int lines = m_fit == Fit::Elide ? int(text().split(QLatin1Char('\n')).size()) : 1;
    return QSize(metrics.averageCharWidth() * MinimumCharacters, lines * metrics.lineSpacing())
        + frameExtra();
}

bool FittingLabel::hasHeightForWidth() const
{
    return m_fit == Fit::Wrap;
}

int FittingLabel::heightForWidth(int width) const
{
    const QFontMetrics metrics(font());
    const int lines = m_fit == Fit::Wrap ? int(linesFor(textWidth(width)).size())
                                         : int(text().split(QLatin1Char('\n')).size());
    return lines * metrics.lineSpacing() + frameExtra().height();
}

void FittingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QStringList lines = linesFor(area.width());
    const QFontMetrics metrics(font());
    const int block = int(lines.size()) * metrics.lineSpacing();
    // visualAlignment turns leading and trailing into left and right for right-to-left layouts.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    int top = area.top();
    // Alignment picks the top of the block of lines; with AlignBottom the last line touches the
    // bottom of the area.
    if (align & Qt::AlignVCenter)
        top += (area.height() - block) / 2;
    else if (align & Qt::AlignBottom)
        top += area.height() - block;
    const int horizontal = int(align & Qt::AlignHorizontal_Mask);
    for (const QString& line : lines) {
        const QRect row(area.left(), top, area.width(), metrics.lineSpacing());
        // Each line is drawn in its own row, centred vertically in that row, with the label's
        // horizontal alignment and enabled state.
        style()->drawItemText(
            &painter, row, horizontal | Qt::AlignVCenter, palette(), isEnabled(), line, foregroundRole());
        top += metrics.lineSpacing();
    }
}

bool FittingLabel::event(QEvent* event)
{
    // A label whose text is cut short shows the whole of it as its tooltip, unless it has its own.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && isElided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        // Returning true consumes the event, so QLabel does not show or hide a tooltip of its own.
        return true;
    }
    return QLabel::event(event);
}

} // namespace drav::ui
