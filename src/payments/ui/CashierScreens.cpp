#include "payments/ui/CashierScreens.h"

#include "foundation/DbError.h"
#include "foundation/Prompter.h"
#include "foundation/report/ui/GuiReportRunner.h"
#include "payments/ui/PayForm.h"
#include "session/MenuEntries.h"
#include "session/ui/MainForm.h"

namespace drav::ui {

void attachCashierScreens(MainForm& form, const Session& session, Settings& settings, const Clock& clock,
    Prompter& prompter, QString programFolder, std::function<QString()> reportDatabase)
{
    form.setMenuEntryScreen(
        menuentry::Cashier, [&form, &session, &settings, &clock, &prompter, programFolder, reportDatabase] {
            QString database;
            try {
                database = reportDatabase();
            } catch (const DbError& e) {
                prompter.messageBox(Prompter::Icon::Warning, e.message());
                return;
            }
            report::GuiReportRunner runner(&prompter, &form);
            PayForm screen(
                CashierScreenContext { session, settings, clock, prompter, database, programFolder, &runner },
                &form);
            screen.exec();
        });
}

} // namespace drav::ui
