// Renders the document screen in the main window, on a laptop's display, to PNG files:
//
//   DRAVENLE_CONFIG_DIR=<temp> DRAVCTL_PASSWORD=<pw> QT_QPA_PLATFORM=offscreen [QT_SCALE_FACTOR=1.5]
//       render_document_main_window <server folder made by "dravctl init --demo"> <output folder> [PREFIX]
//
// The real main window on a 1366x768 display, logged in as SUPERVISOR on the demo branch: a new T.R.A. being
// added, the latest T.R.A. with lines viewed, and the same with its item editor open on an item.
#include "documents/DocumentPrinter.h"
#include "documents/ui/DocumentScreen.h"
#include "documents/ui/MainFormDocuments.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/ui/FocusHighlight.h"
#include "foundation/ui/WindowConventions.h"
#include "members/RecordingAlertSender.h"
#include "members/ui/DocumentPanel.h"
#include "members/ui/MainFormMembers.h"
#include "session/MainShell.h"
#include "session/StartupSequence.h"
#include "session/Voice.h"
#include "session/ui/MainForm.h"
#include "support/ScreenRender.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTextStream>

using namespace drav;

namespace {

class NoPrinter : public DocumentPrinter
{
public:
    void printDocument(RecordKind, const QString&, bool) override { }
};

} // namespace

int main(int argc, char* argv[])
{
    // This runs before the QApplication is constructed. The window later takes the primary
    // screen's available geometry, so this 1366x768 size sets the area that ends up in each PNG.
    test::useOffscreenDisplay(QSize(1366, 768));
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // A missing argument exits with 2. Exit code 1 is kept for a failed login or a failed save.
    if (argc < 3) {
        QTextStream(stderr) << "usage: render_document_main_window SERVER_FOLDER OUTPUT_FOLDER [PREFIX]\n";
        return 2;
    }
    // The server folder gets a trailing separator before Settings stores it.
    const QString server = paths::withTrailingSeparator(QString::fromLocal8Bit(argv[1]));
    const QString output = QString::fromLocal8Bit(argv[2]);
    // Each PNG is named from the prefix plus a fixed suffix. With no third argument, the first
    // file is "document-main-tra-adding.png".
    const QString prefix = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("document-main");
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
    // Both callbacks answer the same fixed value on every call: the first always returns 5 and the
    // second always returns false.
    MainShell shell(
        settings, prompter, clock, voice, runStartup(settings, folders, QString(), systemRoller()),
        [](int, int) { return 5; }, [](const QString&, const QString&) { return false; });
    ui::MainForm form(shell, settings, prompter, clock, voice);
    test::OwnBranchChooser branch;
    form.setBranchChooser(&branch);
    const ui::MemberScreenContext members { shell.session(), settings, clock, prompter, alerts };
    const ui::MainFormMembers screens = ui::attachMemberScreens(form, members);
    NoPrinter printer;
    const ui::DocumentScreenContext documents { shell.session(), settings, clock, prompter, alerts, printer,
        {}, {}, {} };
    // Made before the login, as the program makes it.
    ui::DocumentScreen* screen = ui::attachDocumentScreen(form, screens, documents);
    // The form fills the display's available area, as a maximized window would. With no primary
    // screen, the form keeps its default geometry.
    if (const QScreen* display = QGuiApplication::primaryScreen())
        form.setGeometry(display->availableGeometry());
    form.show();
    // Pending events run before the login fields are filled, so the shown form has finished laying
    // out.
    test::settle();
    form.userNameBox()->setText(QStringLiteral("SUPERVISOR"));
    form.passwordBox()->setText(qEnvironmentVariable("DRAVCTL_PASSWORD"));
    // The password comes from DRAVCTL_PASSWORD. On failure, every message the prompter showed is
    // printed, joined by '|', and the program exits with 1.
    form.login();
    test::settle();
    if (!shell.loggedIn()) {
        QTextStream(stderr) << "login failed: " << prompter.shown.join(QLatin1Char('|')) << '\n';
        return 1;
    }

    // The latest T.R.A. with lines, and an item of its first line.
    QString number;
    QString item;
    {
        // The transaction database is opened read-only just long enough to pick one line of the
        // highest trano. If TRADetails is empty, number and item both stay empty.
        Database korb(shell.session().paths.transactionDatabase, Database::Mode::ReadOnly);
        Query q(korb,
            "SELECT trano, itemcode FROM TRADetails WHERE trano = (SELECT max(trano) FROM TRADetails) LIMIT "
            "1");
        if (q.next()) {
            number = q.text(0);
            item = q.text(1);
        }
    }
    bool ok = true;
    // Each shot lets events settle, composes the whole form and saves it. Because savePng runs
    // before "&& ok", every shot is still saved after an earlier failure, and ok stays false once
    // any save fails.
    const auto shot = [&](const QString& name) {
        test::settle();
        ok = test::savePng(test::compose(&form, nullptr, false), output, prefix + name) && ok;
    };

    // The documents panel is shown before each screen action, so each shot has it on screen.
    screens.documents->show();
    screen->addNew(RecordKind::Tra);
    shot(QStringLiteral("-tra-adding.png"));
    // Escape leaves the new T.R.A. before the existing one is shown.
    screen->handleKey(Qt::Key_Escape);

    screens.documents->show();
    screen->showDocument(RecordKind::Tra, number);
    shot(QStringLiteral("-tra.png"));
    // F5 is followed by the item code and price code "001", each confirmed with Return, and then
    // the quantity is focused and filled. The shot therefore shows a filled item editor.
    screen->handleKey(Qt::Key_F5);
    screen->itemCodeField()->setText(item);
    QTest::keyClick(screen->itemCodeField(), Qt::Key_Return);
    screen->priceCodeField()->setText(QStringLiteral("001"));
    QTest::keyClick(screen->priceCodeField(), Qt::Key_Return);
    screen->quantityField()->setFocus();
    screen->quantityField()->setText(QStringLiteral("1"));
    shot(QStringLiteral("-item-editor.png"));
    // Any messages the prompter showed are printed for inspection. They do not change the exit
    // code.
    if (!prompter.shown.isEmpty())
        QTextStream(stdout) << "said: " << prompter.shown.join(QStringLiteral(" | ")) << '\n';
    return ok ? 0 : 1;
}
