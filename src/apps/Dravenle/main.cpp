// Dravenle, the main program: the branch back-office. The command line is empty on a branch PC and
// "ONLINE" at the company's central site.
#include "cashier/TraAccountComputation.h"
#include "chat/ui/ChatScreens.h"
#include "documents/ui/DocumentScreen.h"
#include "documents/ui/MainFormDocuments.h"
#include "documents/ui/ScreenDocumentPrinter.h"
#include "exchange/ui/ExchangeScreens.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Diagnostics.h"
#include "foundation/FileModes.h"
#include "foundation/MaintenanceLock.h"
#include "foundation/Paths.h"
#include "foundation/ProgramRegistration.h"
#include "foundation/Settings.h"
#include "foundation/SingleInstance.h"
#include "foundation/report/ReportWorkFolder.h"
#include "foundation/report/ui/GuiReportRunner.h"
#include "foundation/ui/DialogPrompter.h"
#include "foundation/ui/FocusHighlight.h"
#include "library/ui/LibrarySetupForm.h"
#include "members/ui/MainFormMembers.h"
#include "members/ui/MemberViewPanel.h"
#include "members/ui/SearchBar.h"
#include "messaging/CurlSmsGateway.h"
#include "messaging/GatewayAlertSender.h"
#include "messaging/ui/MainFormMessaging.h"
#include "messaging/ui/WaitCursorGateway.h"
#include "payments/ui/CashierScreens.h"
#include "reports/ItemTracePrint.h"
#include "reports/ReportCatalogue.h"
#include "reports/ui/DepositScreens.h"
#include "reports/ui/SystemReportsAttach.h"
#include "session/MainShell.h"
#include "session/MenuEntries.h"
#include "session/SoundzSpeaker.h"
#include "session/StartupSequence.h"
#include "session/Voice.h"
#include "session/ui/MainForm.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <memory>

int main(int argc, char* argv[])
{
    drav::filemodes::restrictNewFiles();
    drav::reportFileSizeLimitAsWriteError();
    // Started over ssh or from a script there is no runtime folder; a private one keeps Qt quiet.
    drav::paths::usePrivateRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dravenle"));

    // 1. One copy per PC and user: a second one ends at once, without a word.
    drav::SingleInstance instance(QStringLiteral("Dravenle"));
    if (!instance.acquire())
        return 0;

    QApplication::setStyle(QStringLiteral("Fusion"));
    const QString commandLine = app.arguments().mid(1).join(QLatin1Char(' '));

    drav::Settings settings;
    drav::SystemClock clock;
    const drav::paths::ProgramFolders folders
        = drav::paths::programFolders(QCoreApplication::applicationDirPath(), true);
    drav::diagnostics::start(folders.installRoot, QStringLiteral("Dravenle"));
    struct StopLog
    {
        ~StopLog() { drav::diagnostics::stop(); }
    } stopLog;
    drav::StartupState startup = drav::runStartup(settings, folders, commandLine, drav::systemRoller());

    drav::SoundzSpeaker speaker(folders.programFolder);
    drav::Voice voice(speaker, startup.voiceOn);
    drav::ui::DialogPrompter prompter(settings);
    // No start while the server folder is being restored; otherwise a restore sees this program running.
    const QString serverFolder = startup.session.paths.serverFolder;
    if (const QString refusal = drav::maintenance::startRefusal(serverFolder); !refusal.isEmpty()) {
        drav::diagnostics::note(QStringLiteral("start refused: the server folder is locked for maintenance"));
        prompter.messageBox(drav::Prompter::Icon::Warning, refusal);
        return 1;
    }
    drav::maintenance::ProgramRegistration registration(serverFolder, QStringLiteral("Dravenle"));
    drav::ui::FocusHighlight::install();

    drav::MainShell shell(settings, prompter, clock, voice, std::move(startup), drav::systemRoller());
    drav::ui::MainForm form(shell, settings, prompter, clock, voice);
    prompter.setParentWidget(&form);
    // The search bar and the member view. Deletion alerts go out through the SMS gateway of the settings.
    drav::CurlSmsGateway smsClient(drav::SmsGatewayConfig::fromSettings(settings));
    drav::ui::WaitCursorGateway gateway(smsClient);
    drav::GatewayAlertSender alerts(gateway, settings);
    const drav::ui::MemberScreenContext members { shell.session(), settings, clock, prompter, alerts };
    const drav::ui::MainFormMembers memberScreens = drav::ui::attachMemberScreens(form, members);
    // One private copy of the report database serves the cashier's area and the document screen; the work
    // folder makes it once, when it is first asked for.
    drav::report::ReportWorkFolder work(folders.dummyFolder());
    // The cashier's area opens the SMS screen for the member shown and counts the day's messages in its menu.
    const drav::ui::MessagingScreenContext messaging { shell.session(), settings, clock, prompter, gateway,
        folders.dummyFolder() };
    drav::ui::CashierHooks cashierHooks;
    const drav::ui::CashierSmsHooks sms = drav::ui::cashierSmsHooks(form, messaging);
    cashierHooks.openSms = sms.openSms;
    cashierHooks.smsSentToday = sms.smsSentToday;
    // The cashier's other reports and deposits entry reach screens attached further down.
    drav::ui::ReportCatalogueOpener openReports;
    cashierHooks.otherReports = [&openReports] {
        if (openReports)
            openReports(drav::cashierReports());
    };
    std::function<void()> openDeposits;
    cashierHooks.deposits = [&openDeposits] {
        if (openDeposits)
            openDeposits();
    };
    // A question about the member shown waits in the chat box once the cashier's area has closed.
    drav::ui::ChatScreens* chatScreens = nullptr;
    cashierHooks.placeInChat = [&chatScreens](const QString& text) {
        if (chatScreens)
            chatScreens->placeText(text);
    };
    // The Utilities menu's library, document, override and user database files, chosen with the file dialogs.
    drav::ui::DialogFileChooser exchangeFiles(&form);
    cashierHooks.exchangeEntries = [&](QMenu& utilities, int) {
        drav::ui::addExchangeEntries(
            utilities, { shell.session(), settings, clock, prompter, exchangeFiles, folders.programFolder });
    };
    const drav::ui::CashierOpener openCashier = drav::ui::attachCashierScreens(
        form, shell.session(), settings, clock, prompter, shell.startup().folders.programFolder,
        [&work] { return work.reportDatabase(); }, cashierHooks);
    // The member view's cashier option opens the cashier's area on the member shown.
    memberScreens.searchBar->setCashierOpener(openCashier);
    // Approval printing opens for the member the member view shows, if any.
    drav::ui::attachApprovalScreen(
        form, shell.session(), settings, clock, prompter, shell.startup().folders.programFolder,
        [&work] { return work.reportDatabase(); },
        [&memberScreens] {
            const drav::ui::MemberViewPanel* view = memberScreens.memberView;
            return view && view->isVisible() ? view->shownCode() : QString();
        });
    // The chat room: a branch's messages go to the company by FTP.
    chatScreens = drav::ui::attachChatScreens(
        form, shell.session(), settings, prompter, clock, voice, shell.startup().folders);

    // The document screen: prints go through the preview window or the printer; a T.R.A.'s submission runs
    // the member's account computation on the files of the login of the moment.
    drav::report::GuiReportRunner runner(&prompter, &form);
    // Menu entry 7: the expenses and deposits with the month's cash management report.
    const drav::ui::DepositScreenContext deposits { shell.session(), settings, clock, prompter, runner,
        folders.programFolder, [&work] { return work.reportDatabase(); } };
    drav::ui::attachDepositScreen(form, deposits);
    openDeposits = [&form, &deposits] { drav::ui::openDepositScreenFromCashier(&form, deposits); };
    drav::PrintContext print;
    print.runner = &runner;
    print.prompter = &prompter;
    print.programFolder = folders.programFolder;
    try {
        print.reportDatabase = work.reportDatabase();
    } catch (const drav::DbError& error) {
        qWarning().noquote() << error.message();
    }
    drav::ui::ScreenDocumentPrinter printer(shell.session(), settings, print);
    drav::SessionAccountComputations accounts(settings, clock);
    drav::ui::DocumentScreenContext documents { shell.session(), settings, clock, prompter, alerts, printer,
        {}, {}, {} };
    documents.accounts = [&]() -> drav::AccountComputation* {
        return accounts.forSession(shell.session(), print.reportDatabase);
    };
    documents.refreshCashMonitor = [&form] { form.refreshCashMonitor(); };
    // The item trace of a line's quantity: the year to date at the branch's outlet, in the preview window.
    documents.traceItem = [&](const QString& itemCode) {
        const drav::Session& session = shell.session();
        drav::PrintContext context = print;
        context.versionText = session.versionText;
        drav::printItemTrace(context,
            { session.paths.transactionDatabase, session.paths.libraryDatabase, print.reportDatabase },
            session.areaCode, itemCode, clock.today());
    };
    // The documents the purchasing department sent, imported through the Utilities menu.
    documents.importedDocuments
        = drav::paths::join(folders.dummyFolder(), drav::paths::text(drav::paths::name::StrPortDatabase));
    drav::ui::attachDocumentScreen(form, memberScreens, documents);
    // The past-due list (menu entry 3) and the SMS screen of the member view.
    drav::ui::attachMessagingScreens(form, memberScreens.memberView, messaging);
    // The report catalogue (menu entry 4) prepares its reports in the same private report database.
    openReports = drav::ui::attachReportScreens(form, shell.session(), settings, clock, prompter,
        folders.programFolder, [&work] { return work.reportDatabase(); });
    // The library setup (menu entry 6) on the files of the login of the moment.
    form.setMenuEntryScreen(drav::menuentry::LibrarySetup, [&] {
        const drav::Session& session = shell.session();
        drav::ui::openLibrarySetup(&form, session.paths.libraryDatabase, session.paths.transactionDatabase,
            { session.level, session.masterAccount }, settings, prompter);
    });
    // The window covers the screen's available area (without panels), also where no window manager
    // maximises it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    return app.exec();
}
