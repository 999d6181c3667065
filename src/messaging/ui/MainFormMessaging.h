#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace drav {
class Clock;
class Prompter;
class Settings;
class SmsGateway;
struct CashierAlertRequest;
struct MemberAccountView;
struct Session;
} // namespace drav

namespace drav::ui {

class MainForm;
class MemberViewPanel;

// What the SMS screens work with. The session is read at every opening, so a new login or a branch change
// is followed; dummyFolder is the program folder's, whose report database the screens copy privately.
struct MessagingScreenContext
{
    const Session& session;
    Settings& settings;
    const Clock& clock;
    Prompter& prompter;
    SmsGateway& gateway;
    QString dummyFolder;
};

// Plugs the past-due list into its menu entry and the SMS screen into the member view's link. The context
// must outlive the window.
void attachMessagingScreens(
    MainForm& form, MemberViewPanel* memberView, const MessagingScreenContext& context);

// The SMS screen for a member of the member view, as of today; refusals and the send's result go to the
// prompter. Returns the result text of the send (empty when nothing was sent).
QString openSmsScreenForMember(QWidget* parent, const MessagingScreenContext& context, const QString& idNo);

// The SMS screen for the cashier's displayed member, with the dues the cashier's area shows (the question
// to view the history only when nothing is due); returns the result text of the send.
QString openSmsScreenForCashier(
    QWidget* parent, const MessagingScreenContext& context, const CashierAlertRequest& request);

// What the cashier's area asks of the SMS screens: the SMS screen for the member it shows (with that
// member's dues), and the day's count of sent alerts read without counting, for its SMS menu.
struct CashierSmsHooks
{
    std::function<void(const MemberAccountView& view)> openSms;
    std::function<QString()> smsSentToday;
};
CashierSmsHooks cashierSmsHooks(MainForm& form, const MessagingScreenContext& context);

} // namespace drav::ui
