// Renders the main program's shell screens to PNG files, as a person sees them, for the documentation:
//
//   DRAVENLE_CONFIG_DIR=<temp> DRAVCTL_PASSWORD=<pw> QT_QPA_PLATFORM=offscreen
//       render_shell_screens <server folder made by "dravctl init --demo"> <output folder>
//
// The screens are real widgets over the demo server folder; dialogs are drawn over the main window where
// they would appear.
#include "foundation/Clock.h"
#include "foundation/DatabasePaths.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/ui/FocusHighlight.h"
#include "foundation/ui/MessageWindow.h"
#include "foundation/ui/WindowConventions.h"
#include "library/ui/BranchYearForm.h"
#include "session/BranchChooser.h"
#include "session/LoginMessages.h"
#include "session/MainShell.h"
#include "session/PasswordEditor.h"
#include "session/Speaker.h"
#include "session/SystemOptionsEditor.h"
#include "session/UserAdministration.h"
#include "session/Voice.h"
#include "session/ui/IconsForm.h"
#include "session/ui/MainForm.h"
#include "session/ui/MyUserForm.h"
#include "session/ui/OptionForm.h"
#include "session/ui/SuperForm.h"
#include "session/ui/SupervisorForm.h"
#include "support/ScreenRender.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTextStream>

using namespace drav;

int main(int argc, char* argv[])
{
    // Called before QApplication is made; offscreen rendering gets a 1280x800 screen.
    test::useOffscreenDisplay(QSize(1280, 800));
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Exits with 2 on too few arguments, 1 when login fails or any PNG can't be saved, and 0
    // otherwise.
    if (argc < 3) {
        QTextStream(stderr) << "usage: render_shell_screens SERVER_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    // The server folder gets a trailing separator before it goes into Settings.
    const QString server = paths::withTrailingSeparator(QString::fromLocal8Bit(argv[1]));
    const QString output = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(output);

    Settings settings;
    settings.setServerPath(server);
    SystemClock clock;
    test::ScriptedPrompter prompter;
    test::SilentSpeaker speaker;
    Voice voice(speaker, false);
    ui::FocusHighlight::install();
    // With animation off, each window is already in its final state when it is captured.
    ui::WindowConventions::setAnimate(false);

    const paths::ProgramFolders folders = paths::programFolders(QCoreApplication::applicationDirPath(), true);
    MainShell shell(
        settings, prompter, clock, voice, runStartup(settings, folders, QString(), systemRoller()),
        [](int, int) { return 5; }, [](const QString&, const QString&) { return false; });
    ui::MainForm form(shell, settings, prompter, clock, voice);
    test::OwnBranchChooser branch;
    form.setBranchChooser(&branch);
    form.resize(1200, 760);
    form.show();
    // settle runs after each show or change so the widgets are laid out and painted before they
    // are captured.
    test::settle();
    // Focus plus a typed user name make login.png show a filled-in box with its focus highlight.
    form.userNameBox()->setFocus();
    form.userNameBox()->setText(QStringLiteral("ADMIN1"));
    test::settle();
    // ok gathers every save result with &=, so one failed PNG makes the exit code 1 while the
    // remaining pictures are still written.
    bool ok = test::savePng(test::compose(&form, nullptr, true), output, QStringLiteral("login.png"));

    ui::BranchYearForm branches(shell.session().paths.dataPath, QStringLiteral("MAIN"),
        QString::number(clock.today().year()), programVersionText(), settings, prompter, clock, &form);
    branches.show();
    test::settle();
    ok &= test::savePng(test::compose(&form, &branches, true), output, QStringLiteral("branch-and-year.png"));
    branches.hide();

    // Logs in with the DRAVCTL_PASSWORD value; if that fails, the prompter's shown messages are
    // printed joined by '|' and no further screens are rendered.
    const QString password = qEnvironmentVariable("DRAVCTL_PASSWORD");
    form.passwordBox()->setText(password);
    form.login();
    test::settle();
    if (!shell.loggedIn()) {
        QTextStream(stderr) << "login failed: " << prompter.shown.join(QLatin1Char('|')) << '\n';
        return 1;
    }
    ok &= test::savePng(test::compose(&form, nullptr, true), output, QStringLiteral("main-window.png"));

    ui::IconsForm icons(form.shownEntries(), shell.printer(), settings, prompter, &form);
    icons.show();
    test::settle();
    icons.highlight(9);
    test::settle();
    // The window keeps the size it gives itself: half the screen wide, the screen's height less a margin.
    ok &= test::savePng(test::compose(&form, &icons, false), output, QStringLiteral("shortcuts.png"));
    icons.hide();

    // The user list as the master account sees it once unlocked (DRAVCTL_MASTER_PASSWORD, as for
    // "dravctl init"); without it the list stays under its cover.
    UserAdministration admin(shell.session(), settings, prompter, clock);
    ui::SupervisorForm users(admin, shell.session().userName, settings, prompter, &form);
    users.show();
    test::settle();
    // The user list is captured once before any unlocking and once after.
    ok &= test::savePng(
        test::compose(&form, &users, true), output, QStringLiteral("user-administration-locked.png"));
    const QString master = qEnvironmentVariable("DRAVCTL_MASTER_PASSWORD");
    // Only when DRAVCTL_MASTER_PASSWORD is set does it sign in as MORVANE and select row 2;
    // otherwise user-administration.png is taken without unlocking.
    if (!master.isEmpty()) {
        users.userNameBox()->setText(QStringLiteral("MORVANE"));
        users.currentPasswordBox()->setText(master);
        users.administratorAccess();
        users.selectRow(2);
    }
    users.show();
    test::settle();
    ok &= test::savePng(
        test::compose(&form, &users, true), output, QStringLiteral("user-administration.png"));
    // Each dialog is hidden once captured, so the next picture shows only its own dialog over the
    // main window.
    users.hide();

    PasswordEditor passwords(shell.session(), prompter);
    ui::MyUserForm passwordForm(passwords, settings, prompter, &form);
    passwordForm.show();
    test::settle();
    ok &= test::savePng(
        test::compose(&form, &passwordForm, true), output, QStringLiteral("password-editor.png"));
    passwordForm.hide();

    SystemOptionsEditor editor(settings, shell.session(), voice);
    ui::OptionForm options(editor, settings, prompter, &form);
    options.show();
    test::settle();
    ok &= test::savePng(test::compose(&form, &options, true), output, QStringLiteral("system-options.png"));
    options.hide();

    ui::SuperForm check(shell.session().paths.userDatabase, shell.session().userName, menuCaption(9),
        settings, prompter, &form);
    check.show();
    test::settle();
    ok &= test::savePng(test::compose(&form, &check, true), output, QStringLiteral("supervisor-check.png"));
    check.hide();

    ui::MessageWindow quit(loginMessages::quitOrSwitch(), settings, prompter, &form);
    quit.show();
    test::settle();
    ok &= test::savePng(test::compose(&form, &quit, true), output, QStringLiteral("quit-dialog.png"));
    quit.hide();
    // The exit code reports whether every PNG was saved.
    return ok ? 0 : 1;
}
