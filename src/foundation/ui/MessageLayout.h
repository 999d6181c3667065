#pragma once

#include "foundation/Prompter.h"

#include <QList>
#include <QRect>
#include <QString>

namespace drav::ui {

// Where the buttons of the message window go and what each one returns, worked out from the caller's
// arguments alone, so the rules are checked without showing a window. All geometry is in twips, relative
// to the button area of the window (x from the window's left edge, y from the top of the button area).
class MessageLayout
{
public:
    // The message window's inner width and the button height, in twips.
    static constexpr int WindowWidth = 8100;
    static constexpr int ButtonHeight = 570;
    // The width a button gets when the caller leaves it to the window.
    static constexpr int DefaultButtonWidth = 2000;

    struct Button
    {
        QString caption;
        int result = 0;
        QRect rect; // twips
    };

    explicit MessageLayout(const Prompter::Message& message, int windowWidth = WindowWidth);

    const QList<Button>& buttons() const { return m_buttons; }
    // Index into buttons() of the button that has the focus when the window opens.
    int focusedIndex() const { return m_focused; }
    bool stacked() const { return m_stacked; }
    // The width every button has, after the limits of its layout.
    int buttonWidth() const { return m_width; }
    // The height of the button area.
    int areaHeight() const;

    // The result a key gives while a button has the focus: the letter keys Y, N, C and O press the button
    // captioned "&YES", "&NO", "&CANCEL" or "&OK" in its place; -1 when the key does nothing. Escape is
    // handled by the window for every widget (result 3).
    int resultForKey(QChar key) const;

    static constexpr int EscapeResult = 3;

private:
    QList<Button> m_buttons;
    int m_focused = 0;
    bool m_stacked = false;
    int m_width = 0;
};

} // namespace drav::ui
