#pragma once

#include "session/MenuEntries.h"

#include <QList>
#include <array>

namespace drav {

// What AssignAccess decides: one grant per menu entry, and whether the icon list and the search bar show.
struct MenuGrants
{
    std::array<bool, MenuEntryCount> granted {};
    bool iconListVisible = false;
    bool searchBarVisible = false;

    bool isGranted(int entry) const { return entry >= 0 && entry < MenuEntryCount && granted[entry]; }
    // The entries the icon list shows: those granted, in entry order (none while logged out).
    QList<int> iconListEntries() const;
};

// The grants of the menu for state 0 (logged out) or 1 (logged in) at a user level. Logged out every
// entry is granted except 10, but the icon list is hidden, so nothing shows. Logged in: 0, 3, 5 and 7 from
// level 3, 4 from level 1, 6 from level 4; 1, 8, 9, 10 and 11 are never granted: they live in the top
// strip and ask the supervisor check.
MenuGrants AssignAccess(int state, int level);

} // namespace drav
