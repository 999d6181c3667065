/*
 * Checks the helpers that round, format and parse amounts, dates and times: rounding half away
 * from zero, cent rounding that ignores arithmetic noise, the whole-centavo Money type, the strict
 * storage strings, pattern-driven display and parsing of what users type. Most tests are case
 * tables run in a loop, with SCOPED_TRACE naming the failing input. Several tests sweep every cent
 * or every day of a year to prove that whatever is shown parses back to the same value.
 * ForeignLocale switches the process default locale for a test's lifetime, so any reliance on the
 * machine locale shows up as wrong names or separators.
 */
#include "foundation/Formats.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <iomanip>

using namespace drav;

namespace {

// Turns the u"..." literals held in the case tables into QString, reading up to the terminating
// zero.
QString q(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Formatting must not follow the machine's locale; this one spells months and decimals differently.
class ForeignLocale
{
public:
    // Saves the current default before replacing it, so the destructor can put it back and later
    // tests start from the locale they expect.
    ForeignLocale()
        : m_saved(QLocale())
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~ForeignLocale() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace

TEST(RoundHalfAway, JudgesHalvesOnTheDecimalValue)
{
    // Each case expects the result of rounding the decimal as written on paper. The literal 2.675
    // is stored as 2.67499999999999982..., so scaling by 100 and rounding naively gives 2.67,
    // while the expected 2.68 treats the value as the decimal it was typed as.
    const struct
    {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        { 2.675, 2, 2.68 },
        { 1.005, 2, 1.01 },
        { -1.005, 2, -1.01 },
        { 8.325, 2, 8.33 },
        { 0.125, 2, 0.13 },
        { 1.2345, 3, 1.235 },
        { 1.45, 1, 1.5 },
        { 2.5, 0, 3.0 },
        { -2.5, 0, -3.0 },
        { 0.5, 0, 1.0 },
        { 9.995, 2, 10.0 },
        { 2.674999, 2, 2.67 },
        { 0.0049, 2, 0.0 },
        { 1234567.125, 2, 1234567.13 },
        { 1.0, 2, 1.0 },
        { 0.3, 0, 0.0 },
        { 99.5, 0, 100.0 },
        { 1e17, 2, 1e17 },
    };
    // EXPECT_EQ compares doubles exactly, which works because each expected literal is the double
    // nearest its decimal, and that is what a correct rounding must produce.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals);
        EXPECT_EQ(roundHalfAway(c.value, c.decimals), c.expected);
    }
    // A negative amount that rounds away to nothing must not print as "-0".
    EXPECT_FALSE(std::signbit(roundHalfAway(-0.004, 2)));
}

TEST(RoundHalfAway, EveryHalfCentRoundsUp)
{
    // n.nn5 for every cent value up to 1,000.00: many of these lie just below the half in binary.
    for (int cents = 0; cents < 100000; ++cents) {
        // For cents = 267 this is 2675 / 1000.0, the double nearest 2.675, and the expected value
        // is 268 / 100.0 = 2.68. Dividing two exact integers gives the same double a literal
        // would.
        const double half = (cents * 10 + 5) / 1000.0;
        const double expected = (cents + 1) / 100.0;
        // ASSERT stops at the first wrong value, so a broken rounding reports one case instead of
        // up to 200,000.
        ASSERT_EQ(roundHalfAway(half, 2), expected) << half;
        ASSERT_EQ(roundHalfAway(-half, 2), -expected) << -half;
    }
}

// Sums and products of amounts leave binary noise in the last digits; to the centavo it must not count.
TEST(RoundToCents, DropsTheNoiseOfArithmeticThenRoundsHalfAway)
{
    const struct
    {
        double value;
        double expected;
    } cases[] = {
        { 619.14 + 1549.15 + 1455.81 + 1301.37 + 74.53, 5000.00 }, // 4,999.999999999999
        { 3.75 * 49.58, 185.93 }, // 185.92499999999998, 185.925 on paper
        { 0.3 * 1025.90, 307.77 }, // 307.77000000000004
        { 0.1 + 0.2, 0.30 },
        { 1.005, 1.01 },
        { -1.005, -1.01 },
        { 2.675, 2.68 },
        { 4999.99, 4999.99 },
        { 2.674999, 2.67 },
        { 0.0049, 0.0 },
        { -0.004, 0.0 },
        { 1234567.125, 1234567.13 },
        { 9999999999999.99, 9999999999999.99 },
        { 0.0, 0.0 },
    };
    // Seventeen significant digits show the noise that makes a case hard, for example
    // 4999.999999999999 instead of 5000.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.value);
        EXPECT_EQ(roundToCents(c.value), c.expected);
    }
    EXPECT_FALSE(std::signbit(roundToCents(-0.004)));
    // NaN and infinity pass through instead of turning into a number; isAmountInRange refuses
    // both.
    EXPECT_TRUE(std::isnan(roundToCents(std::nan(""))));
    EXPECT_EQ(roundToCents(INFINITY), INFINITY);
}

// Unlike the noisy sums, exact cent values must come back unchanged. Dropping noise may never pull
// a true amount onto a neighbouring cent, and half cents must still round away from zero.
TEST(RoundToCents, EveryCentValueAndEveryHalfCentSurviveIt)
{
    for (int cents = 0; cents < 100000; ++cents) {
        const double exact = cents / 100.0;
        ASSERT_EQ(roundToCents(exact), exact) << exact;
        const double half = (cents * 10 + 5) / 1000.0;
        ASSERT_EQ(roundToCents(half), (cents + 1) / 100.0) << half;
        ASSERT_EQ(roundToCents(-half), -(cents + 1) / 100.0) << -half;
    }
}

TEST(AmountRange, FifteenDigitsAtMost)
{
    // The limit is 13 integer digits plus 2 decimals. 9999999999999.994 lies just above the
    // largest amount and is still expected in range, while 10000000000000.0 is not. NaN and
    // infinity are refused.
    const struct
    {
        double value;
        bool inRange;
    } cases[] = { { 0, true }, { 99999999, true }, { 9999999999999.99, true }, { -9999999999999.99, true },
        { 9999999999999.994, true }, { 10000000000000.0, false }, { 1e17, false }, { -1e17, false },
        { 1e300, false }, { INFINITY, false }, { std::nan(""), false } };
    for (const auto& c : cases)
        EXPECT_EQ(isAmountInRange(c.value), c.inRange) << c.value;
    EXPECT_EQ(amountTooLargeMessage(), q(u"Amount too large. Amounts go up to 9,999,999,999,999.99 only."));
}

TEST(Money, KeepsWholeCentavos)
{
    // fromDouble rounds half away from zero on the decimal value: 2.675 gives 268 cents and -2.675
    // gives -268.
    EXPECT_EQ(Money::fromDouble(2.675).cents(), 268);
    EXPECT_EQ(Money::fromDouble(-2.675).cents(), -268);
    // A default Money is zero. Ten additions of 0.1 reach exactly 100 cents because each addend is
    // already whole cents, whereas adding the doubles gives 0.9999999999999999.
    Money sum;
    for (int i = 0; i < 10; ++i)
        sum += Money::fromDouble(0.1);
    EXPECT_EQ(sum, Money::fromCents(100));
    EXPECT_EQ(sum.toDouble(), 1.0);
    EXPECT_LT(Money::fromDouble(-0.01), Money());
    // Noise never moves a centavo; what is out of range saturates instead of wrapping round.
    EXPECT_EQ(Money::fromDouble(3.75 * 49.58).cents(), 18593);
    EXPECT_EQ(Money::fromDouble(619.14 + 1549.15 + 1455.81 + 1301.37 + 74.53).cents(), 500000);
    // Both 1e17 and MaxAmount clamp to the same Money, and the next check confirms that the
    // clamped value kept its positive sign.
    EXPECT_EQ(Money::fromDouble(1e17), Money::fromDouble(MaxAmount));
    EXPECT_EQ(Money::fromDouble(-1e17), Money::fromDouble(-MaxAmount));
    EXPECT_GT(Money::fromDouble(1e17), Money());
    EXPECT_EQ(Money::fromDouble(std::nan("")), Money());
    // toString shows two decimals, groups thousands with commas and puts the minus before the
    // digits: 123456750 cents shows as 1,234,567.50.
    const struct
    {
        qint64 cents;
        const char16_t* text;
    } cases[] = { { 0, u"0.00" }, { 5, u"0.05" }, { -5, u"-0.05" }, { 123456750, u"1,234,567.50" },
        { -100, u"-1.00" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(Money::fromCents(c.cents).toString(), q(c.text));
    }
}

TEST(StorageForms, RoundTripAndRejectOtherForms)
{
    const QDate date(2001, 9, 2);
    const QTime time(7, 5, 9);
    EXPECT_EQ(toStorageDate(date), q(u"2001-09-02"));
    EXPECT_EQ(toStorageTime(time), q(u"07:05:09"));
    EXPECT_EQ(toStorageDateTime(QDateTime(date, time)), q(u"2001-09-02 07:05:09"));
    EXPECT_EQ(fromStorageDate(q(u"2001-09-02")), date);
    EXPECT_EQ(fromStorageTime(q(u"07:05:09")), time);
    EXPECT_EQ(fromStorageDateTime(q(u"2001-09-02 07:05:09")), QDateTime(date, time));
    // The reader also takes the ISO T between date and time; any other character in that place is
    // refused further down.
    EXPECT_EQ(fromStorageDateTime(q(u"2001-09-02T07:05:09")), QDateTime(date, time));
    // An invalid date or time is stored as an empty string.
    EXPECT_TRUE(toStorageDate(QDate()).isEmpty());
    EXPECT_TRUE(toStorageTime(QTime()).isEmpty());

    // Storage dates must be zero-padded yyyy-MM-dd, a real calendar day with no February 30, and
    // have nothing after them.
    for (const char16_t* bad :
        { u"2015-02-30", u"2015-2-3", u"20150203", u"2015-02-03x", u"09/02/2001", u"" }) {
        SCOPED_TRACE(q(bad).toStdString());
        EXPECT_FALSE(fromStorageDate(q(bad)).isValid());
    }
    // Storage times need two-digit 24-hour fields including seconds; 24:00:00, minute 60 and an
    // AM/PM suffix are refused.
    for (const char16_t* bad : { u"24:00:00", u"7:05:09", u"07:05", u"07:60:00", u"07:05:09 PM" }) {
        SCOPED_TRACE(q(bad).toStdString());
        EXPECT_FALSE(fromStorageTime(q(bad)).isValid());
    }
    // A date-time needs both parts. A good time does not rescue an impossible date, and only a
    // space or T may join the two.
    for (const char16_t* bad :
        { u"2001-09-02", u"2001-09-02 25:00:00", u"2001-02-30 07:05:09", u"2001-09-02x07:05:09" }) {
        SCOPED_TRACE(q(bad).toStdString());
        EXPECT_FALSE(fromStorageDateTime(q(bad)).isValid());
    }
}

TEST(FormatDate, PatternsOfScreensAndReports)
{
    // Under a German default locale the month and weekday names must still come out in English, so
    // the formatter cannot take names from the default locale.
    const ForeignLocale german;
    const QDate sep22(2001, 9, 22); // a Saturday
    const QDate jan5(2005, 1, 5);
    // In patterns, m is the month (mm padded, mmm short name, mmmm full name), d and dd the day,
    // ddd and dddd the weekday, and yy and yyyy the year, in either case. Double-quoted text is
    // copied as it stands, and an invalid date gives an empty string.
    const struct
    {
        QDate date;
        const char16_t* pattern;
        const char16_t* expected;
    } cases[] = {
        { sep22, u"mm/dd/yyyy", u"09/22/2001" },
        { sep22, u"mm/dd/yy", u"09/22/01" },
        { sep22, u"mmmm d, yyyy", u"September 22, 2001" },
        { sep22, u"mmmm yyyy", u"September 2001" },
        { sep22, u"mmmm", u"September" },
        { sep22, u"yyyy", u"2001" },
        { sep22, u"mmm. d, yyyy", u"Sep. 22, 2001" },
        { sep22, u"mm/yyyy", u"09/2001" },
        { sep22, u"ddd", u"Sat" },
        { sep22, u"dddd", u"Saturday" },
        { sep22, u"MM/DD/YYYY", u"09/22/2001" },
        { sep22, u"\"Due \"mmmm d", u"Due September 22" },
        { jan5, u"mmmm d, yyyy", u"January 5, 2005" },
        { jan5, u"m/d/yy", u"1/5/05" },
        { QDate(2009, 12, 31), u"mm/dd/yy", u"12/31/09" },
        { QDate(), u"mm/dd/yyyy", u"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(q(c.pattern).toStdString());
        EXPECT_EQ(formatDate(c.date, q(c.pattern)), q(c.expected));
    }
}

TEST(FormatTime, TwelveAndTwentyFourHourClocks)
{
    // hh followed by AM/PM is a 12-hour clock in which midnight and noon both show as 12. Without
    // AM/PM, hh is 24-hour. nn also means minutes, am/pm keeps its lower case and A/P prints one
    // letter.
    const struct
    {
        QTime time;
        const char16_t* pattern;
        const char16_t* expected;
    } cases[] = {
        { QTime(13, 5, 9), u"hh:mm:ss AM/PM", u"01:05:09 PM" },
        { QTime(0, 0, 0), u"hh:mm:ss AM/PM", u"12:00:00 AM" },
        { QTime(12, 0, 0), u"hh:mm:ss AM/PM", u"12:00:00 PM" },
        { QTime(11, 59, 59), u"hh:mm:ss AM/PM", u"11:59:59 AM" },
        { QTime(23, 59, 59), u"hh:mm AM/PM", u"11:59 PM" },
        { QTime(13, 5, 9), u"hh:mm:ss", u"13:05:09" },
        { QTime(13, 5, 9), u"h:nn am/pm", u"1:05 pm" },
        { QTime(9, 5, 0), u"h:mm A/P", u"9:05 A" },
        { QTime(), u"hh:mm:ss", u"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(q(c.pattern).toStdString());
        EXPECT_EQ(formatTime(c.time, q(c.pattern)), q(c.expected));
    }
    // "mm" is the month at the front and minutes after the hour.
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2001, 9, 22), QTime(13, 5, 9)), q(u"mm/dd/yyyy hh:mm:ss AM/PM")),
        q(u"09/22/2001 01:05:09 PM"));
}

TEST(FormatNumber, PatternNotation)
{
    // The German locale uses a comma for decimals and a dot for grouping. The expected texts use a
    // dot and a comma, so number patterns must not defer to the locale.
    const ForeignLocale german;
    // In these patterns, 0 forces a digit and # is optional. Any comma in the integer part groups
    // by threes, while a trailing comma divides by 1000, and % multiplies by 100. Trailing #
    // decimals drop when zero, so 1.5 with 0.0# gives 1.5. Rounding is half away on the decimal
    // value, so 999.995 gives 1,000.00. Up to three sections cover positive, negative and zero
    // values; an empty negative section falls back to a leading minus. A value that rounds to zero
    // uses the positive form, and an empty pattern prints the plain number.
    const struct
    {
        double value;
        const char16_t* pattern;
        const char16_t* expected;
    } cases[] = {
        { 1234567.5, u"#,###,##0.00", u"1,234,567.50" },
        { 0, u"#,###,##0.00", u"0.00" },
        { 0.5, u"#,###,##0.00", u"0.50" },
        { -1234.5, u"#,###,##0.00", u"-1,234.50" },
        { 1.005, u"#,###,##0.00", u"1.01" },
        { 999.995, u"#,###,##0.00", u"1,000.00" },
        { 1e9, u"#,###,##0.00", u"1,000,000,000.00" },
        { 2.675, u"0.00", u"2.68" },
        { -0.004, u"0.00", u"0.00" },
        { 1234.5, u"#,##0", u"1,235" },
        { 999, u"#,##0", u"999" },
        { -0.5, u"#,##0", u"-1" },
        { 0.4, u"0", u"0" },
        { 0.0625, u"0.000", u"0.063" },
        { 2.25, u"#,###,##0.0", u"2.3" },
        { 1234.5, u"##0.00", u"1234.50" },
        { 5, u"00", u"05" },
        { 1234.5, u"P#,###,##0.00", u"P1,234.50" },
        { 0, u"P0.00", u"P0.00" },
        { -5, u"P0.00", u"-P5.00" },
        { -1234.5, u"#,###,##0.00;(#,###,##0.00)", u"(1,234.50)" },
        { 1234.5, u"#,###,##0.00;(#,###,##0.00)", u"1,234.50" },
        { -0.001, u"#,##0.00;(#,##0.00)", u"0.00" },
        { 0, u"#,##0;(#,##0);\"-\"", u"-" },
        { -3, u"#,##0;;\"-\"", u"-3" },
        { 1.5, u"0.0#", u"1.5" },
        { 1.256, u"0.0#", u"1.26" },
        { 0.256, u"0%", u"26%" },
        { 1234567, u"#,##0,", u"1,235" },
        { 12.5, u"0 \"pcs\"", u"13 pcs" },
        { 7, u"\\#0", u"#7" },
        { 3.5, u"Rs. 0.00", u"Rs. 3.50" },
        { 1234.5, u"", u"1234.5" },
        { -3, u"", u"-3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << q(c.pattern).toStdString());
        EXPECT_EQ(formatNumber(c.value, q(c.pattern)), q(c.expected));
    }
}

TEST(FormatValue, ChoosesByValueAndPattern)
{
    // formatValue chooses by the value: a QDate, or a string that reads as a storage date, storage
    // time, storage date-time or typed date, is shown with the date or time pattern. Numbers and
    // numeric strings take the number pattern. Text that fits neither comes back as it is, and a
    // null QVariant gives an empty string. A QDate with an empty pattern shows as mm/dd/yyyy.
    const struct
    {
        QVariant value;
        const QString pattern;
        const char16_t* expected;
    } cases[] = {
        { QVariant(QDate(2001, 9, 22)), patterns::longDate, u"September 22, 2001" },
        { QVariant(QDate(2001, 9, 22)), QString(), u"09/22/2001" },
        { QVariant(q(u"2001-09-22")), patterns::longDate, u"September 22, 2001" },
        { QVariant(q(u"2001-09-22 13:05:09")), patterns::stampTime, u"01:05:09 PM" },
        { QVariant(q(u"13:05:09")), patterns::logTime, u"01:05 PM" },
        { QVariant(q(u"09/22/2001")), patterns::monthYear, u"September 2001" },
        { QVariant(1234.5), patterns::amount, u"1,234.50" },
        { QVariant(qlonglong(1234)), patterns::count, u"1,234" },
        { QVariant(q(u"1234.5")), patterns::amount, u"1,234.50" },
        { QVariant(q(u"abc")), patterns::amount, u"abc" },
        { QVariant(q(u"abc")), patterns::longDate, u"abc" },
        { QVariant(), patterns::amount, u"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.value.toString() + u" with " + c.pattern).toStdString());
        EXPECT_EQ(formatValue(c.value, c.pattern), q(c.expected));
    }
}

TEST(ParseUserDate, AcceptsTheFormsPeopleType)
{
    const QDate sep22(2001, 9, 22);
    // Numeric forms put the month first, with /, - or . as separator and one- or two-digit fields.
    // Month names may be full, short, dotted or Sept, in any case, before or after the day.
    // Surrounding spaces are trimmed, and a two-digit year pivots at 30.
    const struct
    {
        const char16_t* text;
        QDate expected;
    } cases[] = {
        { u"09/22/2001", sep22 },
        { u"9/22/2001", sep22 },
        { u"09-22-2001", sep22 },
        { u"09.22.2001", sep22 },
        { u"09/22/01", sep22 },
        { u" 09/22/2001 ", sep22 },
        { u"September 22, 2001", sep22 },
        { u"september 22 2001", sep22 },
        { u"Sep 22, 2001", sep22 },
        { u"Sep. 22, 2001", sep22 },
        { u"Sept 22, 2001", sep22 },
        { u"22 September 2001", sep22 },
        { u"2001-09-22", sep22 },
        { u"1/5/29", QDate(2029, 1, 5) }, // two-digit years: 00-29 this century
        { u"1/5/30", QDate(1930, 1, 5) }, // 30-99 the last
        { u"02/29/2016", QDate(2016, 2, 29) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(q(c.text).toStdString());
        const auto parsed = parseUserDate(q(c.text));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
    }
}

TEST(ParseUserDate, RejectsWhatIsNotADate)
{
    // Refused inputs include impossible days (02/29/2015 fails while the same day in a leap year
    // passes) and day-first order such as 22/09/2001. Also refused: a missing day or year, mixed
    // separators, three-digit years, unknown month names and digit runs shaped like phone numbers.
    for (const char16_t* text : { u"02/30/2015", u"02/29/2015", u"13/01/2015", u"00/10/2015", u"22/09/2001",
             u"2001-13-01", u"", u"   ", u"abc", u"cruz", u"09/22", u"September 2001", u"Sep 2001",
             u"Foo 22, 2001", u"09/22-2001", u"09/22/201", u"0917-123-4567", u"1234" }) {
        SCOPED_TRACE(q(text).toStdString());
        EXPECT_FALSE(parseUserDate(q(text)).has_value());
    }
}

TEST(ParseUserDate, ReadsBackEveryDateItShows)
{
    for (const QString& pattern : { patterns::numericDate, patterns::shortDate, patterns::longDate,
             q(u"mmm. d, yyyy"), q(u"yyyy-mm-dd") }) {
        // Every day of a leap year, February 29 included, is shown with each pattern and must
        // parse back to the same date. The loop ends when addDays crosses into the next year.
        for (QDate d(2016, 1, 1); d.year() == 2016; d = d.addDays(1)) {
            const QString shown = formatDate(d, pattern);
            ASSERT_EQ(parseUserDate(shown), std::optional<QDate>(d)) << shown.toStdString();
        }
    }
}

TEST(ParseUserTime, TwelveAndTwentyFourHourInput)
{
    // AM/PM may follow a space, be lower case or dotted, and may follow a bare hour.
    // Twenty-four-hour input needs at least minutes.
    const struct
    {
        const char16_t* text;
        QTime expected;
    } valid[] = {
        { u"01:05:09 PM", QTime(13, 5, 9) },
        { u"12:00:00 AM", QTime(0, 0) },
        { u"12:30 PM", QTime(12, 30) },
        { u"9 am", QTime(9, 0) },
        { u"1:05 p.m.", QTime(13, 5) },
        { u"13:45", QTime(13, 45) },
        { u"23:59:59", QTime(23, 59, 59) },
        { u"0:00", QTime(0, 0) },
    };
    for (const auto& c : valid) {
        SCOPED_TRACE(q(c.text).toStdString());
        const auto parsed = parseUserTime(q(c.text));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
    }
    // Refused inputs: an hour over 12 with PM, hour 0 with AM, 24:00, minute 60, a bare number,
    // and a one-digit minute.
    for (const char16_t* text : { u"13:00 PM", u"0:30 AM", u"24:00", u"12:60", u"9", u"", u"abc", u"1:5" }) {
        SCOPED_TRACE(q(text).toStdString());
        EXPECT_FALSE(parseUserTime(q(text)).has_value());
    }
    // Steps of 61 seconds vary both minutes and seconds across the day. The bound stays below
    // midnight because addSecs wraps to the start of the day, which would restart the loop.
    for (QTime t(0, 0, 0); t < QTime(23, 59, 0); t = t.addSecs(61)) {
        ASSERT_EQ(parseUserTime(formatTime(t, patterns::stampTime)), std::optional<QTime>(t));
    }
}

TEST(ParseAmount, AcceptsWhatCashiersTypeAndRejectsTheRest)
{
    // Accepted inputs: commas grouping by threes, a leading decimal point, a P prefix with or
    // without a space and on either side of the minus, parentheses for negatives, and surrounding
    // spaces.
    const struct
    {
        const char16_t* text;
        double expected;
    } valid[] = {
        { u"1,234.50", 1234.5 },
        { u"1234.5", 1234.5 },
        { u"-3", -3.0 },
        { u".75", 0.75 },
        { u"P1,234.50", 1234.5 },
        { u"P 25", 25.0 },
        { u"-P5", -5.0 },
        { u"P-5", -5.0 },
        { u"(1,234.50)", -1234.5 },
        { u" 12 ", 12.0 },
        { u"\u20B1100", 100.0 },
        { u"1,000,000", 1e6 },
        { u"0.1", 0.1 },
    };
    for (const auto& c : valid) {
        SCOPED_TRACE(q(c.text).toStdString());
        const auto parsed = parseAmount(q(c.text));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
    }
    // Refused inputs: uneven or misplaced groups, two points, two signs, a sign inside parentheses
    // or after the digits, exponents, trailing letters, a prefix alone or repeated, and a bare
    // minus.
    for (const char16_t* text : { u"", u"P", u"abc", u"1,23", u"12,34.5", u"1.2.3", u"--5", u"(-5)", u"5-",
             u"1e5", u"12abc", u"1,234.5,0", u"P5P", u"-" }) {
        SCOPED_TRACE(q(text).toStdString());
        EXPECT_FALSE(parseAmount(q(text)).has_value());
    }
}

// Digits beyond the range of a double read as infinity (so range checks refuse them), never as 0; digits too
// small to hold read as 0.
TEST(ParseAmount, NumbersBeyondADoubleAreInfiniteNotZero)
{
    // A 1 followed by 400 zeros is far beyond the largest double, about 1.8e308.
    const QString huge = q(u"1") + QString(400, u'0');
    EXPECT_EQ(parseNumber(huge), std::optional<double>(INFINITY));
    EXPECT_EQ(parseAmount(huge), std::optional<double>(INFINITY));
    EXPECT_EQ(parseAmount(q(u"-") + huge), std::optional<double>(-INFINITY));
    EXPECT_EQ(parseNumber(huge + q(u".5")), std::optional<double>(INFINITY));
    // Four hundred zeros after the point put the 1 below the smallest subnormal double, about
    // 4.9e-324, so the value reads as 0.
    EXPECT_EQ(parseNumber(q(u"0.") + QString(400, u'0') + q(u"1")), std::optional<double>(0.0));
    EXPECT_EQ(parseNumber(q(u"100000000000000000")), std::optional<double>(1e17));
}

TEST(ParseAmount, ReadsBackEveryAmountItShows)
{
    // Steps of 997 cents cover varied digit patterns from -20,000.00 to 20,000.00. cents / 100.0
    // is the double nearest each two-decimal amount, which is exactly what parseAmount must return
    // for the shown text.
    for (long long cents = -2000000; cents <= 2000000; cents += 997) {
        const double value = static_cast<double>(cents) / 100.0;
        for (const QString& pattern : { patterns::amount, patterns::pesoAmount }) {
            const QString shown = formatNumber(value, pattern);
            ASSERT_EQ(parseAmount(shown), std::optional<double>(value)) << shown.toStdString();
        }
    }
}
