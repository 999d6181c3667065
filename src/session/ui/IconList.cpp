/*
 * A rounded, translucent frame that places its tool buttons in a top-left grid, filling each
 * column downward before it starts the next. setButtons only records the list; flow() places the
 * buttons for a given height.
 */
#include "session/ui/IconList.h"

#include <QGridLayout>
#include <QToolButton>

namespace drav::ui {

namespace {

const int IconButtonWidth = 206; // the widest caption line beside its badge

} // namespace

IconList::IconList(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("iconList"));
    setStyleSheet(QStringLiteral("#iconList { background: rgba(0,0,0,70); border-radius: 12px; }"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(8, 10, 8, 10);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(4);
    m_grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
}

void IconList::shapeButton(QToolButton* button)
{
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(36, 36));
    button->setFixedWidth(IconButtonWidth);
}

void IconList::setButtons(const QList<QToolButton*>& buttons)
{
    // Only the layout items are dropped; the buttons stay children of the list until flow() places
    // them again.
    while (QLayoutItem* item = m_grid->takeAt(0))
        delete item;
    m_buttons = buttons;
}

void IconList::flow(int room)
{
    while (QLayoutItem* item = m_grid->takeAt(0))
        delete item;
    if (m_buttons.isEmpty())
        return;
    int buttonHeight = 0;
    for (QToolButton* button : m_buttons)
        buttonHeight = qMax(buttonHeight, button->sizeHint().height());
    // Buttons per column is the height less the 20 px of top and bottom margins, divided by the
    // tallest button plus the spacing, and at least one. With room 420 and 36-px buttons that is
    // 400/40 = 10, so 23 buttons fill 3 columns.
    const int perColumn = qMax(1, (room - 20) / (buttonHeight + m_grid->verticalSpacing()));
    m_columns = int((m_buttons.size() + perColumn - 1) / perColumn);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_grid->addWidget(m_buttons.at(i), i % perColumn, i / perColumn);
}

} // namespace drav::ui
