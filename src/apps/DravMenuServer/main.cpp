// The branch launcher: DravMenuServer on the data server, dravmenu (built with DRAV_LAUNCHER_CLIENT) on the
// branch's other PCs.
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Diagnostics.h"
#include "foundation/FileModes.h"
#include "foundation/MaintenanceLock.h"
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
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <memory>

namespace {

#ifdef DRAV_LAUNCHER_CLIENT
// The build flag picks the role and the name together; the name also keys the single-instance
// check, the diagnostics log and the application name, so the two builds never block each other on
// one PC.
constexpr drav::launcher::Role ProgramRole = drav::launcher::Role::Client;
constexpr char ProgramName[] = "dravmenu";
#else
constexpr drav::launcher::Role ProgramRole = drav::launcher::Role::Server;
constexpr char ProgramName[] = "DravMenuServer";
#endif

// Test-only mode (DRAVMENU_QUIT_AFTER_START set): every box the launcher puts up is written to standard
// output and answered with its escape button, and the window, once up and its first check done, writes its
// server and role lines and closes. It lets a test run the real program start to finish without a person.
bool quitAfterStart()
{
    return qEnvironmentVariableIsSet("DRAVMENU_QUIT_AFTER_START");
}

// Flushes after each line so a test reading standard output through a pipe sees every line as soon
// as it is written, not when the program ends.
void say(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void answerBoxesForTests(QApplication& app)
{
    // Parented to the application, the timer lives until the program ends and keeps polling every
    // 50 ms; it is never stopped.
    auto* timer = new QTimer(&app);
    timer->setInterval(50);
    // A window that slides out takes a while to close: it is written once and answered until it goes.
    auto answered = std::make_shared<QPointer<QDialog>>();
    QObject::connect(timer, &QTimer::timeout, &app, [answered] {
        // The active modal widget may be null or not a dialog, and a dialog may be hidden while it
        // closes; each of these cases waits for the next tick.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The QPointer turns null if the dialog it saw is deleted, so a new dialog later created
        // at the same address is still written once.
        if (*answered == dialog) {
            dialog->reject();
            return;
        }
        *answered = dialog;
        // The text is taken from a QMessageBox first, then from a child label named
        // "messageLabel", and otherwise from the window title.
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            say(QStringLiteral("box: ") + box->text());
        else if (auto* text = dialog->findChild<QLabel*>(QStringLiteral("messageLabel")))
            say(QStringLiteral("box: ") + text->text());
        else
            say(QStringLiteral("dialog: ") + dialog->windowTitle());
        dialog->reject();
    });
    timer->start();
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace drav;
    using namespace drav::launcher;
    // These three calls run before the QApplication is made.
    filemodes::restrictNewFiles();
    reportFileSizeLimitAsWriteError();
    paths::usePrivateRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ProgramName));

    // A second copy ends at once.
    SingleInstance instance(QString::fromLatin1(ProgramName));
    // A second copy returns 0, so a script that starts the launcher twice sees no error.
    if (!instance.acquire())
        return 0;
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Installed before any prompt can appear, so the first box of the run is already answered.
    if (quitAfterStart())
        answerBoxesForTests(app);

    Settings settings;
    SystemClock clock;
    drav::ui::DialogPrompter prompter(settings);
    SambaFolderSharing sharing;
    SystemdServiceControl services;
    const QString installRoot
        = paths::programFolders(QCoreApplication::applicationDirPath(), false).installRoot;

    diagnostics::start(installRoot, QString::fromLatin1(ProgramName));
    // Its destructor stops diagnostics on every return below, including the early ones.
    struct StopLog
    {
        ~StopLog() { diagnostics::stop(); }
    } stopLog;
    // While the server folder is being restored the launcher neither prepares it nor starts anything on it.
    if (const QString refusal = maintenance::startRefusal(settings.serverPath()); !refusal.isEmpty()) {
        prompter.messageBox(Prompter::Icon::Warning, refusal);
        return 0;
    }

    // Only the server build checks the service. A missing service is a warning, and the launcher
    // still starts.
    if (ProgramRole == Role::Server && !services.available()) {
        prompter.messageBox(Prompter::Icon::Warning,
            QStringLiteral("Warning!!! Morvane Download Service could not be started on this machine."));
    }

    StartupHooks hooks;
    // The prompter uses the setup window as parent while the window is open and goes back to no
    // parent afterwards. A cancelled window, or one that ends with an empty folder, gives nullopt.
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
        // A cancelled dialog returns an empty name, which becomes nullopt.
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
    // A refused startup ends the program quietly with 0, because runStartup has already told the
    // user why.
    if (!startup.proceed)
        return 0;

    launcher::ui::LauncherWindow window(startup.state, settings, prompter, services, clock,
        [](const QString& program, const QStringList& arguments) {
            // Started detached, so a program started from the launcher keeps running after the
            // launcher closes.
            return QProcess::startDetached(program, arguments);
        });
    prompter.setParentWidget(&window);
    window.show();
    if (quitAfterStart()) {
        auto reportAndClose = [&window] {
            say(QStringLiteral("window: ")
                + window.serverLineText().replace(QLatin1Char('\n'), QLatin1String(" / ")));
            say(QStringLiteral("role: ") + window.roleLineText());
            say(QStringLiteral("status: ")
                + window.statusText().replace(QLatin1Char('\n'), QLatin1String(" / ")));
            window.close();
        };
        // The server reports only after its first online check has finished. The queued connection
        // runs the report after the signal's other handlers. The client has no such check, so it
        // reports on the first turn of the event loop.
        if (ProgramRole == Role::Server)
            QObject::connect(&window.onlineChecker(), &OnlineChecker::finished, &window, reportAndClose,
                Qt::QueuedConnection);
        else
            QTimer::singleShot(0, &window, reportAndClose);
    }
    // The test-mode connection above is made before begin() is called.
    window.begin();
    return app.exec();
}
