// Dravenle, the main program: the branch back-office. The command line is empty on a branch PC and
// "ONLINE" at the company's central site.
#include "agents/CurlFtpClient.h"
#include "agents/FtpTimeouts.h"
#include "chat/FtpChatSender.h"
#include "chat/ui/ChatScreens.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/FileModes.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/SingleInstance.h"
#include "foundation/report/ReportWorkFolder.h"
#include "foundation/ui/DialogPrompter.h"
#include "foundation/ui/FocusHighlight.h"
#include "members/RecordingAlertSender.h"
#include "members/ui/MainFormMembers.h"
#include "payments/ui/CashierScreens.h"
#include "session/MainShell.h"
#include "session/SoundzSpeaker.h"
#include "session/StartupSequence.h"
#include "session/Voice.h"
#include "session/ui/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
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
    drav::StartupState startup = drav::runStartup(settings, folders, commandLine, drav::systemRoller());

    drav::SoundzSpeaker speaker(folders.programFolder);
    drav::Voice voice(speaker, startup.voiceOn);
    drav::ui::DialogPrompter prompter(settings);
    drav::ui::FocusHighlight::install();

    drav::MainShell shell(settings, prompter, clock, voice, std::move(startup), drav::systemRoller());
    drav::ui::MainForm form(shell, settings, prompter, clock, voice);
    prompter.setParentWidget(&form);
    // The search bar and the member view. Deletion alerts are kept, not sent, until there is an SMS client.
    drav::RecordingAlertSender alerts;
    const drav::ui::MemberScreenContext members { shell.session(), settings, clock, prompter, alerts };
    drav::ui::attachMemberScreens(form, members);
    // The cashier's area works on a private copy of the report database, made when it first opens.
    std::unique_ptr<drav::report::ReportWorkFolder> cashierWork;
    drav::ui::attachCashierScreens(
        form, shell.session(), settings, clock, prompter, shell.startup().folders.programFolder, [&] {
            if (!cashierWork)
                cashierWork
                    = std::make_unique<drav::report::ReportWorkFolder>(shell.startup().folders.dummyFolder());
            return cashierWork->reportDatabase();
        });
    // The chat room: a branch's messages go to the company by FTP, each file written in a private folder
    // first.
    QTemporaryDir chatWork(QDir::tempPath() + QStringLiteral("/dravenle-chat-XXXXXX"));
    const drav::agents::FtpTimeouts timeouts = drav::agents::FtpTimeouts::fromSettings(settings);
    auto chatSender = std::make_unique<drav::chat::FtpChatSender>(
        settings, [timeouts] { return std::make_unique<drav::agents::CurlFtpClient>(timeouts); },
        chatWork.path());
    new drav::ui::ChatScreens(form, shell.session(), settings, prompter, clock, voice, std::move(chatSender),
        shell.startup().folders);
    // The window covers the screen's available area (without panels), also where no window manager
    // maximises it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    return app.exec();
}
