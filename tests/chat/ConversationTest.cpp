// The conversation of the pane and its bubble layout, without a screen.
#include "chat/Conversation.h"

#include "ChatFixture.h"
#include "chat/BubbleLayout.h"
#include "chat/ChatText.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace drav::chat {
namespace {

using namespace Qt::StringLiterals;
using test::row;

// The window title, which the "You joined" bubble quotes.
const QString Title = u"Dravenle - test window"_s;

// Takes the list by value and gives its rows autoids 1 to n in list order, leaving the caller's
// list unchanged.
QList<ChatRow> numbered(QList<ChatRow> rows)
{
    for (int i = 0; i < rows.size(); ++i)
        rows[i].autoid = i + 1;
    return rows;
}

// Seven rows over two days cover a message from another user, a join by "ana", an own message, a
// leave, a hide, a row starting with marker::Public, and a tutorial link.
QList<ChatRow> conversationRows()
{
    return numbered({
        row(u"2026-12-12 09:00:00"_s, u"BEN"_s, u"morning all -SOUTH v5.1"_s),
        row(u"2026-12-12 09:00:30"_s, u"ana"_s, joinText(u"ana"_s)),
        row(u"2026-12-12 13:15:00"_s, u"ANA"_s, u"hi Ben -NORTH v5.1"_s),
        row(u"2026-12-13 08:00:00"_s, u"BEN"_s, leftText(u"BEN"_s)),
        row(u"2026-12-13 08:00:05"_s, u"CID"_s, hideText(u"CID"_s)),
        row(u"2026-12-13 08:01:00"_s, u"ADMIN"_s, QString::fromUtf16(marker::Public) + u"Notice"_s),
        row(u"2026-12-13 08:02:00"_s, u"BEN"_s,
            u"<Click this Message to View Online Tutorial No. 7> -v5.1"_s),
    });
}

QList<Bubble::Kind> kinds(const Conversation& c)
{
    QList<Bubble::Kind> result;
    for (const Bubble& b : c.bubbles())
        result << b.kind;
    return result;
}

// With the flag false, the join, leave and hide rows and the marker::Public row make no bubble.
// Seven bubbles come from eight rows: title, separator for 12 December, BEN, own, separator for 13
// December, tutorial, and the "ANA@" message. newRows still counts all eight.
TEST(ConversationTest, FullRedrawPassesJoinsAndQuitsOverAndCallsNobody)
{
    using K = Bubble::Kind;
    Conversation c;
    c.reset(u"v5.1"_s);
    QList<ChatRow> rows = conversationRows();
    rows.append(row(u"2026-12-13 08:03:00"_s, u"BEN"_s, u"ANA@ are you there?"_s));
    rows.last().autoid = 8;
    const PollResult result = c.addRows(rows, false, u"ana"_s, Title);
    EXPECT_EQ(
        kinds(c), (QList<K> { K::Title, K::Separator, K::Other, K::Own, K::Separator, K::Other, K::Other }));
    EXPECT_EQ(c.bubbles()[0].text, u"Morvane Chat v5.1"_s);
    EXPECT_EQ(c.bubbles()[1].text, u"Date of Conversation\nDecember 12, 2026"_s);
    EXPECT_EQ(c.bubbles()[2].caption, u"09:00:00 AM - BEN"_s);
    // The own bubble is matched case-insensitively ("ANA" posted while the user is "ana"). Its
    // caption shows only the time, 13:15 as 01:15:00 PM, with no name.
    EXPECT_EQ(c.bubbles()[3].caption, u"01:15:00 PM"_s);
    EXPECT_EQ(c.bubbles()[5].tutorial, 7);
    EXPECT_EQ(c.highestAutoId(), 8);
    EXPECT_EQ(c.lastSeparatorDay(), QDate(2026, 12, 13));
    EXPECT_EQ(result.newRows, 8);
    // Even though the last row starts with "ANA@", no caller is reported when the flag is false.
    EXPECT_FALSE(result.caller.has_value());
    // The marker::Public row sets publicMessage to true.
    EXPECT_EQ(result.publicMessage, std::optional<bool>(true));
}

TEST(ConversationTest, IncrementalPollShowsJoinAndQuitBubbles)
{
    using K = Bubble::Kind;
    Conversation c;
    c.reset(u"v5.1"_s);
    const QList<ChatRow> rows = conversationRows();
    c.addRows(rows.mid(0, 1), false, u"ana"_s, Title);
    // When the flag is true, the join by "ana" shows as "You joined", and the leave and hide rows
    // show as Quit bubbles. The leave row starts 13 December, so a separator comes before it.
    const PollResult result = c.addRows(rows.mid(1, 4), true, u"ana"_s, Title);
    EXPECT_EQ(result.newRows, 4);
    EXPECT_EQ(kinds(c),
        (QList<K> { K::Title, K::Separator, K::Other, K::Join, K::Own, K::Separator, K::Quit, K::Quit }));
    EXPECT_EQ(c.bubbles()[3].text, u"You joined the chatroom...\nYou are using "_s + Title + u"."_s);
    EXPECT_EQ(c.bubbles()[6].text, u"BEN left the chatroom...\nGoodbye..."_s);
    EXPECT_EQ(c.bubbles()[7].text, u"CID hide his/her messenger...\nHe/She is busy..."_s);
    // Rows already shown are never added twice.
    EXPECT_EQ(c.addRows(rows.mid(0, 5), true, u"ana"_s, Title).newRows, 0);
    EXPECT_EQ(c.bubbles().size(), 8);
}

struct CallCase
{
    const char* name;
    QString message;
    QString user;
    bool called;
};

class NameCallTest : public ::testing::TestWithParam<CallCase>
{
};

// A single message from BEN arrives with the flag true. caller is set only when the text starts
// with the user's name, in any case, immediately followed by '@'. The name later in the text, a
// longer name, or no '@' do not count.
TEST_P(NameCallTest, MessageStartingWithTheNameAndAtCallsTheUser)
{
    const CallCase& c = GetParam();
    Conversation conversation;
    conversation.reset(u"v5.1"_s);
    ChatRow r = row(u"2026-12-13 10:00:00"_s, u"BEN"_s, c.message);
    r.autoid = 1;
    const PollResult result = conversation.addRows({ r }, true, c.user, Title);
    EXPECT_EQ(result.caller.has_value(), c.called);
    if (c.called) {
        EXPECT_EQ(*result.caller, u"BEN"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, NameCallTest,
    ::testing::Values(CallCase { "exact", u"ANA@ meeting now"_s, u"ANA"_s, true },
        CallCase { "other_case", u"ana@meeting"_s, u"Ana"_s, true },
        CallCase { "name_inside_is_no_call", u"hello ANA@"_s, u"ANA"_s, false },
        CallCase { "longer_name_is_no_call", u"ANAB@ hi"_s, u"ANA"_s, false },
        CallCase { "without_at_is_no_call", u"ANA meeting"_s, u"ANA"_s, false }),
    [](const ::testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

// A measure where every character is 100 twips wide and every line 300 twips high; a text wraps at the
// width given.
QSize fixedMeasure(const QString& text, int wrap)
{
    int width = 0;
    int lines = 0;
    for (const QString& line : text.split(u'\n')) {
        const int full = int(line.size()) * 100;
        // This is ceiling division, and an empty line still counts as one. For example, 50
        // characters are 5000 twips, and at a wrap of 3600 that gives (5000 + 3599) / 3600 = 2
        // lines.
        const int count = std::max(1, (full + wrap - 1) / wrap);
        lines += count;
        // A wrapped line is as wide as the wrap width, not as wide as its full text.
        width = std::max(width, std::min(full, wrap));
    }
    return { width, lines * 300 };
}

struct Placed
{
    Bubble::Kind kind;
    QString text;
    QString caption;
    QRect expectedText;
};

TEST(BubbleLayoutTest, PositionsAndWidthsOfASequence)
{
    using K = Bubble::Kind;
    // Pane 6000 twips wide: texts wrap at 3600. Others stand at 180; the rest at 6000 - (width + 420).
    // Each text starts 600 twips below the previous text's bottom; the first below the top margin.
    const int top = BubbleLayout::TopMargin;
    // Working through the sequence: the 17-character title is 1700 wide and stands at 6000 - 2120.
    // "hi" starts 300 + 600 below the top. The 50 x's start at top + 900 + 300 + 600 = top + 1800.
    // The separator's longest line, "Date of Conversation", is 20 characters, so it is 2000 wide,
    // and it starts at top + 1800 + 600 + 600.
    const QList<Placed> sequence {
        { K::Title, u"Morvane Chat v5.1"_s, {}, QRect(6000 - (1700 + 420), top, 1700, 300) },
        { K::Other, u"hi"_s, u"09:00:00 AM - BEN"_s, QRect(180, top + 300 + 600, 200, 300) },
        // 50 characters: 5000 twips wrap into two lines of the full 3600.
        { K::Own, QString(50, u'x'), u"09:01:00 AM"_s, QRect(6000 - (3600 + 420), top + 1800, 3600, 600) },
        { K::Separator, u"Date of Conversation\nDecember 13, 2026"_s, {},
            QRect(6000 - (2000 + 420), top + 1800 + 600 + 600, 2000, 600) },
    };
    QList<Bubble> bubbles;
    for (const Placed& p : sequence)
        bubbles.append(Bubble { p.kind, p.text, p.caption });
    BubbleLayout layout(6000, fixedMeasure);
    layout.relayout(bubbles);
    ASSERT_EQ(layout.geometries().size(), sequence.size());
    for (int i = 0; i < sequence.size(); ++i) {
        SCOPED_TRACE(i);
        const BubbleGeometry& g = layout.geometries()[i];
        EXPECT_EQ(g.text, sequence[i].expectedText);
        // Each shape pads its text by 90 twips on every side. A caption sits 240 twips above the
        // shape and shares its left edge.
        EXPECT_EQ(g.shape, sequence[i].expectedText.adjusted(-90, -90, 90, 90));
        if (sequence[i].caption.isEmpty()) {
            EXPECT_TRUE(g.caption.isNull());
        } else {
            EXPECT_EQ(g.caption.top(), g.shape.top() - 240);
            EXPECT_EQ(g.caption.left(), g.shape.left());
        }
    }
    // QRect::bottom() is top + height - 1, so 1 is added back before the bottom margin.
    EXPECT_EQ(
        layout.contentHeight(), layout.geometries().last().shape.bottom() + 1 + BubbleLayout::BottomMargin);
}

// Laying out three rows, then extending with the rest, must place every text and caption where a
// layout from scratch of the whole list places them.
TEST(BubbleLayoutTest, ExtendingMatchesALayoutFromScratch)
{
    Conversation c;
    c.reset(u"v5.1"_s);
    const QList<ChatRow> rows = conversationRows();
    c.addRows(rows.mid(0, 3), false, u"ana"_s, Title);
    BubbleLayout grown(9000, fixedMeasure);
    grown.relayout(c.bubbles());
    c.addRows(rows.mid(3), true, u"ana"_s, Title);
    grown.extend(c.bubbles());
    BubbleLayout whole(9000, fixedMeasure);
    whole.relayout(c.bubbles());
    ASSERT_EQ(grown.geometries().size(), c.bubbles().size());
    for (int i = 0; i < c.bubbles().size(); ++i) {
        EXPECT_EQ(grown.geometries()[i].text, whole.geometries()[i].text);
        EXPECT_EQ(grown.geometries()[i].caption, whole.geometries()[i].caption);
    }
}

TEST(BubbleLayoutTest, VisibleRangeHoldsExactlyTheBubblesInTheBand)
{
    QList<Bubble> bubbles;
    for (int i = 0; i < 200; ++i)
        bubbles.append(Bubble {
            i % 2 ? Bubble::Kind::Own : Bubble::Kind::Other, QString(i % 70 + 1, u'w'), u"10:00:00 AM"_s });
    BubbleLayout layout(7500, fixedMeasure);
    layout.relayout(bubbles);
    // The first band covers the start of the layout, the second a band in the middle, and the
    // third reaches far down. In each band, the range must hold exactly the bubbles that meet it.
    for (const auto& [top, bottom] :
        { std::pair { 0, 3000 }, std::pair { 20000, 26000 }, std::pair { 100000, 400000 } }) {
        const auto [first, last] = layout.visibleRange(top, bottom);
        for (int i = 0; i < bubbles.size(); ++i) {
            const BubbleGeometry& g = layout.geometries()[i];
            // A bubble meets the band when its shape reaches the band's top and its caption starts
            // above the band's bottom. The range from visibleRange is half-open, [first, last).
            const bool meets = g.shape.bottom() >= top && g.caption.top() < bottom;
            EXPECT_EQ(meets, i >= first && i < last) << "bubble " << i << " band " << top;
        }
    }
}

} // namespace
} // namespace drav::chat
