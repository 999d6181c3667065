#pragma once

#include <QFont>

namespace drav::ui {

// A font grown or shrunk by a factor: the screens size their headings and labels from the window's font.
inline QFont scaledFont(QFont font, double factor, bool bold = false)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    if (bold)
        font.setBold(true);
    return font;
}

} // namespace drav::ui
