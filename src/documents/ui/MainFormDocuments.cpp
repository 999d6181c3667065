/*
 * Ties the document screen to the document panel and to the search bar. Documents opened from the
 * panel are shown through the screen. The screen's list request toggles the panel's list, and its
 * close request hides the panel. When there is a bar, its add-new command opens a blank document.
 */
#include "documents/ui/MainFormDocuments.h"

#include "documents/ui/DocumentScreen.h"
#include "members/ui/DocumentPanel.h"
#include "members/ui/MainFormMembers.h"
#include "members/ui/SearchBar.h"
#include "session/ui/MainForm.h"

namespace drav::ui {

void connectDocumentScreen(DocumentScreen* screen, DocumentPanel* panel, SearchBar* bar)
{
    panel->setDocumentScreen(
        screen, [screen](RecordKind kind, const QString& number) { screen->showDocument(kind, number); });
    QObject::connect(
        screen, &DocumentScreen::listRequested, panel, [panel] { panel->setListOpen(!panel->listOpen()); });
    QObject::connect(screen, &DocumentScreen::closeRequested, panel, [panel, bar] {
        panel->setListOpen(false);
        panel->hide();
        // The bar may be null; then closing only hides the panel.
        if (bar)
            bar->setFocus();
    });
    if (bar)
        bar->setDocumentAdder([panel, screen](RecordKind kind) {
            panel->setListOpen(false);
            panel->show();
            screen->addNew(kind);
        });
}

DocumentScreen* attachDocumentScreen(
    MainForm& form, const MainFormMembers& members, const DocumentScreenContext& context)
{
    auto* screen = new DocumentScreen(context);
    connectDocumentScreen(screen, members.documents, members.searchBar);
    // The main form passes its document keys to the screen, and the screen's answer tells the form
    // whether the key was used.
    form.setDocumentKeyHandler(
        [screen](int key, Qt::KeyboardModifiers modifiers) { return screen->handleKey(key, modifiers); });
    return screen;
}

} // namespace drav::ui
