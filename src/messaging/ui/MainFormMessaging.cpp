/*
 * Wires the SMS screens into the main window and the cashier's area. Each opening builds a fresh
 * SmsAlertDispatch from placeOf, which reads the session's paths, branch and user at that moment.
 * It then prepares an AlertContext and runs SmsForm modally over it, and reads the send's result
 * text back from that context after exec returns. A DbError raised anywhere during an opening is
 * caught and shown as a warning, so callers only ever get an empty result for it.
 */
#include "messaging/ui/MainFormMessaging.h"

#include "foundation/Clock.h"
#include "foundation/DbError.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/report/ReportWorkFolder.h"
#include "members/ui/MemberViewPanel.h"
#include "messaging/AlertContext.h"
#include "messaging/SmsAlerts.h"
#include "messaging/SmsCounter.h"
#include "messaging/ui/PastDueForm.h"
#include "messaging/ui/SmsForm.h"
#include "session/MenuEntries.h"
#include "session/Session.h"
#include "session/ui/MainForm.h"

#include <QApplication>
#include <memory>

using namespace Qt::StringLiterals;

namespace drav::ui {

namespace {

// The private report database of the SMS screens, made on first use and kept for the program's run.
QString reportDatabase(const MessagingScreenContext& context)
{
    // Static, so the first call's dummyFolder makes the work folder, and every later call returns
    // that same database whatever context it is given.
    static std::unique_ptr<report::ReportWorkFolder> work;
    if (!work)
        work = std::make_unique<report::ReportWorkFolder>(context.dummyFolder);
    return work->reportDatabase();
}

// Gathers the files, counter path, account code, encoder and branch for one dispatch;
// reportDatabase may create the private work folder on its first call.
SmsAlertPlace placeOf(const MessagingScreenContext& context)
{
    SmsAlertPlace place;
    const Session& s = context.session;
    place.files.transactionDatabase = s.paths.transactionDatabase;
    place.files.libraryDatabase = s.paths.libraryDatabase;
    place.files.reportDatabase = reportDatabase(context);
    place.smsDatabase = s.paths.smsDatabase;
    // The counter is the SmsCount file under the server folder's layout; smsSentToday in
    // cashierSmsHooks reads the same path.
    place.counterFile
        = paths::ServerLayout(s.paths.serverFolder).holvardFile(paths::text(paths::name::SmsCount));
    place.accountCode = context.settings.smsAccountCode();
    place.encoder = s.userName;
    place.branch = s.activeBranch;
    return place;
}

} // namespace

QString openSmsScreenForMember(QWidget* parent, const MessagingScreenContext& context, const QString& idNo)
{
    try {
        SmsAlertDispatch dispatch(context.gateway, context.settings, context.clock, placeOf(context));
        // prepareMemberAlert yields either a context or a refusal text; a refusal is shown as a
        // plain message and no screen opens.
        const AlertOpening opening = prepareMemberAlert(dispatch.place(), idNo, context.clock.now().date());
        if (!opening.context) {
            Prompter::Message message;
            message.text = opening.refusal;
            context.prompter.showMessage(message);
            return {};
        }
        // A local copy, so the form writes resultText into it rather than into opening.
        AlertContext alert = *opening.context;
        // Only Developer level or above is passed as mayEdit, which SmsForm uses to unlock the
        // message box.
        SmsForm form(alert, dispatch, context.session.accessLevel().atLeast(AccessLevel::Developer),
            context.settings, context.prompter, parent);
        form.exec();
        // An empty resultText means the screen closed without a send, so no information box
        // appears.
        if (!alert.resultText.isEmpty())
            context.prompter.messageBox(Prompter::Icon::Information, alert.resultText);
        return alert.resultText;
    } catch (const DbError& e) {
        context.prompter.messageBox(Prompter::Icon::Warning, e.message());
        return {};
    }
}

QString openSmsScreenForCashier(
    QWidget* parent, const MessagingScreenContext& context, const CashierAlertRequest& request)
{
    try {
        SmsAlertDispatch dispatch(context.gateway, context.settings, context.clock, placeOf(context));
        // prepareCashierAlert is handed the prompter, so an empty result here returns without
        // showing a message of its own.
        std::optional<AlertContext> alert
            = prepareCashierAlert(dispatch.place(), request, context.prompter, context.clock.now().date());
        if (!alert)
            return {};
        SmsForm form(*alert, dispatch, context.session.accessLevel().atLeast(AccessLevel::Developer),
            context.settings, context.prompter, parent);
        form.exec();
        if (!alert->resultText.isEmpty())
            context.prompter.messageBox(Prompter::Icon::Information, alert->resultText);
        return alert->resultText;
    } catch (const DbError& e) {
        context.prompter.messageBox(Prompter::Icon::Warning, e.message());
        return {};
    }
}

void attachMessagingScreens(
    MainForm& form, MemberViewPanel* memberView, const MessagingScreenContext& context)
{
    // The lambda holds a copy of the context struct, whose references still point at the caller's
    // objects; each menu click makes a new dispatch and a new PastDueForm.
    form.setMenuEntryScreen(menuentry::PastDues, [&form, context] {
        try {
            SmsAlertDispatch dispatch(context.gateway, context.settings, context.clock, placeOf(context));
            PastDueForm screen(
                dispatch, context.clock, context.session.level, context.settings, context.prompter, &form);
            screen.exec();
        } catch (const DbError& e) {
            context.prompter.messageBox(Prompter::Icon::Warning, e.message());
        }
    });
    // Without a member view, only the past-due menu entry is attached.
    if (memberView)
        QObject::connect(memberView, &MemberViewPanel::smsRequested, &form,
            [&form, context](const QString& code) { openSmsScreenForMember(&form, context, code); });
}

CashierSmsHooks cashierSmsHooks(MainForm& form, const MessagingScreenContext& context)
{
    CashierSmsHooks hooks;
    // Both hooks capture context by reference, so the caller's context object itself has to live
    // as long as the hooks are used.
    hooks.openSms = [&form, &context](const MemberAccountView& view) {
        openSmsScreenForCashier(&form, context, cashierAlertRequest(view));
    };
    hooks.smsSentToday = [&context] {
        const paths::ServerLayout server(context.session.paths.serverFolder);
        // Reads the counter file that placeOf gives each dispatch, for today's date from the
        // clock.
        return CountSentToday(server.holvardFile(paths::text(paths::name::SmsCount)), context.settings,
            context.clock.today(), false);
    };
    return hooks;
}

} // namespace drav::ui
