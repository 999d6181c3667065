/*
 * Paints a 16 by 16 rounded square filled with a stored BGR colour and, on a left click inside it
 * or a Space key, asks the prompter for a new colour. A different colour is stored, repainted and
 * then reported with colourChosen.
 */
#include "foundation/ui/ColorSquare.h"

#include "foundation/Prompter.h"
#include "foundation/ui/Appearance.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace drav::ui {

ColorSquare::ColorSquare(Prompter& prompter, int bgr, QWidget* parent)
    : QWidget(parent)
    , m_prompter(prompter)
    , m_bgr(bgr)
{
    setObjectName(QStringLiteral("colorSquare"));
    setFixedSize(16, 16);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral(" Click to change background color... "));
    setFocusPolicy(Qt::NoFocus);
}

void ColorSquare::setColour(int bgr)
{
    m_bgr = bgr;
    update();
}

void ColorSquare::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1.5 inset keeps the 1.5-pixel outline fully inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
    painter.setBrush(fromBgr(m_bgr));
    painter.drawRoundedRect(box, 3, 3);
}

void ColorSquare::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the square, after dragging off, opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        choose();
}

void ColorSquare::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space)
        choose();
    else
        QWidget::keyPressEvent(event);
}

void ColorSquare::choose()
{
    const std::optional<int> chosen = m_prompter.chooseColor(m_bgr);
    // A cancelled chooser, or the same colour chosen again, changes nothing and emits no signal.
    if (!chosen || *chosen == m_bgr)
        return;
    setColour(*chosen);
    emit colourChosen(*chosen);
}

} // namespace drav::ui
