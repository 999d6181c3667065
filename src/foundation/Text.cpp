/*
 * Small text and number helpers: cleaning typed text, phone and SMS addressee formatting, age
 * text, and twip/pixel conversion. smsAddresseeNumber builds on NormalizePhone and isNumericText,
 * and isNumericText defers to parseNumber.
 */
#include "foundation/Text.h"

#include "foundation/Formats.h"

namespace drav {

QString CleanText(const QString& text)
{
    QString s = text;
    s.replace(u'\'', u'`');
    s.remove(u'|');
    s = s.trimmed();
    QString collapsed;
    collapsed.reserve(s.size());
    for (const QChar c : std::as_const(s)) {
        // Only spaces collapse: "a   b" becomes "a b", but inner tabs and other blanks are kept as
        // they are.
        if (c == u' ' && collapsed.endsWith(u' '))
            continue;
        collapsed.append(c);
    }
    return collapsed.trimmed();
}

QString FlattenCaption(const QString& caption)
{
    QString s = caption;
    s.remove(u'\r');
    s.replace(u'\n', u'-');
    return s.trimmed();
}

QString NormalizePhone(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    // Example: "(0917) 123-4567" holds 11 digits and becomes "09171234567"; a 12-digit text keeps
    // only its first 11.
    if (digits.size() > 10)
        return digits.left(11);
    return text;
}

bool isNumericText(const QString& text)
{
    return parseNumber(text).has_value();
}

QString smsAddresseeName(
    const QString& sex, const QString& lastName, const QString& firstName, const QString& middleName)
{
    const QString title = sex.trimmed().startsWith(u'M', Qt::CaseInsensitive) ? QStringLiteral("Mr. ")
                                                                              : QStringLiteral("Ms. ");
    const QString last = lastName.trimmed();
    const QString first = firstName.trimmed();
    const QString middle = middleName.trimmed();
    const bool noFirst = first == u'.';
    // An empty middle name would otherwise leave a lone ". " where the initial goes.
    const bool noMiddle = middle == u'.' || middle.isEmpty();
    if (noFirst && noMiddle)
        return title + last;
    if (noMiddle)
        return title + first + u' ' + last;
    return title + first + u' ' + middle.left(1) + QStringLiteral(". ") + last;
}

QString smsAddresseeNumber(const QString& telno, const QString& streetno)
{
    const QString fromPhone = NormalizePhone(telno);
    if (isNumericText(fromPhone))
        return fromPhone;
    return NormalizePhone(streetno);
}

QString AgeText(const QDate& birth, const QDate& asOf)
{
    if (!birth.isValid() || !asOf.isValid())
        return QString();
    // Counts calendar months only: birth 2000-05-20 and as-of 2034-05-10 give 408 months, so 34
    // years, which the same-month check below lowers to 33.
    const int monthDiff = (asOf.year() * 12 + asOf.month()) - (birth.year() * 12 + birth.month());
    int years = monthDiff / 12;
    if (asOf.month() == birth.month() && asOf.day() < birth.day())
        --years;
    if (years > 0)
        return QString::number(years);

    // Reached only under one year: 200 days give "6 m", and 20 days give 0 months and so "20 d".
    const qint64 days = birth.daysTo(asOf);
    qint64 months = days / 30;
    // Up to 365 days can still fall short of a birthday; "12 m" would read as a year.
    if (months == 12)
        months = 11;
    if (months > 0)
        return QString::number(months) + QStringLiteral(" m");
    return QString::number(days) + QStringLiteral(" d");
}

int twipsToPixels(int twips)
{
    constexpr int twipsPerPixel = 15;
    const int half = twipsPerPixel / 2;
    // With integer halves, half is 7, so 7 twips give 0 pixels and 8 give 1; the negative branch
    // mirrors this, so -8 gives -1.
    return twips >= 0 ? (twips + half) / twipsPerPixel : -((-twips + half) / twipsPerPixel);
}

int pixelsToTwips(int pixels)
{
    // No rounding is needed in this direction; 2 pixels give 30 twips.
    return pixels * 15;
}

} // namespace drav
