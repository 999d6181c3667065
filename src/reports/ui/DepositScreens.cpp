/*
 * Opens the expenses and deposits screen modally and shows a DbError from building or running it
 * as a warning. A cashier route asks DepositDesk for a refusal first, and a main-menu route is
 * bound to the Expenses entry.
 */
#include "reports/ui/DepositScreens.h"

#include "foundation/DbError.h"
#include "foundation/Prompter.h"
#include "reports/DepositDesk.h"
#include "session/MenuEntries.h"
#include "session/ui/MainForm.h"

namespace drav::ui {

void openDepositScreen(QWidget* parent, const DepositScreenContext& context)
{
    try {
        DepForm screen(context, parent);
        screen.exec();
    } catch (const DbError& e) {
        context.prompter.messageBox(Prompter::Icon::Warning, e.message());
    }
}

bool openDepositScreenFromCashier(QWidget* parent, const DepositScreenContext& context)
{
    if (const std::optional<QString> refusal = DepositDesk::outletRefusal(context.session)) {
        context.prompter.messageBox(Prompter::Icon::Information, *refusal);
        return false;
    }
    openDepositScreen(parent, context);
    return true;
}

void attachDepositScreen(MainForm& form, const DepositScreenContext& context)
{
    // The context is copied into the callback, but the references inside it still point at the
    // caller's objects.
    form.setMenuEntryScreen(menuentry::Expenses, [&form, context] { openDepositScreen(&form, context); });
}

} // namespace drav::ui
