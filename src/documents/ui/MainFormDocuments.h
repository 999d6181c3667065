#pragma once

#include "documents/ui/DocumentScreenContext.h"

namespace drav::ui {

class DocumentPanel;
class DocumentScreen;
class MainForm;
class SearchBar;
struct MainFormMembers;

// The document screen in the search bar's document area: documents opened there are shown by the screen, its
// arrow opens the area's list, closing it hides the area, and the bar's add-new command adds a document.
void connectDocumentScreen(DocumentScreen* screen, DocumentPanel* panel, SearchBar* bar);

// Puts the document screen into the document area the search bar opens documents into (in place of its
// read-only fields), hands it the keys of its column of the key table and the search bar's add-new command
// (the "+" option and Ctrl-F6..F9). The context must outlive the window.
DocumentScreen* attachDocumentScreen(
    MainForm& form, const MainFormMembers& members, const DocumentScreenContext& context);

} // namespace drav::ui
