/*
 * Builds a gray italic "Search" label as a child of the line edit and places it at the box's left
 * edge, 6 pixels in, through a horizontal layout installed on the box, with a stretch after it.
 * Mouse events pass through the label, and the caller decides when to show or hide it.
 */
#include "members/ui/SearchPlaceholder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace drav::ui {

QLabel* addSearchPlaceholder(QLineEdit* box)
{
    auto* label = new QLabel(QStringLiteral("Search"), box);
    label->setObjectName(QStringLiteral("SearchPlaceholder"));
    QFont italic = label->font();
    italic.setItalic(true);
    label->setFont(italic);
    label->setStyleSheet(QStringLiteral("color: gray; background: transparent;"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(6, 0, 0, 0);
    layout->addWidget(label);
    layout->addStretch();
    return label;
}

} // namespace drav::ui
