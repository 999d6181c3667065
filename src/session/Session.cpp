/*
 * Derives two values from a login: a chat message's length limit and a level's display name.
 */
#include "session/Session.h"

namespace drav {

int Session::chatLengthLimit() const
{
    if (online || masterAccount)
        return 250;
    // For example, a user outlet of six characters gives a limit of 242.
    return 248 - int(userOutlet.size());
}

QString levelName(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("Screen View Only");
    case 2:
        return QStringLiteral("Viewing Access");
    case 3:
        return QStringLiteral("Encoder Access");
    case 4:
        return QStringLiteral("Supervisor");
    case 5:
        return QStringLiteral("Developer");
    default:
        return {};
    }
}

} // namespace drav
