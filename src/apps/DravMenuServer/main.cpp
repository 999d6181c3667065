// The branch launcher: DravMenuServer on the data server, dravmenu (built with DRAV_LAUNCHER_CLIENT) on the
// branch's other PCs.
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/FileModes.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/SingleInstance.h"
#include "foundation/ui/DialogPrompter.h"
#include "launcher/FolderSharing.h"
#include "launcher/LauncherStartup.h"
#include "launcher/ServerSetup.h"
#include "launcher/ServiceControl.h"
#include "launcher/ui/LauncherWindow.h"
#include "launcher/ui/ServerSetupWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QProcess>
#include <QUrl>

namespace {

#ifdef DRAV_LAUNCHER_CLIENT
constexpr drav::launcher::Role ProgramRole = drav::launcher::Role::Client;
constexpr char ProgramName[] = "dravmenu";
#else
constexpr drav::launcher::Role ProgramRole = drav::launcher::Role::Server;
constexpr char ProgramName[] = "DravMenuServer";
#endif

} // namespace

int main(int argc, char* argv[])
{
    using namespace drav;
    using namespace drav::launcher;
    filemodes::restrictNewFiles();
    reportFileSizeLimitAsWriteError();
    paths::usePrivateRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ProgramName));

    // A second copy ends at once.
    SingleInstance instance(QString::fromLatin1(ProgramName));
    if (!instance.acquire())
        return 0;
    QApplication::setStyle(QStringLiteral("Fusion"));

    Settings settings;
    SystemClock clock;
    drav::ui::DialogPrompter prompter(settings);
    SambaFolderSharing sharing;
    SystemdServiceControl services;
    const QString installRoot
        = paths::programFolders(QCoreApplication::applicationDirPath(), false).installRoot;

    if (ProgramRole == Role::Server && !services.available()) {
        prompter.messageBox(Prompter::Icon::Warning,
            QStringLiteral("Warning!!! Morvane Download Service could not be started on this machine."));
    }

    StartupHooks hooks;
    hooks.serverSetup = [&](const QString& branch) -> std::optional<QString> {
        launcher::ui::ServerSetupWindow window(
            machineDriveChoices(), installRoot, branch, clock.today().year(), settings, prompter, sharing);
        prompter.setParentWidget(&window);
        const int answer = window.exec();
        prompter.setParentWidget(nullptr);
        if (answer != QDialog::Accepted || window.serverFolder().isEmpty())
            return std::nullopt;
        return window.serverFolder();
    };
    hooks.chooseBranchFile = []() -> std::optional<QString> {
        const QString file = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Open Latest Branch File"),
            QString(), QStringLiteral("Branch Files (holvard.exe) (holvard*.exe)"));
        if (file.isEmpty())
            return std::nullopt;
        return file;
    };
    hooks.openAddress = [](const QString& address) {
        if (!address.isEmpty())
            QDesktopServices::openUrl(QUrl::fromUserInput(address));
    };

    const StartupOutcome startup
        = runStartup(ProgramRole, installRoot, settings, prompter, sharing, clock, hooks);
    if (!startup.proceed)
        return 0;

    launcher::ui::LauncherWindow window(startup.state, settings, prompter, services, clock,
        [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        });
    prompter.setParentWidget(&window);
    window.show();
    window.begin();
    return app.exec();
}
