/*
 * Checks how MessageLayout turns a Prompter::Message into buttons. It covers the button width
 * limits, the fallback to a single OK button, where buttons are placed in a row or a stack, which
 * button gets focus, and which letter keys answer. Each test builds its message with the helper
 * below, then reads the layout's buttons, rects and results.
 */
#include "foundation/ui/MessageLayout.h"

#include <gtest/gtest.h>

using drav::Prompter;
using drav::ui::MessageLayout;

namespace {

// Fills all three captions with "One", "Two" and "Three", so a test that expects the built-in
// "&OK" caption or key has to clear caption1 first.
Prompter::Message message(int buttons, int width = 0, const QString& text = QStringLiteral("Text"))
{
    Prompter::Message m;
    m.text = text;
    m.buttons = buttons;
    m.width = width;
    m.caption1 = QStringLiteral("One");
    m.caption2 = QStringLiteral("Two");
    m.caption3 = QStringLiteral("Three");
    return m;
}

// One row of the width table: the button count, the width the message asks for, whether stacking
// is requested, and the width the layout should give.
struct WidthCase
{
    int buttons;
    int requested;
    bool stack;
    int expected;
};

class ButtonWidth : public ::testing::TestWithParam<WidthCase>
{
};

} // namespace

TEST_P(ButtonWidth, IsLimitedByTheLayout)
{
    const WidthCase c = GetParam();
    // Stacked cases get whitespace-only text, because the layout stacks only when the text is
    // empty.
    Prompter::Message m
        = message(c.buttons, c.requested, c.stack ? QStringLiteral(" \n ") : QStringLiteral("Text"));
    m.stack = c.stack;
    const MessageLayout layout(m);
    EXPECT_EQ(layout.buttonWidth(), c.expected);
    // Every button in the layout must have the single width that buttonWidth reports.
    for (const MessageLayout::Button& button : layout.buttons())
        EXPECT_EQ(button.rect.width(), c.expected);
}

// Each kind of layout has its own limit: three in a row are capped at 2320, and two at
// (WindowWidth - 500) / 2. One button, or a stack, is capped at WindowWidth - 200. A requested
// width of 0 falls back to DefaultButtonWidth.
INSTANTIATE_TEST_SUITE_P(MessageWindow, ButtonWidth,
    ::testing::Values(WidthCase { 3, 5000, false, 2320 }, // three in a row never wider than 2320
        WidthCase { 3, 2000, false, 2000 },
        WidthCase { 2, 5000, false, (MessageLayout::WindowWidth - 500) / 2 },
        WidthCase { 2, 3400, false, 3400 }, WidthCase { 1, 9000, false, MessageLayout::WindowWidth - 200 },
        WidthCase { 1, 5700, false, 5700 },
        WidthCase {
            3, 5100, true, 5100 }, // the quit dialog: stacked, so the three-button limit does not apply
        WidthCase { 3, 9000, true, MessageLayout::WindowWidth - 200 },
        WidthCase { 1, 0, false, MessageLayout::DefaultButtonWidth }));

// With caption1 cleared, counts of 0, 1, 4 and -1 each yield exactly one "&OK" button, whose
// result is 0.
TEST(MessageLayout, AnyButtonCountButTwoOrThreeShowsOneOkButton)
{
    for (int buttons : { 0, 1, 4, -1 }) {
        SCOPED_TRACE(buttons);
        Prompter::Message m = message(buttons);
        m.caption1.clear();
        const MessageLayout layout(m);
        ASSERT_EQ(layout.buttons().size(), 1);
        EXPECT_EQ(layout.buttons().first().caption, QStringLiteral("&OK"));
        EXPECT_EQ(layout.buttons().first().result, 0);
    }
    // A single button captioned "&YES" still shows "&OK". A count of 4 with its own caption keeps
    // that caption.
    Prompter::Message yes = message(1);
    yes.caption1 = QStringLiteral("&YES");
    EXPECT_EQ(MessageLayout(yes).buttons().first().caption, QStringLiteral("&OK"));
    Prompter::Message own = message(4);
    own.caption1 = QStringLiteral("Okay, I will try again.");
    EXPECT_EQ(MessageLayout(own).buttons().first().caption, QStringLiteral("Okay, I will try again."));
}

TEST(MessageLayout, ButtonsArePlacedAsTheWindowRulesSay)
{
    const int w = MessageLayout::WindowWidth;
    {
        // A single 3800-wide button is centred: x = (w - 3800) / 2.
        const MessageLayout one(message(1, 3800));
        EXPECT_EQ(one.buttons()[0].rect.x(), (w - 3800) / 2);
    }
    {
        const MessageLayout two(message(2, 3400));
        const QRect a = two.buttons()[0].rect;
        const QRect b = two.buttons()[1].rect;
        EXPECT_EQ(b.x() - (a.x() + a.width()), 240);
        // The pair is centred as one block: 2 * 3400 plus the 240 gap gives 7040, so a.x = (w -
        // 7040) / 2. Results count from 1 in left-to-right order.
        EXPECT_EQ(a.x(), (w - (2 * 3400 + 240)) / 2);
        EXPECT_EQ(a.y(), b.y());
        EXPECT_EQ(two.buttons()[0].result, 1);
        EXPECT_EQ(two.buttons()[1].result, 2);
    }
    {
        const MessageLayout three(message(3, 2000));
        const QRect a = three.buttons()[0].rect;
        const QRect b = three.buttons()[1].rect;
        const QRect c = three.buttons()[2].rect;
        // With three buttons, the middle one is centred and its neighbours sit 180 away on each
        // side.
        EXPECT_EQ(b.x(), (w - 2000) / 2); // the middle one centred
        EXPECT_EQ(b.x() - (a.x() + a.width()), 180);
        EXPECT_EQ(c.x() - (b.x() + b.width()), 180);
        EXPECT_FALSE(three.stacked());
    }
}

TEST(MessageLayout, StackingNeedsAnEmptyText)
{
    // Text of three spaces counts as empty, so the stack request is honoured.
    Prompter::Message m = message(3, 5100, QStringLiteral("   "));
    m.stack = true;
    const MessageLayout stacked(m);
    ASSERT_TRUE(stacked.stacked());
    for (int i = 0; i < 3; ++i) {
        const QRect r = stacked.buttons()[i].rect;
        // Stacked buttons share one centred x and sit 300 apart vertically. Three of them make an
        // area of 3 * ButtonHeight + 600.
        EXPECT_EQ(r.x(), (MessageLayout::WindowWidth - 5100) / 2);
        if (i > 0) {
            EXPECT_EQ(r.y() - (stacked.buttons()[i - 1].rect.y() + MessageLayout::ButtonHeight), 300);
        }
    }
    EXPECT_EQ(stacked.areaHeight(), 3 * MessageLayout::ButtonHeight + 2 * 300);

    m.text = QStringLiteral("A question");
    // Non-empty text turns stacking off even though m.stack is still true.
    EXPECT_FALSE(MessageLayout(m).stacked());
}

TEST(MessageLayout, FocusGoesToTheNamedButtonOrTheFirst)
{
    Prompter::Message m = message(3);
    // focused is 1-based: 2 gives index 1 and 3 gives index 2. 0, or a number past the last
    // button, falls back to index 0.
    for (auto [focused, expected] :
        { std::pair { 2, 1 }, std::pair { 3, 2 }, std::pair { 0, 0 }, std::pair { 4, 0 } }) {
        m.focused = focused;
        EXPECT_EQ(MessageLayout(m).focusedIndex(), expected) << focused;
    }
    Prompter::Message two = message(2);
    two.focused = 3; // no third button
    EXPECT_EQ(MessageLayout(two).focusedIndex(), 0);
}

TEST(MessageLayout, LetterKeysPressOnlyTheButtonWithThatCaptionInItsPlace)
{
    Prompter::Message m = message(3);
    m.caption1 = QStringLiteral("&YES");
    m.caption2 = QStringLiteral("&NO");
    m.caption3 = QStringLiteral("&CANCEL");
    const MessageLayout yesNoCancel(m);
    // Keys match without regard to case. A key answers only when the button in that slot carries
    // the expected "&" caption. 'O' finds no "&OK" here, so it gives -1.
    EXPECT_EQ(yesNoCancel.resultForKey(QLatin1Char('y')), 1);
    EXPECT_EQ(yesNoCancel.resultForKey(QLatin1Char('N')), 2);
    EXPECT_EQ(yesNoCancel.resultForKey(QLatin1Char('c')), 3);
    EXPECT_EQ(yesNoCancel.resultForKey(QLatin1Char('O')), -1);
    EXPECT_EQ(yesNoCancel.resultForKey(QLatin1Char('x')), -1);

    // The caption must stand in the button's own place: "&NO" first does not answer to N.
    m.caption1 = QStringLiteral("&NO");
    m.caption2 = QStringLiteral("&YES");
    const MessageLayout swapped(m);
    // After the swap, neither N nor Y answers, even though both captions are present.
    EXPECT_EQ(swapped.resultForKey(QLatin1Char('N')), -1);
    EXPECT_EQ(swapped.resultForKey(QLatin1Char('Y')), -1);

    const MessageLayout ok(message(1));
    EXPECT_EQ(ok.resultForKey(QLatin1Char('o')), -1); // captioned "One", not "&OK"
    Prompter::Message plain = message(1);
    plain.caption1.clear();
    // Once caption1 is cleared, the default "&OK" button answers to 'o' with result 0.
    EXPECT_EQ(MessageLayout(plain).resultForKey(QLatin1Char('o')), 0);
}
