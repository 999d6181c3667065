/*
 * Lays out chat bubbles from top to bottom in a pane of fixed width, keeping one geometry per
 * bubble. Each bubble's text is measured at the wrap width and placed at the left indent or
 * against the right edge, depending on its kind. The text rectangle is then grown by ShapeMargin
 * into the shape, with an optional caption strip above it. extend lays out only bubbles past the
 * count already stored, so it assumes the earlier ones are unchanged; relayout starts over.
 */
#include "chat/BubbleLayout.h"

#include <algorithm>

namespace drav::chat {

BubbleLayout::BubbleLayout(int paneWidth, TextMeasure measure)
    : m_paneWidth(std::max(paneWidth, 0))
    , m_measure(std::move(measure))
{ }

BubbleGeometry BubbleLayout::place(const Bubble& bubble, int textTop) const
{
    // The wrap width is at least 1, so the measure never gets zero. The measured width is then
    // clamped to the wrap width.
    const int wrap = std::max(wrapWidth(), 1);
    QSize size = m_measure(bubble.text, wrap);
    size.setWidth(std::clamp(size.width(), 0, wrap));
    size.setHeight(std::max(size.height(), 0));
    // A right-standing bubble ends RightOffset short of the pane's edge. For example, a pane of
    // 400 with text 150 wide gives left = 250 − RightOffset.
    const int left = standsRight(bubble.kind) ? m_paneWidth - (size.width() + RightOffset) : LeftIndent;
    BubbleGeometry geometry;
    geometry.text = QRect(left, textTop, size.width(), size.height());
    geometry.shape = geometry.text.adjusted(-ShapeMargin, -ShapeMargin, ShapeMargin, ShapeMargin);
    if (!bubble.caption.isEmpty()) {
        const int captionTop = geometry.shape.top() - CaptionAbove;
        geometry.caption = QRect(geometry.shape.left(), captionTop, geometry.shape.width(), CaptionHeight);
    }
    return geometry;
}

void BubbleLayout::relayout(const QList<Bubble>& bubbles)
{
    m_geometries.clear();
    extend(bubbles);
}

void BubbleLayout::extend(const QList<Bubble>& bubbles)
{
    m_geometries.reserve(bubbles.size());
    for (qsizetype i = m_geometries.size(); i < bubbles.size(); ++i) {
        const int textTop
            = m_geometries.isEmpty() ? TopMargin : m_geometries.last().text.bottom() + 1 + TextGap;
        m_geometries.append(place(bubbles[i], textTop));
    }
}

int BubbleLayout::contentHeight() const
{
    if (m_geometries.isEmpty())
        return 0;
    // Measured from the last shape, which extends ShapeMargin below its text.
    return m_geometries.last().shape.bottom() + 1 + BottomMargin;
}

std::pair<int, int> BubbleLayout::visibleRange(int top, int bottom) const
{
    // Bubbles stand in order down the conversation, each below the one before.
    auto first = std::lower_bound(m_geometries.begin(), m_geometries.end(), top,
        [](const BubbleGeometry& g, int y) { return g.shape.bottom() < y; });
    auto last = std::lower_bound(first, m_geometries.end(), bottom, [](const BubbleGeometry& g, int y) {
        const int top = g.caption.isEmpty() ? g.shape.top() : g.caption.top();
        return top < y;
    });
    // first is the first bubble whose shape reaches top. last is the first bubble whose top, or
    // caption top when it has one, is at or below bottom. The result is a half-open index range,
    // empty when first equals last.
    return { int(first - m_geometries.begin()), int(last - m_geometries.begin()) };
}

} // namespace drav::chat
