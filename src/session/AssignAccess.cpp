/*
 * Decides from the login state and the user level which menu entries are granted, and lists the
 * granted ones that the icon list shows.
 */
#include "session/AssignAccess.h"

#include "records/AccessLevel.h"

namespace drav {

QList<int> MenuGrants::iconListEntries() const
{
    QList<int> result;
    // Empty whenever the icon list is hidden, which AssignAccess sets for state 0, so grants made
    // while logged out never show.
    if (!iconListVisible)
        return result;
    for (const MenuEntry& entry : menuEntries()) {
        if (isGranted(entry.number))
            result << entry.number;
    }
    return result;
}

MenuGrants AssignAccess(int state, int level)
{
    const AccessLevel access(level);
    MenuGrants grants;
    // Any nonzero state counts as logged in, not only 1.
    const bool loggedIn = state != 0;
    grants.iconListVisible = loggedIn;
    grants.searchBarVisible = loggedIn;
    for (const MenuEntry& entry : menuEntries()) {
        bool granted = false;
        if (!loggedIn) {
            granted = entry.number != 10;
        } else {
            switch (entry.number) {
            case 0:
            case 3:
            case 5:
            case 7:
                granted = access.atLeast(AccessLevel::Encoder);
                break;
            case 4:
                granted = access.atLeast(AccessLevel::ScreenView);
                break;
            case 6:
                granted = access.atLeast(AccessLevel::Supervisor);
                break;
            default:
                granted = false; // the top strip's entries
                break;
            }
        }
        // Entry numbers index granted directly, so each must lie below MenuEntryCount.
        grants.granted[entry.number] = granted;
    }
    return grants;
}

} // namespace drav
