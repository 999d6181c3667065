#include "foundation/ui/ClickableLabel.h"

#include <QMouseEvent>

namespace drav::ui {

ClickableLabel::ClickableLabel(QWidget* parent)
    : ClickableLabel(QString(), parent)
{ }

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

ClickableLabel::ClickableLabel(const QString& text, const QString& name, const QString& tip, QWidget* parent)
    : ClickableLabel(text, parent)
{
    setObjectName(name);
    setToolTip(tip);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // A press that is dragged off the label before the button comes up is no click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace drav::ui
