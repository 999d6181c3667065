#include "foundation/ui/WindowDrag.h"

#include "foundation/Text.h"

#include <QMouseEvent>
#include <QWidget>

namespace drav::ui {

WindowDrag::WindowDrag(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

void WindowDrag::addHandle(QWidget* handle)
{
    if (handle)
        handle->installEventFilter(this);
}

QPoint WindowDrag::dragTarget(const QPoint& windowPos, const QPoint& pointerInWindow, const QPoint& pressedAt)
{
    QPoint next = windowPos;
    const int top = windowPos.y() + pointerInWindow.y() - pressedAt.y();
    const int left = windowPos.x() + pointerInWindow.x() - pressedAt.x();
    if (top > twipsToPixels(50))
        next.setY(top);
    if (left > twipsToPixels(5))
        next.setX(left);
    return next;
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event)
{
    // Only the window itself (its free background) and the registered handles start a drag; a press on a
    // button or a box belongs to that control.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || m_window->isMaximized() || m_window->isFullScreen())
            break;
        m_pressedAt = mouse->globalPosition().toPoint() - m_window->pos();
        m_dragging = true;
        return watched != m_window; // a handle's own click handling is not needed for a drag
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_dragging || !(mouse->buttons() & Qt::LeftButton))
            break;
        const QPoint inWindow = mouse->globalPosition().toPoint() - m_window->pos();
        m_window->move(dragTarget(m_window->pos(), inWindow, m_pressedAt));
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragging && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_dragging = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace drav::ui
