#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace drav::ui {

// The picture of a menu entry: its key label ("F3", "Ctrl-F10") on a rounded badge.
QIcon entryBadge(const QString& keyLabel, const QColor& colour, int size = 40);

} // namespace drav::ui
