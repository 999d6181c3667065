#pragma once

namespace drav {

// The keys of a search box that move through its result list. Line 0 of a list is the count line and the
// matches are lines 1 and below; -1 stands for no selection.
enum class ListKey { Down, Up, PageDown, PageUp };

struct ListMove
{
    int row = -1;
    // The selection left the list: the whole search text is selected, so typing starts a new search.
    bool selectSearchText = false;
};

// Where a key moves the selection of a list of lineCount lines (the count line included). Down goes from
// no selection or the count line to line 1 and from the last line back to no selection; Up goes from no
// selection to the last line and from lines 0 and 1 to no selection; Page Down the last line, Page Up
// line 1.
ListMove moveInList(ListKey key, int current, int lineCount);

// What Enter in the search box does once the list is current (a blank text with the list hidden has just
// listed every record of the kind).
enum class EnterAction {
    ShowList, // show the list, select the search text and line 1
    OpenLine, // open the selected line
    NothingListed, // the message strip says that nothing was found
};
EnterAction enterInSearchBox(bool listShown, int lineCount, int current);

// Enter on a blank search box with the list hidden lists every record of the kind first.
inline bool enterListsEverything(bool textBlank, bool listShown)
{
    return textBlank && !listShown;
}

} // namespace drav
