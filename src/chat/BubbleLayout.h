#pragma once

#include "chat/Conversation.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <functional>

namespace drav::chat {

// Where one bubble stands, in twips, measured from the top of the whole conversation.
struct BubbleGeometry
{
    QRect text; // the word-wrapped text
    QRect shape; // the rounded rectangle: the text and 90 twips on every side
    QRect caption; // the caption line, 240 twips above the shape (empty when the bubble has none)
};

// The size in twips a text takes when wrapped at wrapWidth twips (its width never more than wrapWidth).
// The screen measures with the bubble font; tests give a fixed measure.
using TextMeasure = std::function<QSize(const QString& text, int wrapWidth)>;

// Lays the bubbles of a conversation out: each text wraps at 60% of the pane's width (the title bubble's
// width), others' messages stand 180 twips from the left, the rest at pane width − (text width + 420); the
// caption line stands 240 twips above the shape and each text 600 twips above the next one's text. Bubbles
// are appended at the bottom, so a poll extends the layout without measuring the older bubbles again.
class BubbleLayout
{
public:
    static constexpr int ShapeMargin = 90;
    static constexpr int CaptionAbove = 240;
    static constexpr int CaptionHeight = 240;
    static constexpr int TextGap = 600;
    static constexpr int LeftIndent = 180;
    static constexpr int RightOffset = 420;
    static constexpr int TopMargin = CaptionAbove + CaptionHeight + ShapeMargin;
    static constexpr int BottomMargin = 180;

    BubbleLayout(int paneWidth, TextMeasure measure);

    int paneWidth() const { return m_paneWidth; }
    int wrapWidth() const { return m_paneWidth * 6 / 10; }

    // Lays out every bubble again (a new pane width, a full redraw).
    void relayout(const QList<Bubble>& bubbles);
    // Lays out the bubbles beyond those already laid out.
    void extend(const QList<Bubble>& bubbles);

    const QList<BubbleGeometry>& geometries() const { return m_geometries; }
    // The height of the whole conversation, margins included.
    int contentHeight() const;
    // The bubbles whose shape or caption meets the band [top, bottom), as a range of indexes.
    std::pair<int, int> visibleRange(int top, int bottom) const;

private:
    BubbleGeometry place(const Bubble& bubble, int textTop) const;

    int m_paneWidth;
    TextMeasure m_measure;
    QList<BubbleGeometry> m_geometries;
};

} // namespace drav::chat
