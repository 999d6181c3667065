/*
 * Wraps a screen's contents in a frameless, transparent QScrollArea. Its size hints cover the
 * whole contents, plus the vertical scroll bar in vertical-only mode. An application-wide focus
 * hook scrolls the focused control into view. Keys are ignored so they pass on to the screen.
 */
#include "foundation/ui/ScreenScrollArea.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

namespace drav::ui {

ScreenScrollArea::ScreenScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Focus changes anywhere in the application arrive here; focusMoved keeps only those inside
    // this area's contents.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

ScreenScrollArea::~ScreenScrollArea() = default;

void ScreenScrollArea::setContents(QWidget* contents)
{
    setWidget(contents);
    if (contents)
        contents->setAutoFillBackground(false);
}

QSize ScreenScrollArea::sizeHint() const
{
    // The frame is counted on both sides, and the contents add the larger of their size hint and
    // minimum size hint.
    const int frame = 2 * frameWidth();
    QSize wanted(frame, frame);
    if (const QWidget* inner = widget())
        wanted += inner->sizeHint().expandedTo(inner->minimumSizeHint());
    // Contents that scroll up and down keep their width beside the scroll bar.
    if (m_verticalOnly)
        wanted.rwidth() += verticalScrollBar()->sizeHint().width();
    return wanted;
}

void ScreenScrollArea::setVerticalOnly(bool verticalOnly)
{
    m_verticalOnly = verticalOnly;
    // Turning the horizontal scroll bar off and calling updateGeometry makes the parent layout ask
    // for the new sizes.
    setHorizontalScrollBarPolicy(verticalOnly ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    updateGeometry();
}

QSize ScreenScrollArea::minimumSizeHint() const
{
    QSize least = QScrollArea::minimumSizeHint();
    if (m_verticalOnly && widget())
        least.setWidth(
            widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
    return least;
}

void ScreenScrollArea::keyPressEvent(QKeyEvent* event)
{
    // Ignoring the key passes it on to the parent screen instead of letting it scroll.
    event->ignore();
}

bool ScreenScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // What the area holds changed its size (a panel shown or hidden inside it): the area's own wish and
    // least width follow, which the window's layout must hear of.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void ScreenScrollArea::focusMoved(QWidget* now)
{
    QWidget* inner = widget();
    // Focus that is lost, or that moves outside this area's contents, leaves the scroll position
    // alone.
    if (!now || !inner || !inner->isAncestorOf(now))
        return;
    // The focused control is shown with an 8-pixel margin on each side.
    ensureWidgetVisible(now, 8, 8);
}

} // namespace drav::ui
