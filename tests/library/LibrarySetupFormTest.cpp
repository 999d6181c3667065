/*
 * Qt Test GUI tests for LibrarySetupForm, the tabbed screen for areas, TRA ranges, items, prices,
 * descriptions and types on top of LibrarySetup. Before each test, init creates a fresh
 * environment, a library database filled with sample rows and a transaction database, and resets
 * the scripted prompter. Its shown list records every message, and boxAnswers supplies the replies
 * to questions. Each test builds a LibrarySetup with an access pair whose first value is the user
 * level, opens the form through form(), sends keys, and checks grids, captions and prompts. Modal
 * CodeEditorBox dialogs are driven by a callback registered with whenModal before the key that
 * opens the box.
 */
#include "library/ui/LibrarySetupForm.h"

#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "foundation/ui/WindowConventions.h"
#include "library/LibrarySetup.h"
#include "library/ui/CodeEditorBox.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace drav;
using namespace drav::ui;

class LibrarySetupFormTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before every test slot, so each test starts from the same fresh databases.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_settings = std::make_unique<Settings>();
        // A new prompter clears the shown and boxAnswers left over from the previous test.
        m_prompter = test::ScriptedPrompter {};
        // Window animation is switched off for the whole run.
        WindowConventions::setAnimate(false);
        schema::createDatabaseFile(library(), schema::DbKind::Library);
        // The transaction database is where the form checks whether an item is used by a document.
        schema::createDatabaseFile(korb(), schema::DbKind::Transaction, QStringLiteral("v5.1"));
        Database db(library());
        // Two areas, three items, two prices for item 10000011 and one TRA range, which is the
        // data the grid and search checks below depend on.
        db.execute(QStringLiteral(
            "INSERT INTO DESCZ (desccode, descdesc) VALUES ('01', 'LOTION'), ('02', 'SOAP');"
            "INSERT INTO TYPEZ (typecode, typedesc) VALUES ('01', 'COSMETICS'), ('02', 'FOOD');"
            "INSERT INTO ITEMS (itemcode, itemname, desccode, itemdesc, typecode, itemtype) VALUES "
            "('10000011', 'ALOE LOTION', '01', 'LOTION', '01', 'COSMETICS'),"
            "('10000028', 'MILK SOAP', '02', 'SOAP', '01', 'COSMETICS'),"
            "('10000030', 'MANGO BAR', '02', 'SOAP', '02', 'FOOD');"
            "INSERT INTO ITEMPRICES (itemcode, pricecode, pricedesc, date1, date2, price) VALUES "
            "('10000011', '001', 'RETAIL', '2026-01-01', '2026-12-31', 125.5),"
            "('10000011', '002', 'MEMBER', '2026-01-01', '2026-12-31', 99);"
            "INSERT INTO AREA (codes, description, description2) VALUES ('000012', 'BACOLOD', 'NEGROS'),"
            "('000003', 'ILOILO', 'PANAY');"
            "INSERT INTO SETUPTRA (tralow, trahigh, areacode, areadesc) VALUES (1, 5000, '000012', 'NONE')"));
    }
    // Settings is released before the environment that holds the test folders.
    void cleanup()
    {
        m_settings.reset();
        m_env.reset();
    }

    void insertOpensTheAddBoxThatPadsLooksUpAndSaves();
    void deleteIsRefusedForAnItemOnADocument();
    void theRangesTabStaysClosedBelowLevel5();
    void typingSearchesTheItemsAndFKeysMove();
    void thePricesOpenWithEnterAndCloseWithEscape();
    void rendersEachTab();

private:
    QString library() const { return m_env->path(QStringLiteral("Holvard/KORBLIB.mdb")); }
    QString korb() const { return m_env->path(QStringLiteral("2026/KORB.mdb")); }
    // Shows the form at a fixed size and returns nullptr when the window is never exposed, so
    // callers end the test through QVERIFY.
    std::unique_ptr<LibrarySetupForm> form(LibrarySetup& setup)
    {
        auto screen = std::make_unique<LibrarySetupForm>(setup, *m_settings, m_prompter);
        screen->resize(1366, 700);
        screen->show();
        if (!QTest::qWaitForWindowExposed(screen.get()))
            return nullptr;
        return screen;
    }
    // Collects the text of column c row by row; it expects every cell in that column to have an
    // item.
    static QStringList column(QTableWidget* grid, int c)
    {
        QStringList values;
        for (int row = 0; row < grid->rowCount(); ++row)
            values << grid->item(row, c)->text();
        return values;
    }

    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<Settings> m_settings;
    test::ScriptedPrompter m_prompter;
};

void LibrarySetupFormTest::insertOpensTheAddBoxThatPadsLooksUpAndSaves()
{
    // Level 5 allows inserting into the area grid.
    LibrarySetup setup(library(), korb(), { 5, false }, m_prompter);
    auto screen = form(setup);
    QVERIFY(screen);
    QTableWidget* areas = screen->grid(LibraryTab::Areas);
    // Areas are listed by description, BACOLOD before ILOILO, not by code.
    QCOMPARE(column(areas, 0), (QStringList { QStringLiteral("000012"), QStringLiteral("000003") }));

    QString status;
    QString title;
    // whenModal must be registered before the Insert key below, because that key opens the box and
    // blocks until it closes.
    test::whenModal<CodeEditorBox>([&](CodeEditorBox* box) {
        title = box->windowTitle();
        box->field(0)->setFocus();
        // "12" followed by Tab is padded to the existing code 000012, which fills in that area's
        // values and shows "Existed...".
        QTest::keyClicks(box->field(0), QStringLiteral("12"));
        QTest::keyClick(box->field(0), Qt::Key_Tab);
        status = box->statusLabel()->text();
        // The existing area's values were filled in; a refused save keeps the box open.
        box->field(1)->clear();
        QTest::mouseClick(box->saveButton(), Qt::LeftButton);
        QVERIFY(box->isVisible());
        QTest::keyClicks(box->field(1), QStringLiteral("Talisay"));
        QTest::mouseClick(box->saveButton(), Qt::LeftButton);
    });
    QTest::keyClick(areas, Qt::Key_Insert);
    QCOMPARE(title, QStringLiteral("AREA CODES EDITOR"));
    QCOMPARE(status, QStringLiteral("Existed..."));
    QCOMPARE(m_prompter.shown,
        QStringList { QStringLiteral("Barangay/Town/City field should not be empty. Re-check entries.") });
    // The edited area keeps its code but now sorts after ILOILO because of its new description.
    QCOMPARE(column(areas, 1), (QStringList { QStringLiteral("ILOILO"), QStringLiteral("Talisay") }));
    // After saving, the selection stays on the row that was edited.
    QCOMPARE(areas->item(areas->currentRow(), 0)->text(), QStringLiteral("000012"));

    // A new code says it is available and adds a row.
    test::whenModal<CodeEditorBox>([&](CodeEditorBox* box) {
        box->field(0)->setFocus();
        // A single digit is padded to six characters, 000007, which does not exist yet.
        QTest::keyClicks(box->field(0), QStringLiteral("7"));
        QTest::keyClick(box->field(0), Qt::Key_Tab);
        status = box->statusLabel()->text();
        QTest::keyClicks(box->field(1), QStringLiteral("BAGO"));
        QTest::mouseClick(box->saveButton(), Qt::LeftButton);
    });
    QTest::keyClick(areas, Qt::Key_Insert);
    QCOMPARE(status, QStringLiteral("Available..."));
    QVERIFY(column(areas, 0).contains(QStringLiteral("000007")));
}

void LibrarySetupFormTest::deleteIsRefusedForAnItemOnADocument()
{
    {
        Database db(korb());
        // An item line in DRDetails of the transaction database is enough to block the item from
        // being deleted.
        db.execute(QStringLiteral("INSERT INTO DRDetails (drno, itemcode) VALUES ('000001', '10000011')"));
    }
    LibrarySetup setup(library(), korb(), { 5, false }, m_prompter);
    auto screen = form(setup);
    QVERIFY(screen);
    screen->tabs()->setCurrentIndex(static_cast<int>(LibraryTab::Items));
    QTableWidget* items = screen->grid(LibraryTab::Items);
    QCOMPARE(items->item(0, 0)->text(), QStringLiteral("10000011"));
    items->setCurrentCell(0, 0);
    QTest::keyClick(items, Qt::Key_Delete);
    QCOMPARE(m_prompter.shown,
        QStringList { QStringLiteral(
            "You can not delete Item Code 10000011.\nIt is being used by the system already.") });
    // The refusal leaves all three items in place.
    QCOMPARE(items->rowCount(), 3);

    // A free item goes after the question (the grid lists by name: MILK SOAP is last).
    items->setCurrentCell(2, 0);
    // Answers yes to the confirmation question that Delete asks for an item that is not in use.
    m_prompter.boxAnswers << true;
    QTest::keyClick(items, Qt::Key_Delete);
    QCOMPARE(m_prompter.shown.last(),
        QStringLiteral("Do you really want to delete Item Code 10000028 permanently?"));
    QCOMPARE(column(items, 0), (QStringList { QStringLiteral("10000011"), QStringLiteral("10000030") }));
}

void LibrarySetupFormTest::theRangesTabStaysClosedBelowLevel5()
{
    // Level 4, one below the level the ranges tab and area insert require.
    LibrarySetup setup(library(), korb(), { 4, false }, m_prompter);
    auto screen = form(setup);
    QVERIFY(screen);
    // Both the Alt+R shortcut and setting the index directly are refused; the screen returns to
    // Areas.
    QTest::keyClick(screen->tabs(), Qt::Key_R, Qt::AltModifier);
    screen->tabs()->setCurrentIndex(static_cast<int>(LibraryTab::TraRanges));
    QCOMPARE(screen->currentTab(), LibraryTab::Areas);
    QVERIFY(m_prompter.shown.contains(QStringLiteral("You have No Right to access TRA# Per Area.")));
    // The ranges grid is never filled, even though SETUPTRA holds a row.
    QCOMPARE(screen->grid(LibraryTab::TraRanges)->rowCount(), 0);

    // Insert on the area tab below level 5 never opens the box.
    m_prompter.shown.clear();
    QTest::keyClick(screen->grid(LibraryTab::Areas), Qt::Key_Insert);
    QCOMPARE(m_prompter.shown,
        QStringList { QStringLiteral("Only Users with Level Access of 5 can use this option.") });
}

void LibrarySetupFormTest::typingSearchesTheItemsAndFKeysMove()
{
    LibrarySetup setup(library(), korb(), { 5, false }, m_prompter);
    auto screen = form(setup);
    QVERIFY(screen);
    screen->tabs()->setCurrentIndex(static_cast<int>(LibraryTab::Items));
    QTableWidget* items = screen->grid(LibraryTab::Items);
    items->setFocus();
    // Typed letters are shown in upper case in the search caption and move the current row to the
    // first name that matches.
    QTest::keyClicks(items, QStringLiteral("ma"));
    QCOMPARE(screen->searchCaption(LibraryTab::Items)->text(), QStringLiteral("Search: MA"));
    QCOMPARE(items->item(items->currentRow(), 1)->text(), QStringLiteral("MANGO BAR"));
    // Backspace removes only the last search letter, so "MA" becomes "M", and typing "i" makes it
    // "MI".
    QTest::keyClick(items, Qt::Key_Backspace);
    QTest::keyClicks(items, QStringLiteral("i"));
    QCOMPARE(items->item(items->currentRow(), 1)->text(), QStringLiteral("MILK SOAP"));
    QTest::keyClicks(items, QStringLiteral("1000002"));
    // Digits are appended to the same search text instead of starting a new one.
    QCOMPARE(screen->searchCaption(LibraryTab::Items)->text(), QStringLiteral("Search: MI1000002"));
    // Delete clears the search text first and deletes nothing.
    QTest::keyClick(items, Qt::Key_Delete);
    QCOMPARE(screen->searchCaption(LibraryTab::Items)->text(), QStringLiteral("Search: "));
    // Clearing the search also moves the current row back to the first row.
    QCOMPARE(items->currentRow(), 0);
    QCOMPARE(items->rowCount(), 3);
    // Starting from an empty search, a code typed in full finds the item by its code column.
    QTest::keyClicks(items, QStringLiteral("10000028"));
    QCOMPARE(items->item(items->currentRow(), 0)->text(), QStringLiteral("10000028"));

    // With three items, F6 goes to the last row and F5 goes back to the first, and neither key
    // shows a prompt.
    QTest::keyClick(items, Qt::Key_F6);
    QCOMPARE(items->currentRow(), 2);
    QTest::keyClick(items, Qt::Key_F5);
    QCOMPARE(items->currentRow(), 0);
    QVERIFY(m_prompter.shown.isEmpty());
}

void LibrarySetupFormTest::thePricesOpenWithEnterAndCloseWithEscape()
{
    LibrarySetup setup(library(), korb(), { 5, false }, m_prompter);
    auto screen = form(setup);
    QVERIFY(screen);
    screen->tabs()->setCurrentIndex(static_cast<int>(LibraryTab::Prices));
    QTableWidget* items = screen->grid(LibraryTab::Prices);
    items->setFocus();
    items->setCurrentCell(0, 0);
    // Return on a Prices row opens the price panel for that item.
    QTest::keyClick(items, Qt::Key_Return);
    QVERIFY(screen->pricePanel()->isVisible());
    QVERIFY(screen->priceTitle()->text().contains(QStringLiteral("10000011 - ALOE LOTION")));
    QCOMPARE(column(screen->priceGrid(), 1), (QStringList { QStringLiteral("001"), QStringLiteral("002") }));
    QCOMPARE(
        column(screen->priceGrid(), 5), (QStringList { QStringLiteral("125.50"), QStringLiteral("99.00") }));

    // A typed price that is not a number is refused and the grid shows the stored price again.
    QTableWidgetItem* price = screen->priceGrid()->item(1, 5);
    // setText triggers the edit check at once, so the refusal message is already recorded on the
    // next line.
    price->setText(QStringLiteral("abc"));
    QCOMPARE(m_prompter.shown.last(), QStringLiteral("Only numeric values are allowed here."));
    // QTRY_COMPARE keeps processing events until the text matches, so the stored price may be
    // written back after setText returns.
    QTRY_COMPARE(screen->priceGrid()->item(1, 5)->text(), QStringLiteral("99.00"));
    screen->priceGrid()->item(1, 5)->setText(QStringLiteral("101.25"));
    // A valid number is saved through LibrarySetup right away; index 1 is price code 002.
    QCOMPARE(setup.prices(QStringLiteral("10000011"))[1].price.toDouble(), 101.25);
    QTRY_COMPARE(screen->priceGrid()->item(1, 5)->text(), QStringLiteral("101.25"));

    QTest::keyClick(screen->priceGrid(), Qt::Key_Escape);
    // Escape closes only the price panel; the form itself stays open.
    QVERIFY(!screen->pricePanel()->isVisible());
    QVERIFY(screen->isVisible());
}

void LibrarySetupFormTest::rendersEachTab()
{
    LibrarySetup setup(library(), korb(), { 5, false }, m_prompter);
    auto screen = form(setup);
    QVERIFY(screen);
    // Screenshots go to DRAV_SCREENSHOT_DIR when that variable is set, otherwise into the test
    // folder.
    const QString folder = qEnvironmentVariable("DRAV_SCREENSHOT_DIR", m_env->path(QStringLiteral("shots")));
    QDir().mkpath(folder);
    // The names follow the tab indexes, and the loop assumes there are exactly six tabs.
    const char* names[] = { "areas", "tra-ranges", "items", "prices", "descriptions", "types" };
    for (int tab = 0; tab < 6; ++tab) {
        screen->tabs()->setCurrentIndex(tab);
        // On the Prices tab the panel is opened first, so the screenshot shows it.
        if (tab == static_cast<int>(LibraryTab::Prices)) {
            screen->grid(LibraryTab::Prices)->setCurrentCell(0, 0);
            QTest::keyClick(screen->grid(LibraryTab::Prices), Qt::Key_Return);
        }
        const QImage image = screen->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(
            folder + QStringLiteral("/library-setup-%1.png").arg(QString::fromLatin1(names[tab]))));
    }
}

// QTEST_MAIN creates the application and runs each private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(LibrarySetupFormTest)
#include "LibrarySetupFormTest.moc"
