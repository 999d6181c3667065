// Renders the SMS screens to PNG files for the documentation:
//
//   DRAVENLE_CONFIG_DIR=<temp> QT_QPA_PLATFORM=offscreen
//       render_sms_screens <server folder made by "dravctl init --demo"> <program folder> <output folder>
//
// The past-due list of 03/10/2026 as built on the demo branch, and the SMS screen of its first member with
// and without the history (two alerts are logged for it first). No message leaves the machine: no gateway
// is configured.
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/report/ReportWorkFolder.h"
#include "messaging/AlertContext.h"
#include "messaging/CurlSmsGateway.h"
#include "messaging/SmsStore.h"
#include "messaging/ui/PastDueForm.h"
#include "messaging/ui/SmsForm.h"
#include "support/ScreenRender.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>

using namespace drav;
using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    // The screen size is fixed before QApplication exists, so every render has the same layout.
    test::useOffscreenDisplay(QSize(1366, 768));
    QApplication app(argc, argv);
    const std::optional<QStringList> folders
        = test::renderFolders(argc, argv, "render_sms_screens SERVER_FOLDER PROGRAM_FOLDER OUTPUT_FOLDER");
    // Exit code 2 means the arguments were wrong. Exit code 1, below, means the demo data could
    // not produce the screens.
    if (!folders)
        return 2;
    const QString server = folders->at(0);
    const QString program = folders->at(1);
    const QString output = folders->at(2);

    Settings settings;
    FixedClock clock(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    test::ScriptedPrompter prompter;
    const DatabasePaths paths = test::demoBranchPaths(server);
    report::ReportWorkFolder work(program + u"dummy"_s);
    // An empty gateway config means every send returns an empty result without any network call.
    CurlSmsGateway gateway(SmsGatewayConfig {});
    SmsAlertPlace place;
    place.files = { paths.transactionDatabase, paths.libraryDatabase, work.reportDatabase() };
    place.smsDatabase = paths.smsDatabase;
    place.counterFile = paths::ServerLayout(server).holvardFile(u"smscount.txt"_s);
    place.encoder = u"SUPERVISOR"_s;
    place.branch = u"MAIN"_s;
    SmsAlertDispatch dispatch(gateway, settings, clock, place);

    ui::PastDueForm list(dispatch, clock, 5, settings, prompter);
    list.resize(1100, 620);
    list.show();
    // Selects the second entry of the limit list. Return in the cut-off box then builds the list
    // for the clock's date, 03/10/2026.
    list.limitList()->setCurrentIndex(1);
    QTest::keyClick(list.cutoffBox(), Qt::Key_Return);
    list.grab().save(output + u"/past-due-list.png"_s);
    if (list.grid()->rowCount() == 0) {
        QTextStream(stderr) << "the demo has no past dues on 03/10/2026\n";
        return 1;
    }
    // The first column ends with the six-digit member code, so right(6) recovers it from the
    // label.
    const QString member = list.grid()->item(0, 0)->text().right(6);
    {
        Database db(place.files.transactionDatabase);
        // Gives the member a usable number, so prepareMemberAlert opens a sending screen instead
        // of asking for one.
        db.exec("UPDATE MEMBERS SET telno = '09171234567' WHERE IDNo = ?1", member);
    }
    const AlertOpening opening = prepareMemberAlert(place, member, clock.now().date());
    if (!opening.context) {
        QTextStream(stderr) << opening.refusal << '\n';
        return 1;
    }
    AlertContext alert = *opening.context;
    {
        Database sms(place.smsDatabase);
        // Logs alerts on 03/03 at 11:15 and 03/06 at 14:15 (hour = 8 + day). mid(4) drops the
        // four-character title and its space from the display name, as the log stores names.
        for (const int day : { 3, 6 })
            SmsStore(sms).appendLog({ member, alert.displayName.mid(4), alert.number,
                QDateTime(QDate(2026, 3, day), QTime(8 + day, 15, 0)), alert.lastDueDate, alert.amountDue,
                u"SUPERVISOR"_s });
        // Set by hand because the context was prepared before these rows existed.
        alert.alertCount = 2;
    }
    ui::SmsForm form(alert, dispatch, true, settings, prompter);
    form.show();
    form.grab().save(output + u"/sms-screen.png"_s);
    // F1 in the message box opens the history. adjustSize lets the form grow to show it before the
    // third capture.
    QTest::keyClick(form.messageBox(), Qt::Key_F1);
    form.adjustSize();
    form.grab().save(output + u"/sms-history.png"_s);
    return 0;
}
