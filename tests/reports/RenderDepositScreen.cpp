// Renders the expenses and deposits screen to a PNG file for the documentation:
//
//   DRAVENLE_CONFIG_DIR=<temp> QT_QPA_PLATFORM=offscreen
//       render_deposit_screen <server folder made by "dravctl init --demo"> <program folder> <output folder>
//
// A few March entries are added to the demo branch first; the screen is drawn with its list and the entry
// panel open on a new entry, at the size it takes on a 1366x768 display.
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DatabasePaths.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/report/ReportWorkFolder.h"
#include "foundation/ui/WindowConventions.h"
#include "records/AreaStore.h"
#include "records/DepositStore.h"
#include "reports/ui/DepForm.h"
#include "session/Session.h"
#include "support/ScreenRender.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTextStream>

using namespace drav;
using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    // The display size is set before the QApplication is built, which is the order this render
    // program keeps.
    test::useOffscreenDisplay(QSize(1366, 768));
    QApplication app(argc, argv);
    QApplication::setStyle(u"Fusion"_s);
    // Fewer than three folder arguments prints the usage and returns 2, a code apart from the 1
    // used when the PNG cannot be saved.
    if (argc < 4) {
        QTextStream(stderr) << "usage: render_deposit_screen SERVER_FOLDER PROGRAM_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    // The server and program folders get a trailing separator, because file names are appended to
    // them directly (`program + "dummy"`); the output folder gets none and is joined with "/".
    const QString server = paths::withTrailingSeparator(QString::fromLocal8Bit(argv[1]));
    const QString program = paths::withTrailingSeparator(QString::fromLocal8Bit(argv[2]));
    const QString output = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(output);
    ui::WindowConventions::setAnimate(false);

    Settings settings;
    // A fixed clock of March 10, 2026, 10:00 puts the screen in the same month as the entries
    // inserted below.
    FixedClock clock(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    test::ScriptedPrompter prompter;
    Session session;
    // The session is filled in by hand as a logged-in level-5 user on branch MAIN for 2026, with
    // no login step.
    session.loggedIn = true;
    session.userName = u"SUPERVISOR"_s;
    session.level = 5;
    session.activeBranch = u"MAIN"_s;
    session.activeYear = u"2026"_s;
    // This fills `session.paths` from the server folder, branch and year; the inserts and the area
    // lookup both rely on it.
    ResolveDatabasePaths(server, session.activeBranch, session.activeYear, session.paths);
    // A branch without an area code leaves the area empty instead of failing.
    session.areaCode = branchAreaCode(session.paths.userDatabase, session.activeBranch).value_or(QString());
    {
        Database korb(session.paths.transactionDatabase);
        DepositStore store(korb);
        const struct
        {
            int day;
            const char* bank;
            double amount;
        } entries[] = { { 2, "BDO - SAVINGS", 15000 }, { 2, "OFFICE SUPPLIES", 845.5 },
            { 3, "BPI - CURRENT", 22350 }, { 4, "BDO - SAVINGS", 9800 }, { 5, "JANITORIAL SERVICES", 1200 },
            { 6, "BDO - SAVINGS", 18250.75 }, { 9, "BPI - CURRENT", 12000 }, { 9, "DELIVERY FUEL", -150 } };
        // Each entry becomes a March 2026 deposit in the Am batch; the -150 fuel entry is stored
        // negative as written.
        for (const auto& e : entries)
            store.insert({ QDate(2026, 3, e.day), QString::fromLatin1(e.bank), DepositBatch::Am,
                Money::fromDouble(e.amount) });
    }
    // The form's context gets the work folder's report database through the lambda, which captures
    // `work` by reference, so `work` must outlive the form.
    report::ReportWorkFolder work(program + u"dummy"_s);
    // The runner points at unused.pdf, which is deleted before exit so that only the PNG is left
    // in the output folder.
    report::PdfReportRunner runner(output + u"/unused.pdf"_s);
    const ui::DepositScreenContext context { session, settings, clock, prompter, runner, program,
        [&work] { return work.reportDatabase(); } };
    ui::DepForm form(context);
    form.resize(1000, 600);
    form.show();
    test::settle();
    // F2 opens the entry panel on a new entry, into which the bank and amount are then typed.
    QTest::keyClick(&form, Qt::Key_F2);
    QTest::keyClicks(form.bankBox(), u"METROBANK - PAYROLL"_s);
    QTest::keyClick(form.bankBox(), Qt::Key_Return);
    QTest::keyClicks(form.amountBox(), u"7500"_s);
    test::settle();
    // Messages the prompter showed go to stderr for inspection; they do not change the exit code.
    if (!prompter.shown.isEmpty())
        QTextStream(stderr) << prompter.shown.join(u'\n') << '\n';
    const bool ok = test::savePng(form.grab().toImage(), output, u"deposits.png"_s);
    QFile::remove(output + u"/unused.pdf"_s);
    return ok ? 0 : 1;
}
