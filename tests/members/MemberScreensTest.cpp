// The member screens driven with keys offscreen: the search bar with its result list, the document list,
// the header look-up pane and the member entry screen.
#include "BranchFixture.h"
#include "foundation/Database.h"
#include "foundation/ui/WindowConventions.h"
#include "members/MemberScreen.h"
#include "members/ui/AddForm.h"
#include "members/ui/DocumentList.h"
#include "members/ui/DocumentPanel.h"
#include "members/ui/HeaderLookupPane.h"
#include "members/ui/LookupGrid.h"
#include "members/ui/MemberEntryFields.h"
#include "members/ui/MemberViewPanel.h"
#include "members/ui/SearchBar.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace drav;
using namespace drav::ui;
namespace ms = drav::memberscreen;

using EntryPlace = QString MemberEntry::*;
// These declarations let MemberField and the EntryPlace member pointer travel through QTest data
// columns via addColumn and QFETCH.
Q_DECLARE_METATYPE(MemberField)
Q_DECLARE_METATYPE(EntryPlace)

namespace {

// The shared branch fixture, outside a GoogleTest run.
class Branch : public test::BranchFixture
{
public:
    // TestBody gets an empty body so Branch can be built directly with make_unique. The using
    // lines publish the fixture's helpers and members for the test slots.
    void TestBody() override { }
    using BranchFixture::addMember;
    using BranchFixture::addStockDocument;
    using BranchFixture::addTra;
    using BranchFixture::alerts;
    using BranchFixture::clock;
    using BranchFixture::korbCount;
    using BranchFixture::korbText;
    using BranchFixture::prompter;
    using BranchFixture::session;
    using BranchFixture::settings;
};

} // namespace

class MemberScreensTest : public QObject
{
    Q_OBJECT

private slots:
    // With animation off, a show or hide has already taken effect when the next check runs.
    void initTestCase() { WindowConventions::setAnimate(false); }
    // Runs before every slot, so each test starts from a new branch with these three members plus
    // the ones the fixture itself adds. The blank-box search later counts four members.
    void init()
    {
        m_branch = std::make_unique<Branch>();
        Branch& b = *m_branch;
        b.addMember(QStringLiteral("000002"), QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"),
            QStringLiteral("A"));
        b.addMember(QStringLiteral("000003"), QStringLiteral("DELACRUZ"), QStringLiteral("JOSE"),
            QStringLiteral("B"));
        b.addMember(
            QStringLiteral("000004"), QStringLiteral("SANTOS"), QStringLiteral("ADELA"), QStringLiteral("C"));
        Database db(b.session.paths.transactionDatabase);
        // Every member gets status DEALER. The status look-up and the saved statcode checks rely
        // on this.
        db.exec("UPDATE MEMBERS SET statdesc = 'DEALER'");
        // Two members share this registration date, so the date search row expects exactly 000003
        // and 000004.
        db.exec("UPDATE MEMBERS SET datereg = '2008-03-15' WHERE IDNo IN ('000003', '000004')");
        // Old rows may hold a one-letter sex.
        db.exec("UPDATE MEMBERS SET sex = 'M' WHERE IDNo = '000004'");
        // The context bundles what every screen needs. Tests later change b.session and b.settings
        // after this point and expect the screens to see the change.
        m_context = std::make_unique<MemberScreenContext>(
            MemberScreenContext { b.session, b.settings, b.clock, b.prompter, b.alerts });
    }
    // Teardown runs in reverse order of creation: first the widgets built from the context, then
    // the context, then the branch it was made from.
    void cleanup()
    {
        m_host.reset();
        m_context.reset();
        m_branch.reset();
    }

    void typingListsMatchesUnderTheCountLine_data();
    void typingListsMatchesUnderTheCountLine();
    void downFromTheLastLineReturnsToTheSearchText();
    void enterOnABlankBoxListsEverythingAndASecondEnterOpensLineOne();
    void aTextWithoutMatchesIsReportedOnTheMessageStrip();
    void theReplacementListIsNumberedByIou();
    void theReplacementMemberLookUpOffersOnlySubmittedIous();
    void anOutletLineWritesItsCodeAndDescription();
    void savingWithoutAnUpline_data();
    void savingWithoutAnUpline();
    void theEntryScreenKeysMoveToggleAndPage();
    void everyBoxHasItsOwnPlaceInTheScreenModel_data();
    void everyBoxHasItsOwnPlaceInTheScreenModel();
    void aStatusTheLibraryRetiredIsSavedAsShown();
    void theLookUpArrowsOpenTheListsTheKeysOpen();
    void closingAnEncodedNewMemberAsksFirst();
    void theTypeAheadGridFindsAndSorts();
    void theOptionButtonsFollowTheMemberRights();
    void picturesComeFromTheClipboard();
    void mainScreenKeysChooseKindsAndPressButtons();
    void theOnlinePositionsOnlyLook();

private:
    // Builds a window with the search bar above a member view and a document panel, and wires the
    // bar to both. It keeps the view and panel pointers for checks. If the window never shows, it
    // returns nullptr, so the caller's QVERIFY(bar) fails instead of sending keys to a hidden
    // widget.
    SearchBar* searchHost()
    {
        // Assigning a new host destroys any earlier host together with all its child widgets.
        m_host = std::make_unique<QWidget>();
        m_host->resize(1100, 720);
        // Because the layout is parented to the host, every widget added below becomes the host's
        // child. m_view and m_documents therefore stay valid exactly as long as m_host.
        auto* layout = new QVBoxLayout(m_host.get());
        auto* bar = new SearchBar(*m_context);
        auto* view = new MemberViewPanel;
        auto* documents = new DocumentPanel(m_branch->session.paths);
        layout->addWidget(bar);
        // With stretch 1 each, the view and the document panel split the height left under the
        // bar.
        layout->addWidget(view, 1);
        layout->addWidget(documents, 1);
        bar->setMemberView(view);
        bar->setDocumentPanel(documents);
        m_view = view;
        m_documents = documents;
        m_host->show();
        if (!QTest::qWaitForWindowExposed(m_host.get()))
            return nullptr;
        // Key clicks in the tests go to the search box, so it must hold focus first.
        bar->searchText()->setFocus();
        return bar;
    }
    // Collects every line's text, including the count line at row 0. Callers use mid(1) to look
    // only at matches.
    static QStringList lines(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Fills the fields a save needs. Status is chosen with Insert and the grid's first line,
    // DEALER. Outlet is chosen with Space and the type-ahead "qu", which the caption echoes in
    // capitals, ending on QUEZON CITY.
    void fillRequiredFields(AddForm& form)
    {
        QTest::keyClicks(form.field(MemberField::LastName), QStringLiteral("bautista"));
        QTest::keyClicks(form.field(MemberField::FirstName), QStringLiteral("jose"));
        form.field(MemberField::Status)->setFocus();
        QTest::keyClick(form.field(MemberField::Status), Qt::Key_Insert);
        QVERIFY(form.lookupGrid()->isVisible());
        QTest::keyClick(form.lookupGrid()->table(), Qt::Key_Return);
        QCOMPARE(form.field(MemberField::Status)->text(), QStringLiteral("DEALER"));
        form.field(MemberField::Outlet)->setFocus();
        QTest::keyClick(form.field(MemberField::Outlet), Qt::Key_Space);
        // Text typed into the grid's table goes to its type-ahead, not to the field.
        QTest::keyClicks(form.lookupGrid()->table(), QStringLiteral("qu"));
        QCOMPARE(form.lookupGrid()->captionLabel()->text(), QStringLiteral("QU"));
        QTest::keyClick(form.lookupGrid()->table(), Qt::Key_Return);
        QCOMPARE(form.field(MemberField::Outlet)->text(), QStringLiteral("QUEZON CITY"));
        // The cursor went on to the next field.
        QVERIFY(form.field(MemberField::SmsNumber)->hasFocus());
    }

    std::unique_ptr<Branch> m_branch;
    std::unique_ptr<MemberScreenContext> m_context;
    std::unique_ptr<QWidget> m_host;
    MemberViewPanel* m_view = nullptr;
    DocumentPanel* m_documents = nullptr;
};

// The count line is indented seven spaces and quotes the text in capitals. It says "Top N" for
// several matches and "the only possible match" for one. Match lines read "LAST, FIRST (MIDDLE) -
// ID", and a date search inserts the registration date before the ID.
void MemberScreensTest::typingListsMatchesUnderTheCountLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("dela: names and codes in alphabetical order")
        << QStringLiteral("dela")
        << QStringList { QStringLiteral("       Displaying Top 2 possible matches of \"DELA\"..."),
               QStringLiteral("DELA CRUZ, MARIA (A) - 000002"),
               QStringLiteral("DELACRUZ, JOSE (B) - 000003") };
    QTest::newRow("a date: the members registered that day")
        << QStringLiteral("03/15/2008")
        << QStringList { QStringLiteral("       Displaying Top 2 possible matches of \"03/15/2008\"..."),
               QStringLiteral("DELACRUZ, JOSE (B) - 03/15/2008 - 000003"),
               QStringLiteral("SANTOS, ADELA (C) - 03/15/2008 - 000004") };
    // "m" finds MARIA by first name and SANTOS by the sex 'M' that init wrote. JOSE is not listed.
    QTest::newRow("M: first names and the sex M")
        << QStringLiteral("m")
        << QStringList { QStringLiteral("       Displaying Top 2 possible matches of \"M\"..."),
               QStringLiteral("DELA CRUZ, MARIA (A) - 000002"),
               QStringLiteral("SANTOS, ADELA (C) - 000004") };
    QTest::newRow("one match")
        << QStringLiteral("santos")
        << QStringList { QStringLiteral("       Displaying the only possible match of \"SANTOS\"..."),
               QStringLiteral("SANTOS, ADELA (C) - 000004") };
}

// Typing hides the placeholder and shows the list at once, with no Return needed.
void MemberScreensTest::typingListsMatchesUnderTheCountLine()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    SearchBar* bar = searchHost();
    QVERIFY(bar);
    QVERIFY(bar->placeholder()->isVisible());
    QTest::keyClicks(bar->searchText(), typed);
    QVERIFY(!bar->placeholder()->isVisible());
    QVERIFY(bar->listShown());
    QCOMPARE(lines(bar->resultList()), expected);
    // The cursor stays in the search box, nothing selected yet.
    QVERIFY(bar->searchText()->hasFocus());
    QCOMPARE(bar->resultList()->currentRow(), -1);
    // The list hangs below the search box, tall enough for every line.
    const QPoint boxBottom = bar->searchText()->mapTo(m_host.get(), QPoint(0, bar->searchText()->height()));
    QCOMPARE(bar->resultList()->y(), boxBottom.y());
    // Row 0 is the count line, so the height must cover one row per expected line, count line
    // included.
    QVERIFY(bar->resultList()->height() >= bar->resultList()->sizeHintForRow(0) * int(expected.size()));

    // Clearing the box hides the list again.
    bar->searchText()->selectAll();
    QTest::keyClick(bar->searchText(), Qt::Key_Backspace);
    QVERIFY(!bar->listShown());
}

// Row 0 is the count line, so the first Down lands on row 1. While a line is current, the side
// button shows and the list's tooltip repeats that line.
void MemberScreensTest::downFromTheLastLineReturnsToTheSearchText()
{
    SearchBar* bar = searchHost();
    QVERIFY(bar);
    QTest::keyClicks(bar->searchText(), QStringLiteral("dela"));
    QListWidget* list = bar->resultList();
    QTest::keyClick(bar->searchText(), Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(bar->sideButton()->isVisible());
    QCOMPARE(list->toolTip(), QStringLiteral("DELA CRUZ, MARIA (A) - 000002"));
    // A key with Ctrl held toggles the list's marker.
    QCOMPARE(bar->listMarker()->text(), QStringLiteral("R"));
    // Ctrl+B flips the marker between two texts, so two presses restore "R".
    QTest::keyClick(bar->searchText(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(bar->listMarker()->text(), QStringLiteral("\u00A3"));
    QTest::keyClick(bar->searchText(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(bar->listMarker()->text(), QStringLiteral("R"));
    QTest::keyClick(bar->searchText(), Qt::Key_Down);
    QCOMPARE(list->currentRow(), 2);
    // Deselecting first makes the reselection of the whole text on leaving the list observable.
    bar->searchText()->deselect();
    // Down from the last line (row 2) leaves the list: the row goes to -1, the search text is
    // selected again and the side button hides.
    QTest::keyClick(bar->searchText(), Qt::Key_Down);
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(bar->searchText()->selectedText(), QStringLiteral("dela"));
    QVERIFY(!bar->sideButton()->isVisible());
    // Up from no selection goes to the last line, Up from the first match leaves the list again.
    QTest::keyClick(bar->searchText(), Qt::Key_Up);
    QCOMPARE(list->currentRow(), 2);
    QTest::keyClick(bar->searchText(), Qt::Key_PageUp);
    QCOMPARE(list->currentRow(), 1);
    bar->searchText()->deselect();
    QTest::keyClick(bar->searchText(), Qt::Key_Up);
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(bar->searchText()->selectedText(), QStringLiteral("dela"));

    // Opening a line leaves the marker that brings the list back; Escape closes the list, then the view.
    QTest::keyClick(bar->searchText(), Qt::Key_Down);
    QTest::keyClick(bar->searchText(), Qt::Key_Down);
    QTest::keyClick(bar->searchText(), Qt::Key_Return);
    QCOMPARE(m_view->shownCode(), QStringLiteral("000003"));
    QVERIFY(bar->marker()->isVisible());
    QTest::mouseClick(bar->marker(), Qt::LeftButton);
    QVERIFY(bar->listShown());
    QVERIFY(!bar->marker()->isVisible());
    // closeOnEscape closes one layer per call: first the list, then the view. Once nothing is left
    // to close it returns false.
    QVERIFY(bar->closeOnEscape());
    QVERIFY(!bar->listShown());
    QVERIFY(bar->closeOnEscape());
    QVERIFY(!m_view->isVisible());
    QVERIFY(!bar->closeOnEscape());
}

// With no member shown, only Add New is visible and Edit is hidden.
void MemberScreensTest::enterOnABlankBoxListsEverythingAndASecondEnterOpensLineOne()
{
    SearchBar* bar = searchHost();
    QVERIFY(bar);
    QVERIFY(bar->optionButton(SearchBar::AddNewButton)->isVisible());
    QVERIFY(!bar->optionButton(SearchBar::EditButton)->isVisible());
    QTest::keyClick(bar->searchText(), Qt::Key_Return);
    QVERIFY(bar->listShown());
    QCOMPARE(bar->resultList()->item(0)->text(),
        QStringLiteral("       Displaying Top 4 possible matches of \"\"..."));
    QCOMPARE(bar->resultList()->currentRow(), 1);
    QCOMPARE(bar->resultList()->item(1)->text(), QStringLiteral("DELA CRUZ, MARIA (A) - 000002"));

    QTest::keyClick(bar->searchText(), Qt::Key_Return);
    QVERIFY(!bar->listShown());
    QVERIFY(m_view->isVisible());
    QCOMPARE(m_view->shownCode(), QStringLiteral("000002"));
    QCOMPARE(m_view->shownValue(QStringLiteral("Member Name:")), QStringLiteral("DELA CRUZ, MARIA (A)"));
    // The view formats Credit Max with a thousands separator and two decimals.
    QCOMPARE(m_view->shownValue(QStringLiteral("Credit Max:")), QStringLiteral("5,000.00"));
    // While a member is shown, Edit, Delete, Close and Cashier are all visible, and focus stays in
    // the search box.
    for (const int b :
        { SearchBar::EditButton, SearchBar::DeleteButton, SearchBar::CloseButton, SearchBar::CashierButton })
        QVERIFY(bar->optionButton(b)->isVisible());
    QVERIFY(bar->searchText()->hasFocus());

    // Closing the view hides it with its buttons; a kind change does the same.
    QTest::mouseClick(bar->optionButton(SearchBar::CloseButton), Qt::LeftButton);
    QVERIFY(!m_view->isVisible());
    QVERIFY(!bar->optionButton(SearchBar::EditButton)->isVisible());
    QVERIFY(bar->optionButton(SearchBar::AddNewButton)->isVisible());
}

// A text without matches shows no list while typing. Only Return reports it.
void MemberScreensTest::aTextWithoutMatchesIsReportedOnTheMessageStrip()
{
    SearchBar* bar = searchHost();
    QVERIFY(bar);
    QTest::keyClicks(bar->searchText(), QStringLiteral("zz'top"));
    QVERIFY(!bar->listShown());
    QTest::keyClick(bar->searchText(), Qt::Key_Return);
    QVERIFY(bar->messageStrip()->isVisible());
    // The message quotes the text as typed, but with the apostrophe turned into a backquote.
    QCOMPARE(bar->messageStrip()->text(), QStringLiteral("\"zz`top\" not found."));
    // The strip hides itself after a moment.
    QTRY_VERIFY_WITH_TIMEOUT(!bar->messageStrip()->isVisible(), 3000);

    // The box takes 100 characters; a long text lists nothing and the count line would cut it.
    bar->searchText()->clear();
    QTest::keyClicks(bar->searchText(), QString(120, QLatin1Char('d')));
    QCOMPARE(bar->searchText()->text().size(), 100);
    QVERIFY(!bar->listShown());

    // Changing kind clears the box. An empty Return on kind 2 gives that kind's own no-record
    // message, while ExecSearch with an absent number gives the plain not-found text.
    bar->chooseKind(2);
    QVERIFY(bar->searchText()->text().isEmpty());
    QTest::keyClick(bar->searchText(), Qt::Key_Return);
    QCOMPARE(bar->messageStrip()->text(), QStringLiteral("No D.R.record found at this very moment."));
    bar->ExecSearch(QStringLiteral("000999"));
    QCOMPARE(bar->messageStrip()->text(), QStringLiteral("\"000999\" not found."));
}

// Two REP documents come from the same source: 000005 for member 000002 at the fixture's default
// date, and 000006 for 000003 dated 2026-03-03.
void MemberScreensTest::theReplacementListIsNumberedByIou()
{
    m_branch->addStockDocument("REP", "drno", QStringLiteral("000005"), QStringLiteral("900001"),
        QStringLiteral("000002"), QStringLiteral("X"));
    m_branch->addStockDocument("REP", "drno", QStringLiteral("000006"), QStringLiteral("900001"),
        QStringLiteral("000003"), QStringLiteral("X"), QDate(2026, 3, 3));
    SearchBar* bar = searchHost();
    QVERIFY(bar);
    // Kind 4 searches replacements by number. mid(1) drops the count line before comparing.
    bar->chooseKind(4);
    QTest::keyClicks(bar->searchText(), QStringLiteral("000005"));
    QCOMPARE(lines(bar->resultList()).mid(1), QStringList { QStringLiteral("FROM - 000005") });
    // Two Returns open the first match, as in the blank-box test. The panel then shows its number,
    // title, last opened number and date.
    QTest::keyClick(bar->searchText(), Qt::Key_Return);
    QTest::keyClick(bar->searchText(), Qt::Key_Return);
    QVERIFY(m_documents->isVisible());
    QCOMPARE(m_documents->numberField()->text(), QStringLiteral("000005"));
    QCOMPARE(m_documents->titleLabel()->text(), QStringLiteral("Replacements Area  "));
    QCOMPARE(m_documents->lastOpenedNumber(), QStringLiteral("000005"));
    QCOMPARE(m_documents->dateLabel()->text(), QStringLiteral("03/02/2026"));

    // The arrow opens the list, read in its default order with the opened document current.
    QVERIFY(!m_documents->listOpen());
    QTest::mouseClick(m_documents->listArrow(), Qt::LeftButton);
    QVERIFY(m_documents->listOpen());
    DocumentList* grid = m_documents->documentList();
    QVERIFY(grid->hasFocus());
    QCOMPARE(grid->heading(0), QStringLiteral("I.O.U. #"));
    QCOMPARE(grid->heading(2), QStringLiteral(" Source Name (S.I. No.)"));
    // Newest number first; the opened document is the current row.
    QCOMPARE(grid->number(0), QStringLiteral("000006"));
    QCOMPARE(grid->currentIndex().row(), 1);
    // Moving the list's row shows that document at once.
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(m_documents->numberField()->text(), QStringLiteral("000006"));
    QCOMPARE(m_documents->dateLabel()->text(), QStringLiteral("03/03/2026"));
    // A heading click re-sorts by number ascending.
    grid->load(RecordKind::Rep, RecordSearch::documentListOrderForColumn(0));
    QCOMPARE(grid->number(0), QStringLiteral("000005"));
    // Return in the grid closes the list and hands focus back to the search box.
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(!m_documents->listOpen());
    QVERIFY(bar->searchText()->hasFocus());
}

// Of the three T.R.A.s, only the first is both IOU and carries the value ending in U+00BA. The Rep
// party list offers member 000002 alone, so both the type and that value count.
void MemberScreensTest::theReplacementMemberLookUpOffersOnlySubmittedIous()
{
    Branch& b = *m_branch;
    b.addTra(QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("IOU"),
        QStringLiteral("ANNA\u00BA"));
    b.addTra(
        QStringLiteral("000002"), QStringLiteral("000003"), QStringLiteral("IOU"), QStringLiteral("ANNA"));
    b.addTra(QStringLiteral("000003"), QStringLiteral("000004"), QStringLiteral("OTC"),
        QStringLiteral("ANNA\u00BA"));
    // The field and label sit inside the area, and the pane is opened against them.
    QWidget area;
    area.resize(800, 500);
    auto* field = new QLineEdit(&area);
    field->setGeometry(40, 40, 120, 24);
    auto* label = new QLabel(&area);
    label->setGeometry(170, 40, 300, 24);
    HeaderLookupPane pane(b.session.paths, QString(), &area);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    pane.open(RecordKind::Rep, HeaderLookupField::Party, field, label);
    QVERIFY(pane.isVisible());
    QVERIFY(pane.searchBox()->hasFocus());
    QCOMPARE(lines(pane.list()).mid(1), QStringList { QStringLiteral("DELA CRUZ, MARIA (A) - 000002") });
    // A T.R.A. offers every member.
    pane.open(RecordKind::Tra, HeaderLookupField::Party, field, label);
    // For a T.R.A. the party list is not filtered. It shows five lines: the count line plus all
    // four members.
    QCOMPARE(pane.list()->count(), 5);
}

void MemberScreensTest::anOutletLineWritesItsCodeAndDescription()
{
    {
        // The braces end lib's lifetime before the pane is built and reads the library.
        Database lib(m_branch->session.paths.libraryDatabase);
        lib.exec(
            "INSERT INTO AREA (codes, description, description2) VALUES ('000012', 'SAN JOSE', 'BATANGAS')");
    }
    QWidget area;
    area.resize(800, 500);
    auto* field = new QLineEdit(&area);
    field->setGeometry(40, 40, 120, 24);
    auto* label = new QLabel(&area);
    label->setGeometry(170, 40, 300, 24);
    auto* locked = new QLineEdit(&area);
    locked->setReadOnly(true);
    auto* next = new QLineEdit(&area);
    next->setGeometry(40, 80, 120, 24);
    HeaderLookupPane pane(m_branch->session.paths, QString(), &area);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // The trailing list names the widgets that may take focus after a choice. The read-only one is
    // skipped.
    pane.open(RecordKind::Dr, HeaderLookupField::Outlet, field, label, { locked, next });
    QVERIFY(pane.placeholder()->isVisible());
    // The pane spans the area less twice the field's offset, below the field.
    QCOMPARE(pane.geometry().left(), 40);
    QCOMPARE(pane.width(), 800 - 80);
    QCOMPARE(pane.geometry().top(), 64);
    // "san j" matches the description. The line shows description, second description and code.
    QTest::keyClicks(pane.searchBox(), QStringLiteral("san j"));
    QCOMPARE(lines(pane.list()),
        (QStringList { QStringLiteral("       Displaying the only possible match of \"SAN J\"..."),
            QStringLiteral("SAN JOSE, BATANGAS - 000012") }));
    QTest::keyClick(pane.searchBox(), Qt::Key_Down);
    QTest::keyClick(pane.searchBox(), Qt::Key_Return);
    // The code goes into the field and both descriptions into the label.
    QCOMPARE(field->text(), QStringLiteral("000012"));
    QCOMPARE(label->text(), QStringLiteral("SAN JOSE, BATANGAS"));
    QVERIFY(!pane.isVisible());
    // The read-only field is passed over.
    QVERIFY(next->hasFocus());
}

// Level 4 may save a member without an upline. Level 3 is stopped.
void MemberScreensTest::savingWithoutAnUpline_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("saved");
    QTest::newRow("level 4 may start a network") << 4 << true;
    QTest::newRow("level 3 must name an upline") << 3 << false;
}

void MemberScreensTest::savingWithoutAnUpline()
{
    QFETCH(int, level);
    QFETCH(bool, saved);
    m_branch->session.level = level;
    // Built after the level is set, so the form sees the level it is testing.
    AddForm form(*m_context);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.titleLabel()->text(), QStringLiteral("Add New Member Record"));
    QCOMPARE(form.saveButton()->text(), QStringLiteral("Save = F2"));
    fillRequiredFields(form);
    // fillRequiredFields leaves focus on SmsNumber, so F2 is sent there.
    QTest::keyClick(form.field(MemberField::SmsNumber), Qt::Key_F2);
    if (saved) {
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The new code follows the highest existing one, 000004. DEALER is stored as statcode 1,
        // and the outlet is stored as its description.
        QCOMPARE(form.savedCode(), QStringLiteral("000005"));
        QCOMPARE(
            m_branch->korbText(
                "SELECT lastname || '/' || statcode || '/' || outlet FROM MEMBERS WHERE IDNo = '000005'"),
            QStringLiteral("BAUTISTA/1/QUEZON CITY"));
        // With no upline chosen, no xUplines row is written.
        QCOMPARE(m_branch->korbCount("SELECT COUNT(*) FROM xUplines WHERE IDNo = '000005'"), 0);
    } else {
        QVERIFY(form.isVisible());
        QVERIFY(form.savedCode().isEmpty());
        // The refusal puts focus on the Upline field and writes nothing: MEMBERS still has four
        // rows.
        QCOMPARE(m_branch->prompter.shown.value(0), QStringLiteral("Upline Field should not be empty."));
        QVERIFY(form.field(MemberField::Upline)->hasFocus());
        QCOMPARE(m_branch->korbCount("SELECT COUNT(*) FROM MEMBERS"), 4);
        // Choosing an upline from the member list lets the save through.
        QTest::keyClick(form.field(MemberField::Upline), Qt::Key_Insert);
        QTest::keyClicks(form.lookupGrid()->table(), QStringLiteral("santos"));
        QTest::keyClick(form.lookupGrid()->table(), Qt::Key_Return);
        QCOMPARE(form.field(MemberField::Upline)->text(), QStringLiteral("SANTOS, ADELA (C) - 000004"));
        QTest::keyClick(form.field(MemberField::LastName), Qt::Key_F2);
        QCOMPARE(form.savedCode(), QStringLiteral("000005"));
        QCOMPARE(
            m_branch->korbText("SELECT IDNo2 FROM xUplines WHERE IDNo = '000005'"), QStringLiteral("000004"));
    }
}

// Lists the fields whose place in MemberEntry has a different name from the field.
void MemberScreensTest::everyBoxHasItsOwnPlaceInTheScreenModel_data()
{
    // The boxes whose place in the model has another name than the field.
    QTest::addColumn<MemberField>("field");
    QTest::addColumn<EntryPlace>("place");
    QTest::newRow("status") << MemberField::Status << &MemberEntry::statDesc;
    QTest::newRow("address 1") << MemberField::Address1 << &MemberEntry::address;
    QTest::newRow("SMS number") << MemberField::SmsNumber << &MemberEntry::smsNumber;
    QTest::newRow("contact") << MemberField::Contact << &MemberEntry::contact;
    QTest::newRow("date of C.I.") << MemberField::DateCI << &MemberEntry::dateCI;
    QTest::newRow("percent down") << MemberField::PercentDown << &MemberEntry::percentDown;
}

void MemberScreensTest::everyBoxHasItsOwnPlaceInTheScreenModel()
{
    QFETCH(MemberField, field);
    QFETCH(EntryPlace, place);
    // entryText gives the MemberEntry member that holds a field's text. OtherInformation has none,
    // because its text comes from the second page.
    QVERIFY(entryText(field) == place);
    QVERIFY(!entryText(MemberField::OtherInformation));

    // Every box of both pages, given a text of its own, is read back into a place of its own.
    AddForm form(*m_context);
    // Each box gets a distinct text. Reading them all back through entryText then proves that no
    // two boxes map to the same place.
    for (int i = 0; i < ms::FieldCount; ++i)
        form.field(MemberField(i))->setText(QStringLiteral("box %1").arg(i));
    for (int i = 0; i < ms::SecondPageFields; ++i)
        form.secondPageField(i)->setText(QStringLiteral("page two %1").arg(i));
    const MemberEntry e = form.entry();
    // Two boxes sharing a place would leave the first one's text overwritten.
    for (int i = 0; i < ms::FieldCount; ++i)
        QCOMPARE(e.*entryText(MemberField(i)), QStringLiteral("box %1").arg(i));
    // Second-page boxes 0 to 3 fill otherInformation, and box 4 fills groupName.
    QCOMPARE(e.otherInformation[0], QStringLiteral("page two 0"));
    QCOMPARE(e.otherInformation[3], QStringLiteral("page two 3"));
    QCOMPARE(e.groupName, QStringLiteral("page two 4"));
    QCOMPARE(e.*place, QStringLiteral("box %1").arg(int(field)));
}

void MemberScreensTest::aStatusTheLibraryRetiredIsSavedAsShown()
{
    // Member 000005 has status code 6. Deleting that code from the library leaves a record whose
    // status no longer has a library row.
    m_branch->addMember(QStringLiteral("000005"), QStringLiteral("REYES"), QStringLiteral("LITO"),
        QStringLiteral("M"), QStringLiteral("6"), QStringLiteral("YES"), QStringLiteral("000004"));
    {
        Database lib(m_branch->session.paths.libraryDatabase);
        lib.exec("DELETE FROM STATCODE WHERE statcode = '6'");
    }
    AddForm form(*m_context, QStringLiteral("000005"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The form still shows the description stored on the member, MEMBER. An update keeps 6/MEMBER
    // without any prompt.
    QCOMPARE(form.field(MemberField::Status)->text(), QStringLiteral("MEMBER"));
    QTest::keyClick(form.field(MemberField::LastName), Qt::Key_F2);
    QCOMPARE(m_branch->prompter.shown, QStringList());
    QCOMPARE(form.savedCode(), QStringLiteral("000005"));
    QCOMPARE(m_branch->korbText("SELECT statcode || '/' || statdesc FROM MEMBERS WHERE IDNo = '000005'"),
        QStringLiteral("6/MEMBER"));
}

void MemberScreensTest::theEntryScreenKeysMoveToggleAndPage()
{
    // 000004 is on no T.R.A., so its lock label stays hidden. Its title carries the middle
    // initial.
    AddForm form(*m_context, QStringLiteral("000004"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.titleLabel()->text(), QStringLiteral("Record of: SANTOS, ADELA C."));
    QCOMPARE(form.saveButton()->text(), QStringLiteral("Update = F2"));
    QVERIFY(!form.lockLabel()->isVisible());
    QCOMPARE(form.field(MemberField::BirthDate)->text(), QStringLiteral("May 20, 1990"));
    // Age is counted against the fixture's clock. Under a year it is shown in months, as "2 M"
    // later.
    QCOMPARE(form.ageLabel()->text(), QStringLiteral("35"));

    QLineEdit* last = form.field(MemberField::LastName);
    last->setFocus();
    // Up from the first field wraps to Upline and Down wraps back. Return moves to the next field.
    QTest::keyClick(last, Qt::Key_Up);
    QVERIFY(form.field(MemberField::Upline)->hasFocus());
    QTest::keyClick(form.field(MemberField::Upline), Qt::Key_Down);
    QVERIFY(last->hasFocus());
    QTest::keyClick(last, Qt::Key_Return);
    QVERIFY(form.field(MemberField::FirstName)->hasFocus());
    // A typed text is cleaned as its box is left.
    form.field(MemberField::Address1)->clear();
    QTest::keyClicks(form.field(MemberField::Address1), QStringLiteral("  12  o'hara | st. "));
    form.field(MemberField::Address1)->setFocus();
    QTest::keyClick(form.field(MemberField::Address1), Qt::Key_Return);
    // On leaving, the text is trimmed, runs of blanks collapse, the bar is dropped and the
    // apostrophe becomes a backquote. The letters keep their case.
    QCOMPARE(form.field(MemberField::Address1)->text(), QStringLiteral("12 o`hara st."));

    // The sex field takes F and M, toggles with Space and keeps the silhouette in step.
    QLineEdit* sex = form.field(MemberField::Sex);
    sex->setFocus();
    QTest::keyClick(sex, Qt::Key_F);
    QCOMPARE(sex->text(), QStringLiteral("FEMALE"));
    QTest::keyClick(sex, Qt::Key_Space);
    QCOMPARE(sex->text(), QStringLiteral("MALE"));
    // A letter the field does not take leaves the value as it was, with the whole text selected.
    QTest::keyClick(sex, Qt::Key_Q);
    QCOMPARE(sex->text(), QStringLiteral("MALE"));
    QCOMPARE(sex->selectedText(), QStringLiteral("MALE"));
    QVERIFY(form.pictureIsDefault());
    QLineEdit* active = form.field(MemberField::Active);
    active->setFocus();
    QTest::keyClick(active, Qt::Key_N);
    QCOMPARE(active->text(), QStringLiteral("NO"));

    // A birth date typed with points is read with slashes and shown in words on leaving.
    QLineEdit* birth = form.field(MemberField::BirthDate);
    birth->setFocus();
    // Entering the field shows its date in the editing form MM/dd/yyyy.
    QCOMPARE(birth->text(), QStringLiteral("05/20/1990"));
    birth->setText(QStringLiteral("01.02.2026"));
    QTest::keyClick(birth, Qt::Key_Return);
    QCOMPARE(birth->text(), QStringLiteral("January 2, 2026"));
    QCOMPARE(form.ageLabel()->text(), QStringLiteral("2 M"));
    // The calendar opens on the field's date; Escape closes it first, then the screen stays.
    birth->setFocus();
    QTest::keyClick(birth, Qt::Key_Insert);
    QVERIFY(form.calendar()->isVisible());
    QCOMPARE(form.calendar()->selectedDate(), QDate(2026, 1, 2));
    // Escape closes only the calendar; the form stays open.
    QTest::keyClick(birth, Qt::Key_Escape);
    QVERIFY(!form.calendar()->isVisible());
    QVERIFY(form.isVisible());

    // Enter on the upline opens the second page; Escape goes back to the first.
    form.field(MemberField::Upline)->setFocus();
    // Return on Upline, the last field, opens the second page with its first box focused.
    QTest::keyClick(form.field(MemberField::Upline), Qt::Key_Return);
    QCOMPARE(form.pages()->currentIndex(), 1);
    QVERIFY(form.secondPageField(0)->hasFocus());
    QTest::keyClicks(form.secondPageField(4), QStringLiteral("team o'hara"));
    QTest::keyClick(form.secondPageField(0), Qt::Key_Escape);
    QCOMPARE(form.pages()->currentIndex(), 0);
    QVERIFY(form.isVisible());

    // Updating needs an upline at every level.
    QTest::keyClick(form.field(MemberField::LastName), Qt::Key_F2);
    QCOMPARE(m_branch->prompter.shown.value(0), QStringLiteral("Upline Field should not be empty."));
    form.field(MemberField::Upline)->setText(QStringLiteral("DELA CRUZ, MARIA A. - 000002"));
    QTest::keyClick(form.field(MemberField::LastName), Qt::Key_F2);
    QCOMPARE(form.savedCode(), QStringLiteral("000004"));
    QCOMPARE(m_branch->korbText("SELECT sex || '/' || actives FROM MEMBERS WHERE IDNo = '000004'"),
        QStringLiteral("MALE/NO"));
    // The group name is saved in capitals with the backquote, and the birth date is saved in ISO
    // form.
    QCOMPARE(m_branch->korbText("SELECT reserved5 || '/' || bdate FROM MEMBERSExt WHERE IDNo = '000004'"),
        QStringLiteral("TEAM O`HARA/2026-01-02"));
}

void MemberScreensTest::theLookUpArrowsOpenTheListsTheKeysOpen()
{
    AddForm form(*m_context);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Joins each grid row's first two columns with '|', so the list opened by Space can be
    // compared with the one opened by the arrow.
    auto shownRows = [&form] {
        QStringList rows;
        const QTableWidget* table = form.lookupGrid()->table();
        for (int r = 0; r < table->rowCount(); ++r)
            rows << table->item(r, 0)->text() + QLatin1Char('|') + table->item(r, 1)->text();
        return rows;
    };
    const struct
    {
        MemberField field;
        QString chosen;
    } rows[] = {
        { MemberField::Status, QStringLiteral("DEALER") },
        { MemberField::Outlet, QStringLiteral("MAIN") },
        { MemberField::Upline, QStringLiteral("DELA CRUZ, MARIA (A) - 000002") },
    };
    // For each field with an arrow, the arrow's tooltip must name the keys. Space must open a
    // non-empty list that Escape closes. The arrow, clicked while another field has focus, must
    // open the same rows, and Return writes line one into the arrow's field.
    for (const auto& row : rows) {
        const QString name = ms::fieldLabel(row.field);
        QToolButton* arrow = form.lookupArrow(row.field);
        QVERIFY2(arrow && arrow->isVisible(), qPrintable(name));
        // The tooltip names the keys that do the same from the field.
        QVERIFY2(arrow->toolTip().contains(QStringLiteral("SPACE or INSERT")), qPrintable(arrow->toolTip()));

        form.field(row.field)->setFocus();
        QTest::keyClick(form.field(row.field), Qt::Key_Space);
        QVERIFY2(form.lookupGrid()->isVisible(), qPrintable(name));
        const QStringList byKey = shownRows();
        QVERIFY(!byKey.isEmpty());
        QTest::keyClick(form.lookupGrid()->table(), Qt::Key_Escape);
        QVERIFY(!form.lookupGrid()->isVisible());

        // The arrow opens the same list from anywhere on the screen, and its line goes into that field.
        form.field(MemberField::LastName)->setFocus();
        QTest::mouseClick(arrow, Qt::LeftButton);
        QVERIFY2(form.lookupGrid()->isVisible(), qPrintable(name));
        QCOMPARE(shownRows(), byKey);
        QTest::keyClick(form.lookupGrid()->table(), Qt::Key_Return);
        QCOMPARE(form.field(row.field)->text(), row.chosen);
    }
    // Fields whose look-up is a calendar or a toggle have no arrow.
    QVERIFY(!form.lookupArrow(MemberField::BirthDate));
    QVERIFY(!form.lookupArrow(MemberField::Sex));
    QVERIFY(!form.lookupArrow(MemberField::LastName));
}

void MemberScreensTest::closingAnEncodedNewMemberAsksFirst()
{
    {
        // The block ends the first form's life before the second part builds another.
        AddForm form(*m_context);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClicks(form.field(MemberField::MiddleName), QStringLiteral("x"));
        // The queued answer 2 keeps the form open after the question. The second Escape then
        // closes it as Rejected.
        m_branch->prompter.messageAnswers = { 2 };
        QTest::keyClick(form.field(MemberField::MiddleName), Qt::Key_Escape);
        QCOMPARE(m_branch->prompter.shown.value(0),
            QStringLiteral("Some fields has been encoded already.\nDo you really want to Cancel encoding?"));
        QVERIFY(form.isVisible());
        QTest::keyClick(form.field(MemberField::MiddleName), Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }
    // An untouched screen closes at once, and a record shows its lock when it is on a T.R.A.
    m_branch->addTra(
        QStringLiteral("000001"), QStringLiteral("000003"), QStringLiteral("OTC"), QStringLiteral("X"));
    m_branch->prompter.shown.clear();
    AddForm form(*m_context, QStringLiteral("000003"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.lockLabel()->isVisible());
    QTest::keyClick(form.field(MemberField::LastName), Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QVERIFY(m_branch->prompter.shown.isEmpty());
}

void MemberScreensTest::theTypeAheadGridFindsAndSorts()
{
    AddForm form(*m_context);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // openLookup opens the Upline list directly, sorted by name in column 0 with the I.D. in
    // column 1.
    form.openLookup(MemberField::Upline);
    LookupGrid* grid = form.lookupGrid();
    QVERIFY(grid->isVisible());
    QCOMPARE(grid->table()->horizontalHeaderItem(1)->text(), QStringLiteral(" I.D. No."));
    QCOMPARE(grid->value(0, 0), QStringLiteral("DELA CRUZ, MARIA (A)"));
    // Type-ahead "re" jumps to REYES on row 2, and the caption echoes the text in capitals.
    // Backspace trims the typed text to "R".
    QTest::keyClicks(grid->table(), QStringLiteral("re"));
    QCOMPARE(grid->currentRow(), 2);
    QCOMPARE(grid->captionLabel()->text(), QStringLiteral("RE"));
    QTest::keyClick(grid->table(), Qt::Key_Backspace);
    QCOMPARE(grid->typedText(), QStringLiteral("R"));
    // F5 jumps to the first row and F6 to the last. Row 3 is the last, since the list holds four
    // members.
    QTest::keyClick(grid->table(), Qt::Key_F5);
    QCOMPARE(grid->currentRow(), 0);
    QTest::keyClick(grid->table(), Qt::Key_F6);
    QCOMPARE(grid->currentRow(), 3);
    // F4 sorts the current column descending, F3 ascending.
    QTest::keyClick(grid->table(), Qt::Key_F4);
    QCOMPARE(grid->value(0, 0), QStringLiteral("SANTOS, ADELA (C)"));
    grid->table()->setCurrentCell(0, 1);
    // With column 1 current, F3 sorts codes ascending, so 000001 leads. Return writes name and
    // code into Upline and closes the grid.
    QTest::keyClick(grid->table(), Qt::Key_F3);
    QCOMPARE(grid->value(0, 1), QStringLiteral("000001"));
    QTest::keyClick(grid->table(), Qt::Key_Return);
    QCOMPARE(form.field(MemberField::Upline)->text(), QStringLiteral("REYES, ANNA (LOPEZ) - 000001"));
    QVERIFY(!grid->isVisible());

    // Escape closes a list before the screen.
    form.openLookup(MemberField::Status);
    QVERIFY(grid->isVisible());
    // Escape closes only the list and returns focus to the field it was opened from.
    QTest::keyClick(grid->table(), Qt::Key_Escape);
    QVERIFY(!grid->isVisible());
    QVERIFY(form.field(MemberField::Status)->hasFocus());
}

void MemberScreensTest::theOptionButtonsFollowTheMemberRights()
{
    SearchBar* bar = searchHost();
    QVERIFY(bar);
    QStringList cashierFor;
    // Records each I.D. the cashier opener is called with, so the test can check whether the
    // cashier opened.
    bar->setCashierOpener([&cashierFor](const QString& idNo) { cashierFor << idNo; });
    Branch& b = *m_branch;

    // The side button opens the line and the cashier with it.
    QTest::keyClicks(bar->searchText(), QStringLiteral("santos"));
    QTest::keyClick(bar->searchText(), Qt::Key_Down);
    QVERIFY(bar->sideButton()->isVisible());
    // With a line current, the side button opens it in the view and calls the opener with its I.D.
    QTest::mouseClick(bar->sideButton(), Qt::LeftButton);
    QCOMPARE(m_view->shownCode(), QStringLiteral("000004"));
    QCOMPARE(cashierFor, QStringList { QStringLiteral("000004") });

    // Below level 3 the cashier is refused.
    b.session.level = 2;
    bar->pressOption(SearchBar::CashierButton);
    QCOMPARE(b.prompter.shown.value(0),
        QStringLiteral("Only users with level access of 3 and\nabove can Add/Edit Member Entries."));
    // The refused press adds no call to the opener.
    QCOMPARE(cashierFor.size(), 1);

    // With System Option 6 on, level 3 may neither edit nor delete.
    b.session.level = 3;
    // System option 6 raises the level needed to edit or delete to 4. Both presses are refused
    // with the level-4 text, and the row stays.
    b.settings.setSysOption(6, true);
    b.prompter.shown.clear();
    bar->pressOption(SearchBar::EditButton);
    bar->pressOption(SearchBar::DeleteButton);
    const QString refusal
        = QStringLiteral("Only users with level access of 4 and\nabove can Add/Edit Member Entries.");
    QCOMPARE(b.prompter.shown, (QStringList { refusal, refusal }));
    QCOMPARE(b.korbCount("SELECT COUNT(*) FROM MEMBERS WHERE IDNo = '000004'"), 1);

    // Level 4 deletes after the confirmation; the view closes.
    b.session.level = 4;
    b.prompter.shown.clear();
    bar->pressOption(SearchBar::DeleteButton);
    // The delete question's text starts with this. After it the row is gone, the view is closed
    // and the Delete button is hidden.
    QVERIFY(b.prompter.shown.value(0).startsWith(
        QStringLiteral("\nDo you really want\nto DELETE the record of...")));
    QCOMPARE(b.korbCount("SELECT COUNT(*) FROM MEMBERS WHERE IDNo = '000004'"), 0);
    QVERIFY(!m_view->isVisible());
    QVERIFY(!bar->optionButton(SearchBar::DeleteButton)->isVisible());
}

void MemberScreensTest::mainScreenKeysChooseKindsAndPressButtons()
{
    m_branch->addTra(
        QStringLiteral("000007"), QStringLiteral("000002"), QStringLiteral("OTC"), QStringLiteral("X"));
    SearchBar* bar = searchHost();
    QVERIFY(bar);
    QList<RecordKind> added;
    // Records each kind the add-document callback receives.
    bar->setDocumentAdder([&added](RecordKind kind) { added << kind; });
    QTest::keyClicks(bar->searchText(), QStringLiteral("someone"));
    QVERIFY(!bar->listShown());
    // Ctrl-6: the T.R.A. position, searching the text typed.
    QVERIFY(bar->handleMainKey(Qt::Key_6, Qt::ControlModifier));
    QCOMPARE(bar->position(), 1);
    QCOMPARE(lines(bar->resultList()).mid(1), QStringList { QStringLiteral("SOMEONE - 000007") });
    // Ctrl-F8: the S.T.R. position and its adding screen.
    QVERIFY(bar->handleMainKey(Qt::Key_F8, Qt::ControlModifier));
    // Ctrl-F8 switches to position 3, asks the callback to add an S.T.R. and clears the box.
    QCOMPARE(bar->position(), 3);
    QCOMPARE(added, QList<RecordKind> { RecordKind::Str });
    QVERIFY(bar->searchText()->text().isEmpty());
    // Delete does nothing while no member is shown, and is left to the box.
    QVERIFY(!bar->handleMainKey(Qt::Key_Delete, Qt::NoModifier));
    QVERIFY(!bar->handleMainKey(Qt::Key_F3, Qt::NoModifier));
    // Shift-F2 presses Add New.
    QVERIFY(bar->handleMainKey(Qt::Key_F2, Qt::ShiftModifier));
    QCOMPARE(added.size(), 2);
}

void MemberScreensTest::picturesComeFromTheClipboard()
{
    m_branch->session.level = 4;
    AddForm form(*m_context);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.pictureButton()->text(), QStringLiteral("Add Picture = F3"));
    // Clearing the clipboard first makes the "no image" message certain.
    QApplication::clipboard()->clear();
    QLineEdit* last = form.field(MemberField::LastName);
    last->setFocus();
    // YES with nothing on the clipboard says so and keeps the silhouette.
    m_branch->prompter.messageAnswers = { 1 };
    QTest::keyClick(last, Qt::Key_F3);
    QCOMPARE(m_branch->prompter.shown,
        (QStringList { QStringLiteral("Click [YES] to Paste Picture.\nClick [NO] to Clear Picture."),
            QStringLiteral("There's no detected image coming from the Clipboard.\n"
                           "Try to copy into the Clipboard again your desired picture.") }));
    QVERIFY(form.pictureIsDefault());

    QImage photo(40, 50, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    // With an image on the clipboard, answer 1 pastes it, and the button text switches to Edit.
    QApplication::clipboard()->setImage(photo);
    m_branch->prompter.messageAnswers = { 1 };
    QTest::keyClick(last, Qt::Key_F3);
    QVERIFY(!form.pictureIsDefault());
    QCOMPARE(form.pictureButton()->text(), QStringLiteral("Edit Picture = F3"));
    // The small paste button takes the signature without asking.
    m_branch->prompter.shown.clear();
    // The signature paste button is found by its object name.
    QTest::mouseClick(form.findChild<QToolButton*>(QStringLiteral("PasteSignature")), Qt::LeftButton);
    QVERIFY(m_branch->prompter.shown.isEmpty());
    QCOMPARE(form.signatureButton()->text(), QStringLiteral("Edit Signature = F4"));
    // NO on F4 puts the blank signature back.
    m_branch->prompter.messageAnswers = { 2 };
    QTest::keyClick(last, Qt::Key_F4);
    QCOMPARE(form.signatureButton()->text(), QStringLiteral("Add Signature = F4"));

    // Saving gives code 000005. The check for 000005x.jpg follows the F4 NO that put the signature
    // back to blank.
    fillRequiredFields(form);
    QTest::keyClick(last, Qt::Key_F2);
    QCOMPARE(form.savedCode(), QStringLiteral("000005"));
    // Pictures are written under the server folder, in DataServ/MAIN/Pictures, named by member
    // code.
    const QString pictures = m_branch->session.paths.serverFolder + QStringLiteral("DataServ/MAIN/Pictures/");
    QVERIFY(QFileInfo::exists(pictures + QStringLiteral("000005.jpg")));
    QVERIFY(!QFileInfo::exists(pictures + QStringLiteral("000005x.jpg")));
}

void MemberScreensTest::theOnlinePositionsOnlyLook()
{
    // Set before the host is built, so the bar is built in its online form with seven kinds.
    m_branch->session.online = true;
    SearchBar* bar = searchHost();
    QVERIFY(bar);
    QCOMPARE(bar->searchCombo()->count(), 7);
    QCOMPARE(bar->searchCombo()->itemText(5), QStringLiteral(" I want to Search Online T.R.A. Entries."));
    // Kind 5, the online T.R.A. search, disables Add New and lists nothing while typing. An empty
    // Return gives the generic no-record message.
    bar->chooseKind(5);
    QVERIFY(!bar->optionButton(SearchBar::AddNewButton)->isEnabled());
    QTest::keyClicks(bar->searchText(), QStringLiteral("dela"));
    QVERIFY(!bar->listShown());
    bar->searchText()->clear();
    QTest::keyClick(bar->searchText(), Qt::Key_Return);
    QCOMPARE(bar->messageStrip()->text(), QStringLiteral("No record found at this very moment."));
    // Back on kind 0, Add New is enabled again, but pressing it is still refused while online.
    bar->chooseKind(0);
    QVERIFY(bar->optionButton(SearchBar::AddNewButton)->isEnabled());
    // Online runs only read: adding a member is refused before the screen opens.
    bar->pressOption(SearchBar::AddNewButton);
    QCOMPARE(m_branch->prompter.shown.value(0), QStringLiteral("Online users have READ-ONLY access only."));
}

// QTEST_MAIN supplies main and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(MemberScreensTest)
#include "MemberScreensTest.moc"
