/*
 * Builds the name a member is shown under and shortens it for one-line fields, then uses both to
 * read the encoder shown for a logged-in user. readEncoder opens the transaction database
 * read-only, finds the member by name code, builds the full display name with memberDisplayName
 * and passes it through cutDisplayName.
 */
#include "session/MemberDisplayName.h"

#include "foundation/Database.h"
#include "records/MemberStore.h"

namespace drav {

namespace {

// Cuts at the earliest of the stop characters, not at the first one in the list. If none occurs,
// cut stays at the full size and the whole part is only trimmed.
QString cutPart(const QString& part)
{
    static const QString stops = QStringLiteral("/$(*=\\|:");
    qsizetype cut = part.size();
    for (QChar stop : stops) {
        const qsizetype at = part.indexOf(stop);
        if (at >= 0 && at < cut)
            cut = at;
    }
    return part.left(cut).trimmed();
}

} // namespace

QString memberDisplayName(
    const QString& lastName, const QString& firstName, const QString& middleName, const QString& actives)
{
    // With an empty first name the result still carries the ", " separator.
    QString name = lastName + QStringLiteral(", ") + firstName;
    if (!middleName.isEmpty())
        name += QLatin1Char(' ') + middleName.left(1) + QLatin1Char('.');
    if (actives.toUpper() != QLatin1String("YES"))
        name += QStringLiteral(" (IN-ACTIVE)");
    return name;
}

QString cutDisplayName(const QString& displayName)
{
    const qsizetype comma = displayName.indexOf(QLatin1Char(','));
    if (comma < 0)
        return cutPart(displayName);
    // The second part keeps its leading comma. For example, "Cruz, Ana M. (IN-ACTIVE)" gives
    // "Cruz" and ", Ana M.", joined as "Cruz, Ana M.".
    return cutPart(displayName.left(comma)) + cutPart(displayName.mid(comma));
}

EncoderInfo readEncoder(const QString& transactionDatabase, const QString& nameCode)
{
    EncoderInfo info;
    // Any DbError, including one raised while opening the file, leaves both fields empty. A member
    // that is not found also leaves both fields empty.
    try {
        Database db(transactionDatabase, Database::Mode::ReadOnly);
        if (const auto member = MemberStore(db).find(nameCode)) {
            info.name = cutDisplayName(
                memberDisplayName(member->lastName, member->firstName, member->middleName, member->active));
            info.status = member->statDesc;
        }
    } catch (const DbError&) {
        // The encoder's name is shown where known; the login goes on without it.
    }
    return info;
}

} // namespace drav
