#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <compare>
#include <optional>

// Every conversion between stored values, the texts people read and the texts people type lives here, so a
// date or an amount looks the same on a screen, in a report and in an SMS. Formatting never consults the
// machine's locale: month names are English and the decimal point is ".", whatever the PC is set to.
namespace drav {

// The patterns the screens, reports and messages use, in the notation formatValue() understands.
namespace patterns {
inline const QString amount = QStringLiteral("#,###,##0.00"); // money everywhere
inline const QString pesoAmount = QStringLiteral("P#,###,##0.00"); // money with the peso sign
inline const QString count = QStringLiteral("#,##0"); // quantities and counts
inline const QString numericDate = QStringLiteral("mm/dd/yyyy"); // dates typed and listed
inline const QString shortDate = QStringLiteral("mm/dd/yy"); // the deletion log
inline const QString longDate = QStringLiteral("mmmm d, yyyy"); // dates for people, report ranges
inline const QString monthYear = QStringLiteral("mmmm yyyy");
inline const QString stampTime = QStringLiteral("hh:mm:ss AM/PM"); // time of entry on documents and receipts
inline const QString logTime = QStringLiteral("hh:mm AM/PM"); // the deletion log
inline const QString clockTime = QStringLiteral("hh:mm:ss"); // 24-hour clock
} // namespace patterns

// ---- Rounding -------------------------------------------------------------------------------------------

// Rounds to the given number of decimals (0 to 15), halves away from zero, as a person would on paper:
// 2.675 -> 2.68, 1.005 -> 1.01, -2.5 -> -3. The decision is taken on the shortest decimal text that reads
// back as the same double (what the value "is" to a person), not on its binary expansion, which for 2.675
// lies just below the half. NaN and infinities come back unchanged.
double roundHalfAway(double value, int decimals);

// ---- Amounts ---------------------------------------------------------------------------------------------
// Amounts are whole centavos. A double that went through sums or products carries binary noise in its last
// digits (619.14 + 1,549.15 + 1,455.81 + 1,301.37 + 74.53 is 4,999.999999999999; 3.75 x 49.58 is
// 185.92499999999998), and that noise must never decide a bracket, a limit, a threshold or a stored value.

// The largest amount the system takes, either sign: fifteen significant digits, the most a double carries
// to the centavo without loss.
inline constexpr double MaxAmount = 9'999'999'999'999.99;

// An amount to the centavo: read to the fifteen significant digits a double holds reliably (which drops the
// noise of sums and products), then rounded half away from zero. 4,999.999999999999 -> 5,000.00,
// 185.92499999999998 -> 185.93, 1.005 -> 1.01. Every amount compared with a bracket, a limit or a threshold,
// and every amount stored, goes through here first. NaN and infinities come back unchanged.
double roundToCents(double amount);

// True when the amount is finite and, to the centavo, within MaxAmount either side of zero.
bool isAmountInRange(double amount);

// The refusal of an amount outside MaxAmount: "Amount too large. Amounts go up to 9,999,999,999,999.99
// only."
QString amountTooLargeMessage();

// A money amount held as whole centavos, so sums of many lines do not drift. Built from a double by
// roundToCents; amounts beyond MaxAmount saturate there and NaN is zero.
class Money
{
public:
    constexpr Money() = default;
    static Money fromDouble(double amount);
    static constexpr Money fromCents(qint64 cents)
    {
        Money m;
        m.m_cents = cents;
        return m;
    }

    constexpr qint64 cents() const { return m_cents; }
    double toDouble() const { return static_cast<double>(m_cents) / 100.0; }
    // "#,###,##0.00"
    QString toString() const;

    constexpr Money operator+(Money other) const { return fromCents(m_cents + other.m_cents); }
    constexpr Money operator-(Money other) const { return fromCents(m_cents - other.m_cents); }
    constexpr Money operator-() const { return fromCents(-m_cents); }
    Money& operator+=(Money other)
    {
        m_cents += other.m_cents;
        return *this;
    }
    Money& operator-=(Money other)
    {
        m_cents -= other.m_cents;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    qint64 m_cents = 0;
};

// ---- Storage forms --------------------------------------------------------------------------------------
// Dates "YYYY-MM-DD", times "HH:MM:SS" (24 h), date-times "YYYY-MM-DD HH:MM:SS". Writers give an empty text
// for an invalid value; readers accept exactly these forms (a date-time may also use "T" as separator) and
// give an invalid value for anything else.

QString toStorageDate(const QDate& date);
QDate fromStorageDate(const QString& text);
QString toStorageTime(const QTime& time);
QTime fromStorageTime(const QString& text);
QString toStorageDateTime(const QDateTime& dateTime);
QDateTime fromStorageDateTime(const QString& text);

// ---- Formatting for people ------------------------------------------------------------------------------
// Date and time patterns: yyyy, yy, mmmm ("September"), mmm ("Sep"), mm, m, dddd ("Saturday"), ddd ("Sat"),
// dd, d, hh, h, nn/n (minutes), ss, s, and AM/PM, am/pm or A/P (which make hours 12-hour). "mm" or "m" right
// after an hour or right before seconds means minutes, so "hh:mm:ss" reads as a time. Letters are
// case-insensitive; anything else, text in double quotes and a character after "\" are copied as they are.

QString formatDate(const QDate& date, const QString& pattern);
QString formatTime(const QTime& time, const QString& pattern);
QString formatDateTime(const QDateTime& dateTime, const QString& pattern);

// Number patterns: "0" is a digit always shown, "#" a digit shown only when significant; the zeros before the
// "." give the least number of integer digits and the placeholders after it the decimals ("#" decimals
// drop trailing zeros); a "," between integer placeholders groups thousands (a "," just before the "." or at
// the end divides by 1000); "%" multiplies by 100. Other text ("P", quoted text) is kept before or after the
// number. Values are rounded half away from zero. Up to three sections separated by ";" format positive,
// negative and zero values ("#,##0.00;(#,##0.00)" shows negatives in parentheses without a minus); an empty
// or missing section falls back to the first. With a single section a negative value gets a leading "-"
// before everything, prefix included ("-P1,234.50"); a value that rounds to zero never shows a minus.
// An empty pattern gives the shortest plain decimal text.
QString formatNumber(double value, const QString& pattern);

// True when the pattern formats numbers (it holds a "0" or "#" placeholder outside quotes) rather than
// dates and times.
bool isNumberPattern(const QString& pattern);

// Formats whatever a report field or a query column holds: dates, times and date-times with a date
// pattern, numbers with a number pattern. Texts are read first: a storage date, time or date-time (or a
// typed date or time) under a date pattern, a number under a number pattern; a text that does not read is
// returned as it is. A null value gives an empty text. With an empty pattern, dates show "mm/dd/yyyy",
// times "hh:mm:ss AM/PM", numbers their shortest decimal text.
QString formatValue(const QVariant& value, const QString& pattern);

inline QString formatAmount(double value)
{
    return formatNumber(value, patterns::amount);
}

inline QString formatAmount(Money value)
{
    return formatNumber(value.toDouble(), patterns::amount);
}

// ---- Reading what people type ---------------------------------------------------------------------------

// A date typed in any of the forms people use here: "9/22/2001", "09/22/2001", "09-22-2001", "09.22.2001",
// "09/22/01", "September 22, 2001", "Sep 22, 2001", "Sep. 22, 2001", "22 September 2001" and ISO
// "2001-09-22". Month before day in numeric forms. Two-digit years use the window 1930 to 2029 (00-29 are
// 2000-2029, 30-99 are 1930-1999), the convention the branch PCs have always used. Impossible dates
// ("02/30/2015") and anything else give no value.
std::optional<QDate> parseUserDate(const QString& text);

// A time: "hh:mm:ss AM/PM", "h:mm AM", "h AM" (also "a"/"p"), or 24-hour "hh:mm" and "hh:mm:ss". With
// AM/PM the hour must be 1 to 12.
std::optional<QTime> parseUserTime(const QString& text);

// A plain number as isNumericText() accepts it: sign, digits with optional correct "," grouping,
// decimal point. Reads "." as the decimal point whatever the locale.
std::optional<double> parseNumber(const QString& text);

// An amount as cashiers type or see it: "1,234.50", "1234.5", "-3", ".75", "P1,234.50", "P 25", "-P5",
// "(1,234.50)" (negative). Anything else, including an empty text, gives no value.
std::optional<double> parseAmount(const QString& text);

} // namespace drav
