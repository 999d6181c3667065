#pragma once

#include <QDate>
#include <QString>

namespace drav {

// The cleaning every typed text gets when its box loses the focus: "'" becomes "`" (so an apostrophe never
// reaches a statement), "|" is removed, the ends are trimmed and runs of blanks shrink to one blank.
QString CleanText(const QString& text);

// Turns a multi-line button caption into a one-line title: carriage returns dropped, line feeds become "-".
QString FlattenCaption(const QString& caption);

// The digits of a phone text in order, cut to the first 11, when it holds more than 10 digits; any text with
// 10 digits or fewer comes back exactly as given, separators included.
QString NormalizePhone(const QString& text);

// True for a text that reads as a plain number: optional blanks around, an optional sign, digits with
// optional "," thousands grouping and an optional decimal point (".5", "12.", "1,234.50", "-3"). No currency
// sign, no exponent, nothing else; an empty text is not numeric.
bool isNumericText(const QString& text);

// The name an SMS greets a member with. "Mr. " when the sex begins with "M" (any case), otherwise "Ms. ";
// then the last name alone when first and middle names are both "." (the placeholder for a missing name),
// first and last name when only the middle name is ".", else first name, middle initial with a point, and
// last name. Parts are trimmed first; an empty middle name counts as ".", so no lone ". " appears.
QString smsAddresseeName(
    const QString& sex, const QString& lastName, const QString& firstName, const QString& middleName);

// The number an SMS goes to: the normalised telephone field when that is numeric, otherwise the normalised
// street-number field (members often keep a mobile number there).
QString smsAddresseeNumber(const QString& telno, const QString& streetno);

// A member's age for the member view: whole years ("34"), else months ("7 m", never "12 m"), else days
// ("19 d"). Years come from the calendar-month difference, so the day of the month only matters when the
// as-of date falls in the birth month. Empty when either date is invalid.
QString AgeText(const QDate& birth, const QDate& asOf);

// Screen geometry is written in twips; at 96 DPI one pixel is 15 twips. Rounds to the nearest pixel,
// halves away from zero.
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

} // namespace drav
