// Not a test: renders the report catalogue, and the catalogue with the T.R.A. summary's date panel open, to
// PNG for docs/screenshots, at the size the screen takes on the display (1366x768; with QT_SCALE_FACTOR=1.5
// the display's room shrinks as it does on a desk at 150 %).
// Usage: render_report_screens OUTPUT_FOLDER
#include "BranchFixture.h"
#include "foundation/Schema.h"
#include "foundation/report/ReportRunner.h"
#include "reports/ui/SystemReports.h"
#include "session/MenuDispatch.h"
#include "support/ScreenRender.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

class Branch : public test::BranchFixture
{
public:
    void TestBody() override { }
    using BranchFixture::env;
    using BranchFixture::prompter;
    using BranchFixture::session;
    using BranchFixture::settings;
};

class NoRunner : public report::ReportRunner
{
public:
    std::optional<QString> run(const report::ReportJob&) override { return std::nullopt; }
};

} // namespace

int main(int argc, char* argv[])
{
    test::useOffscreenDisplay(QSize(1366, 768));
    QApplication app(argc, argv);
    const std::optional<QStringList> folders
        = test::renderFolders(argc, argv, "render_report_screens OUTPUT_FOLDER");
    if (!folders)
        return 2;
    const QString output = folders->at(0);
    Branch branch;
    NoRunner runner;
    CatalogueContext context;
    context.files.transactionDatabase = branch.session.paths.transactionDatabase;
    context.files.libraryDatabase = branch.session.paths.libraryDatabase;
    context.files.reportDatabase = branch.env.path(u"work/dumrep.mdb"_s);
    schema::createDatabaseFile(context.files.reportDatabase, schema::DbKind::Report);
    context.files.downlineDatabase = downlineDatabaseIn(branch.env.path(u"work"_s));
    context.prompter = &branch.prompter;
    context.runner = &runner;
    context.settings = &branch.settings;
    branch.settings.setRangeDef(1, QDate(2026, 3, 1));
    branch.settings.setRangeDef(2, QDate(2026, 3, 10));

    ui::SystemReports screen(context, availableReports(5, true), u"ANNA"_s, QTime(10, 0), QDate(2026, 3, 10));
    screen.show();
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&screen);
    screen.reportList()->setFocus();
    test::settle();
    bool ok = test::savePng(screen.grab().toImage(), output, u"reports.png"_s);
    QTest::keyClick(screen.reportList(), Qt::Key_K);
    test::settle();
    ok = test::savePng(screen.grab().toImage(), output, u"reports-date-panel.png"_s) && ok;
    return ok ? 0 : 1;
}
