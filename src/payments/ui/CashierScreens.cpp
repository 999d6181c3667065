#include "payments/ui/CashierScreens.h"

#include "foundation/DbError.h"
#include "foundation/Prompter.h"
#include "payments/ui/PayForm.h"
#include "session/MenuEntries.h"
#include "session/ui/MainForm.h"

namespace drav::ui {

void attachCashierScreens(MainForm& form, const Session& session, Settings& settings, const Clock& clock,
    Prompter& prompter, std::function<QString()> reportDatabase)
{
    form.setMenuEntryScreen(
        menuentry::Cashier, [&form, &session, &settings, &clock, &prompter, reportDatabase] {
            QString database;
            try {
                database = reportDatabase();
            } catch (const DbError& e) {
                prompter.messageBox(Prompter::Icon::Warning, e.message());
                return;
            }
            PayForm screen(CashierScreenContext { session, settings, clock, prompter, database }, &form);
            screen.exec();
        });
}

} // namespace drav::ui
