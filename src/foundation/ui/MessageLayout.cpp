/*
 * Works out the message window's buttons entirely in the constructor, from a Prompter::Message and
 * a window width in twips: the button count, their captions and results, the focused button, one
 * shared width and each button's rectangle. areaHeight and resultForKey only read the stored
 * button list afterwards.
 */
#include "foundation/ui/MessageLayout.h"

namespace drav::ui {

namespace {

constexpr int TwoButtonGap = 240;
constexpr int ThreeButtonGap = 180;
constexpr int StackGap = 300;
constexpr int ThreeButtonMaxWidth = 2320;

bool captionIs(const QString& caption, const char* text)
{
    return caption.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

} // namespace

MessageLayout::MessageLayout(const Prompter::Message& message, int windowWidth)
{
    // Any count other than 2 or 3 means one button, so 0 or 5 buttons both give a single button.
    const int count = message.buttons == 2 || message.buttons == 3 ? message.buttons : 1;
    m_stacked = message.stack && message.text.trimmed().isEmpty();

    int width = message.width > 0 ? message.width : DefaultButtonWidth;
    // With the default width of 8100 twips, the cap is 7900 for one button or a stack, (8100 -
    // 500) / 2 = 3800 each for two buttons, and a flat 2320 for three.
    if (m_stacked || count == 1)
        width = qMin(width, windowWidth - 200);
    else if (count == 2)
        width = qMin(width, (windowWidth - 500) / 2);
    else
        width = qMin(width, ThreeButtonMaxWidth);
    // A very narrow window can make the cap negative (150 - 200 = -50), so the width never drops
    // below 1.
    m_width = qMax(width, 1);

    if (count == 1) {
        // A lone button with no caption or captioned "&YES" becomes "&OK", and its result is 0
        // rather than 1.
        const QString caption = message.caption1.isEmpty() || captionIs(message.caption1, "&YES")
            ? QStringLiteral("&OK")
            : message.caption1;
        m_buttons << Button { caption, 0, {} };
    } else {
        m_buttons << Button { message.caption1, 1, {} } << Button { message.caption2, 2, {} };
        if (count == 3)
            m_buttons << Button { message.caption3, 3, {} };
        // The caller's focus number starts at 1; an out-of-range value leaves focus on the first
        // button.
        if (message.focused >= 1 && message.focused <= count)
            m_focused = message.focused - 1;
    }

    if (m_stacked) {
        const int left = (windowWidth - m_width) / 2;
        // Stacked buttons sit one per row at y = 0, 870, 1740, since each row is 570 high with a
        // 300 gap.
        for (int i = 0; i < m_buttons.size(); ++i)
            m_buttons[i].rect = QRect(left, i * (ButtonHeight + StackGap), m_width, ButtonHeight);
    } else if (count == 1) {
        m_buttons[0].rect = QRect((windowWidth - m_width) / 2, 0, m_width, ButtonHeight);
    } else if (count == 2) {
        // Two 2000-wide buttons span 4240, so the left one starts at (8100 - 4240) / 2 = 1930 and
        // the right one at 1930 + 2000 + 240 = 4170.
        const int left = (windowWidth - (2 * m_width + TwoButtonGap)) / 2;
        m_buttons[0].rect = QRect(left, 0, m_width, ButtonHeight);
        m_buttons[1].rect = QRect(left + m_width + TwoButtonGap, 0, m_width, ButtonHeight);
    } else {
        // The middle button is centred; the others keep their distance from it.
        const int middle = (windowWidth - m_width) / 2;
        // With a width of 2000, the middle button starts at 3050, the left at 3050 - 180 - 2000 =
        // 870 and the right at 3050 + 2000 + 180 = 5230.
        m_buttons[0].rect = QRect(middle - ThreeButtonGap - m_width, 0, m_width, ButtonHeight);
        m_buttons[1].rect = QRect(middle, 0, m_width, ButtonHeight);
        m_buttons[2].rect = QRect(middle + m_width + ThreeButtonGap, 0, m_width, ButtonHeight);
    }
}

int MessageLayout::areaHeight() const
{
    // The lowest bottom edge: 570 for one row, 1740 + 570 = 2310 for three stacked buttons, 0 if
    // there are no buttons.
    int bottom = 0;
    for (const Button& button : m_buttons)
        bottom = qMax(bottom, button.rect.y() + button.rect.height());
    return bottom;
}

int MessageLayout::resultForKey(QChar key) const
{
    // Upper-casing lets y, n, c and o work too; captions are compared without regard to case.
    const QChar letter = key.toUpper();
    if (m_buttons.size() == 1)
        return letter == QLatin1Char('O') && captionIs(m_buttons[0].caption, "&OK") ? 0 : -1;
    if (letter == QLatin1Char('Y') && captionIs(m_buttons[0].caption, "&YES"))
        return 1;
    if (letter == QLatin1Char('N') && captionIs(m_buttons[1].caption, "&NO"))
        return 2;
    if (letter == QLatin1Char('C') && m_buttons.size() == 3 && captionIs(m_buttons[2].caption, "&CANCEL"))
        return 3;
    return -1;
}

} // namespace drav::ui
