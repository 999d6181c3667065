#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace drav::ui {

// Drags a frameless window by its title label or its free background: the left button records where it
// was pressed within the window, and every move with the button held shifts the window by the pointer's
// travel. A window is never dragged off the top or the left edge of the screen.
class WindowDrag : public QObject
{
    Q_OBJECT
public:
    explicit WindowDrag(QWidget* window);

    // Also drag when the left button is pressed on this child (a title label).
    void addHandle(QWidget* handle);

    // The window's new top-left for a pointer now at pointerInWindow (relative to the window's current
    // top-left) after the press recorded at pressedAt. A new top of 50 twips or less, or a new left of
    // 5 twips or less, keeps that coordinate where it was.
    static QPoint dragTarget(const QPoint& windowPos, const QPoint& pointerInWindow, const QPoint& pressedAt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QPoint m_pressedAt;
    bool m_dragging = false;
};

} // namespace drav::ui
