// The ranking screen driven with keys offscreen.
#include "reports/ui/OthForm.h"

#include "InventoryFixture.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/ui/WindowConventions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace drav;
using namespace drav::ui;
using namespace Qt::StringLiterals;

namespace {

// Two members with March sales (a REGULAR line for SANTOS, a HEALTH line for LIM) and the shipped top1.rpt.
class Branch : public test::InventoryFixture
{
public:
    // Sets up a ranking screen over the fixture's files: the report template and two header
    // databases go into the dummy folder, the ranking database is created fresh, printing goes to
    // a PDF runner, and the outlet, version text and today are fixed.
    Branch()
    {
        const QString dummy = env.path(u"program/dummy"_s);
        QFile::copy(QStringLiteral(DRAV_TEMPLATE_DIR "/top1.rpt"), dummy + u"/top1.rpt"_s);
        schema::createDatabaseFile(dummy + u"/temp1.mdb"_s, schema::DbKind::Headers);
        schema::createDatabaseFile(dummy + u"/temp2.mdb"_s, schema::DbKind::Headers);
        // The fourth file is the ranking database whose topsales rows names() counts.
        setup.files = { session.paths.transactionDatabase, session.paths.libraryDatabase,
            files.reportDatabase, dummy + u"/dummy5.mdb"_s };
        schema::createDatabaseFile(setup.files.rankingDatabase, schema::DbKind::Rankings);
        setup.print.runner = &runner;
        setup.print.programFolder = env.path(u"program"_s);
        setup.print.reportDatabase = files.reportDatabase;
        setup.userOutlet = u"MAIN"_s;
        setup.versionText = u"v5.1"_s;
        // Today is the start box's first date, March 10, 2026.
        setup.today = QDate(2026, 3, 10);
        addMember(u"000002"_s, u"SANTOS"_s, u"MARIA"_s, u"CRUZ"_s);
        addMember(u"000004"_s, u"LIM"_s, u"ROSA"_s, u"TAN"_s);
        tra(u"000001"_s, QDate(2026, 3, 2), { { u"10000011"_s, 1 } });
        // The second T.R.A. belongs to member 000004 and carries the HEALTH item 10000158.
        addTra(u"000002"_s, u"000004"_s, u"OTC"_s, mark(true), QDate(2026, 3, 3));
        addLine("TRADetails", "trano", u"000002"_s, u"10000158"_s, 2);
        Database db(session.paths.transactionDatabase);
        // Every T.R.A. gets nets of 100 and status code '2', the code the status list shows for
        // MEMBER.
        db.exec("UPDATE TRA SET nets = 100, StatCode = '2'");
    }
    // The fixture's base is a gtest test, so TestBody must be defined before Branch can be
    // constructed outside a test run; it runs nothing.
    void TestBody() override { }
    qint64 names() const { return count(setup.files.rankingDatabase, "SELECT count(*) FROM topsales"); }
    using InventoryFixture::prompter;
    using InventoryFixture::settings;

    report::PdfReportRunner runner { env.path(u"top.pdf"_s) };
    RankingScreenSetup setup;
};

} // namespace

class OthFormTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowConventions::setAnimate(false); }
    // A fresh Branch for each test function, so databases, prompts and printed pages never carry
    // over from one test to the next.
    void init() { m_branch = std::make_unique<Branch>(); }
    void cleanup() { m_branch.reset(); }

    // The default setup ranks per product; the payment mode disables the type and product lists.
    void theScreenOpensOnTheFirstEntriesOfItsMode()
    {
        Branch& b = *m_branch;
        OthForm product(b.setup, b.settings, b.prompter);
        QCOMPARE(product.titleLabel()->text(), u"Top Sales Report v5.1  "_s);
        QCOMPARE(product.reportList()->currentText(), u"Top Seller Per Product"_s);
        QCOMPARE(product.statusList()->currentText(), u"ALL STATUS - X"_s);
        QCOMPARE(product.statusList()->itemText(1), u"MEMBER - 2"_s);
        QCOMPARE(product.topList()->currentText(), u"5"_s);
        QCOMPARE(product.productList()->item(0)->text(), u"ALL PRODUCTS - XX"_s);
        QCOMPARE(product.productList()->item(0)->checkState(), Qt::Checked);
        QCOMPARE(product.productList()->item(1)->text(), u"DISCOUNT - 90"_s);
        QCOMPARE(product.productList()->item(1)->checkState(), Qt::Unchecked);
        QVERIFY(product.typeList()->isEnabled());
        QCOMPARE(product.startBox()->text(), u"March 10, 2026"_s);

        b.setup.mode = RankingMode::BasedOnPayment;
        OthForm payment(b.setup, b.settings, b.prompter);
        QCOMPARE(payment.reportList()->currentText(), u"Top Seller Based on Payment"_s);
        QVERIFY(!payment.typeList()->isEnabled());
        QVERIFY(!payment.productList()->isEnabled());
    }

    void checkingAProductUnchecksAllAndTheOtherWayRound()
    {
        Branch& b = *m_branch;
        OthForm form(b.setup, b.settings, b.prompter);
        form.show();
        QListWidget* list = form.productList();
        list->setFocus();
        list->setCurrentRow(2);
        // Space toggles the current row's check: checking any product unchecks ALL PRODUCTS, and
        // checking ALL PRODUCTS unchecks the products.
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(list->item(2)->checkState(), Qt::Checked);
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QCOMPARE(list->item(2)->checkState(), Qt::Unchecked);
        // With nothing checked Generate refuses.
        QTest::keyClick(list, Qt::Key_Space);
        // F5 acts as Generate; with nothing checked it only prompts and prints no page.
        QTest::keyClick(&form, Qt::Key_F5);
        QCOMPARE(b.prompter.shown, QStringList { u"Please Select at least one Product Name."_s });
        QCOMPARE(b.runner.pageCount(), 0);
    }

    // A focused start box shows the date as MM/dd/yyyy; Return accepts it, moves focus to the end
    // box and shows the long form. An impossible date such as February 30 is replaced by today,
    // 03/10/2026.
    void theDateBoxesTakeTypedDatesAndReplaceOthersByToday()
    {
        Branch& b = *m_branch;
        OthForm form(b.setup, b.settings, b.prompter);
        form.show();
        form.activateWindow();
        // Waits until the window is active, so keyboard focus reaches the boxes.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.startBox()->setFocus();
        QCOMPARE(form.startBox()->text(), u"03/10/2026"_s);
        form.startBox()->clear();
        QTest::keyClicks(form.startBox(), u"03/01/2026"_s);
        QTest::keyClick(form.startBox(), Qt::Key_Return);
        QVERIFY(form.endBox()->hasFocus());
        QCOMPARE(form.startBox()->text(), u"March 1, 2026"_s);
        form.endBox()->clear();
        QTest::keyClicks(form.endBox(), u"02/30/2026"_s);
        QTest::keyClick(form.endBox(), Qt::Key_Up);
        QCOMPARE(form.endBox()->text(), u"03/10/2026"_s);
    }

    void generateRefusesAnInvertedRangeAndPreviewsTheRanking()
    {
        Branch& b = *m_branch;
        OthForm form(b.setup, b.settings, b.prompter);
        form.show();
        form.startBox()->setText(u"March 31, 2026"_s);
        form.endBox()->setText(u"March 1, 2026"_s);
        QTest::keyClick(&form, Qt::Key_F5);
        QCOMPARE(b.prompter.shown, QStringList { u"Date Low should not be greater than Date High."_s });
        QCOMPARE(b.names(), 0);

        b.prompter.shown.clear();
        form.startBox()->setText(u"March 1, 2026"_s);
        form.endBox()->setText(u"March 31, 2026"_s);
        // Clicks near the group box's left edge, halfway down, which turns the group option on and
        // saves 1 to settings.
        QTest::mouseClick(form.groupBox(), Qt::LeftButton, {}, QPoint(8, form.groupBox()->height() / 2));
        QCOMPARE(b.settings.useGroupCheck(), 1);
        QTest::mouseClick(form.generateButton(), Qt::LeftButton);
        QVERIFY2(b.prompter.shown.isEmpty(), qPrintable(b.prompter.shown.join(u" | "_s)));
        QCOMPARE(b.runner.pageCount(), 1);
        // Both members' March sales rank, so two names are written, and the range is saved as
        // ranges 1 and 2.
        QCOMPARE(b.names(), 2);
        QCOMPARE(b.settings.rangeDef(1, QDate()), QDate(2026, 3, 1));
        QCOMPARE(b.settings.rangeDef(2, QDate()), QDate(2026, 3, 31));
        QVERIFY(form.generateButton()->isEnabled());

        // Only the HEALTH lines of another month: nothing to rank.
        form.startBox()->setText(u"April 1, 2026"_s);
        form.endBox()->setText(u"April 30, 2026"_s);
        QTest::keyClick(&form, Qt::Key_F5);
        QCOMPARE(b.prompter.shown,
            QStringList {
                u"There's no report to print at this moment\nusing the filtering values you just entered."_s });
        // Escape closes the screen.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

private:
    std::unique_ptr<Branch> m_branch;
};

// QTEST_MAIN supplies main(), and the moc include is needed because OthFormTest declares Q_OBJECT
// in this .cpp file.
QTEST_MAIN(OthFormTest)
#include "OthFormTest.moc"
