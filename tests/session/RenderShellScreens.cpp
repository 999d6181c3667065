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
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

using namespace drav;

namespace {

class Silent : public Speaker
{
public:
    void speak(const QString&) override { }
};

class MainBranch : public BranchChooser
{
public:
    std::optional<BranchSelection> chooseBranchAndYear(const QString& outlet, const QString& year) override
    {
        return BranchSelection { outlet, year };
    }
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The main window with a dialog drawn where it would stand: centred below the header line.
QImage compose(QWidget* main, QWidget* dialog, bool fitContents = true)
{
    QImage base = main->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (!dialog)
        return base;
    if (fitContents)
        dialog->adjustSize();
    const QImage top = dialog->grab().toImage();
    const QPoint at((base.width() - top.width()) / 2, qMax(70, (base.height() - top.height()) / 2));
    QPainter painter(&base);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(base.rect(), QColor(0, 0, 0, 70)); // the main window under a modal screen
    for (int i = 8; i > 0; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(
            QRectF(at.x() - i + 4, at.y() - i + 6, top.width() + 2 * i, top.height() + 2 * i), 8, 8);
        painter.fillPath(shadow, QColor(0, 0, 0, 10));
    }
    painter.drawImage(at, top);
    return base;
}

bool save(const QImage& image, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    const bool ok = image.save(path, "PNG", 9);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << '\n';
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (argc < 3) {
        QTextStream(stderr) << "usage: render_shell_screens SERVER_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    const QString server = paths::withTrailingSeparator(QString::fromLocal8Bit(argv[1]));
    const QString output = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(output);

    Settings settings;
    settings.setServerPath(server);
    SystemClock clock;
    test::ScriptedPrompter prompter;
    Silent speaker;
    Voice voice(speaker, false);
    ui::FocusHighlight::install();
    ui::WindowConventions::setAnimate(false);

    const paths::ProgramFolders folders = paths::programFolders(QCoreApplication::applicationDirPath(), true);
    MainShell shell(
        settings, prompter, clock, voice, runStartup(settings, folders, QString(), systemRoller()),
        [](int, int) { return 5; }, [](const QString&, const QString&) { return false; });
    ui::MainForm form(shell, settings, prompter, clock, voice);
    MainBranch branch;
    form.setBranchChooser(&branch);
    form.resize(1200, 760);
    form.show();
    settle();
    form.userNameBox()->setFocus();
    form.userNameBox()->setText(QStringLiteral("ADMIN1"));
    settle();
    bool ok = save(compose(&form, nullptr), output, QStringLiteral("login.png"));

    ui::BranchYearForm branches(shell.session().paths.dataPath, QStringLiteral("MAIN"),
        QString::number(clock.today().year()), programVersionText(), settings, prompter, clock, &form);
    branches.show();
    settle();
    ok &= save(compose(&form, &branches), output, QStringLiteral("branch-and-year.png"));
    branches.hide();

    const QString password = qEnvironmentVariable("DRAVCTL_PASSWORD");
    form.passwordBox()->setText(password);
    form.login();
    settle();
    if (!shell.loggedIn()) {
        QTextStream(stderr) << "login failed: " << prompter.shown.join(QLatin1Char('|')) << '\n';
        return 1;
    }
    ok &= save(compose(&form, nullptr), output, QStringLiteral("main-window.png"));

    ui::IconsForm icons(form.shownEntries(), shell.printer(), settings, prompter, &form);
    icons.show();
    settle();
    icons.highlight(9);
    settle();
    // The window keeps the size it gives itself: half the screen wide, the screen's height less a margin.
    ok &= save(compose(&form, &icons, false), output, QStringLiteral("shortcuts.png"));
    icons.hide();

    // The user list as the master account sees it once unlocked (DRAVCTL_MASTER_PASSWORD, as for
    // "dravctl init"); without it the list stays under its cover.
    UserAdministration admin(shell.session(), settings, prompter, clock);
    ui::SupervisorForm users(admin, shell.session().userName, settings, prompter, &form);
    users.show();
    settle();
    ok &= save(compose(&form, &users), output, QStringLiteral("user-administration-locked.png"));
    const QString master = qEnvironmentVariable("DRAVCTL_MASTER_PASSWORD");
    if (!master.isEmpty()) {
        users.userNameBox()->setText(QStringLiteral("MORVANE"));
        users.currentPasswordBox()->setText(master);
        users.administratorAccess();
        users.selectRow(2);
    }
    users.show();
    settle();
    ok &= save(compose(&form, &users), output, QStringLiteral("user-administration.png"));
    users.hide();

    PasswordEditor passwords(shell.session(), prompter);
    ui::MyUserForm passwordForm(passwords, settings, prompter, &form);
    passwordForm.show();
    settle();
    ok &= save(compose(&form, &passwordForm), output, QStringLiteral("password-editor.png"));
    passwordForm.hide();

    SystemOptionsEditor editor(settings, shell.session(), voice);
    ui::OptionForm options(editor, settings, prompter, &form);
    options.show();
    settle();
    ok &= save(compose(&form, &options), output, QStringLiteral("system-options.png"));
    options.hide();

    ui::SuperForm check(shell.session().paths.userDatabase, shell.session().userName, menuCaption(9),
        settings, prompter, &form);
    check.show();
    settle();
    ok &= save(compose(&form, &check), output, QStringLiteral("supervisor-check.png"));
    check.hide();

    ui::MessageWindow quit(loginMessages::quitOrSwitch(), settings, prompter, &form);
    quit.show();
    settle();
    ok &= save(compose(&form, &quit), output, QStringLiteral("quit-dialog.png"));
    quit.hide();
    return ok ? 0 : 1;
}
