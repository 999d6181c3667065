/*
 * Checks pixel-level window behaviour: sliding a window in from a side chosen by a roll and back
 * out of sight, clamping a dragged window, choosing a progress bar's colour and fill, and
 * re-asking for a number until it is in range. Each test calls the static helpers or the value
 * types directly; askNumber is driven by a ScriptedPrompter that replays queued answers and
 * records each prompt it shows.
 */
#include "foundation/NumericPrompt.h"
#include "foundation/Text.h"
#include "foundation/ui/ProgressBar.h"
#include "foundation/ui/SlideAnimation.h"
#include "foundation/ui/WindowDrag.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace drav;
using namespace drav::ui;

namespace {

// A 1200x800 screen and a 400x300 window, in pixels, shared by the slide tests.
const QRect Screen(0, 0, 1200, 800);
const QSize Window(400, 300);

} // namespace

TEST(SlideAnimation, TheRollPicksTheSideAndTheWindowStopsExactlyOnTarget)
{
    // Rolls of 51 to 100 slide in from the left, starting one window width off screen. Rolls of 1
    // to 50 come from the right, starting at screen width plus window width.
    for (auto [roll, direction] :
        { std::pair { 51, 1 }, std::pair { 100, 1 }, std::pair { 50, -1 }, std::pair { 1, -1 } }) {
        SCOPED_TRACE(roll);
        const SlideAnimation slide(Screen, Window, 60, 100, roll);
        EXPECT_EQ(slide.direction(), direction);
        EXPECT_EQ(slide.start().x(), direction > 0 ? -Window.width() : Screen.width() + Window.width());
        int left = slide.start().x();
        int steps = 0;
        // The 1000-step cap makes a target that is never reached fail the test instead of hanging
        // it.
        while (left != slide.target().x() && steps < 1000) {
            const int next = slide.stepIn(left);
            EXPECT_LE(qAbs(next - left), 100);
            EXPECT_EQ((next - left) * direction >= 0, true); // never back
            left = next;
            ++steps;
        }
        EXPECT_EQ(left, slide.target().x());
        EXPECT_LT(steps, 1000);
    }
}

TEST(SlideAnimation, TargetIsCentredBelowTheHeaderAndRaised)
{
    const QPoint target = SlideAnimation::centredTarget(Screen, Window, 100);
    EXPECT_EQ(target.x(), (1200 - 400) / 2);
    // With a header of 100: x = (1200 - 400) / 2 = 400, and y = 100 + (800 - 100 - 300) / 2 = 300,
    // less twipsToPixels(300).
    EXPECT_EQ(target.y(), 100 + (800 - 100 - 300) / 2 - twipsToPixels(300));
    // A window taller than the free space is kept on the screen.
    EXPECT_EQ(SlideAnimation::centredTarget(Screen, QSize(400, 900), 100).y(), 0);
    // Raising a window that just fits below the header would push its lower edge off the screen.
    EXPECT_EQ(SlideAnimation::centredTarget(Screen, QSize(400, 760), 100).y(), 800 - 760);
    // A window wider than the screen starts at its left edge.
    EXPECT_EQ(SlideAnimation::centredTarget(Screen, QSize(1300, 300), 100).x(), 0);
}

TEST(SlideAnimation, ClosingCarriesOnUntilOutOfSight)
{
    const QRect screen(0, 0, 800, 600);
    const SlideAnimation fromLeft(screen, Window, 0, 100, 90);
    EXPECT_FALSE(fromLeft.outOfSight(fromLeft.target().x()));
    EXPECT_FALSE(fromLeft.outOfSight(screen.width() + Window.width()));
    // On an 800-wide screen, a window closing to the right counts as out of sight only past 800 +
    // 400 + twipsToPixels(300).
    EXPECT_TRUE(fromLeft.outOfSight(screen.width() + Window.width() + twipsToPixels(300) + 1));
    EXPECT_GT(fromLeft.stepOut(500), 500);

    const SlideAnimation fromRight(screen, Window, 0, 100, 10);
    EXPECT_LT(fromRight.stepOut(500), 500);
    EXPECT_FALSE(fromRight.outOfSight(-Window.width()));
    EXPECT_TRUE(fromRight.outOfSight(-(Window.width() + twipsToPixels(300)) - 1));

    // However wide the screen, a closing window is let go at 20000 twips.
    const SlideAnimation huge(QRect(0, 0, 5000, 800), Window, 0, 100, 90);
    EXPECT_FALSE(huge.outOfSight(twipsToPixels(20000) - 1));
    EXPECT_TRUE(huge.outOfSight(twipsToPixels(20000)));
}

TEST(WindowDrag, TheWindowFollowsThePointerButNotOffTheTopOrLeft)
{
    const QPoint pressed(40, 10);
    // The window moves by the pointer's offset from the press point: (300,200) + (140,60) -
    // (40,10) = (400,250).
    EXPECT_EQ(WindowDrag::dragTarget(QPoint(300, 200), QPoint(140, 60), pressed), QPoint(400, 250));
    // A new top of 50 twips or less keeps the top; a new left of 5 twips or less keeps the left.
    EXPECT_EQ(WindowDrag::dragTarget(QPoint(300, 200), QPoint(40, 10 - 200 + twipsToPixels(50)), pressed),
        QPoint(300, 200));
    EXPECT_EQ(WindowDrag::dragTarget(QPoint(300, 200), QPoint(40, 10 - 200 + twipsToPixels(50) + 1), pressed),
        QPoint(300, twipsToPixels(50) + 1));
    // A new left of 0 is refused and the old left is kept, while a new left of 2 is accepted.
    EXPECT_EQ(WindowDrag::dragTarget(QPoint(300, 200), QPoint(40 - 300, 10), pressed), QPoint(300, 200));
    EXPECT_EQ(WindowDrag::dragTarget(QPoint(300, 200), QPoint(40 - 298, 10), pressed), QPoint(2, 200));
}

TEST(ProgressBar, ColourAndWidthFollowThePercentage)
{
    struct Row
    {
        int percent;
        int colour;
        double fraction;
    };
    // Percentages of 0 or less and 100 or more draw a full bar in one colour. 1 to 74 and 75 to 99
    // each have their own colour, with the fill at percent / 100.
    for (const Row& row : { Row { -5, 0x00FFFF, 1.0 }, Row { 0, 0x00FFFF, 1.0 }, Row { 1, 0x00B000, 0.01 },
             Row { 74, 0x00B000, 0.74 }, Row { 75, 0x0080FF, 0.75 }, Row { 99, 0x0080FF, 0.99 },
             Row { 100, 0x00FFFF, 1.0 }, Row { 250, 0x00FFFF, 1.0 } }) {
        SCOPED_TRACE(row.percent);
        const ProgressBar::Look look = ProgressBar::look(row.percent);
        EXPECT_EQ(look.bgr, row.colour);
        EXPECT_DOUBLE_EQ(look.fraction, row.fraction);
    }
}

TEST(NumericInputBox, AsksAgainUntilTheValueIsInRangeOrEmpty)
{
    test::ScriptedPrompter prompter;
    // "abc" is not a number and 40 is above 21, so the third answer, 12, is the first accepted,
    // after three prompts.
    prompter.inputAnswers = { QStringLiteral("abc"), QStringLiteral("40"), QStringLiteral("12") };
    EXPECT_EQ(askNumber(prompter, QStringLiteral("Lines per page (1 - 21):"), QStringLiteral("Print"),
                  QStringLiteral("21"), 1, 21),
        12.0);
    EXPECT_EQ(prompter.shown.size(), 3);

    prompter.shown.clear();
    // 0 is below the minimum and is asked again. The blank answer then ends the loop with no
    // value.
    prompter.inputAnswers = { QStringLiteral("0"), QStringLiteral("  ") };
    EXPECT_FALSE(askNumber(prompter, QStringLiteral("Lines"), QString(), QString(), 1, 21).has_value());
    EXPECT_EQ(prompter.shown.size(), 2);

    // An absent answer also yields no value.
    prompter.inputAnswers = { std::nullopt };
    EXPECT_FALSE(askNumber(prompter, QStringLiteral("Lines"), QString(), QString(), 1, 21).has_value());
}
