// The inventory screen driven with keys and clicks offscreen.
#include "reports/ui/InventForm.h"

#include "InventoryFixture.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/ui/WindowConventions.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace drav;
using namespace drav::ui;
using namespace Qt::StringLiterals;

namespace {

// The item codes are held once here so the documents below and the checks read the same codes;
// Here is the branch outlet, which the fixture names MAIN, and Qc is the outlet every delivery
// comes from.
const QString Item = u"10000011"_s; // LIPSTICK ROSE RED (REGULAR)
const QString Cologne = u"10000028"_s; // COLOGNE 100ML (REGULAR)
const QString Vitamins = u"10000158"_s; // MULTIVITAMINS (HEALTH)
const QString Here = u"900001"_s;
const QString Qc = u"130001"_s;

// March 2026 at the branch: the lipstick ends at -5.75 (10 before, 4.25 in, 20 out), the cologne at 2 and the
// vitamins at 0; a delivery written "MAIN ANNEX" for the same outlet is a second area.
class Branch : public test::InventoryFixture
{
public:
    // Copies the two print templates into program/dummy and creates two header databases, so the
    // trace buttons and F5 can print. It then writes the documents and calls build(). build() runs
    // only after every document and the outlet rename are in place, so the built inventory holds
    // them all. Last, it fills setup, which each InventForm below reads for its files, period,
    // area and printing.
    Branch()
    {
        const QString dummy = env.path(u"program/dummy"_s);
        for (const QString& name : { u"invent.rpt"_s, u"tracing.rpt"_s })
            QFile::copy(QStringLiteral(DRAV_TEMPLATE_DIR) + u'/' + name, dummy + u'/' + name);
        schema::createDatabaseFile(dummy + u"/temp1.mdb"_s, schema::DbKind::Headers);
        schema::createDatabaseFile(dummy + u"/temp2.mdb"_s, schema::DbKind::Headers);
        stock("DR", u"000001"_s, Here, Qc, QDate(2026, 2, 2), Item, 10);
        stock("DR", u"000002"_s, Here, Qc, QDate(2026, 3, 2), Item, 4.25);
        stock("DR", u"000003"_s, Here, Qc, QDate(2026, 3, 3), Cologne, 2);
        stock("DR", u"000004"_s, Here, Qc, QDate(2026, 3, 3), Vitamins, 1);
        // This T.R.A. takes out 20 lipsticks and the one unit of vitamins: the lipstick ends at 10
        // + 4.25 - 20 = -5.75 and the vitamins at 1 - 1 = 0.
        tra(u"000005"_s, QDate(2026, 3, 4), { { Item, 20 }, { Vitamins, 1 } });
        stock("DR", u"000006"_s, Here, Qc, QDate(2026, 3, 5), Cologne, 3);
        {
            Database db(files.transactionDatabase);
            // Renaming the outlet of the second cologne delivery gives it an area name other than
            // MAIN, so the area list gets a second entry whose grid holds only that delivery of 3.
            db.exec("UPDATE DR SET todesc = 'MAIN ANNEX' WHERE drno = '000006'");
        }
        build();
        setup.files = files;
        setup.first = First;
        setup.last = Last;
        setup.branchAreaCode = Here;
        setup.print.runner = &runner;
        setup.print.programFolder = env.path(u"program"_s);
        setup.print.reportDatabase = files.reportDatabase;
    }
    // TestBody gets an empty body so Branch can be built directly here, where QtTest rather than
    // gtest runs the tests.
    void TestBody() override { }
    using InventoryFixture::prompter;
    using InventoryFixture::settings;

    // Prints go to out.pdf; the trace and F5 tests read pageCount to tell whether a print ran.
    report::PdfReportRunner runner { env.path(u"out.pdf"_s) };
    InventoryScreenSetup setup;
};

// Collects the text of every row in column c, top to bottom. Every cell must have an item, since a
// missing one would be dereferenced.
QStringList column(QTableWidget* grid, int c)
{
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << grid->item(r, c)->text();
    return texts;
}

} // namespace

class InventFormTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowConventions::setAnimate(false); }
    // Each test gets a fresh Branch in init that is dropped in cleanup, so the decimal and sorting
    // choices one test stores in settings do not reach the next.
    void init() { m_branch = std::make_unique<Branch>(); }
    void cleanup() { m_branch.reset(); }

    void theGridShowsTheBranchOutletWithItsCaptions()
    {
        Branch& b = *m_branch;
        b.settings.setDecimalSet(0);
        InventForm form(b.setup, b.settings, b.prompter);
        form.show();
        // The title's period is the fixture's First and Last; the area list starts on the branch
        // outlet's own name.
        QCOMPARE(form.titleLabel()->text(), u"Item Tracing - From March 1, 2026 To March 31, 2026"_s);
        QCOMPARE(form.areaList()->count(), 2);
        QCOMPARE(form.areaList()->currentText(), u"MAIN"_s);
        QTableWidget* grid = form.grid();
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), u" Item Name (Item Type)\nSorted: ASCENDING"_s);
        // The beginning balance is taken on the day before First and the ending balance on Last,
        // as the two captions show.
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), u"Beg. Bal. QTY\n02/28/2026"_s);
        QCOMPARE(grid->horizontalHeaderItem(2)->text(), u"D.R./S.T.R. QTY\nADD"_s);
        QCOMPARE(grid->horizontalHeaderItem(5)->text(), u"T.R.A. QTY\nLESS"_s);
        QCOMPARE(grid->horizontalHeaderItem(6)->text(), u"Balance QTY\n03/31/2026"_s);
        QCOMPARE(column(grid, 0),
            (QStringList { u"COLOGNE 100ML (REGULAR)"_s, u"LIPSTICK ROSE RED (REGULAR)"_s,
                u"MULTIVITAMINS (HEALTH)"_s }));
        // No decimals: -5.75 is (6) and 4.25 is 4; the vitamins' zero balance is blank.
        QCOMPARE(column(grid, 6), (QStringList { u"2"_s, u"(6)"_s, QString() }));
        // After the ascending sort by name the lipstick is row 1: the February delivery of 10 is
        // its beginning balance, and the March delivery of 4.25 shows as 4 in column 2 with no
        // decimals.
        QCOMPARE(grid->item(1, 1)->text(), u"10"_s);
        QCOMPARE(grid->item(1, 2)->text(), u"4"_s);

        // The other name of the outlet is its own list.
        form.areaList()->setFocus();
        // Moving down the area list reloads the grid for that area name, leaving only the cologne
        // delivered under MAIN ANNEX.
        QTest::keyClick(form.areaList(), Qt::Key_Down);
        QCOMPARE(form.areaList()->currentText(), u"MAIN ANNEX"_s);
        QCOMPARE(column(grid, 0), QStringList { u"COLOGNE 100ML (REGULAR)"_s });
        QCOMPARE(column(grid, 2), QStringList { u"3"_s });
    }

    void theDecimalAndSortingListsAreRemembered()
    {
        Branch& b = *m_branch;
        // Both lists start at entry 0. Two downs put the decimal list on its third entry, two
        // decimals, and one down puts the sorting list on descending; the form stores each choice
        // in settings as soon as it changes.
        b.settings.setDecimalSet(0);
        b.settings.setSortingSet(0);
        InventForm form(b.setup, b.settings, b.prompter);
        form.show();
        form.decimalList()->setFocus();
        QTest::keyClick(form.decimalList(), Qt::Key_Down);
        QTest::keyClick(form.decimalList(), Qt::Key_Down);
        QCOMPARE(b.settings.decimalSet(), 2);
        // With two decimals the negative balance keeps its fraction, (5.75), where it showed (6)
        // with none.
        QCOMPARE(column(form.grid(), 6), (QStringList { u"2.00"_s, u"(5.75)"_s, QString() }));

        form.sortingList()->setFocus();
        QTest::keyClick(form.sortingList(), Qt::Key_Down);
        QCOMPARE(b.settings.sortingSet(), 1);
        QCOMPARE(
            form.grid()->horizontalHeaderItem(0)->text(), u" Item Name (Item Type)\nSorted: DESCENDING"_s);
        QCOMPARE(column(form.grid(), 0).value(0), u"MULTIVITAMINS (HEALTH)"_s);

        // A new screen starts with what was chosen.
        InventForm again(b.setup, b.settings, b.prompter);
        // The second form is never shown: its lists take their entries from settings as soon as it
        // is constructed.
        QCOMPARE(again.decimalList()->currentText(), u"2"_s);
        QCOMPARE(again.sortingList()->currentIndex(), 1);
    }

    // Clicking the balance caption (section 6) sorts by its numbers, ascending: -5.75, 0 and 2
    // give lipstick, vitamins, cologne. The item caption then names the sort column.
    void clickingACaptionSortsByItsColumn()
    {
        Branch& b = *m_branch;
        InventForm form(b.setup, b.settings, b.prompter);
        form.show();
        QHeaderView* header = form.grid()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(6) + header->sectionSize(6) / 2, header->height() / 2));
        QCOMPARE(form.sortColumn(), InventorySort::Balance);
        QCOMPARE(form.grid()->horizontalHeaderItem(0)->text(),
            u" Item Name (Item Type)\nSorted @Total QTY: ASCENDING"_s);
        QCOMPARE(column(form.grid(), 0),
            (QStringList { u"LIPSTICK ROSE RED (REGULAR)"_s, u"MULTIVITAMINS (HEALTH)"_s,
                u"COLOGNE 100ML (REGULAR)"_s }));
        // Clicking the T.R.A. caption sorts by that column: cologne 0, vitamins 1 and lipstick 20,
        // so the lipstick comes last.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(5) + header->sectionSize(5) / 2, header->height() / 2));
        QCOMPARE(form.grid()->horizontalHeaderItem(0)->text(),
            u" Item Name (Item Type)\nSorted @T.R.A. QTY: ASCENDING"_s);
        QCOMPARE(column(form.grid(), 0).value(2), u"LIPSTICK ROSE RED (REGULAR)"_s);
    }

    // Typed letters build the search text shown in the label, and the current row moves to a match
    // found anywhere in the name, in any case: "vit" finds MULTIVITAMINS at row 2 and "ROSE" finds
    // the lipstick at row 1.
    void typingFindsAnItemAndDeleteStartsAgain()
    {
        Branch& b = *m_branch;
        InventForm form(b.setup, b.settings, b.prompter);
        form.show();
        QTableWidget* grid = form.grid();
        grid->setFocus();
        QTest::keyClicks(grid, u"vit"_s);
        QCOMPARE(form.searchLabel()->text(), u"vit"_s);
        QCOMPARE(grid->currentRow(), 2);
        // "vitz" finds nothing: the row stays; Backspace takes the letter back.
        QTest::keyClick(grid, Qt::Key_Z);
        QCOMPARE(grid->currentRow(), 2);
        QTest::keyClick(grid, Qt::Key_Backspace);
        QCOMPARE(form.searchText(), u"vit"_s);
        // Delete clears the whole search at once, and the current row goes back to the top.
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(form.searchText(), QString());
        QCOMPARE(grid->currentRow(), 0);
        QTest::keyClicks(grid, u"ROSE"_s);
        QCOMPARE(grid->currentRow(), 1);
    }

    // The lipstick is chosen by typing before a button is clicked. Button 3 finds no replacement
    // in March, so it warns and prints nothing. Button 6 traces the balance, which has documents,
    // and prints one page with no warning.
    void theTraceButtonsPreviewOrWarn()
    {
        Branch& b = *m_branch;
        InventForm form(b.setup, b.settings, b.prompter);
        form.show();
        form.grid()->setFocus();
        QTest::keyClicks(form.grid(), u"ROSE"_s);
        QTest::mouseClick(form.traceButton(3), Qt::LeftButton);
        QCOMPARE(b.prompter.shown,
            QStringList {
                u"There's No Replacement for: \n\nLIPSTICK ROSE RED (REGULAR)\n\n...From March 1, 2026 "
                u"To March 31, 2026."_s });
        QCOMPARE(b.runner.pageCount(), 0);
        // The warnings are cleared so the next check sees only what button 6 adds.
        b.prompter.shown.clear();
        QTest::mouseClick(form.traceButton(6), Qt::LeftButton);
        QVERIFY2(b.prompter.shown.isEmpty(), qPrintable(b.prompter.shown.join(u" | "_s)));
        QCOMPARE(b.runner.pageCount(), 1);
    }

    void f5PrintsTheWholeInventory()
    {
        Branch& b = *m_branch;
        InventForm form(b.setup, b.settings, b.prompter);
        form.show();
        // F5 goes to the form itself rather than the grid and prints the whole inventory on one
        // page; Escape then closes the form.
        QTest::keyClick(&form, Qt::Key_F5);
        QVERIFY2(b.prompter.shown.isEmpty(), qPrintable(b.prompter.shown.join(u" | "_s)));
        QCOMPARE(b.runner.pageCount(), 1);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

private:
    std::unique_ptr<Branch> m_branch;
};

QTEST_MAIN(InventFormTest)
#include "InventFormTest.moc"
