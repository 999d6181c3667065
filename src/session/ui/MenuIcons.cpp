/*
 * Draws a menu entry's key label in bold white, centred on a rounded badge of the given colour
 * that is inset one pixel, and returns it as an icon.
 */
#include "session/ui/MenuIcons.h"

#include <QPainter>
#include <QPixmap>

namespace drav::ui {

QIcon entryBadge(const QString& keyLabel, const QColor& colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 4.0, size / 4.0);
    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    p.setPen(Qt::white);
    // "Ctrl-F10" goes on two lines: "Ctrl" above the function key.
    const qsizetype dash = keyLabel.indexOf(QLatin1Char('-'));
    // A label with a dash after its first character goes on two lines in a smaller font. At size
    // 40 that is 11 pixels against 14, by integer division. A label that starts with a dash is not
    // split.
    font.setPixelSize(dash > 0 ? size * 11 / 40 : size * 14 / 40);
    p.setFont(font);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter,
        dash > 0 ? keyLabel.left(dash) + QLatin1Char('\n') + keyLabel.mid(dash + 1) : keyLabel);
    return QIcon(pixmap);
}

} // namespace drav::ui
