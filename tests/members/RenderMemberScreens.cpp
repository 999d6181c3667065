// Renders the member screens to PNG files for the documentation:
//
//   DRAVENLE_CONFIG_DIR=<temp> DRAVCTL_PASSWORD=<pw> QT_QPA_PLATFORM=offscreen
//       render_member_screens <server folder made by "dravctl init --demo"> <output folder>
//
// The screens are the real widgets on the main window over the demo branch, logged in as SUPERVISOR: an
// open search list, the member view and the member entry screen (both pages).
#include "foundation/Clock.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/ui/FocusHighlight.h"
#include "foundation/ui/WindowConventions.h"
#include "members/RecordingAlertSender.h"
#include "members/ui/AddForm.h"
#include "members/ui/MainFormMembers.h"
#include "members/ui/MemberViewPanel.h"
#include "members/ui/SearchBar.h"
#include "session/BranchChooser.h"
#include "session/MainShell.h"
#include "session/Speaker.h"
#include "session/StartupSequence.h"
#include "session/Voice.h"
#include "session/ui/MainForm.h"
#include "support/ScreenRender.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTextStream>

using namespace drav;

// Any argument error returns 2, a failed login returns 1, and a failed save of any PNG also
// returns 1. Every shot is still attempted after a failed save, because each result is folded into
// ok with &=.
int main(int argc, char* argv[])
{
    // The offscreen display size is set before the QApplication is built, so the window has a
    // 1280x800 screen to render on.
    test::useOffscreenDisplay(QSize(1280, 800));
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (argc < 3) {
        QTextStream(stderr) << "usage: render_member_screens SERVER_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    // The server folder gets a trailing separator before it goes into the settings. The output
    // folder and any missing parents are made here; a folder that cannot be made shows up later as
    // a failed save and exit code 1.
    const QString server = paths::withTrailingSeparator(QString::fromLocal8Bit(argv[1]));
    const QString output = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(output);

    Settings settings;
    settings.setServerPath(server);
    SystemClock clock;
    test::ScriptedPrompter prompter;
    RecordingAlertSender alerts;
    test::SilentSpeaker speaker;
    Voice voice(speaker, false);
    ui::FocusHighlight::install();
    ui::WindowConventions::setAnimate(false);

    const paths::ProgramFolders folders = paths::programFolders(QCoreApplication::applicationDirPath(), true);
    MainShell shell(
        settings, prompter, clock, voice, runStartup(settings, folders, QString(), systemRoller()),
        [](int, int) { return 5; }, [](const QString&, const QString&) { return false; });
    ui::MainForm form(shell, settings, prompter, clock, voice);
    test::OwnBranchChooser branch;
    form.setBranchChooser(&branch);
    // The same context serves the attached screens and the entry screen opened further down, so
    // they work on one session.
    const ui::MemberScreenContext context { shell.session(), settings, clock, prompter, alerts };
    const ui::MainFormMembers screens = ui::attachMemberScreens(form, context);
    form.resize(1280, 800);
    form.show();
    test::settle();
    form.userNameBox()->setText(QStringLiteral("SUPERVISOR"));
    form.passwordBox()->setText(qEnvironmentVariable("DRAVCTL_PASSWORD"));
    form.login();
    test::settle();
    // On a failed login, the messages the scripted prompter was asked to show are printed joined
    // by '|', which tells why the demo login was refused.
    if (!shell.loggedIn()) {
        QTextStream(stderr) << "login failed: " << prompter.shown.join(QLatin1Char('|')) << '\n';
        return 1;
    }

    ui::SearchBar* bar = screens.searchBar;
    bar->searchText()->setFocus();
    // Typing "dela" opens the result list; the two Down keys move the selection into it so that
    // the shot shows a highlighted line.
    QTest::keyClicks(bar->searchText(), QStringLiteral("dela"));
    QTest::keyClick(bar->searchText(), Qt::Key_Down);
    QTest::keyClick(bar->searchText(), Qt::Key_Down);
    test::settle();
    bool ok = test::savePng(test::compose(&form, nullptr, false), output, QStringLiteral("search-list.png"));

    // Return opens the selected line, which puts that member in the member view before the second
    // shot.
    QTest::keyClick(bar->searchText(), Qt::Key_Return);
    test::settle();
    ok &= test::savePng(test::compose(&form, nullptr, false), output, QStringLiteral("member-view.png"));

    // The entry screen opens on the member the view shows, as a child of the main window. Compose
    // draws it over the window so that the shot shows both.
    ui::AddForm entry(context, screens.memberView->shownCode(), &form);
    entry.show();
    test::settle();
    ok &= test::savePng(test::compose(&form, &entry, false), output, QStringLiteral("member-entry.png"));
    // Return in the upline field, the last of the first page, brings up the second page. Its
    // fields 0 and 4 are then filled so that the page does not render empty.
    entry.field(MemberField::Upline)->setFocus();
    QTest::keyClick(entry.field(MemberField::Upline), Qt::Key_Return);
    QTest::keyClicks(entry.secondPageField(0), QStringLiteral("Prefers deliveries on Saturdays"));
    QTest::keyClicks(entry.secondPageField(4), QStringLiteral("Team Dela Cruz"));
    test::settle();
    ok &= test::savePng(
        test::compose(&form, &entry, false), output, QStringLiteral("member-entry-second-page.png"));
    // The entry screen is hidden before main returns.
    entry.hide();
    return ok ? 0 : 1;
}
