/*
 * A header strip that shows one window of its buttons at a time. fit() works out how many icons
 * the given width holds, hides the rest and shows the arrows. scroll() shifts the window's start
 * and refits with the width saved by the last fit().
 */
#include "session/ui/IconStrip.h"

#include "foundation/Text.h"
#include "foundation/ui/ClickableLabel.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace drav::ui {

namespace {

const int StripSpacing = 855; // twips between the icons

int iconWidth()
{
    return twipsToPixels(StripSpacing);
}

} // namespace

IconStrip::IconStrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("topStrip"));
    // The arrows keep the header's spacing from the icons; the icons stand close together.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(14);
    m_left = new ClickableLabel(QStringLiteral("\u25C0"), QStringLiteral("stripLeftArrow"), QString(), this);
    m_right
        = new ClickableLabel(QStringLiteral("\u25B6"), QStringLiteral("stripRightArrow"), QString(), this);
    m_icons = new QWidget(this);
    m_row = new QHBoxLayout(m_icons);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    outer->addWidget(m_left);
    outer->addWidget(m_icons);
    outer->addWidget(m_right);
    m_left->hide();
    m_right->hide();
    connect(m_left, &ClickableLabel::clicked, this, [this] { scroll(-1); });
    connect(m_right, &ClickableLabel::clicked, this, [this] { scroll(1); });
}

void IconStrip::shapeButton(QToolButton* button)
{
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(40, 40));
    button->setFixedWidth(iconWidth());
}

void IconStrip::setButtons(const QList<QToolButton*>& buttons)
{
    m_buttons = buttons;
    // A new list starts scrolled to its first icon.
    m_offset = 0;
    for (QToolButton* button : buttons)
        m_row->addWidget(button);
}

void IconStrip::hideArrows()
{
    m_left->hide();
    m_right->hide();
}

void IconStrip::fit(int room)
{
    m_room = room;
    if (m_buttons.isEmpty()) {
        hideArrows();
        return;
    }
    // At least one icon always counts as fitting. If an icon is 57 px wide and room is 300, fits
    // is 5; eight buttons then scroll, and the offset is clamped to 0..3, so the furthest right
    // position shows icons 3 to 7.
    const int fits = qMax(1, room / iconWidth());
    const int count = int(m_buttons.size());
    const bool scrolls = count > fits;
    m_offset = scrolls ? qBound(0, m_offset, count - fits) : 0;
    for (int i = 0; i < count; ++i)
        m_buttons.at(i)->setVisible(!scrolls || (i >= m_offset && i < m_offset + fits));
    m_left->setVisible(scrolls);
    m_right->setVisible(scrolls);
}

void IconStrip::scroll(int step)
{
    // No bound is checked here because fit() clamps the offset, so clicks past either end leave
    // the view unchanged.
    m_offset += step;
    fit(m_room);
}

} // namespace drav::ui
