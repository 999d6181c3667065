#pragma once

#include "members/MemberEntry.h"

#include <cstddef>

namespace drav::ui {

// The member entry screen's boxes in the screen model, by field: the screen fills its boxes from a
// MemberEntry and reads them back through these, never through a list that must keep the fields' order.

// The text of a first-page field (the status box holds the status description); nullptr for
// MemberField::OtherInformation, whose boxes are the second page's.
QString MemberEntry::*entryText(MemberField field);

// The second page's boxes: "Other Information 1" to "4" (0 to 3), then "Group Report Name" (4).
template<class Entry> auto& secondPageText(Entry& entry, int box)
{
    return box < int(entry.otherInformation.size()) ? entry.otherInformation[std::size_t(box)]
                                                    : entry.groupName;
}

} // namespace drav::ui
