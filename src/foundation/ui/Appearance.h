#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QWidget;

// Colours and backgrounds shared by the screens. Colours are stored in the settings as 0x00BBGGRR numbers.
namespace drav::ui {

QColor fromBgr(int bgr);
int toBgr(const QColor& colour);

// The text colour for labels on a panel of the screen colour: black on white, white on anything else.
QColor panelTextColour(int bgr);

// A screen's background: a vertical gradient from its colour at the top to black at the bottom.
void paintScreenGradient(QPainter& painter, const QRect& rect, int bgr);

// Gives a label or panel the text colour that goes with the screen colour.
void applyPanelTextColour(QWidget* widget, int bgr);

// The look every screen shares: a readable sans-serif font and the accent used for the keyboard focus.
QColor focusAccent();

} // namespace drav::ui
