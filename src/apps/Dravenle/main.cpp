// Dravenle, the main program: the branch back-office. The command line is empty on a branch PC and
// "ONLINE" at the company's central site.
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/FileModes.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/SingleInstance.h"
#include "foundation/ui/DialogPrompter.h"
#include "foundation/ui/FocusHighlight.h"
#include "members/ui/MainFormMembers.h"
#include "messaging/CurlSmsGateway.h"
#include "messaging/GatewayAlertSender.h"
#include "messaging/ui/MainFormMessaging.h"
#include "messaging/ui/WaitCursorGateway.h"
#include "session/MainShell.h"
#include "session/SoundzSpeaker.h"
#include "session/StartupSequence.h"
#include "session/Voice.h"
#include "session/ui/MainForm.h"

#include <QApplication>
#include <QScreen>
#include <QStringList>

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
    // The search bar and the member view. Deletion alerts go out through the SMS gateway of the settings.
    drav::CurlSmsGateway smsClient(drav::SmsGatewayConfig::fromSettings(settings));
    drav::ui::WaitCursorGateway gateway(smsClient);
    drav::GatewayAlertSender alerts(gateway, settings);
    const drav::ui::MemberScreenContext members { shell.session(), settings, clock, prompter, alerts };
    const drav::ui::MainFormMembers memberScreens = drav::ui::attachMemberScreens(form, members);
    // The past-due list (menu entry 3) and the SMS screen of the member view.
    const drav::ui::MessagingScreenContext messaging { shell.session(), settings, clock, prompter, gateway,
        folders.dummyFolder() };
    drav::ui::attachMessagingScreens(form, memberScreens.memberView, messaging);
    // The window covers the screen's available area (without panels), also where no window manager
    // maximises it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    return app.exec();
}
