/*
 * Works out the search list's key moves and what Enter does, as plain row numbers, with 0 for the
 * count line and -1 for no selection.
 */
#include "members/SearchListKeys.h"

namespace drav {

ListMove moveInList(ListKey key, int current, int lineCount)
{
    // With fewer than two lines there is no match to select, so a count line alone or an empty
    // list leaves no selection.
    if (lineCount < 2)
        return { -1, false };
    const int last = lineCount - 1;
    switch (key) {
    case ListKey::Down:
        if (current <= 0)
            return { 1, false };
        if (current >= last)
            return { -1, true };
        return { current + 1, false };
    case ListKey::Up:
        if (current < 0)
            return { last, false };
        if (current <= 1)
            return { -1, true };
        return { current - 1, false };
    case ListKey::PageDown:
        return { last, false };
    case ListKey::PageUp:
        return { 1, false };
    }
    return { current, false };
}

EnterAction enterInSearchBox(bool listShown, int lineCount, int current)
{
    if (lineCount == 0)
        return EnterAction::NothingListed;
    if (!listShown || current <= 0)
        return EnterAction::ShowList;
    return EnterAction::OpenLine;
}

} // namespace drav
