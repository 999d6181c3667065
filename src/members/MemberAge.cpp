#include "members/MemberAge.h"

#include "foundation/Text.h"

namespace drav {

QString GetAge(const QDate& birth, const QDate& today)
{
    // The member screen writes the unit in capitals; the counting is the shared one of the member view.
    return AgeText(birth, today).toUpper();
}

QString ageInWords(const QString& age)
{
    const QStringList parts = age.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    const QString number = parts.first();
    const bool one = number == QLatin1String("1");
    if (parts.size() == 1)
        return number + (one ? QStringLiteral(" year old") : QStringLiteral(" years old"));
    const QString unit = parts.at(1).toUpper();
    QString word;
    if (unit == QLatin1String("M"))
        word = one ? QStringLiteral("Month") : QStringLiteral("Months");
    else
        word = one ? QStringLiteral("Day") : QStringLiteral("Days");
    return number + QLatin1Char(' ') + word + QStringLiteral(" old");
}

} // namespace drav
