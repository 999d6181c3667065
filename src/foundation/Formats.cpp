/*
 * Turns numbers, amounts, dates and times into text and back. It rounds half away from zero on the
 * shortest decimal text of a double, lays out number patterns of up to three ";"-separated
 * sections (positive, negative, zero) and date/time patterns built from runs of letters, reads and
 * writes the fixed storage forms, and parses what users type. Doubles become Decimal digit strings
 * that are rounded and split as text and then read back through from_chars, so halves are judged
 * on decimal digits rather than on the binary value. formatValue chooses a path by the QVariant's
 * type, and for plain text it tries the storage forms before the typed forms. Money keeps whole
 * cents, takes values in through roundToCents and shows them through formatNumber.
 */
#include "foundation/Formats.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace drav {

namespace {

// ---- Decimal digits -------------------------------------------------------------------------------------

// A non-negative decimal value as digits: value = 0.digits x 10^pointPos.
struct Decimal
{
    // The sign is kept apart from the digits; shortestDecimal sets it from the sign bit, so -0.0
    // counts as negative, and layOut clears it because each section carries its own sign text.
    bool negative = false;
    std::string digits; // no leading zeros unless the value is zero
    int pointPos = 0;
};

// The shortest decimal text that reads back as the same double. This is the number a person typed or a
// previous rounding produced, which is what halves must be judged on.
Decimal shortestDecimal(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    std::array<char, 64> buf {};
    // Scientific form with no precision gives the shortest digits that read back as the same
    // double, e.g. 123.45 becomes "1.2345e+02"; fabs keeps the minus out of the text.
    const auto res
        = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::scientific);
    const std::string text(buf.data(), res.ptr);
    const auto e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    }
    // The text means d.ddd x 10^e while Decimal means 0.ddd x 10^pointPos, hence the +1:
    // "1.2345e+02" gives digits 12345 and pointPos 3.
    d.pointPos = std::stoi(text.substr(e + 1)) + 1;
    return d;
}

// Rounds half away from zero to the given number of decimals; the digits after that position are dropped.
void roundDecimal(Decimal& d, int decimals)
{
    // keep counts the digits that stay, from the first significant one, and the digit at index
    // keep decides the rounding. 2.675 is digits 2675 with pointPos 1, so at two decimals keep is
    // 3, the '5' rounds up and the result is 268, i.e. 2.68, although the binary value lies just
    // below 2.675.
    const long keep = static_cast<long>(d.pointPos) + decimals;
    // No more digits than wanted: nothing to round.
    if (keep >= static_cast<long>(d.digits.size()))
        return;
    // The rounding position lies on a leading zero, so the value is below half a unit: 0.05
    // (digits 5, pointPos -1) at no decimals has keep -1 and becomes zero.
    if (keep < 0) {
        d.digits = "0";
        d.pointPos = 1;
        return;
    }
    // Only the first dropped digit matters: the digits are exact decimal text, so a 5 there means
    // at least half, which this rule rounds away from zero.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        auto i = d.digits.size();
        // Carry through trailing nines. When every kept digit was a nine, a new leading 1 is added
        // and the point moves: 9.96 at one decimal (996, pointPos 1) becomes 100 with pointPos 2,
        // i.e. 10.0.
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[i - 1] = '0';
            --i;
        }
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        } else {
            ++d.digits[i - 1];
        }
    }
    // Reached when keep is 0 and the dropped digit was below 5, e.g. 0.3 at no decimals: the kept
    // part is empty, which means zero.
    if (d.digits.empty()) {
        d.digits = "0";
        d.pointPos = 1;
    }
}

bool isZero(const Decimal& d)
{
    // A digit string of only zeros is zero whatever pointPos says.
    return d.digits.find_first_not_of('0') == std::string::npos;
}

// The integer digits without leading zeros ("" for zero) and exactly `decimals` fraction digits.
void splitDecimal(const Decimal& d, int decimals, std::string& intPart, std::string& fracPart)
{
    intPart.clear();
    fracPart.clear();
    const int n = static_cast<int>(d.digits.size());
    // The integer digits are the first pointPos digits, padded with zeros when pointPos runs past
    // them: digits 12 with pointPos 4 give 1200. A pointPos of 0 or less gives none.
    for (int i = 0; i < d.pointPos; ++i)
        intPart.push_back(i < n ? d.digits[static_cast<std::size_t>(i)] : '0');
    const auto firstSignificant = intPart.find_first_not_of('0');
    intPart = firstSignificant == std::string::npos ? std::string() : intPart.substr(firstSignificant);
    // Fraction digit i sits at pointPos + i, and positions before the first digit are leading
    // zeros, so 0.05 (digits 5, pointPos -1) at two decimals gives 05.
    for (int i = 0; i < decimals; ++i) {
        const int pos = d.pointPos + i;
        fracPart.push_back(pos >= 0 && pos < n ? d.digits[static_cast<std::size_t>(pos)] : '0');
    }
}

// A plain non-negative decimal text ("123.45"). Beyond the range of a double it is infinity, never 0: a
// number too large to hold must not pass for nothing. A value too small to hold is 0.
double toDouble(const std::string& text)
{
    double v = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars reports overflow and underflow with the same error. A nonzero digit before the
    // point means the text was too large, not too small.
    if (res.ec == std::errc::result_out_of_range) {
        const auto point = text.find('.');
        const std::string whole = text.substr(0, point);
        return whole.find_first_not_of('0') != std::string::npos ? HUGE_VAL : 0.0;
    }
    return v;
}

// Plain decimal text of a double, shortest form, no exponent for everyday magnitudes.
QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    std::array<char, 400> buf {};
    // Fixed form below 1e21 gives plain digits, while larger values use general form, which may
    // switch to an exponent. The buffer is large because the fixed form of a tiny value such as
    // 5e-324 runs to hundreds of characters.
    const auto fmt = std::fabs(value) < 1e21 ? std::chars_format::fixed : std::chars_format::general;
    // A zero of either sign is passed as +0.0, so it prints as "0" and never as "-0".
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value == 0.0 ? 0.0 : value, fmt);
    return QString::fromLatin1(buf.data(), static_cast<qsizetype>(res.ptr - buf.data()));
}

// ---- Number patterns ------------------------------------------------------------------------------------

struct NumberSection
{
    // Literal text before the first placeholder, with quotes and escapes removed.
    QString prefix;
    // Literal text after the last placeholder, plus any literals found between placeholders.
    QString suffix;
    int minInt = 0; // zeros before the point
    int minFrac = 0; // zeros after the point
    int maxFrac = 0; // all placeholders after the point
    bool group = false; // thousands separators
    int scaleDown = 0; // commas just before the point: each divides by 1000
    // Set by a % outside quotes; scaled multiplies by 100 for it.
    bool percent = false;
    // False for a section of pure text, which layOut prints as it is, whatever the value.
    bool hasPlaceholders = false;
};

// Splits a pattern on ";" outside quotes and escapes; quotes and escapes stay in the sections.
QStringList splitSections(const QString& pattern)
{
    // Starts with one empty section, so an empty pattern yields one section and a trailing ";"
    // yields an empty last one, which formatNumber treats as absent.
    QStringList sections { QString() };
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u';' && !quoted) {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
        // The character is appended before the quote state flips, so quotes stay in the section
        // for parseSection. An escaped character is copied along with its backslash, so "\;" does
        // not split.
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && !quoted && i + 1 < pattern.size()) {
            sections.last().append(pattern.at(++i));
        }
    }
    return sections;
}

// A "." is the decimal point only next to a digit placeholder or a grouping comma, so "Rs. 0.00" keeps its
// abbreviation point as text.
bool isPlaceholderAt(const QString& text, qsizetype i)
{
    if (i < 0 || i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == u'0' || c == u'#' || c == u',';
}

// Reads one section left to right. "#,##0.00" gives group, minInt 1 and minFrac and maxFrac 2;
// "0.0#" gives minFrac 1 and maxFrac 2; "0," gives scaleDown 1 because its comma trails the last
// integer placeholder.
NumberSection parseSection(const QString& text)
{
    NumberSection s;
    bool afterPoint = false;
    bool seenPlaceholder = false;
    int pendingCommas = 0; // commas seen since the last integer placeholder
    QString literalTail; // literal text after the last placeholder so far
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        QString literal;
        if (c == u'"') {
            const auto end = text.indexOf(u'"', i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            literal = text.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? text.size() : end;
        } else if (c == u'\\') {
            if (i + 1 < text.size())
                literal = text.at(++i);
        } else if (c == u'0' || c == u'#') {
            // Each fraction placeholder widens maxFrac, and a 0 raises minFrac to it, so "0.#0"
            // keeps two digits.
            if (afterPoint) {
                ++s.maxFrac;
                if (c == u'0')
                    s.minFrac = s.maxFrac;
            } else {
                // Commas followed by another integer placeholder mean grouping, not scaling.
                if (pendingCommas > 0 && seenPlaceholder)
                    s.group = true;
                pendingCommas = 0;
                if (c == u'0')
                    ++s.minInt;
            }
            seenPlaceholder = true;
            s.suffix += literalTail; // literals inside the digits are moved after the number
            literalTail.clear();
            continue;
        } else if (c == u'.' && !afterPoint
            && (isPlaceholderAt(text, i - 1) || isPlaceholderAt(text, i + 1))) {
            // The point counts as a placeholder, so literals after it go to the suffix, and commas
            // just before it set scaleDown.
            afterPoint = true;
            s.scaleDown = seenPlaceholder ? pendingCommas : 0;
            pendingCommas = 0;
            seenPlaceholder = true;
            s.suffix += literalTail;
            literalTail.clear();
            continue;
        } else if (c == u',' && !afterPoint && seenPlaceholder) {
            ++pendingCommas;
            continue;
        } else {
            // A % inside quotes goes through the quoted branch instead, and does not scale.
            if (c == u'%')
                s.percent = true;
            literal = c;
        }
        // Literals after a placeholder wait in literalTail until the next placeholder or the end,
        // then join the suffix, so "0 kg" gets the suffix " kg".
        if (seenPlaceholder)
            literalTail += literal;
        else
            s.prefix += literal;
    }
    // In a section with no point, commas trailing the last integer placeholder scale down, just as
    // they do before a point.
    if (!afterPoint && seenPlaceholder)
        s.scaleDown = pendingCommas;
    s.suffix += literalTail;
    s.hasPlaceholders = seenPlaceholder;
    return s;
}

// A percentage of 25.6 needs 0.256 x 100. Each scale-down comma divides by 1000, so 1234567 under
// "0,," shows 1.
double scaled(double magnitude, const NumberSection& s)
{
    if (s.percent)
        magnitude *= 100.0;
    for (int i = 0; i < s.scaleDown; ++i)
        magnitude /= 1000.0;
    return magnitude;
}

// The magnitude (no sign) laid out by one section.
QString layOut(double magnitude, const NumberSection& s)
{
    // A text-only section ignores the value.
    if (!s.hasPlaceholders)
        return s.prefix + s.suffix;
    // Trace 1234.5 under "#,##0.00": digits 12345 with pointPos 4 need no rounding, the split
    // gives 1234 and 50, and grouping yields "1,234.50".
    Decimal d = shortestDecimal(scaled(magnitude, s));
    // formatNumber supplies any sign, so the digits are laid out as a magnitude.
    d.negative = false;
    roundDecimal(d, s.maxFrac);
    std::string intPart;
    std::string fracPart;
    splitDecimal(d, s.maxFrac, intPart, fracPart);
    // Trailing zeros from # placeholders are dropped down to minFrac: 3 under "0.##" gives an
    // empty fraction and no point at all.
    while (static_cast<int>(fracPart.size()) > s.minFrac && fracPart.back() == '0')
        fracPart.pop_back();
    // Zeros before the point pad up to minInt. With none, a zero whole part prints no digit, so
    // 0.5 under "#.00" shows ".50".
    if (static_cast<int>(intPart.size()) < s.minInt)
        intPart.insert(0, static_cast<std::size_t>(s.minInt) - intPart.size(), '0');
    QString number;
    for (std::size_t i = 0; i < intPart.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: 1234567
        // becomes 1,234,567.
        if (s.group && i > 0 && (intPart.size() - i) % 3 == 0)
            number += u',';
        number += QLatin1Char(intPart[i]);
    }
    if (s.maxFrac > 0 && !fracPart.empty())
        number += u'.' + QString::fromLatin1(fracPart.data(), static_cast<qsizetype>(fracPart.size()));
    return s.prefix + number + s.suffix;
}

// True when the value shows as zero under the section's precision.
bool roundsToZero(double magnitude, const NumberSection& s)
{
    // A text-only section shows zero only for an exact zero.
    if (!s.hasPlaceholders)
        return magnitude == 0.0;
    // Uses the same scaling and rounding as layOut, so it agrees with what would be shown.
    Decimal d = shortestDecimal(scaled(magnitude, s));
    roundDecimal(d, s.maxFrac);
    return isZero(d);
}

// ---- Date and time patterns -----------------------------------------------------------------------------

const std::array<const char*, 12> kMonthNames = { "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December" };
const std::array<const char*, 7> kDayNames
    = { "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday" };

// Literal carries text. The other values are fields read from runs of letters; Minute comes from
// n, or from an m run that tokenizeDatePattern reclassifies.
enum class Field { Literal, Year, Month, Minute, Day, Hour, Second, AmPm };

struct DateToken
{
    Field field = Field::Literal;
    int width = 0; // letters in the run
    QString text; // literal text, or the AM/PM spelling
};

// Cuts a pattern into runs of one letter, case ignored: y year, m month or minute, d day, h hour,
// n minute, s second, plus the AM/PM spellings. Every other character becomes literal text, as do
// quoted text and escaped characters.
std::vector<DateToken> tokenizeDatePattern(const QString& pattern)
{
    std::vector<DateToken> tokens;
    // Adjacent literals merge into one token.
    auto addLiteral = [&tokens](const QString& text) {
        if (!tokens.empty() && tokens.back().field == Field::Literal)
            tokens.back().text += text;
        else
            tokens.push_back({ Field::Literal, 0, text });
    };
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern.at(i);
        const QChar lower = c.toLower();
        if (c == u'"') {
            const auto end = pattern.indexOf(u'"', i + 1);
            addLiteral(pattern.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < n)
                addLiteral(pattern.at(i + 1));
            // A trailing backslash is dropped, since nothing follows it.
            i += 2;
            continue;
        }
        if (lower == u'a') {
            bool matched = false;
            // The matched text keeps its case for formatParts. An a that starts none of these
            // spellings falls through and becomes a literal, because a names no field.
            for (const auto* spelling : { "am/pm", "a/p", "ampm" }) {
                const auto len = static_cast<qsizetype>(std::char_traits<char>::length(spelling));
                if (pattern.mid(i, len).compare(QLatin1String(spelling), Qt::CaseInsensitive) == 0) {
                    tokens.push_back({ Field::AmPm, 0, pattern.mid(i, len) });
                    i += len;
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
        }
        Field field = Field::Literal;
        if (lower == u'y')
            field = Field::Year;
        else if (lower == u'm')
            field = Field::Month;
        else if (lower == u'd')
            field = Field::Day;
        else if (lower == u'h')
            field = Field::Hour;
        else if (lower == u'n')
            field = Field::Minute;
        else if (lower == u's')
            field = Field::Second;
        if (field == Field::Literal) {
            addLiteral(c);
            ++i;
            continue;
        }
        qsizetype j = i;
        // The whole run of the letter, in either case, is one token, and its length is the width,
        // so "MMM" has width 3.
        while (j < n && pattern.at(j).toLower() == lower)
            ++j;
        tokens.push_back({ field, static_cast<int>(j - i), QString() });
        i = j;
    }
    // "m" and "mm" next to hours or seconds are minutes.
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        // Only one- and two-letter m runs can be minutes, and the nearest non-literal neighbours
        // decide: "h:mm" and "mm:ss" give minutes, while "mm/dd" stays a month.
        if (tokens[k].field != Field::Month || tokens[k].width > 2)
            continue;
        const DateToken* before = nullptr;
        for (std::size_t b = k; b-- > 0;) {
            if (tokens[b].field != Field::Literal) {
                before = &tokens[b];
                break;
            }
        }
        const DateToken* after = nullptr;
        for (std::size_t a = k + 1; a < tokens.size(); ++a) {
            if (tokens[a].field != Field::Literal) {
                after = &tokens[a];
                break;
            }
        }
        if ((before && before->field == Field::Hour) || (after && after->field == Field::Second))
            tokens[k].field = Field::Minute;
    }
    return tokens;
}

QString twoDigits(int v)
{
    // Zero-padded to two digits: 7 gives "07".
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString formatParts(const QDate& date, const QTime& time, const QString& pattern)
{
    const auto tokens = tokenizeDatePattern(pattern);
    bool twelveHour = false;
    // A pattern that needs a date field while the date is invalid, or a time field while the time
    // is invalid, gives an empty string rather than partial text.
    for (const auto& t : tokens) {
        const bool needsDate = t.field == Field::Year || t.field == Field::Month || t.field == Field::Day;
        const bool needsTime = t.field == Field::Hour || t.field == Field::Minute || t.field == Field::Second
            || t.field == Field::AmPm;
        if ((needsDate && !date.isValid()) || (needsTime && !time.isValid()))
            return QString();
        // An AM/PM token anywhere switches every hour field to the 12-hour clock.
        twelveHour = twelveHour || t.field == Field::AmPm;
    }
    QString out;
    for (const auto& t : tokens) {
        switch (t.field) {
        case Field::Literal:
            out += t.text;
            break;
        case Field::Year:
            // A single y is the day of the year, yy the last two digits, and three or more letters
            // the full year padded to four digits.
            if (t.width == 1)
                out += QString::number(date.dayOfYear());
            else if (t.width == 2)
                out += twoDigits(date.year() % 100);
            else
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        case Field::Month: {
            // m and mm are numbers; mmm takes the first three letters of the English name, and
            // longer runs take the full name.
            const char* name = kMonthNames[static_cast<std::size_t>(date.month() - 1)];
            if (t.width == 1)
                out += QString::number(date.month());
            else if (t.width == 2)
                out += twoDigits(date.month());
            else if (t.width == 3)
                out += QLatin1String(name, 3);
            else
                out += QLatin1String(name);
            break;
        }
        case Field::Day: {
            // dayOfWeek counts Monday as 1, which matches kDayNames. d and dd give the day of the
            // month, while ddd and longer give the weekday name.
            const char* name = kDayNames[static_cast<std::size_t>(date.dayOfWeek() - 1)];
            if (t.width == 1)
                out += QString::number(date.day());
            else if (t.width == 2)
                out += twoDigits(date.day());
            else if (t.width == 3)
                out += QLatin1String(name, 3);
            else
                out += QLatin1String(name);
            break;
        }
        case Field::Hour: {
            int h = time.hour();
            // Hours 0 and 12 show as 12, and 13 shows as 1.
            if (twelveHour)
                h = h % 12 == 0 ? 12 : h % 12;
            out += t.width == 1 ? QString::number(h) : twoDigits(h);
            break;
        }
        case Field::Minute:
            out += t.width == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            break;
        case Field::Second:
            out += t.width == 1 ? QString::number(time.second()) : twoDigits(time.second());
            break;
        case Field::AmPm: {
            const bool pm = time.hour() >= 12;
            // The case of the spelling's first letter sets the case of the mark. Only the
            // three-letter a/p spelling gives a single letter, so "A/P" at 14:00 shows "P" and
            // "am/pm" shows "pm".
            const bool upper = t.text.at(0).isUpper();
            QString mark;
            if (t.text.size() == 3) // "A/P"
                mark = pm ? QStringLiteral("P") : QStringLiteral("A");
            else
                mark = pm ? QStringLiteral("PM") : QStringLiteral("AM");
            out += upper ? mark : mark.toLower();
            break;
        }
        }
    }
    return out;
}

// ---- Parsing helpers ------------------------------------------------------------------------------------

int monthFromName(const QString& name)
{
    const QString lower = name.toLower();
    // Fewer than three letters never names a month.
    if (lower.size() < 3)
        return 0;
    // sept is the only four-letter short form accepted. Other names must be the full name or its
    // first three letters, case ignored, so "Sep" and "september" give 9 but "Septem" gives 0.
    if (lower == QLatin1String("sept"))
        return 9;
    for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
        const QString full = QString::fromLatin1(kMonthNames[m]).toLower();
        if (lower == full || lower == full.left(3))
            return static_cast<int>(m) + 1;
    }
    return 0;
}

// Two-digit years: 00-29 are this century's, 30-99 the last one's.
int expandYear(const QString& digits)
{
    const int y = digits.toInt();
    // More than two digits are taken as written. One or two digits follow the century rule, so 5
    // gives 2005, 29 gives 2029 and 30 gives 1930.
    if (digits.size() > 2)
        return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

std::optional<QDate> validDate(int y, int m, int d)
{
    // Years below 100 are refused, so a written year such as 0050 does not become a date.
    if (y < 100 || y > 9999 || !QDate::isValid(y, m, d))
        return std::nullopt;
    return QDate(y, m, d);
}

// Fixed-width digit fields, for the storage forms.
bool readDigits(const QString& text, qsizetype pos, int count, int& value)
{
    // Callers check the text's length first, because count characters are read from pos; only
    // ASCII digits pass.
    value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text.at(pos + i);
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

} // namespace

// ---- Rounding -------------------------------------------------------------------------------------------

double roundHalfAway(double value, int decimals)
{
    // Non-finite values, negative decimals and more than fifteen decimals come back unchanged.
    if (!std::isfinite(value) || decimals < 0 || decimals > 15)
        return value;
    Decimal d = shortestDecimal(value);
    // A value with no digits past the wanted decimals is returned as the very same double.
    if (d.pointPos + decimals >= static_cast<int>(d.digits.size()))
        return value; // nothing beyond the wanted decimals
    roundDecimal(d, decimals);
    // A value that rounds to nothing returns +0.0, so -0.004 at two decimals is not -0.
    if (isZero(d))
        return 0.0;
    std::string intPart;
    std::string fracPart;
    splitDecimal(d, decimals, intPart, fracPart);
    // The rounded digits are read back through from_chars, which gives the double nearest the
    // decimal result. The appended 0 gives the point a digit when decimals is 0, so 3 becomes
    // "3.0".
    const std::string text = (intPart.empty() ? std::string("0") : intPart) + "." + fracPart + "0";
    const double magnitude = toDouble(text);
    return d.negative ? -magnitude : magnitude;
}

double roundToCents(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    // Fifteen significant digits: any decimal of up to fifteen digits reads back from its double exactly,
    // and what lies beyond is the arithmetic's noise.
    std::array<char, 64> buf {};
    // Precision 14 in scientific form keeps fifteen significant digits, so 0.1 + 0.2, stored as
    // 0.30000000000000004, snaps to 0.3 before cent rounding.
    const auto res
        = std::to_chars(buf.data(), buf.data() + buf.size(), amount, std::chars_format::scientific, 14);
    double snapped = amount;
    // If the read fails, snapped keeps the unsnapped amount.
    std::from_chars(buf.data(), res.ptr, snapped);
    return roundHalfAway(snapped, 2);
}

bool isAmountInRange(double amount)
{
    // The amount is compared after the same cent rounding that Money::fromDouble applies, so an
    // amount that rounds down to MaxAmount passes.
    return std::isfinite(amount) && std::fabs(roundToCents(amount)) <= MaxAmount;
}

QString amountTooLargeMessage()
{
    return QStringLiteral("Amount too large. Amounts go up to ") + formatAmount(MaxAmount)
        + QStringLiteral(" only.");
}

Money Money::fromDouble(double amount)
{
    // NaN gives a default-constructed Money. Infinities and values past MaxAmount are clamped to
    // the limit.
    if (std::isnan(amount))
        return {};
    // After cent rounding, multiplying by 100 lands next to a whole number, and llround takes it:
    // 12.345 rounds to 12.35 and becomes 1235 cents.
    const double cents = roundToCents(std::clamp(amount, -MaxAmount, MaxAmount)) * 100.0;
    return fromCents(static_cast<qint64>(std::llround(cents)));
}

QString Money::toString() const
{
    // Built from the cents so large totals keep their last digit.
    const qint64 whole = (m_cents < 0 ? -m_cents : m_cents) / 100;
    // Working on the absolute cents keeps / and % non-negative, and the sign is put back once in
    // front: -123456 cents gives "-", 1234 and ".56".
    const qint64 cents = (m_cents < 0 ? -m_cents : m_cents) % 100;
    // The whole part goes through formatNumber with patterns::count, and the cents are always two
    // digits.
    const QString grouped = formatNumber(static_cast<double>(whole), patterns::count);
    return (m_cents < 0 ? QStringLiteral("-") : QString()) + grouped + u'.'
        + twoDigits(static_cast<int>(cents));
}

// ---- Storage forms --------------------------------------------------------------------------------------

QString toStorageDate(const QDate& date)
{
    // An invalid date stores as an empty string. Otherwise the form is YYYY-MM-DD, with the year
    // padded to four digits.
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(twoDigits(date.month()), twoDigits(date.day()));
}

QDate fromStorageDate(const QString& text)
{
    int y = 0;
    int m = 0;
    int d = 0;
    // The exact length and both dashes are checked before any digit is read, so readDigits stays
    // inside the text. Signs, spaces and one-digit fields are refused.
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-' || !readDigits(text, 0, 4, y)
        || !readDigits(text, 5, 2, m) || !readDigits(text, 8, 2, d))
        return QDate();
    return QDate(y, m, d); // invalid when the day does not exist
}

QString toStorageTime(const QTime& time)
{
    if (!time.isValid())
        return QString();
    return twoDigits(time.hour()) + u':' + twoDigits(time.minute()) + u':' + twoDigits(time.second());
}

QTime fromStorageTime(const QString& text)
{
    int h = 0;
    int m = 0;
    int s = 0;
    if (text.size() != 8 || text.at(2) != u':' || text.at(5) != u':' || !readDigits(text, 0, 2, h)
        || !readDigits(text, 3, 2, m) || !readDigits(text, 6, 2, s))
        return QTime();
    // QTime is invalid for out-of-range fields such as 25:00:00, which callers detect through
    // isValid.
    return QTime(h, m, s);
}

QString toStorageDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return QString();
    return toStorageDate(dateTime.date()) + u' ' + toStorageTime(dateTime.time());
}

QDateTime fromStorageDateTime(const QString& text)
{
    // Either a space or a T may join the two parts. The 19-character check leaves the date exactly
    // ten characters and the time exactly eight.
    if (text.size() != 19 || (text.at(10) != u' ' && text.at(10) != u'T'))
        return QDateTime();
    const QDate date = fromStorageDate(text.left(10));
    const QTime time = fromStorageTime(text.mid(11));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

// ---- Formatting -----------------------------------------------------------------------------------------

QString formatDate(const QDate& date, const QString& pattern)
{
    // A date pattern that mentions time fields shows midnight for them.
    return formatParts(date, QTime(0, 0), pattern);
}

QString formatTime(const QTime& time, const QString& pattern)
{
    // An invalid date is passed, so a time pattern that asks for any date field gives an empty
    // string.
    return formatParts(QDate(), time, pattern);
}

QString formatDateTime(const QDateTime& dateTime, const QString& pattern)
{
    if (!dateTime.isValid())
        return QString();
    return formatParts(dateTime.date(), dateTime.time(), pattern);
}

QString formatNumber(double value, const QString& pattern)
{
    // Infinity, NaN and an empty pattern all get the plain shortest form.
    if (!std::isfinite(value))
        return plainNumber(value);
    if (pattern.isEmpty())
        return plainNumber(value);

    const QStringList sections = splitSections(pattern);
    // Only the first three sections are read: positive, negative and zero. An empty or missing one
    // falls back to the positive section.
    const NumberSection positive = parseSection(sections.at(0));
    const double magnitude = std::fabs(value);

    // The section is chosen by what the value shows as, so -0.001 under "0.00" is a plain "0.00".
    if (roundsToZero(magnitude, positive)) {
        // The zero test uses the positive section's precision, even for a negative value.
        if (sections.size() >= 3 && !sections.at(2).isEmpty())
            return layOut(0.0, parseSection(sections.at(2)));
        return layOut(0.0, positive);
    }
    if (!std::signbit(value))
        return layOut(magnitude, positive);
    // A negative section lays out the magnitude without a minus, so it must supply its own signs:
    // -5 under "0.00;(0.00)" gives "(5.00)".
    if (sections.size() >= 2 && !sections.at(1).isEmpty())
        return layOut(magnitude, parseSection(sections.at(1)));
    // With no negative section, the minus goes in front of the whole positive layout, prefix
    // included.
    return u'-' + layOut(magnitude, positive);
}

bool isNumberPattern(const QString& pattern)
{
    // A pattern is numeric when it has a 0 or # outside quotes and escapes: "#,##0" is numeric,
    // while "yyyy-mm-dd" and "\0" are not.
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'\\' && !quoted)
            ++i;
        else if (!quoted && (c == u'0' || c == u'#'))
            return true;
    }
    return false;
}

QString formatValue(const QVariant& value, const QString& pattern)
{
    if (value.isNull() || !value.isValid())
        return QString();
    const bool numberPattern = isNumberPattern(pattern);
    switch (value.metaType().id()) {
    // A date or time under a number pattern falls back to QVariant's own text. An empty pattern
    // uses the numeric date and stamp time patterns.
    case QMetaType::QDate:
        return numberPattern
            ? value.toString()
            : formatDate(value.toDate(), pattern.isEmpty() ? patterns::numericDate : pattern);
    case QMetaType::QTime:
        return numberPattern ? value.toString()
                             : formatTime(value.toTime(), pattern.isEmpty() ? patterns::stampTime : pattern);
    case QMetaType::QDateTime:
        return numberPattern
            ? value.toString()
            : formatDateTime(value.toDateTime(),
                pattern.isEmpty() ? patterns::numericDate + u' ' + patterns::stampTime : pattern);
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        // Numbers take an empty or numeric pattern; a date pattern on a number is ignored.
        if (pattern.isEmpty() || numberPattern)
            return formatNumber(value.toDouble(), pattern);
        return value.toString();
    case QMetaType::Bool:
        if (numberPattern)
            return formatNumber(value.toBool() ? 1.0 : 0.0, pattern);
        // Without a number pattern, booleans read True or False; under one, they are laid out as 1
        // or 0.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        break;
    }

    const QString text = value.toString();
    if (pattern.isEmpty())
        return text;
    // Any other type, such as text, is read as a number under a number pattern, and kept as it is
    // when it does not read as one.
    if (numberPattern) {
        const auto number = parseNumber(text);
        return number ? formatNumber(*number, pattern) : text;
    }
    // Under a date pattern, the text is tried as a stored date-time, date and time first, then as
    // a date or time a user typed. Text that is none of these comes back unchanged.
    if (const QDateTime dt = fromStorageDateTime(text); dt.isValid())
        return formatDateTime(dt, pattern);
    if (const QDate d = fromStorageDate(text); d.isValid())
        return formatDate(d, pattern);
    if (const QTime t = fromStorageTime(text); t.isValid())
        return formatTime(t, pattern);
    if (const auto d = parseUserDate(text))
        return formatDate(*d, pattern);
    if (const auto t = parseUserTime(text))
        return formatTime(*t, pattern);
    return text;
}

// ---- Parsing --------------------------------------------------------------------------------------------

std::optional<QDate> parseUserDate(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;

    // 2001-09-22: a four-digit first field is always a year.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})$"));
    // The \2 back-reference makes both separators the same, so "2001-09/22" matches none of the
    // forms and fails.
    if (const auto m = iso.match(text); m.hasMatch())
        return validDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());

    // 9/22/2001, 09-22-01, 09.22.2001: month first; one separator throughout.
    static const QRegularExpression numeric(
        QStringLiteral("^(\\d{1,2})([-/.])(\\d{1,2})\\2(\\d{1,2}|\\d{4})$"));
    // The month comes first, so 09.22.01 is 22 September 2001. A date that does not exist, such as
    // 22/09/2001, is refused, not swapped.
    if (const auto m = numeric.match(text); m.hasMatch())
        return validDate(expandYear(m.captured(4)), m.captured(1).toInt(), m.captured(3).toInt());

    // September 22, 2001 / Sep 22, 2001 / Sep. 22, 2001
    static const QRegularExpression monthFirst(
        QStringLiteral("^([A-Za-z]{3,9})\\.?\\s*(\\d{1,2})(?:\\s*,\\s*|\\s+)(\\d{2}|\\d{4})$"));
    if (const auto m = monthFirst.match(text); m.hasMatch()) {
        const int month = monthFromName(m.captured(1));
        // A word that is not a month name ends the parse.
        if (month == 0)
            return std::nullopt;
        return validDate(expandYear(m.captured(3)), month, m.captured(2).toInt());
    }

    // 22 September 2001 / 22-Sep-2001
    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{1,2})[\\s-]*([A-Za-z]{3,9})\\.?[\\s,-]*(\\d{2}|\\d{4})$"));
    // Spaces or dashes may surround the month, with an optional dot and then spaces, commas or
    // dashes before the year.
    if (const auto m = dayFirst.match(text); m.hasMatch()) {
        const int month = monthFromName(m.captured(2));
        if (month == 0)
            return std::nullopt;
        return validDate(expandYear(m.captured(3)), month, m.captured(1).toInt());
    }
    return std::nullopt;
}

std::optional<QTime> parseUserTime(const QString& input)
{
    // Hours have one or two digits; minutes and seconds, when present, have exactly two. The mark
    // is a or p with optional dots and m in any case, so "7:30 p.m." and "7pm" both match.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})(?::(\\d{2}))?(?::(\\d{2}))?\\s*(?:([AaPp])\\.?(?:[Mm]\\.?)?)?$"));
    const auto m = re.match(input.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const bool hasMinutes = m.capturedLength(2) > 0;
    const bool hasMark = m.capturedLength(4) > 0;
    if (!hasMinutes && !hasMark)
        return std::nullopt; // a lone number is not a time
    int hour = m.captured(1).toInt();
    const int minute = hasMinutes ? m.captured(2).toInt() : 0;
    const int second = m.capturedLength(3) > 0 ? m.captured(3).toInt() : 0;
    if (hasMark) {
        // With a mark, the hour must be 1 to 12. The %12 makes 12 am 0 and 12 pm 12, and 3 pm
        // becomes 15.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        const bool pm = m.captured(4).compare(QLatin1String("p"), Qt::CaseInsensitive) == 0;
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // Without a mark, QTime::isValid refuses an hour of 24 or more, or minutes or seconds past 59.
    if (!QTime::isValid(hour, minute, second))
        return std::nullopt;
    return QTime(hour, minute, second);
}

std::optional<double> parseNumber(const QString& input)
{
    // Accepts an optional sign, then either digits grouped by commas in threes (1,234,567) or
    // plain digits, with an optional fraction, or else a bare fraction such as .5. "1,23" and
    // "1,2345" are refused.
    static const QRegularExpression re(
        QStringLiteral("^([+-]?)(?:(\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.(\\d*))?|\\.(\\d+))$"));
    const auto m = re.match(input.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(2);
    digits.remove(u',');
    const QString fraction = m.capturedLength(4) > 0 ? m.captured(4) : m.captured(3);
    const QString plain = (digits.isEmpty() ? QStringLiteral("0") : digits) + u'.' + fraction + u'0';
    const double magnitude = toDouble(plain.toStdString());
    return m.captured(1) == u'-' ? -magnitude : magnitude;
}

std::optional<double> parseAmount(const QString& input)
{
    QString text = input.trimmed();
    bool negative = false;
    // Parentheses around the whole text mean a negative amount, so "(P1,234.50)" gives -1234.5.
    const bool bracketed = text.size() >= 2 && text.startsWith(u'(') && text.endsWith(u')');
    if (bracketed)
        text = text.mid(1, text.size() - 2).trimmed();
    bool signSeen = false;
    // One sign may stand before or after the currency letter; signSeen stops the second call from
    // taking another.
    auto takeSign = [&]() {
        if (!signSeen && !text.isEmpty() && (text.at(0) == u'-' || text.at(0) == u'+')) {
            signSeen = true;
            negative = text.at(0) == u'-';
            text = text.mid(1).trimmed();
        }
    };
    takeSign(); // "-P5"
    // A single leading P, p or character 0x20B1 is skipped as the currency mark.
    if (!text.isEmpty() && (text.at(0) == u'P' || text.at(0) == u'p' || text.at(0) == QChar(0x20B1)))
        text = text.mid(1).trimmed();
    takeSign(); // "P-5"
    if (bracketed && signSeen)
        return std::nullopt; // "(-5)" is not a way anyone writes money
    // A sign still in front at this point is a second sign, as in "-P-5" or "--5", and is refused.
    // Empty text left after the marks is refused too.
    if (text.isEmpty() || text.at(0) == u'-' || text.at(0) == u'+')
        return std::nullopt;
    const auto magnitude = parseNumber(text);
    if (!magnitude)
        return std::nullopt;
    return negative || bracketed ? -*magnitude : *magnitude;
}

} // namespace drav
