// Renders the inventory and sales ranking screens to PNG files for the documentation:
//
//   DRAVENLE_CONFIG_DIR=<temp> QT_QPA_PLATFORM=offscreen
//       render_inventory_screen <server folder made by "dravctl init --demo"> <program folder> <output
//       folder>
//
// The demo branch's inventory from January 1 to March 10, 2026, two decimals, sorted by the balance, with
// "ROSE" typed into the grid; the ranking screen per product with two product types checked.
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "foundation/report/ReportWorkFolder.h"
#include "reports/ui/InventForm.h"
#include "reports/ui/OthForm.h"
#include "support/ScreenRender.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>

using namespace drav;
using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    test::useOffscreenDisplay(QSize(1366, 768));
    QApplication app(argc, argv);
    // If the folder arguments are missing, `renderFolders` returns nothing and the program exits
    // with 2.
    const std::optional<QStringList> folders = test::renderFolders(
        argc, argv, "render_inventory_screen SERVER_FOLDER PROGRAM_FOLDER OUTPUT_FOLDER");
    if (!folders)
        return 2;
    const QString server = folders->at(0);
    const QString program = folders->at(1);
    const QString output = folders->at(2);

    Settings settings;
    settings.setDecimalSet(2);
    test::ScriptedPrompter prompter;
    // The transaction and library databases of the demo branch inside the server folder.
    const DatabasePaths paths = test::demoBranchPaths(server);
    report::ReportWorkFolder work(program + u"dummy"_s);
    ui::InventoryScreenSetup setup;
    setup.files = { paths.transactionDatabase, paths.libraryDatabase, work.reportDatabase() };
    setup.first = QDate(2026, 1, 1);
    setup.last = QDate(2026, 3, 10);
    setup.branchAreaCode = u"900001"_s;
    setup.print.programFolder = program;
    setup.print.reportDatabase = setup.files.reportDatabase;
    // The inventory is built ahead of time so that an empty period gives exit 1 and a message, not
    // a blank picture.
    const InventoryResult built
        = PutInventory(setup.files, setup.branchAreaCode, setup.first, setup.last, {}, false);
    if (built.rows == 0) {
        QTextStream(stderr) << "the demo branch has no stock documents in the period\n";
        return 1;
    }
    ui::InventForm form(setup, settings, prompter);
    form.resize(1340, 720);
    form.show();
    // Column 6 is sorted; according to the usage text above, that is the balance.
    form.sortBy(6);
    // The grid takes focus first so that the typed "ROSE" reaches it and not another widget.
    form.grid()->setFocus();
    QTest::keyClicks(form.grid(), u"ROSE"_s);
    test::settle();
    // If the first PNG cannot be saved, the program returns before building the ranking screen.
    if (!test::savePng(form.grab().toImage(), output, u"inventory.png"_s))
        return 1;

    ui::RankingScreenSetup ranking;
    // The ranking screen reuses the three databases and adds dummy5.mdb in the work folder, which
    // the next line creates as an empty Rankings database.
    ranking.files = { paths.transactionDatabase, paths.libraryDatabase, setup.files.reportDatabase,
        QDir(work.path()).filePath(u"dummy5.mdb"_s) };
    schema::createDatabaseFile(ranking.files.rankingDatabase, schema::DbKind::Rankings);
    ranking.print = setup.print;
    ranking.userOutlet = u"MAIN"_s;
    ranking.versionText = u"v5.1"_s;
    ranking.today = QDate(2026, 3, 10);
    // The range defaults are set before OthForm is constructed, covering the same January 1 to
    // March 10 period as the inventory.
    settings.setRangeDef(1, QDate(2026, 1, 1));
    settings.setRangeDef(2, QDate(2026, 3, 10));
    ui::OthForm others(ranking, settings, prompter);
    others.resize(760, 600);
    others.show();
    QListWidget* products = others.productList();
    // Rows 2 and 3 are checked only if the product list has that many rows, so a shorter list is
    // left as it is.
    for (int row : { 2, 3 })
        if (row < products->count())
            products->item(row)->setCheckState(Qt::Checked);
    test::settle();
    // The exit code is 0 only when the ranking PNG was saved too.
    return test::savePng(others.grab().toImage(), output, u"rankings.png"_s) ? 0 : 1;
}
