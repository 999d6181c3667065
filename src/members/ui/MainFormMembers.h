#pragma once

#include "members/ui/MemberScreenContext.h"

namespace drav::ui {

class DocumentPanel;
class MainForm;
class MemberViewPanel;
class SearchBar;

// The member screens as the main window carries them.
struct MainFormMembers
{
    SearchBar* searchBar = nullptr;
    MemberViewPanel* memberView = nullptr;
    DocumentPanel* documents = nullptr;
};

// Puts the search bar (with the document area under it) and the member view into their places on the main
// window and hands them the keys they own: the search bar keys of the key table, Escape (the result list,
// then the member view), the rate marker of the D.R. position, the cashier option (menu entry 0). The
// window owns the widgets; the context must outlive it.
MainFormMembers attachMemberScreens(MainForm& form, const MemberScreenContext& context);

} // namespace drav::ui
