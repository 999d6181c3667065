/*
 * Paints a chat conversation as rounded bubbles in a scroll area. A BubbleLayout keeps the
 * geometry in twips, and it is turned into pixels only to draw or to hit-test. Setting a
 * conversation or changing the viewport width builds a fresh layout for every bubble; growth of
 * the conversation only extends the layout with the new bubbles. Whether the scroll bar follows
 * the newest bubble is read from its position before each layout change. Painting draws only the
 * range the layout reports as visible, a non-empty problem line replaces the whole conversation,
 * and clicks map back to a bubble index through the same origin.
 */
#include "chat/ui/ChatView.h"

#include "foundation/Text.h"
#include "foundation/ui/Appearance.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace drav::ui {

namespace {

constexpr int CaptionColour = 0x404040;
constexpr int CornerRadius = 10;

// Each edge and size is converted on its own, so the pixel rectangle is rounded component by
// component.
QRect toPixels(const QRect& twips)
{
    return QRect(twipsToPixels(twips.left()), twipsToPixels(twips.top()), twipsToPixels(twips.width()),
        twipsToPixels(twips.height()));
}

// Texts wrap at word boundaries; a word longer than the whole width (a pasted link, a run of letters) is
// broken wherever it must be, so no text reaches beyond its bubble.
int wrapFlags(const QFontMetrics& metrics, const QString& text, int wrap)
{
    // The box is made very tall so the measured height is never clipped. If word wrapping alone
    // still comes out wider than the wrap width, some word could not fit. For example, a 150 px
    // link in a 100 px wrap measures 150 > 100, so breaking anywhere is added.
    const QRect words = metrics.boundingRect(QRect(0, 0, wrap, 1 << 20), Qt::TextWordWrap, text);
    return words.width() > wrap ? Qt::TextWordWrap | Qt::TextWrapAnywhere : Qt::TextWordWrap;
}

chat::TextMeasure measureWith(const QFont& font)
{
    // The metrics are captured by value, so the closure needs no font kept alive. The width
    // arrives in twips and is floored at 1 px, which lets the initial zero-width layout still
    // measure.
    return [metrics = QFontMetrics(font)](const QString& text, int wrapTwips) {
        const int wrap = std::max(twipsToPixels(wrapTwips), 1);
        const QRect box
            = metrics.boundingRect(QRect(0, 0, wrap, 1 << 20), wrapFlags(metrics, text, wrap), text);
        // The width is clamped to the wrap width, so a wide bounding rect never widens a bubble;
        // the result goes back to the layout in twips.
        return QSize(pixelsToTwips(std::min(box.width(), wrap)), pixelsToTwips(box.height()));
    };
}

} // namespace

ChatView::ChatView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_layout(std::make_unique<chat::BubbleLayout>(0, measureWith(bubbleFont())))
{
    setObjectName(QStringLiteral("chatView"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Base and Window are both set to white with auto-fill, so the viewport background is white
    // whatever the style paints.
    viewport()->setAutoFillBackground(true);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(palette);
    // Each wheel notch or arrow click scrolls 24 px.
    verticalScrollBar()->setSingleStep(24);
}

QFont ChatView::bubbleFont()
{
    // Measuring and painting both take their font from here, so measured bubble sizes match the
    // drawn text.
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(12);
    return font;
}

QFont ChatView::captionFont()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(9);
    return font;
}

void ChatView::setConversation(const chat::Conversation* conversation)
{
    m_conversation = conversation;
    // A null conversation is allowed: the layout is rebuilt empty and nothing is drawn.
    conversationReset();
}

void ChatView::conversationReset()
{
    relayout();
    updateScrollRange(true);
    viewport()->update();
}

void ChatView::conversationGrew()
{
    if (!m_conversation)
        return;
    const QScrollBar* bar = verticalScrollBar();
    // The bottom test must come before extend, because the range grows afterwards and a later test
    // would never see the bar at its maximum.
    const bool atBottom = bar->value() >= bar->maximum();
    m_layout->extend(m_conversation->bubbles());
    updateScrollRange(atBottom);
    viewport()->update();
}

void ChatView::setProblem(const QString& line)
{
    // An unchanged line causes no repaint.
    if (m_problem == line)
        return;
    m_problem = line;
    viewport()->update();
}

void ChatView::relayout()
{
    const int width = pixelsToTwips(viewport()->width());
    // The old layout is discarded and a new one is made for the current width in twips, so every
    // bubble is measured again.
    m_layout = std::make_unique<chat::BubbleLayout>(width, measureWith(bubbleFont()));
    if (m_conversation)
        m_layout->relayout(m_conversation->bubbles());
}

void ChatView::updateScrollRange(bool followNewest)
{
    QScrollBar* bar = verticalScrollBar();
    const int content = twipsToPixels(m_layout->contentHeight());
    bar->setPageStep(viewport()->height());
    // For example, 500 px of content in a 300 px viewport gives a range of 0..200; 200 px of
    // content gives 0..0.
    bar->setRange(0, std::max(0, content - viewport()->height()));
    if (followNewest)
        bar->setValue(bar->maximum());
}

int ChatView::originY() const
{
    const int content = twipsToPixels(m_layout->contentHeight());
    // A short conversation stands at the bottom: the newest bubble is always the lowest.
    if (content < viewport()->height())
        return viewport()->height() - content;
    // When scrolled, the top sits above the viewport by the scroll value.
    return -verticalScrollBar()->value();
}

void ChatView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const QScrollBar* bar = verticalScrollBar();
    const bool atBottom = bar->value() >= bar->maximum();
    // Only a width change re-wraps the bubbles; a height change only resets the scroll range.
    if (pixelsToTwips(viewport()->width()) != m_layout->paneWidth())
        relayout();
    updateScrollRange(atBottom);
}

int ChatView::bubbleAt(const QPoint& point) const
{
    // The point is moved into conversation coordinates in twips, and a one-twip band limits the
    // candidates to the bubbles on that row.
    const int y = pixelsToTwips(point.y() - originY());
    const int x = pixelsToTwips(point.x());
    const auto [first, last] = m_layout->visibleRange(y, y + 1);
    for (int i = first; i < last; ++i) {
        // The test uses the bubble's shape, not its row band, so a click beside a bubble returns
        // -1.
        if (m_layout->geometries()[i].shape.contains(x, y))
            return i;
    }
    return -1;
}

void ChatView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int index = bubbleAt(event->position().toPoint());
        if (index >= 0)
            emit bubbleClicked(index);
    }
    // The base class still receives every release, including the ones that hit a bubble.
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void ChatView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    // The problem line is drawn centred and word-wrapped, inset 12 px from the viewport edges, and
    // no bubbles are drawn.
    if (!m_problem.isEmpty()) {
        painter.setPen(fromBgr(CaptionColour));
        painter.setFont(captionFont());
        painter.drawText(
            viewport()->rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, m_problem);
        return;
    }
    if (!m_conversation)
        return;
    const int origin = originY();
    // The visible band in twips runs from -origin to height - origin. For example, scrolled 200 px
    // in a 300 px viewport it covers pixels 200..500 of the content.
    const int top = pixelsToTwips(-origin);
    const int bottom = pixelsToTwips(viewport()->height() - origin);
    const auto [first, last] = m_layout->visibleRange(top, bottom);
    const QList<chat::Bubble>& bubbles = m_conversation->bubbles();
    const QFont text = bubbleFont();
    const QFont caption = captionFont();
    const QFontMetrics textMetrics(text);
    // The loop is bounded by both the layout range and the conversation size.
    for (int i = first; i < last && i < bubbles.size(); ++i) {
        const chat::Bubble& bubble = bubbles[i];
        const chat::BubbleGeometry& g = m_layout->geometries()[i];
        const chat::BubbleColours colours = chat::bubbleColours(bubble.kind);
        const QRect shape = toPixels(g.shape).translated(0, origin);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fromBgr(colours.fill));
        painter.drawRoundedRect(shape, CornerRadius, CornerRadius);
        painter.setPen(fromBgr(colours.text));
        painter.setFont(text);
        const QRect textRect = toPixels(g.text).translated(0, origin);
        // The same wrap decision as in measuring is used, so the text breaks where the layout
        // expected.
        painter.drawText(
            textRect, wrapFlags(textMetrics, bubble.text, std::max(textRect.width(), 1)), bubble.text);
        if (!bubble.caption.isEmpty()) {
            painter.setPen(fromBgr(CaptionColour));
            painter.setFont(caption);
            // The caption sits at the bottom left of its rectangle.
            painter.drawText(
                toPixels(g.caption).translated(0, origin), Qt::AlignLeft | Qt::AlignBottom, bubble.caption);
        }
    }
}

} // namespace drav::ui
