#include "foundation/ui/SlideAnimation.h"

#include "foundation/Text.h"

#include <QtGlobal>

namespace drav::ui {

namespace {

// A closing window is let go 300 twips beyond the edge, and never travels farther than 20000 twips.
int exitMargin()
{
    return twipsToPixels(300);
}
int farthest()
{
    return twipsToPixels(20000);
}

} // namespace

QPoint SlideAnimation::centredTarget(const QRect& screen, const QSize& window, int headerBottom)
{
    const int x = screen.x() + (screen.width() - window.width()) / 2;
    const int top = qBound(screen.y(), headerBottom, screen.y() + screen.height());
    const int free = screen.y() + screen.height() - top;
    const int y = top + (free - window.height()) / 2 - twipsToPixels(300);
    // Raised or not, the window stays on the screen: its lower edge first, its top above all.
    const int lowest = screen.y() + screen.height() - window.height();
    return { qMax(screen.x(), x), qMax(screen.y(), qMin(y, lowest)) };
}

SlideAnimation::SlideAnimation(const QRect& screen, const QSize& window, int headerBottom, int step, int roll)
    : m_screen(screen)
    , m_window(window)
    , m_target(centredTarget(screen, window, headerBottom))
    , m_step(qMax(1, step))
    , m_direction(roll > 50 ? 1 : -1)
{
    const int startX
        = m_direction > 0 ? screen.x() - window.width() : screen.x() + screen.width() + window.width();
    m_start = QPoint(startX, m_target.y());
}

int SlideAnimation::stepIn(int left) const
{
    const int next = left + m_direction * m_step;
    // Stop exactly on the target, whichever side the last step would overshoot.
    if ((m_direction > 0 && next >= m_target.x()) || (m_direction < 0 && next <= m_target.x()))
        return m_target.x();
    return next;
}

int SlideAnimation::stepOut(int left) const
{
    return left + m_direction * m_step;
}

bool SlideAnimation::outOfSight(int left) const
{
    const int relative = left - m_screen.x();
    if (qAbs(relative) >= farthest())
        return true;
    if (m_direction > 0)
        return relative > m_screen.width() + m_window.width() + exitMargin();
    return relative < -(m_window.width() + exitMargin());
}

} // namespace drav::ui
