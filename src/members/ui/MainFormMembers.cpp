/*
 * Builds the member screens and wires them to the main window. One container holds the search bar
 * above the document panel; the member view goes to the window separately, and the document panel
 * also becomes its document screen. The rest connects window keys, Escape, menu openings and
 * document warnings to the search bar and the prompter.
 */
#include "members/ui/MainFormMembers.h"

#include "foundation/Prompter.h"
#include "members/ui/DocumentPanel.h"
#include "members/ui/MemberViewPanel.h"
#include "members/ui/SearchBar.h"
#include "session/Session.h"
#include "session/ui/MainForm.h"

#include <QVBoxLayout>

namespace drav::ui {

MainFormMembers attachMemberScreens(MainForm& form, const MemberScreenContext& context)
{
    MainFormMembers screens;
    // Created without a parent; setSearchArea places it on the window.
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("searchArea"));
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    screens.searchBar = new SearchBar(context);
    screens.documents = new DocumentPanel(context.session.paths);
    screens.memberView = new MemberViewPanel;
    layout->addWidget(screens.searchBar);
    layout->addWidget(screens.documents);
    screens.searchBar->setMemberView(screens.memberView);
    screens.searchBar->setDocumentPanel(screens.documents);
    form.setSearchArea(area);
    form.setMemberView(screens.memberView);
    form.setDocumentScreen(screens.documents);

    SearchBar* bar = screens.searchBar;
    form.setSearchBarKeyHandler(
        [bar](int key, Qt::KeyboardModifiers modifiers) { return bar->handleMainKey(key, modifiers); });
    form.setEscapeHandler([bar] { return bar->closeOnEscape(); });
    // The cashier screen takes the member shown in the member view.
    bar->setCashierOpener([&form](const QString&) { form.openMenuEntry(0); });
    QObject::connect(bar, &SearchBar::kindChosen, &form,
        [&form](int position) { form.setRateMarkerShown(position == 2); });
    // Opening a menu entry first closes the search bar's result list.
    QObject::connect(&form, &MainForm::menuEntryOpening, bar, [bar] { bar->closeList(); });
    Prompter& prompter = context.prompter;
    // The prompter is captured by reference, which is why the context must outlive the window.
    QObject::connect(screens.documents, &DocumentPanel::warning, &form, [&prompter](const QString& text) {
        Prompter::Message message;
        message.text = text;
        prompter.showMessage(message);
    });
    return screens;
}

} // namespace drav::ui
