/*
 * Converts colours between QColor and the 0x00BBGGRR numbers of the settings and derives the panel
 * text colour and the screen background gradient from such a number.
 */
#include "foundation/ui/Appearance.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace drav::ui {

QColor fromBgr(int bgr)
{
    // Example: 0x0080FF gives red 0xFF, green 0x80, blue 0x00. Bits above the low 24 are ignored.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int toBgr(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QColor panelTextColour(int bgr)
{
    // Only exactly white in the low 24 bits gives black text; near-white colours still get white
    // text.
    return (bgr & 0xFFFFFF) == 0xFFFFFF ? QColor(Qt::black) : QColor(Qt::white);
}

void paintScreenGradient(QPainter& painter, const QRect& rect, int bgr)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, fromBgr(bgr));
    gradient.setColorAt(1.0, Qt::black);
    painter.fillRect(rect, gradient);
}

void applyPanelTextColour(QWidget* widget, int bgr)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    const QColor text = panelTextColour(bgr);
    palette.setColor(QPalette::WindowText, text);
    // What cannot be used still reads, only dimmer.
    QColor dimmed = text;
    // 120 of 255 keeps about half the opacity, so disabled labels stay legible.
    dimmed.setAlpha(120);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, dimmed);
    widget->setPalette(palette);
}

QColor focusAccent()
{
    return QColor(0xFF, 0xC0, 0x80); // 0x80C0FF, the focus highlight of every box
}

} // namespace drav::ui
