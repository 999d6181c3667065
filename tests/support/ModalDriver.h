#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace drav::test {

// Runs an action on the modal window that an exec() about to start will show: the action is queued and
// retried until that window is the active modal widget of the given type.
template<class Window> void whenModal(std::function<void(Window*)> action, int triesLeft = 200)
{
    QTimer::singleShot(10, [action, triesLeft] {
        if (auto* window = qobject_cast<Window*>(QApplication::activeModalWidget())) {
            action(window);
            return;
        }
        if (triesLeft > 0)
            whenModal<Window>(action, triesLeft - 1);
    });
}

} // namespace drav::test
