/*
 * Paints a thin bar whose colour and filled width come from look(percent). ShowProgress stores the
 * percent and schedules a repaint.
 */
#include "foundation/ui/ProgressBar.h"

#include "foundation/ui/Appearance.h"

#include <QPainter>

namespace drav::ui {

namespace {

constexpr int Green = 0x00B000;
constexpr int Orange = 0x0080FF;
constexpr int Yellow = 0x00FFFF;

} // namespace

ProgressBar::Look ProgressBar::look(int percent)
{
    // Out-of-range values fill the bar, so 150 gives a fraction of 1.0.
    if (percent <= 0 || percent >= 100)
        return { Yellow, 1.0 };
    // For example, 50 gives half width, and the colour changes between 74 and 75.
    return { percent < 75 ? Green : Orange, percent / 100.0 };
}

ProgressBar::ProgressBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("progressBar"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFixedHeight(6);
}

void ProgressBar::ShowProgress(int percent)
{
    m_percent = percent;
    update();
}

QSize ProgressBar::sizeHint() const
{
    return { 200, 6 };
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Look current = look(m_percent);
    // A translucent backdrop covers the whole bar first, so the unfilled part stays visible.
    painter.fillRect(rect(), QColor(0, 0, 0, 60));
    // At 33 % of 200 pixels, qRound(66.0) fills 66 pixels.
    const int width = qRound(this->width() * current.fraction);
    painter.fillRect(QRect(0, 0, width, height()), fromBgr(current.bgr));
}

} // namespace drav::ui
