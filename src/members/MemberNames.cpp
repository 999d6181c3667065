/*
 * Builds the written forms of a member's name from its stored parts. memberDocumentName hands off
 * to the login's display-name builder after it turns the "." placeholder into an empty middle
 * name. The view, list and upline forms are put together here by joining strings. middleOrNone is
 * the shared step that reads "." as no middle name.
 */
#include "members/MemberNames.h"

#include "session/MemberDisplayName.h"

namespace drav {

namespace {

// "." is how the member screen stores a missing middle name; it has no initial to print.
QString middleOrNone(const QString& middleName)
{
    // Trimming first lets " . " count as the placeholder too; any other middle name comes back
    // trimmed.
    const QString m = middleName.trimmed();
    return m == QLatin1String(".") ? QString() : m;
}

} // namespace

QString memberDocumentName(
    const QString& lastName, const QString& firstName, const QString& middleName, const QString& actives)
{
    return memberDisplayName(lastName, firstName, middleOrNone(middleName), actives);
}

QString inactiveSuffix()
{
    return QStringLiteral(" (IN-ACTIVE)");
}

QString memberViewName(const QString& lastName, const QString& firstName, const QString& middleName)
{
    // Only a first or middle name that trims to exactly "." counts as missing, so an empty middle
    // name still takes the list form with empty brackets.
    const bool noFirst = firstName.trimmed() == QLatin1String(".");
    const bool noMiddle = middleName.trimmed() == QLatin1String(".");
    if (noFirst && noMiddle)
        return lastName;
    if (noMiddle)
        return lastName + QStringLiteral(", ") + firstName;
    return memberListName(lastName, firstName, middleName);
}

QString memberListName(const QString& lastName, const QString& firstName, const QString& middleName)
{
    return lastName + QStringLiteral(", ") + firstName + QStringLiteral(" (") + middleName + QLatin1Char(')');
}

QString uplineDisplayName(const QString& lastName, const QString& firstName, const QString& middleName)
{
    QString name = lastName + QStringLiteral(", ") + firstName;
    const QString middle = middleOrNone(middleName);
    // For example, middle "SANTOS" adds " S." and gives "CRUZ, ANA S."; a "." or empty middle name
    // adds nothing.
    if (!middle.isEmpty())
        name += QLatin1Char(' ') + middle.left(1) + QLatin1Char('.');
    // The characters are stripped after the initial is added, so they are removed from every part
    // of the name, the separators included.
    for (const QChar c : QStringLiteral("/$(*=\\|:"))
        name.remove(c);
    return name;
}

} // namespace drav
