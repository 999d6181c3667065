/*
 * Table-driven checks of the text helpers: cleaning typed text, flattening captions, phone
 * normalization, numeric detection, SMS addressee name and number, age text and twip-pixel
 * conversion. Each test loops over a local case array, tags failures with the input through
 * SCOPED_TRACE and compares against the expected value, so a new case is one more row.
 */
#include "foundation/Text.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

using namespace drav;

namespace {

// Input and expected output as UTF-16 literals, turned into QString through q.
struct TextCase
{
    const char16_t* input;
    const char16_t* expected;
};

// Builds a QString from a null-terminated UTF-16 literal; every case array goes through it.
QString q(const char16_t* s)
{
    return QString::fromUtf16(s);
}

} // namespace

// Per the cases, apostrophes become backticks, bars vanish ("a||b" gives "ab"), runs of blanks
// shrink to one and the ends are trimmed, so blank-only input gives empty text.
TEST(CleanText, CleansTypedText)
{
    const TextCase cases[] = {
        { u"  O'Neil   |   Smith  ", u"O`Neil Smith" }, // apostrophe in a word, a bar between runs of blanks
        { u"it's  a    test", u"it`s a test" },
        { u"a||b", u"ab" },
        { u"|  x  |", u"x" },
        { u"a | b", u"a b" },
        { u"''", u"``" },
        { u"no change", u"no change" },
        { u"   ", u"" },
        { u"", u"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(q(c.input).toStdString());
        EXPECT_EQ(CleanText(q(c.input)), q(c.expected));
    }
}

// Each line break (\r\n, \n or \r) joins its lines with one dash, while breaks and blanks at the
// ends are trimmed rather than turned into dashes.
TEST(FlattenCaption, JoinsLinesWithDashes)
{
    const TextCase cases[] = {
        { u"SAVE\r\nNEW ENTRY", u"SAVE-NEW ENTRY" },
        { u"Line1\nLine2", u"Line1-Line2" },
        { u" \rPlain\r ", u"Plain" },
        { u"", u"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(q(c.input).toStdString());
        EXPECT_EQ(FlattenCaption(q(c.input)), q(c.expected));
    }
}

// With 11 or more digits the result is the first 11 digits alone: "0917 123 45678 ext 9" has 13
// digits and gives 09171234567. With fewer digits the text comes back as typed.
TEST(NormalizePhone, KeepsElevenDigitsOrTheTextAsTyped)
{
    const TextCase cases[] = {
        { u"+63 917-123-4567", u"63917123456" }, // 12 digits: the first 11, separators gone
        { u"0917 123 45678 ext 9", u"09171234567" },
        { u"09171234567", u"09171234567" },
        { u"0917-123-456", u"0917-123-456" }, // 10 digits: unchanged, separators included
        { u"(02) 8123-4567", u"(02) 8123-4567" },
        { u"N/A", u"N/A" },
        { u"", u"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(q(c.input).toStdString());
        EXPECT_EQ(NormalizePhone(q(c.input)), q(c.expected));
    }
}

// Accepted: a leading minus, surrounding blanks, a point with digits on at least one side, commas
// before groups of three. Refused: exponents, letters, inner dashes, a lone sign or point.
TEST(IsNumericText, AcceptsPlainNumbersOnly)
{
    const struct
    {
        const char16_t* text;
        bool numeric;
    } cases[] = {
        { u"123", true },
        { u"-3", true },
        { u" 42 ", true },
        { u"1,234.50", true },
        { u".5", true },
        { u"12.", true },
        { u"09171234567", true },
        { u"", false },
        { u" ", false },
        { u"12a", false },
        { u"1,23", false },
        { u"1e5", false },
        { u"-", false },
        { u".", false },
        { u"0917-123-456", false },
        { u"P100", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(q(c.text).toStdString());
        EXPECT_EQ(isNumericText(q(c.text)), c.numeric);
    }
}

// MALE, male and M give Mr.; FEMALE, female and empty give Ms. A first or middle name of only a
// dot, blanks allowed, is left out, and the middle name shrinks to its initial with a period.
TEST(SmsAddressee, NameFollowsSexAndPlaceholderNames)
{
    const struct
    {
        const char16_t* sex;
        const char16_t* last;
        const char16_t* first;
        const char16_t* middle;
        const char16_t* expected;
    } cases[] = {
        { u"MALE", u"CRUZ", u"JUAN", u"SANTOS", u"Mr. JUAN S. CRUZ" },
        { u"male", u"CRUZ", u"JUAN", u"SANTOS", u"Mr. JUAN S. CRUZ" },
        { u"M", u"CRUZ", u"JUAN", u"SANTOS", u"Mr. JUAN S. CRUZ" },
        { u"FEMALE", u"REYES", u"MARIA", u"LOPEZ", u"Ms. MARIA L. REYES" },
        { u"female", u"REYES", u"MARIA", u"LOPEZ", u"Ms. MARIA L. REYES" },
        { u"", u"REYES", u"MARIA", u"LOPEZ", u"Ms. MARIA L. REYES" },
        { u"MALE", u"ACME TRADING", u".", u".", u"Mr. ACME TRADING" },
        { u"FEMALE", u"ACME TRADING", u" . ", u". ", u"Ms. ACME TRADING" },
        { u"MALE", u"CRUZ", u"JUAN", u".", u"Mr. JUAN CRUZ" },
        { u"MALE", u"CRUZ", u"JUAN", u"", u"Mr. JUAN CRUZ" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(q(c.expected).toStdString());
        EXPECT_EQ(smsAddresseeName(q(c.sex), q(c.last), q(c.first), q(c.middle)), q(c.expected));
    }
}

// The telephone number is kept when it normalizes to plain digits ("8123456" stays); otherwise the
// street number is normalized instead, so "812-3456" yields 09187654321, and "BLK 5" comes back as
// typed.
TEST(SmsAddressee, NumberFallsBackToStreetNumber)
{
    const struct
    {
        const char16_t* telno;
        const char16_t* streetno;
        const char16_t* expected;
    } cases[] = {
        { u"0917-123-4567", u"0918 765 4321", u"09171234567" },
        { u"8123456", u"0918 765 4321", u"8123456" },
        { u"812-3456", u"0918 765 4321", u"09187654321" },
        { u"", u"+63 918 765 4321", u"63918765432" },
        { u"none", u"BLK 5", u"BLK 5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(q(c.telno).toStdString());
        EXPECT_EQ(smsAddresseeNumber(q(c.telno), q(c.streetno)), q(c.expected));
    }
}

// Whole years once a full year has passed, else "N m", else "N d"; a birth after the as-of date
// gives negative days and an invalid birth gives empty text. A 2000-02-29 birth turns 1 only on
// 2001-03-01.
TEST(AgeText, YearsThenMonthsThenDays)
{
    const struct
    {
        QDate birth;
        QDate asOf;
        const char16_t* expected;
    } cases[] = {
        { QDate(2000, 5, 20), QDate(2010, 5, 20), u"10" }, // birthday
        { QDate(2000, 5, 20), QDate(2010, 5, 19), u"9" }, // day before, same month
        { QDate(2000, 5, 20), QDate(2010, 4, 30), u"9" }, // month before: 119 months
        { QDate(2000, 5, 20), QDate(2010, 6, 1), u"10" }, // month after, earlier day
        { QDate(2000, 5, 20), QDate(2001, 5, 20), u"1" },
        { QDate(2000, 5, 20), QDate(2001, 5, 19), u"11 m" }, // 364 days would read "12 m"
        { QDate(2000, 1, 31), QDate(2001, 1, 30), u"11 m" }, // 365 days in a leap year
        { QDate(2000, 2, 29), QDate(2001, 2, 28), u"11 m" },
        { QDate(2000, 2, 29), QDate(2001, 3, 1), u"1" },
        { QDate(2000, 12, 31), QDate(2001, 12, 1), u"11 m" },
        { QDate(2000, 5, 20), QDate(2000, 12, 19), u"7 m" }, // 213 days
        { QDate(2000, 5, 20), QDate(2000, 6, 19), u"1 m" }, // 30 days
        { QDate(2000, 5, 20), QDate(2000, 6, 18), u"29 d" },
        { QDate(2000, 5, 20), QDate(2000, 5, 20), u"0 d" },
        { QDate(2000, 5, 20), QDate(2000, 5, 10), u"-10 d" }, // birth date after the as-of date
        { QDate(), QDate(2000, 5, 10), u"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QString(c.birth.toString(Qt::ISODate) + u' ' + c.asOf.toString(Qt::ISODate)).toStdString());
        EXPECT_EQ(AgeText(c.birth, c.asOf), q(c.expected));
    }
}

// Fifteen twips per pixel, rounded to nearest: 7/15 gives 0, 8/15 gives 1, and negatives mirror
// that (-8 gives -1). The second loop checks exact multiplication by 15 and the round trip.
TEST(Twips, FifteenTwipsMakeAPixel)
{
    const struct
    {
        int twips;
        int pixels;
    } cases[] = {
        { 0, 0 },
        { 15, 1 },
        { 7, 0 },
        { 8, 1 },
        { 22, 1 },
        { 23, 2 },
        { -8, -1 },
        { -7, 0 },
        { 1440, 96 },
        { 300, 20 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels);
    }
    for (int pixels : { -3, 0, 1, 96, 1280 }) {
        SCOPED_TRACE(pixels);
        EXPECT_EQ(pixelsToTwips(pixels), pixels * 15);
        EXPECT_EQ(twipsToPixels(pixelsToTwips(pixels)), pixels);
    }
}
