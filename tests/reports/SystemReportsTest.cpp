// The "System Reports Area  " screen driven with keys offscreen: the catalogue by level, the key letters, the
// date panel's boxes, calendar and keys, and F5/F6 handing the report to the engine.
#include "reports/ui/SystemReports.h"

#include "BranchFixture.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "foundation/report/ReportRunner.h"
#include "session/MenuDispatch.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtTest>

using namespace drav;
using namespace drav::ui;
using namespace Qt::StringLiterals;

namespace {

const QString Sub = u"\u00BA"_s;

class Branch : public test::BranchFixture
{
public:
    void TestBody() override { }
    using BranchFixture::addLine;
    using BranchFixture::addStockDocument;
    using BranchFixture::env;
    using BranchFixture::prompter;
    using BranchFixture::session;
    using BranchFixture::settings;
};

class RecordingRunner : public report::ReportRunner
{
public:
    std::optional<QString> run(const report::ReportJob& job) override
    {
        jobs << job;
        return std::nullopt;
    }
    QList<report::ReportJob> jobs;
};

} // namespace

class SystemReportsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Branch> branch;
    RecordingRunner runner;
    CatalogueContext context;

    std::unique_ptr<SystemReports> open(int level, const QTime& now = QTime(9, 30))
    {
        auto screen = std::make_unique<SystemReports>(
            context, availableReports(level, true), u"ANNA"_s, now, QDate(2026, 3, 10));
        screen->resize(1366, 768);
        screen->show();
        screen->activateWindow();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(screen.get());
        screen->reportList()->setFocus();
        return screen;
    }

private slots:
    void init()
    {
        branch = std::make_unique<Branch>();
        runner.jobs.clear();
        context = CatalogueContext();
        context.files.transactionDatabase = branch->session.paths.transactionDatabase;
        context.files.libraryDatabase = branch->session.paths.libraryDatabase;
        context.files.reportDatabase = branch->env.path(u"work/dumrep.mdb"_s);
        schema::createDatabaseFile(context.files.reportDatabase, schema::DbKind::Report);
        context.files.downlineDatabase = downlineDatabaseIn(branch->env.path(u"work"_s));
        context.dummyFolder = QString::fromUtf8(DRAV_TEMPLATE_DIR);
        context.areaCode = u"900001"_s;
        context.versionText = u"v5.1"_s;
        context.prompter = &branch->prompter;
        context.runner = &runner;
        context.settings = &branch->settings;
        branch->addStockDocument(
            "DR", "drno", u"000021"_s, u"900001"_s, u"130001"_s, u"ANNA"_s + Sub, QDate(2026, 3, 2));
        branch->addLine("DRDetails", "drno", u"000021"_s, u"10000011"_s, 12);
    }

    void cleanup() { branch.reset(); }

    void levelThreeSeesSixteenReportsAndTheGreeting()
    {
        auto screen = open(3, QTime(14, 5));
        QCOMPARE(screen->windowTitle(), u"System Reports Area  "_s);
        QCOMPARE(screen->heading()->text(), u"Good reporting afternoon, ANNA.  "_s);
        QCOMPARE(screen->reportList()->count(), 16);
        QCOMPARE(screen->reportList()->item(2)->text(), u"H   Past Due of Members Report"_s);
        // C is report 2, hidden at level 3: nothing opens.
        QTest::keyClick(screen->reportList(), Qt::Key_C);
        QVERIFY(screen->datePanel()->isHidden());
        QTest::keyClick(screen->reportList(), Qt::Key_J);
        QVERIFY(screen->datePanel()->isVisible());
        QCOMPARE(screen->chosenReport(), 9);
        QCOMPARE(screen->firstButton()->text(), u"Preview = F5"_s);
        QCOMPARE(screen->secondButton()->text(), u"Print = F6"_s);
        QVERIFY(screen->statusList()->isHidden());
    }

    // F5 with the stored range previews the D.R. summary; the dates typed are kept for the next time.
    void rangeTypedAndPreviewedWithF5()
    {
        auto screen = open(5);
        QTest::keyClick(screen->reportList(), Qt::Key_J);
        QVERIFY(screen->rangeOption()->isChecked());
        QLineEdit* start = screen->startBox();
        QLineEdit* end = screen->endBox();
        QVERIFY(start->hasFocus());
        // Entering a box shows the date as mm/dd/yyyy.
        QCOMPARE(start->text(), u"03/10/2026"_s);
        start->selectAll();
        QTest::keyClicks(start, u"3/1/2026"_s);
        QTest::keyClick(start, Qt::Key_Return);
        QVERIFY(end->hasFocus());
        QCOMPARE(start->text(), u"March 1, 2026"_s);
        QCOMPARE(end->text(), u"03/10/2026"_s);
        QTest::keyClick(end, Qt::Key_Return);
        QVERIFY(screen->firstButton()->hasFocus());
        QCOMPARE(end->text(), u"March 10, 2026"_s);
        QTest::keyClick(screen->firstButton(), Qt::Key_F5);
        QCOMPARE(runner.jobs.size(), 1);
        QVERIFY(runner.jobs[0].templatePath.endsWith(u"/sysrep9.rpt"_s));
        QCOMPARE(runner.jobs[0].formulas[0],
            u"Aanax='DELIVERY RECEIPTS SUMMARY FROM March 1, 2026 TO March 10, 2026'"_s);
        QCOMPARE(runner.jobs[0].destination, report::ReportJob::Destination::Preview);
        QCOMPARE(branch->settings.rangeDef(1, {}), QDate(2026, 3, 1));
        QCOMPARE(branch->settings.rangeDef(2, {}), QDate(2026, 3, 10));
        QVERIFY(branch->prompter.shown.isEmpty());
    }

    // An impossible date is replaced by the stored default when the box is left; Down and Up go round.
    void impossibleDateAndArrowKeys()
    {
        branch->settings.setRangeDef(1, QDate(2026, 2, 1));
        branch->settings.setRangeDef(2, QDate(2026, 2, 28));
        auto screen = open(5);
        QTest::keyClick(screen->reportList(), Qt::Key_K);
        QLineEdit* start = screen->startBox();
        QLineEdit* end = screen->endBox();
        start->selectAll();
        QTest::keyClicks(start, u"02/30/2016"_s);
        QTest::keyClick(start, Qt::Key_Down);
        QVERIFY(end->hasFocus());
        QCOMPARE(start->text(), u"February 1, 2026"_s);
        QCOMPARE(screen->calendar()->selectedDate(), QDate(2026, 2, 28));
        QTest::keyClick(end, Qt::Key_Down);
        QVERIFY(start->hasFocus());
        QTest::keyClick(start, Qt::Key_Up);
        QVERIFY(end->hasFocus());
        // Insert goes to the calendar; Enter there writes the day into the box and returns to it.
        QTest::keyClick(end, Qt::Key_Insert);
        QVERIFY(screen->calendar()->hasFocus());
        screen->calendar()->setSelectedDate(QDate(2026, 2, 20));
        QTest::keyClick(screen->calendar(), Qt::Key_Return);
        QVERIFY(end->hasFocus());
        QCOMPARE(end->text(), u"02/20/2026"_s);
    }

    // In one-date mode there is one box and Enter in it does nothing; F6 prints that one day.
    void oneDateModePrintsWithF6()
    {
        branch->settings.setRangeDate(false);
        branch->settings.setRangeDef(3, QDate(2026, 3, 2));
        auto screen = open(5);
        QTest::keyClick(screen->reportList(), Qt::Key_J);
        QVERIFY(screen->oneDateOption()->isChecked());
        QVERIFY(screen->endBox()->isHidden());
        QTest::keyClick(screen->startBox(), Qt::Key_Return);
        QVERIFY(screen->startBox()->hasFocus());
        QTest::keyClick(screen->startBox(), Qt::Key_F6);
        QCOMPARE(runner.jobs.size(), 1);
        QCOMPARE(runner.jobs[0].formulas[0], u"Aanax='DELIVERY RECEIPTS SUMMARY FOR March 2, 2026'"_s);
        QCOMPARE(runner.jobs[0].destination, report::ReportJob::Destination::Printer);
    }

    void startAfterEndIsRefused()
    {
        auto screen = open(5);
        QTest::keyClick(screen->reportList(), Qt::Key_J);
        screen->startBox()->selectAll();
        QTest::keyClicks(screen->startBox(), u"03/09/2026"_s);
        QTest::keyClick(screen->startBox(), Qt::Key_Down);
        screen->endBox()->selectAll();
        QTest::keyClicks(screen->endBox(), u"03/01/2026"_s);
        QTest::keyClick(screen->endBox(), Qt::Key_F5);
        QVERIFY(runner.jobs.isEmpty());
        QCOMPARE(branch->prompter.shown,
            QStringList { u"Starting Date should not be greater than the Ending Date."_s });
    }

    // Reports 2 and 3 offer the statuses, the first real one chosen; the dealers' summary names them.
    void statusListOfTheSalesReports()
    {
        auto screen = open(5);
        QTest::keyClick(screen->reportList(), Qt::Key_D);
        QVERIFY(screen->statusList()->isVisible());
        QCOMPARE(screen->statusList()->itemText(0), u"<ALL STATUS> - X"_s);
        QCOMPARE(screen->statusList()->currentText(), u"DEALER - 1"_s);
    }

    // The reports share the list's width in as many columns as its height needs, each caption wrapped within
    // its column: at the screen's usual size with and without the date panel, on a whole 1366x768 display, in
    // the room a 1366x768 display gives at 150 %, and in a list too small for every report in sight, which
    // then scrolls down instead of sideways.
    void everyCaptionFitsItsColumn_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("allInSight");
        QTest::newRow("usual size") << QSize(1100, 640) << false << true;
        QTest::newRow("usual size, date panel") << QSize(1100, 640) << true << true;
        QTest::newRow("whole display, date panel") << QSize(1366, 768) << true << true;
        QTest::newRow("150 %") << QSize(894, 464) << false << true;
        QTest::newRow("150 %, date panel") << QSize(894, 464) << true << false;
        QTest::newRow("too small") << QSize(640, 330) << true << false;
    }

    void everyCaptionFitsItsColumn()
    {
        QFETCH(QSize, size);
        QFETCH(bool, panel);
        QFETCH(bool, allInSight);
        auto screen = open(5);
        screen->resize(size);
        if (panel)
            QTest::keyClick(screen->reportList(), Qt::Key_K);
        QCOMPARE(screen->datePanel()->isVisible(), panel);
        QCoreApplication::processEvents();
        QListWidget* list = screen->reportList();
        const QRect room = list->viewport()->rect();
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            const QRect cell = list->visualItemRect(item);
            // Within the width, and within the height when every report is in sight.
            QVERIFY2(cell.left() >= 0 && cell.right() <= room.right(), qPrintable(item->text()));
            if (allInSight)
                QVERIFY2(room.contains(cell), qPrintable(item->text()));
            // The caption, wrapped where the style puts it beside its icon, is not cut.
            QStyleOptionViewItem option;
            option.initFrom(list);
            option.rect = cell;
            option.text = item->text();
            option.icon = item->icon();
            option.decorationSize = list->iconSize();
            option.decorationPosition = QStyleOptionViewItem::Left;
            option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration
                | QStyleOptionViewItem::WrapText;
            const QRect text = list->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, list);
            const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            const QRect needed = list->fontMetrics().boundingRect(
                QRect(0, 0, text.width() - 2 * margin, 1 << 16), Qt::TextWordWrap, item->text());
            QVERIFY2(needed.width() <= text.width() - 2 * margin && needed.height() <= text.height(),
                qPrintable(item->text()));
        }
        // Never sideways; down only when the reports cannot all be in sight.
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(list->verticalScrollBar()->maximum() > 0, !allInSight);
    }

    // Escape closes the date panel, then the screen; report 21 needs no date.
    void escapeAndTheListWithoutDates()
    {
        auto screen = open(5);
        QTest::keyClick(screen->reportList(), Qt::Key_J);
        QTest::keyClick(screen->startBox(), Qt::Key_Escape);
        QVERIFY(screen->datePanel()->isHidden());
        QVERIFY(screen->isVisible());
        QTest::keyClick(screen->reportList(), Qt::Key_V);
        QCOMPARE(runner.jobs.size(), 1);
        QVERIFY(runner.jobs[0].templatePath.endsWith(u"/sysrep21.rpt"_s));
        QCOMPARE(runner.jobs[0].dataFiles[0], context.files.transactionDatabase);
        QVERIFY(screen->datePanel()->isHidden());
        QTest::keyClick(screen->reportList(), Qt::Key_Escape);
        QVERIFY(!screen->isVisible());
    }
};

QTEST_MAIN(SystemReportsTest)
#include "SystemReportsTest.moc"
