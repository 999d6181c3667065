#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace drav::ui {

// The path of a screen that slides in from one side of the screen and out the other. Pure geometry in
// pixels, driven by a 10 ms timer in FormWindow.
class SlideAnimation
{
public:
    // screen: the available screen area; headerBottom: the lower edge of the main window's header line
    // (screens are centred in the part below it); step: pixels per tick; roll: a random number from 1 to
    // 100 that picks the side (above 50: from the left).
    SlideAnimation(const QRect& screen, const QSize& window, int headerBottom, int step, int roll);

    QPoint target() const { return m_target; }
    // Where the window starts, just off one side of the screen.
    QPoint start() const { return m_start; }
    // +1 when the window moves right, -1 when it moves left.
    int direction() const { return m_direction; }

    // The left edge after one more tick of the opening; equals target().x() once it has arrived.
    int stepIn(int left) const;
    // The left edge after one more tick of the closing, which carries on in the same direction.
    int stepOut(int left) const;
    // True once the window is completely off the screen, or has reached the farthest position allowed.
    bool outOfSight(int left) const;

    // The target of a window shown without animation: centred horizontally, centred vertically below the
    // header line and 300 twips higher.
    static QPoint centredTarget(const QRect& screen, const QSize& window, int headerBottom);

private:
    QRect m_screen;
    QSize m_window;
    QPoint m_target;
    QPoint m_start;
    int m_step;
    int m_direction;
};

} // namespace drav::ui
