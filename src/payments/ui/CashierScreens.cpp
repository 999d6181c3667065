/*
 * Registers the cashier's screen and the credit-management screen on the main window's menu
 * entries. Each registration stores a lambda that runs when the entry opens: it fetches the report
 * database, builds a report runner and a modal screen over a shared context, and runs the screen.
 * The cashier opener returned here shares a preselected member code with its lambda, so the
 * opener's choice reaches only the screen it opens.
 */
#include "payments/ui/CashierScreens.h"

#include "foundation/DbError.h"
#include "foundation/Prompter.h"
#include "foundation/report/ui/GuiReportRunner.h"
#include "payments/ui/ApproveForm.h"
#include "payments/ui/PayForm.h"
#include "session/MenuEntries.h"
#include "session/ui/MainForm.h"

#include <memory>
#include <utility>

namespace drav::ui {

CashierOpener attachCashierScreens(MainForm& form, const Session& session, Settings& settings,
    const Clock& clock, Prompter& prompter, QString programFolder, std::function<QString()> reportDatabase,
    CashierHooks hooks)
{
    // The member the next opening selects: set by the member view's option for that one opening only.
    auto preselected = std::make_shared<QString>();
    form.setMenuEntryScreen(menuentry::Cashier,
        [&form, &session, &settings, &clock, &prompter, programFolder, reportDatabase, preselected, hooks] {
            // The code is taken and cleared at once, so a later opening from F3 or the icon starts
            // with no member chosen.
            const QString memberCode = std::exchange(*preselected, QString());
            QString database;
            // If the report database fails, its message is shown and the screen does not open.
            try {
                database = reportDatabase();
            } catch (const DbError& e) {
                prompter.messageBox(Prompter::Icon::Warning, e.message());
                return;
            }
            // The runner lives on this stack frame, so it exists only while the modal screen runs.
            report::GuiReportRunner runner(&prompter, &form);
            PayForm screen(CashierScreenContext { session, settings, clock, prompter, database, programFolder,
                               &runner, hooks },
                &form);
            if (!memberCode.isEmpty())
                screen.preselect(memberCode);
            screen.exec();
            // After the screen closes, any chat text it gathered goes to the hook, when one was
            // given.
            if (hooks.placeInChat && !screen.chatText().isEmpty())
                hooks.placeInChat(screen.chatText());
        });
    // The shared pointer is captured by copy, so the code stays reachable from both this opener
    // and the screen lambda.
    return [&form, preselected](const QString& memberCode) {
        *preselected = memberCode;
        form.openMenuEntry(menuentry::Cashier);
        // Refused or closed, the choice does not outlive this opening.
        preselected->clear();
    };
}

void attachApprovalScreen(MainForm& form, const Session& session, Settings& settings, const Clock& clock,
    Prompter& prompter, QString programFolder, std::function<QString()> reportDatabase,
    std::function<QString()> shownMember)
{
    form.setMenuEntryScreen(menuentry::CreditManagement,
        [&form, &session, &settings, &clock, &prompter, programFolder, reportDatabase, shownMember] {
            QString database;
            try {
                database = reportDatabase();
            } catch (const DbError& e) {
                prompter.messageBox(Prompter::Icon::Warning, e.message());
                return;
            }
            report::GuiReportRunner runner(&prompter, &form);
            const CashierScreenContext context { session, settings, clock, prompter, database, programFolder,
                &runner };
            // With no shownMember function the screen gets an empty code, and so is not limited to
            // one member.
            ApproveForm screen(context, shownMember ? shownMember() : QString(), &form);
            screen.exec();
        });
}

} // namespace drav::ui
