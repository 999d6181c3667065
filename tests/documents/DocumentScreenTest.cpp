// The document screen driven with keys offscreen: Add New through the search bar, the header fields, the
// posting-type selector, the item editor, Submit/Preview and the discount editor.
#include "documents/ui/DocumentScreen.h"

#include "BranchFixture.h"
#include "documents/AccountComputation.h"
#include "documents/DocumentPrinter.h"
#include "documents/ui/ChoiceForm.h"
#include "documents/ui/DiscForm.h"
#include "documents/ui/ImportedDrPane.h"
#include "documents/ui/MainFormDocuments.h"
#include "documents/ui/PictureView.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "foundation/ui/WindowConventions.h"
#include "members/ui/DocumentPanel.h"
#include "members/ui/HeaderLookupPane.h"
#include "members/ui/LookupGrid.h"
#include "members/ui/SearchBar.h"
#include "records/DocumentMarks.h"
#include "records/DocumentStore.h"
#include "records/ItemLine.h"
#include "records/TraStore.h"
#include "support/ModalDriver.h"

#include <QCalendarWidget>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace drav;
using namespace drav::ui;

namespace {

// The same submission mark the document model tests append to recdesc; imported S.I. numbers also
// begin with it.
const QString Sub = QStringLiteral("\u00BA");

// Reuses BranchFixture, a gtest fixture, from a Qt test: an empty TestBody makes it constructible,
// and the using-declarations make its protected helpers and members public to the test class.
class Branch : public test::BranchFixture
{
public:
    void TestBody() override { }
    using BranchFixture::addLine;
    using BranchFixture::addMember;
    using BranchFixture::addStockDocument;
    using BranchFixture::addTra;
    using BranchFixture::alerts;
    using BranchFixture::clock;
    using BranchFixture::env;
    using BranchFixture::korbCount;
    using BranchFixture::korbText;
    using BranchFixture::lockUntil;
    using BranchFixture::prompter;
    using BranchFixture::session;
    using BranchFixture::settings;
};

// Records each print request instead of printing: the number followed by " printed" when printing
// is allowed, or " previewed" when it is not, so a test can compare what F8 requested.
class RecordingPrinter : public DocumentPrinter
{
public:
    void printDocument(RecordKind, const QString& number, bool printingAllowed) override
    {
        prints << number + (printingAllowed ? QStringLiteral(" printed") : QStringLiteral(" previewed"));
    }
    QStringList prints;
};

// Stands in for the account journal: a fixed account state, the held mark written as the journal writes it.
class FakeAccounts : public AccountComputation
{
public:
    explicit FakeAccounts(QString path)
        : m_path(std::move(path))
    { }
    // Opens a connection and a transaction on the transaction database; markSubmitted and
    // ComputeAccount work through m_db, so they need this call first, until commitSubmission or
    // abandonSubmission releases both.
    void beginSubmission(bool) override
    {
        m_db = std::make_unique<Database>(m_path);
        m_tx = std::make_unique<Transaction>(*m_db);
    }
    // Returns no value when the T.R.A. header does not exist, which sets that case apart from an
    // existing header whose mark was not added (false).
    std::optional<bool> markSubmitted(const QString& number) override
    {
        if (!DocumentStore(*m_db, RecordKind::Tra).header(number))
            return std::nullopt;
        return MarkSubmitted(*m_db, RecordKind::Tra, number);
    }
    // Commits, then releases the transaction before the connection it was opened on.
    void commitSubmission() override
    {
        m_tx->commit();
        m_tx.reset();
        m_db.reset();
    }
    // Drops the transaction without committing, then the connection, in the same order as
    // commitSubmission; noexcept lets it run during unwinding.
    void abandonSubmission() noexcept override
    {
        m_tx.reset();
        m_db.reset();
    }
    // Writes the held mark from the preset state: any state other than Clear adds the "*", Clear
    // removes it. The preset is also returned, so a test chooses the outcome by setting state.
    AccountState ComputeAccount(const QString&, const QString& number, const QDate&, bool) override
    {
        setHeld(*m_db, number, state != AccountState::Clear);
        return state;
    }
    void FillCashBlock(const QString&, const QString&, const QString&) override { }
    // Set by a test before it drives the submission.
    AccountState state = AccountState::Clear;

private:
    QString m_path;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Transaction> m_tx;
};

} // namespace

// Lets AccountState serve as a column type in the data-driven tests through QTest::addColumn and
// QFETCH.
Q_DECLARE_METATYPE(AccountState)

class DocumentScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // Window animation is switched off once for the whole run, before any screen is built.
    void initTestCase() { WindowConventions::setAnimate(false); }
    void init()
    {
        // Each test starts from a fresh branch: one member with upline 000001, and a submitted
        // delivery 000100 holding ten each of two items.
        m_branch = std::make_unique<Branch>();
        Branch& b = *m_branch;
        b.addMember(QStringLiteral("000002"), QStringLiteral("SANTOS"), QStringLiteral("MARIA"),
            QStringLiteral("CRUZ"), QStringLiteral("2"), QStringLiteral("YES"), QStringLiteral("000001"));
        // Ten of each stock item delivered to the branch.
        b.addStockDocument("DR", "drno", QStringLiteral("000100"), QStringLiteral("900001"),
            QStringLiteral("130001"), QStringLiteral("ANNA") + Sub);
        b.addLine("DRDetails", "drno", QStringLiteral("000100"), QStringLiteral("10000011"), 10);
        b.addLine("DRDetails", "drno", QStringLiteral("000100"), QStringLiteral("10000028"), 10);
        m_accounts = std::make_unique<FakeAccounts>(b.session.paths.transactionDatabase);
        m_context = std::make_unique<DocumentScreenContext>(DocumentScreenContext {
            b.session, b.settings, b.clock, b.prompter, b.alerts, m_printer, {}, {}, {} });
        // The screen obtains the account computation through this function and gets the same
        // FakeAccounts each time, so the state a test sets reaches it.
        m_context->accounts = [this] { return m_accounts.get(); };
        m_members = std::make_unique<MemberScreenContext>(
            MemberScreenContext { b.session, b.settings, b.clock, b.prompter, b.alerts });
    }
    void cleanup()
    {
        // The host window goes first, since its widgets were built from the contexts; the branch
        // goes last, after everything that uses its session.
        m_host.reset();
        m_context.reset();
        m_members.reset();
        m_accounts.reset();
        // The printer is a member that outlives each test, so only its record is cleared.
        m_printer.prints.clear();
        m_branch.reset();
    }

    void aTraFromThePlusThroughTheSelectorTwoLinesAndF8_data();
    void aTraFromThePlusThroughTheSelectorTwoLinesAndF8();
    void aDrWithAPriceOverride();
    void theDrRightFollowsSystemOption7_data();
    void theDrRightFollowsSystemOption7();
    void aLockedDateIsRefusedWithTheFullMessage();
    void cancelWhileAddingReturnsToThePreviousDocument();
    void deleteIsOnlyOfferedWithoutItemRows();
    void aDiscountLineFromTheDiscountEditor();
    void badInputIsNotAccepted();
    void aDoubleClickOnTheQuantityTracesTheItem();
    void aClickOnTheMemberShowsTheIouBreakdown();
    void scannedCodesAreSavedAtOnceWithTheScanningQuantity();
    void insertOpensTheListOfMembersOrOutlets();
    void theDateIsChosenFromTheCalendar();
    void aHeadingClickOrdersTheLinesByItsColumn();
    void theRowHeightGoesByQuarterInches();
    void theTotalsStandUnderTheirColumns();
    void theDescriptionColumnsButtonTracesTheRowsItem();
    void theArrowsBesideTheFieldsOpenTheirLookUps();
    void thePriceListOffersThePricesOfTheDocumentsDate();
    void theItemListIsFilteredByType();
    void theMembersPictureTogglesWithItsSignatureAndEnlarges();
    void theEnlargedViewKeepsThePicturesProportions_data();
    void theEnlargedViewKeepsThePicturesProportions();
    void aPictureIsPrintedAtItsOwnSizeAtTheTopLeft();
    void removeItemsNoRemovesTheRowAndEditsItsItem();
    void theAutoDiscountKeyPutsAPercentOnTheLine();
    void typingInTheItemListGoesToTheFirstMatchingRow();
    void theTraItemEditorShowsTheMembersCredits();
    void theHeaderFollowsTheKind_data();
    void theHeaderFollowsTheKind();
    void aNewDrIsMadeFromAnImportedDocument_data();
    void aNewDrIsMadeFromAnImportedDocument();
    void theImportListsRefuseWhatTheyMustNot();
    void purchasingCopiesASubmittedDrsLinesIntoATra();
    void theOutletDetectedAtLoginReachesTheScreen();
    void theItemListSortsOverAllItemsAndClosesWhenLeft();
    void theItemEditorTakesTheHeadersPlace();

private:
    Branch& b() { return *m_branch; }
    // The search bar with the document area holding the screen, as the main window carries them.
    DocumentScreen* host()
    {
        // A new host replaces any earlier one and destroys that one's widgets, so a test can call
        // host() again for a fresh screen.
        m_host = std::make_unique<QWidget>();
        m_host->resize(1300, 740);
        auto* layout = new QVBoxLayout(m_host.get());
        m_bar = new SearchBar(*m_members);
        m_panel = new DocumentPanel(b().session.paths);
        layout->addWidget(m_bar);
        layout->addWidget(m_panel, 1);
        m_bar->setDocumentPanel(m_panel);
        auto* screen = new DocumentScreen(*m_context);
        // connectDocumentScreen ties the screen to the panel and the bar; the Ctrl-F6 to Ctrl-F9
        // keys on the bar then reach the screen.
        connectDocumentScreen(screen, m_panel, m_bar);
        m_host->show();
        m_host->activateWindow();
        // Returns null when the window never becomes active, which callers catch with QVERIFY(s);
        // the focus checks in the tests need an active window.
        if (!QTest::qWaitForWindowActive(m_host.get()))
            return nullptr;
        return screen;
    }
    // The key of the main window's search bar (Ctrl-F6 .. Ctrl-F9 add a document of the kind).
    void addNewWithKey(int key) { QVERIFY(m_bar->handleMainKey(key, Qt::ControlModifier)); }
    // Clicks into a field (it takes the cursor) and types over its text.
    static void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        // Selecting a line edit's text makes the typed keys replace it instead of being added to
        // it.
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        QTest::keyClicks(field, text);
    }
    static void enter(QWidget* field) { QTest::keyClick(field, Qt::Key_Return); }
    // Types an item line in the editor and saves it with F2.
    void typeLine(DocumentScreen* s, const QString& item, const QString& priceCode, const QString& qty)
    {
        // QTRY_VERIFY waits because the cursor reaches the item code only after the editor opens;
        // each later Enter must move it on at once, which the plain QVERIFYs check, and F2 on the
        // discount field saves the line.
        QTRY_VERIFY(s->itemCodeField()->hasFocus());
        type(s->itemCodeField(), item);
        enter(s->itemCodeField());
        QVERIFY(s->priceCodeField()->hasFocus());
        type(s->priceCodeField(), priceCode);
        enter(s->priceCodeField());
        QVERIFY(s->quantityField()->hasFocus());
        type(s->quantityField(), qty);
        enter(s->quantityField());
        QTest::keyClick(s->lineDiscountField(), Qt::Key_F2);
    }
    // The last text the prompter showed, or an empty string when nothing was shown, since value()
    // returns a default for an index out of range.
    QString lastShown() { return b().prompter.shown.value(b().prompter.shown.size() - 1); }
    // The screen in its document area, shown as the search bar shows it, with the item editor opened by F5 on
    // the delivery 000100 and the cursor on the item code; null when that did not happen.
    DocumentScreen* editorOnDelivery()
    {
        DocumentScreen* s = host();
        if (!s)
            return nullptr;
        m_panel->show();
        s->showDocument(RecordKind::Dr, QStringLiteral("000100"));
        QTest::keyClick(s->itemGrid(), Qt::Key_F5);
        // qWaitFor polls until the item code holds the cursor or its timeout passes.
        return QTest::qWaitFor([s] { return s->itemCodeField()->hasFocus(); }) ? s : nullptr;
    }
    // The working copy of the documents the purchasing department sent: a submitted I.O.U. T.R.A. 000200 for
    // QUEZON CITY's member and an S.T.R. 000300 from outlet 130002, two lines each (empty: no documents).
    QString importedDocuments(bool empty = false)
    {
        // The file sits under Systems/dummy in the test environment; tests pass the returned path
        // to the screen through the context.
        const QString path = b().env.path(QStringLiteral("Systems/dummy/strport.mdb"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The schema is created even when empty is set, so the lists open a valid file that holds
        // no documents.
        schema::createDatabaseFile(path, schema::DbKind::StrPort);
        if (empty)
            return path;
        Database db(path);
        DocumentHeader tra;
        tra.kind = RecordKind::Tra;
        tra.number = QStringLiteral("000200");
        tra.date = QDate(2026, 3, 8);
        tra.outletCode = QStringLiteral("130001");
        tra.outletName = QStringLiteral("QUEZON CITY");
        tra.partyCode = QStringLiteral("000777");
        tra.partyName = QStringLiteral("SANTOS, MARIA");
        tra.address = QStringLiteral("For the MAIN branch");
        tra.recDesc = QStringLiteral("HO") + Sub;
        tra.traType = QStringLiteral("IOU");
        TraStore(db).insert(tra);
        DocumentHeader str;
        str.kind = RecordKind::Str;
        str.number = QStringLiteral("000300");
        str.date = QDate(2026, 3, 9);
        str.outletCode = QStringLiteral("900001");
        str.outletName = QStringLiteral("BRANCH, MAIN");
        str.partyCode = QStringLiteral("130002");
        str.partyName = QStringLiteral("WAREHOUSE");
        str.recDesc = QStringLiteral("HO") + Sub;
        DocumentStore(db, RecordKind::Str).insertHeader(str);
        // Every line is priced 185.5 with gross and net equal to qty × 185.5; for the first line,
        // 6 × 185.5 = 1113.0.
        for (const auto& [kind, number, item, qty] :
            { std::tuple { RecordKind::Tra, "000200", "10000011", 6.0 },
                { RecordKind::Tra, "000200", "10000028", 2.0 },
                { RecordKind::Str, "000300", "10000158", 5.0 },
                { RecordKind::Str, "000300", "10000011", 1.0 } }) {
            ItemLine l;
            l.itemCode = QString::fromLatin1(item);
            l.itemDesc = QStringLiteral("ITEM");
            l.priceCode = QStringLiteral("001");
            l.price = Money::fromDouble(185.5);
            l.qty = qty;
            l.grossAmount = Money::fromDouble(qty * 185.5);
            l.netAmount = Money::fromDouble(qty * 185.5);
            DocumentStore(db, kind).insertReceivedLine(QString::fromLatin1(number), l);
        }
        return path;
    }

    std::unique_ptr<Branch> m_branch;
    RecordingPrinter m_printer;
    std::unique_ptr<FakeAccounts> m_accounts;
    std::unique_ptr<DocumentScreenContext> m_context;
    std::unique_ptr<MemberScreenContext> m_members;
    std::unique_ptr<QWidget> m_host;
    // The bar and the panel belong to the host window; they are valid only while m_host holds it,
    // and each host() call sets them afresh.
    SearchBar* m_bar = nullptr;
    DocumentPanel* m_panel = nullptr;
};

void DocumentScreenTest::aTraFromThePlusThroughTheSelectorTwoLinesAndF8_data()
{
    QTest::addColumn<AccountState>("state");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("caption");
    // Two runs of one flow: a Clear account has its T.R.A. printed and the button caption drops
    // "SUBMIT /"; a PastDue one also gets the held "*", is only previewed, and keeps the submit
    // caption.
    QTest::newRow("clear") << AccountState::Clear << Sub << QStringLiteral("000001 printed")
                           << QStringLiteral("PREVIEW = F8");
    QTest::newRow("past due") << AccountState::PastDue << Sub + QStringLiteral("*")
                              << QStringLiteral("000001 previewed")
                              << QStringLiteral("SUBMIT / PREVIEW = F8");
}

void DocumentScreenTest::aTraFromThePlusThroughTheSelectorTwoLinesAndF8()
{
    QFETCH(AccountState, state);
    QFETCH(QString, marks);
    QFETCH(QString, print);
    QFETCH(QString, caption);
    m_accounts->state = state;
    DocumentScreen* s = host();
    QVERIFY(s);
    // Ctrl-F6 adds a T.R.A.; with TRA empty its number is 000001, while the number field reads NEW
    // until the save.
    addNewWithKey(Qt::Key_F6);
    QCOMPARE(s->mode(), DocumentScreen::Mode::Adding);
    QCOMPARE(s->numberField()->text(), QStringLiteral("NEW"));
    QCOMPARE(s->coverCaption()->text(), QStringLiteral("Add New T.R.A. No. 000001\n(T.R.A. Adding Screen)"));
    QCOMPARE(s->button(DocumentScreen::SaveButton)->text(), QStringLiteral("SAVE NEW ENTRY = F2"));
    QVERIFY(s->partyField()->hasFocus());

    // The member's card is scanned: "$" and the code, then Enter saves through the selector.
    bool selectorSeen = false;
    // whenModal runs this handler once the selector opens modally; it records whether the single
    // upline row was shown, then presses F6, after which the save goes on and reports the type as
    // OTC.
    test::whenModal<ChoiceForm>([&selectorSeen](ChoiceForm* form) {
        selectorSeen = form->windowTitle() == QStringLiteral("Posting Type Selector")
            && form->uplineGrid()->rowCount() == 1
            && form->uplineGrid()->item(0, 0)->text() == QStringLiteral("000001");
        QTest::keyClick(form, Qt::Key_F6);
    });
    // setText puts in the whole code at once, as a scanner would; Enter alone then saves without
    // further typing.
    s->partyField()->setText(QStringLiteral("$000002"));
    enter(s->partyField());
    QVERIFY(selectorSeen);
    QCOMPARE(b().prompter.shown.value(0),
        QStringLiteral(
            "T.R.A. No. 000001 (OTC) successfully saved. System\nwill now take you to the Item Editor. "
            "Thank you."));
    QCOMPARE(s->mode(), DocumentScreen::Mode::Viewing);
    QCOMPARE(s->partyName()->text(), QStringLiteral("SANTOS, MARIA C."));
    QVERIFY(s->itemEditorOpen());

    // Two lines at price code 001, each 185.5, give Count 2, QTY 2 + 1 = 3.00 and a Net of 3 ×
    // 185.5.
    typeLine(s, QStringLiteral("10000011"), QStringLiteral("001"), QStringLiteral("2"));
    typeLine(s, QStringLiteral("10000028"), QStringLiteral("001"), QStringLiteral("1"));
    QCOMPARE(s->itemGrid()->rowCount(), 2);
    QCOMPARE(s->itemGrid()->item(1, 0)->text(), QStringLiteral("10000028"));
    QCOMPARE(b().korbText(
                 "SELECT group_concat(qty || ' x ' || price, '; ') FROM TRADetails WHERE trano = '000001'"),
        QStringLiteral("2.0 x 185.5; 1.0 x 185.5"));
    QCOMPARE(s->totalLabel(DocumentScreen::CountTotal)->text(), QStringLiteral("Count: 2"));
    QCOMPARE(s->totalLabel(DocumentScreen::QtyTotal)->text(), QStringLiteral("QTY: 3.00"));
    QCOMPARE(
        s->totalLabel(DocumentScreen::NetTotal)->text(), QStringLiteral("Net: ") + formatAmount(3 * 185.5));

    // Esc closes the editor; F8 submits after the notice.
    QTest::keyClick(s->itemCodeField(), Qt::Key_Escape);
    QVERIFY(!s->itemEditorOpen());
    QVERIFY(s->button(DocumentScreen::SubmitButton)->isEnabled());
    // Reads the encoder's recdesc before submitting, so the check after F8 can show that only the
    // marks were appended.
    const QString encoder = b().korbText("SELECT recdesc FROM TRA WHERE TRANo = '000001'");
    QVERIFY(!encoder.isEmpty());
    QTest::keyClick(s->itemGrid(), Qt::Key_F8);
    QCOMPARE(b().korbText("SELECT recdesc FROM TRA WHERE TRANo = '000001'"), encoder + marks);
    QCOMPARE(m_printer.prints, QStringList { print });
    QCOMPARE(s->button(DocumentScreen::SubmitButton)->text(), caption);
    // The lock picture shows only when the account came back Clear.
    QCOMPARE(s->lockPicture()->isVisibleTo(s), state == AccountState::Clear);
}

void DocumentScreenTest::aDrWithAPriceOverride()
{
    DocumentScreen* s = host();
    QVERIFY(s);
    // Ctrl-F7 adds a D.R., numbered 000101 because 000100 exists; the cursor starts on the date
    // and the outlet field already holds the branch's outlet.
    addNewWithKey(Qt::Key_F7);
    QCOMPARE(s->coverCaption()->text(), QStringLiteral("Add New D.R. No. 000101\n(D.R. Adding Screen)"));
    QVERIFY(s->dateField()->hasFocus());
    QCOMPARE(s->outletField()->text(), QStringLiteral("900001"));
    // Enter moves from date to S.I. No., then outlet, then party, in that order.
    enter(s->dateField());
    QVERIFY(s->sinoField()->hasFocus());
    type(s->sinoField(), QStringLiteral("SI-77"));
    enter(s->sinoField());
    enter(s->outletField());
    type(s->partyField(), QStringLiteral("130001"));
    enter(s->partyField());
    QCOMPARE(s->partyName()->text(), QStringLiteral("METRO MANILA, QUEZON CITY"));
    // F2 saves from a header field; the party code becomes fromcode and the branch outlet tocode,
    // as the stored row shows below.
    QTest::keyClick(s->remarksField(), Qt::Key_F2);
    QCOMPARE(lastShown(),
        QStringLiteral("D.R. No. 000101 successfully saved. System\nwill now take you to the Item "
                       "Editor. Thank you."));
    QVERIFY(s->itemEditorOpen());

    // "000": the price is typed by hand.
    QTRY_VERIFY(s->itemCodeField()->hasFocus());
    type(s->itemCodeField(), QStringLiteral("10000158"));
    enter(s->itemCodeField());
    // This item offers price code 000, so Enter leads to the unit price, which is open for typing.
    QCOMPARE(s->priceCodeField()->text(), QStringLiteral("000"));
    enter(s->priceCodeField());
    QCOMPARE(s->priceDescLabel()->text(), QStringLiteral("PRICE OVERRIDE"));
    QVERIFY(s->unitPriceField()->hasFocus());
    // The field drops the minus as it is typed and formats the value on leaving it: 99.5 shows as
    // 99.50, and 4 × 99.50 gives a gross of 398.00.
    type(s->unitPriceField(), QStringLiteral("-99.5"));
    // A minus sign is not accepted in a price.
    QCOMPARE(s->unitPriceField()->text(), QStringLiteral("99.5"));
    enter(s->unitPriceField());
    QCOMPARE(s->unitPriceField()->text(), QStringLiteral("99.50"));
    type(s->quantityField(), QStringLiteral("4"));
    enter(s->quantityField());
    QCOMPARE(s->grossLabel()->text(), QStringLiteral("398.00"));
    QTest::keyClick(s->lineDiscountField(), Qt::Key_F2);
    QCOMPARE(b().korbText(
                 "SELECT pricecode || '|' || pricedesc || '|' || price || '|' || qty || '|' || grossamount "
                 "FROM DRDetails WHERE drno = '000101'"),
        QStringLiteral("000|PRICE OVERRIDE|99.5|4.0|398.0"));
    QCOMPARE(b().korbText("SELECT sino || '|' || fromcode || '|' || tocode FROM DR WHERE drno = '000101'"),
        QStringLiteral("SI-77|130001|900001"));

    // A price below zero that reaches the box anyway is refused on leaving it, and nothing is saved.
    type(s->itemCodeField(), QStringLiteral("10000158"));
    enter(s->itemCodeField());
    enter(s->priceCodeField());
    // setText gets round the key filter to put a negative value in; Enter then shows the range
    // message and resets the price to 0.00, and DRDetails keeps its single line.
    s->unitPriceField()->setText(QStringLiteral("-5"));
    enter(s->unitPriceField());
    QCOMPARE(lastShown(),
        QStringLiteral(
            "Only numeric values from 0 up to 99999999 are allowed here.\nPlease try again and be sure "
            "to enter a valid number, thank you."));
    QCOMPARE(s->unitPriceField()->text(), QStringLiteral("0.00"));
    QCOMPARE(b().korbCount("SELECT count(*) FROM DRDetails WHERE drno = '000101'"), 1);
}

void DocumentScreenTest::theDrRightFollowsSystemOption7_data()
{
    // At level 3 a D.R. can be added only while option 7 is off; with it on, the level message
    // appears and the screen does not enter Adding.
    QTest::addColumn<bool>("option7");
    QTest::addColumn<bool>("adding");
    QTest::newRow("option on") << true << false;
    QTest::newRow("option off") << false << true;
}

void DocumentScreenTest::theDrRightFollowsSystemOption7()
{
    QFETCH(bool, option7);
    QFETCH(bool, adding);
    // Level 3 is below the level 4 that the refusal message asks for.
    b().session.level = 3;
    b().settings.setSysOption(7, option7);
    DocumentScreen* s = host();
    QVERIFY(s);
    addNewWithKey(Qt::Key_F7);
    QCOMPARE(s->mode() == DocumentScreen::Mode::Adding, adding);
    QCOMPARE(b().prompter.shown.contains(
                 QStringLiteral("Only users with level access of 4\nand above can Add/Edit D.R. Entries.")),
        !adding);
}

void DocumentScreenTest::aLockedDateIsRefusedWithTheFullMessage()
{
    // Every date up to the argument is locked, and the delivery 000100 falls within that range, so
    // it cannot be updated.
    b().lockUntil(QDate(2026, 3, 5));
    const QString lockMessage = QStringLiteral(
        "Action Failed!!!\n\nDates on or before March 5, 2026 are already locked by SUPERVISOR.\n"
        "Please make a request to System Admins for any adjustment needed.");
    DocumentScreen* s = host();
    QVERIFY(s);
    s->showDocument(RecordKind::Dr, QStringLiteral("000100"));
    // F2 on a viewed document means update; the refusal leaves the screen in Viewing.
    QTest::keyClick(s->itemGrid(), Qt::Key_F2);
    QCOMPARE(lastShown(), lockMessage);
    QCOMPARE(s->mode(), DocumentScreen::Mode::Viewing);

    // A new D.R. typed on a locked date is refused at the save, and nothing is stored.
    addNewWithKey(Qt::Key_F7);
    // Dates are typed month/day/year; this one falls inside the lock.
    type(s->dateField(), QStringLiteral("03/04/2026"));
    enter(s->dateField());
    s->partyField()->setText(QStringLiteral("130001"));
    // The save is refused with the same message, the cursor returns to the date for correcting,
    // and DR still holds only the fixture's row.
    QTest::keyClick(s->sinoField(), Qt::Key_F2);
    QCOMPARE(lastShown(), lockMessage);
    QCOMPARE(s->mode(), DocumentScreen::Mode::Adding);
    QVERIFY(s->dateField()->hasFocus());
    QCOMPARE(b().korbCount("SELECT count(*) FROM DR"), 1);
}

void DocumentScreenTest::cancelWhileAddingReturnsToThePreviousDocument()
{
    DocumentScreen* s = host();
    QVERIFY(s);
    s->showDocument(RecordKind::Dr, QStringLiteral("000100"));
    addNewWithKey(Qt::Key_F7);
    QCOMPARE(s->numberField()->text(), QStringLiteral("NEW"));
    // Escape in a header field cancels the new entry and brings back the document shown before it,
    // in Viewing with the update caption.
    QTest::keyClick(s->dateField(), Qt::Key_Escape);
    QCOMPARE(s->mode(), DocumentScreen::Mode::Viewing);
    QCOMPARE(s->numberField()->text(), QStringLiteral("000100"));
    QCOMPARE(s->button(DocumentScreen::SaveButton)->text(), QStringLiteral("UPDATE = F2"));

    // With nothing shown before, Cancel closes the document area.
    addNewWithKey(Qt::Key_F8);
    QVERIFY(m_panel->isVisible());
    QTest::keyClick(s->dateField(), Qt::Key_Escape);
    QVERIFY(!m_panel->isVisible());
    QCOMPARE(b().korbCount("SELECT count(*) FROM STR"), 0);
}

void DocumentScreenTest::deleteIsOnlyOfferedWithoutItemRows()
{
    // 000101 has a header but no lines, unlike 000100.
    b().addStockDocument("DR", "drno", QStringLiteral("000101"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA"));
    DocumentScreen* s = host();
    QVERIFY(s);
    s->showDocument(RecordKind::Dr, QStringLiteral("000100"));
    // With item rows, Delete is disabled, and F4 leaves the document in place.
    QVERIFY(!s->button(DocumentScreen::DeleteButton)->isEnabled());
    QTest::keyClick(s->itemGrid(), Qt::Key_F4);
    QCOMPARE(b().korbCount("SELECT count(*) FROM DR WHERE drno = '000100'"), 1);

    s->showDocument(RecordKind::Dr, QStringLiteral("000101"));
    // A document without lines can be deleted but not submitted; F4 asks the confirmation
    // question, after which the header is gone and the screen is Empty.
    QVERIFY(s->button(DocumentScreen::DeleteButton)->isEnabled());
    QVERIFY(!s->button(DocumentScreen::SubmitButton)->isEnabled());
    QTest::keyClick(s->itemGrid(), Qt::Key_F4);
    QVERIFY(b().prompter.shown.contains(
        QStringLiteral("Do you really want to delete D.R. No. 000101 permanently?")));
    QCOMPARE(b().korbCount("SELECT count(*) FROM DR WHERE drno = '000101'"), 0);
    QCOMPARE(s->mode(), DocumentScreen::Mode::Empty);
}

void DocumentScreenTest::aDiscountLineFromTheDiscountEditor()
{
    b().addTra(QStringLiteral("000005"), QStringLiteral("000002"), QStringLiteral("OTC"),
        QStringLiteral("ANNA"), QDate(2026, 3, 9));
    // One line of 10 at 100 gives the document a net of 1,000.00, which the discount editor starts
    // from.
    b().addLine("TRADetails", "trano", QStringLiteral("000005"), QStringLiteral("10000011"), 10, 100);
    DocumentScreen* s = host();
    QVERIFY(s);
    s->showDocument(RecordKind::Tra, QStringLiteral("000005"));
    QTest::keyClick(s->itemGrid(), Qt::Key_F5);
    QVERIFY(s->itemEditorOpen());
    QTRY_VERIFY(s->itemCodeField()->hasFocus());
    // 99999990 is the code the discount line is saved under, as the query below shows.
    type(s->itemCodeField(), QStringLiteral("99999990"));
    enter(s->itemCodeField());

    QString figures;
    // The three fields take 10, 1.12 and 5. The figures then read 1,000.00 gross, 100.00 off,
    // 900.00 left, a further 40.18 off, and 859.82 remaining, so the line price is 100.00 + 40.18
    // = 140.18, which also equals 1,000.00 − 859.82.
    test::whenModal<DiscForm>([&figures](DiscForm* form) {
        type(form->field(0), QStringLiteral("10"));
        enter(form->field(0));
        type(form->field(1), QStringLiteral("1.12"));
        enter(form->field(1));
        type(form->field(2), QStringLiteral("5"));
        enter(form->field(2));
        for (int i = 0; i < 5; ++i)
            figures += form->figure(i)->text() + QLatin1Char(' ');
        QTest::mouseClick(form->acceptButton(), Qt::LeftButton);
    });
    // A double click on the unit price opens the discount editor modally; the handler above fills
    // it in and accepts it.
    QTest::mouseDClick(s->unitPriceField(), Qt::LeftButton);
    // The document's net total of 1,000.00 is the gross the editor starts from.
    QCOMPARE(figures, QStringLiteral("1,000.00 100.00 900.00 40.18 859.82 "));
    QCOMPARE(s->unitPriceField()->text(), QStringLiteral("140.18"));
    // The line gets quantity -1, so it is stored with a net of -140.18 and lowers the document
    // total.
    QCOMPARE(s->quantityField()->text(), QStringLiteral("-1.00"));
    QCOMPARE(s->lineDiscountField()->text(), QStringLiteral("0.00"));
    QTest::keyClick(s->lineDiscountField(), Qt::Key_F2);
    QCOMPARE(b().korbText(
                 "SELECT price || '|' || qty || '|' || netamount FROM TRADetails WHERE trano = '000005' AND "
                 "itemcode = '99999990'"),
        QStringLiteral("140.18|-1.0|-140.18"));
}

void DocumentScreenTest::badInputIsNotAccepted()
{
    DocumentScreen* s = host();
    QVERIFY(s);
    addNewWithKey(Qt::Key_F7);
    // Letters never reach the code and number boxes.
    type(s->outletField(), QStringLiteral("12ab3"));
    QCOMPARE(s->outletField()->text(), QStringLiteral("123"));
    type(s->discountField(), QStringLiteral("x1500"));
    QCOMPARE(s->discountField()->text(), QStringLiteral("1500"));
    enter(s->discountField());
    QCOMPARE(s->discountField()->text(), QStringLiteral("0.00"));
    // An impossible date becomes today.
    type(s->dateField(), QStringLiteral("02/30/2016"));
    enter(s->dateField());
    QCOMPARE(s->dateField()->text(), formatDate(b().clock.today(), patterns::longDate));
    // Remarks keep 250 characters.
    s->remarksField()->setText(QString(251, QLatin1Char('R')));
    QCOMPARE(s->remarksField()->text().size(), 250);
    // Typing 123 in a code field gives 000123 on leaving it.
    QCOMPARE(s->outletField()->text(), QStringLiteral("000123"));

    // An item code of nine digits is not an item: the line cannot be saved.
    Q_UNUSED(s);
    // The host is torn down so editorOnDelivery builds a new screen with the item editor open on
    // the delivery.
    m_host.reset();
    s = editorOnDelivery();
    QVERIFY(s);
    // Nine digits name no item: the name reads UNKNOWN, quantity and the save button stay
    // disabled, and F2 adds no row to the delivery's two.
    type(s->itemCodeField(), QStringLiteral("100000111"));
    enter(s->itemCodeField());
    QCOMPARE(s->itemNameLabel()->text(), QStringLiteral("UNKNOWN"));
    QVERIFY(!s->saveLineButton()->isEnabled());
    QVERIFY(!s->quantityField()->isEnabled());
    QTest::keyClick(s->priceCodeField(), Qt::Key_F2);
    QCOMPARE(b().korbCount("SELECT count(*) FROM DRDetails WHERE drno = '000100'"), 2);
}

void DocumentScreenTest::aDoubleClickOnTheQuantityTracesTheItem()
{
    QStringList traced;
    // traceItem is a hook in the context; replacing it records every code the screen asks to
    // trace.
    m_context->traceItem = [&traced](const QString& code) { traced << code; };
    DocumentScreen* s = editorOnDelivery();
    QVERIFY(s);
    // Nothing to trace before an item is chosen.
    QTest::mouseDClick(s->quantityField(), Qt::LeftButton);
    QVERIFY(traced.isEmpty());
    // The leading "$" is stripped, leaving the eight digits that the trace then receives.
    type(s->itemCodeField(), QStringLiteral("$10000028"));
    enter(s->itemCodeField());
    QCOMPARE(s->itemCodeField()->text(), QStringLiteral("10000028"));
    QTest::mouseDClick(s->quantityField(), Qt::LeftButton);
    QCOMPARE(traced, QStringList { QStringLiteral("10000028") });
}

void DocumentScreenTest::aClickOnTheMemberShowsTheIouBreakdown()
{
    // An I.O.U. T.R.A. for the member with one line of 2 at 100, worth 200.00 once it counts.
    b().addTra(
        QStringLiteral("000005"), QStringLiteral("000002"), QStringLiteral("IOU"), QStringLiteral("ANNA"));
    b().addLine("TRADetails", "trano", QStringLiteral("000005"), QStringLiteral("10000158"), 2, 100);
    DocumentScreen* s = host();
    QVERIFY(s);
    s->showDocument(RecordKind::Tra, QStringLiteral("000005"));
    // Not submitted yet: nothing is owed.
    QTest::mouseClick(s->partyName(), Qt::LeftButton);
    QCOMPARE(lastShown(), QStringLiteral("There's no I.O.U. balance detected as of this moment."));
    {
        Database db(b().session.paths.transactionDatabase);
        // Appending the mark directly makes the T.R.A. submitted; the breakdown then lists 200.00
        // under the item's type, HEALTH, and as the total.
        db.exec("UPDATE TRA SET recdesc = recdesc || ? WHERE TRANo = '000005'", Sub);
    }
    QTest::mouseClick(s->partyName(), Qt::LeftButton);
    const QString shown = lastShown();
    QVERIFY2(shown.contains(QStringLiteral("HEALTH - 200.00")), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("TOTAL I.O.U. >>> 200.00")));
    QVERIFY(shown.endsWith(QStringLiteral("PRESS ESCAPE TO HIDE...")));
}

void DocumentScreenTest::scannedCodesAreSavedAtOnceWithTheScanningQuantity()
{
    DocumentScreen* s = editorOnDelivery();
    QVERIFY(s);
    // The label reads Look-Up while Enter only looks up an item; a number there is the quantity
    // each scan saves.
    QCOMPARE(s->lookUpLabel()->text(), QStringLiteral("Look-Up"));
    // F5 scans with 1, F6 adds one, F7 takes one away but never below 1.
    const struct
    {
        int key;
        const char* label;
    } keys[] = { { Qt::Key_F5, "1" }, { Qt::Key_F6, "2" }, { Qt::Key_F6, "3" }, { Qt::Key_F7, "2" } };
    for (const auto& k : keys) {
        QTest::keyClick(s->itemCodeField(), Qt::Key(k.key));
        QCOMPARE(s->lookUpLabel()->text(), QString::fromLatin1(k.label));
    }
    // In scanning mode Enter saves at once with quantity 2, price code 001 and price 185.5, clears
    // the code for the next scan, and adds a third row.
    type(s->itemCodeField(), QStringLiteral("$10000158"));
    enter(s->itemCodeField());
    QCOMPARE(b().korbText(
                 "SELECT pricecode || '|' || qty || '|' || price FROM DRDetails WHERE drno = '000100' AND "
                 "itemcode = '10000158'"),
        QStringLiteral("001|2.0|185.5"));
    QVERIFY(s->itemCodeField()->text().isEmpty());
    QCOMPARE(s->itemGrid()->rowCount(), 3);
    // F4 goes back to looking up: Enter only moves on.
    QTest::keyClick(s->itemCodeField(), Qt::Key_F4);
    QCOMPARE(s->lookUpLabel()->text(), QStringLiteral("Look-Up"));
    type(s->itemCodeField(), QStringLiteral("10000011"));
    enter(s->itemCodeField());
    QVERIFY(s->priceCodeField()->hasFocus());
    // Still three rows: in Look-Up mode Enter moved the cursor to the price code instead of
    // saving.
    QCOMPARE(s->itemGrid()->rowCount(), 3);
}

void DocumentScreenTest::insertOpensTheListOfMembersOrOutlets()
{
    DocumentScreen* s = host();
    QVERIFY(s);
    addNewWithKey(Qt::Key_F6);
    s->partyField()->clear();
    // Insert in the party field opens the lookup pane over the screen.
    QTest::keyClick(s->partyField(), Qt::Key_Insert);
    HeaderLookupPane* pane = s->lookUpPane();
    QVERIFY(pane->isVisible());
    // Typing the member's surname filters the list; QTRY waits for at least two entries, and
    // choose(1) takes the second, which fills the member's code, name, address line and upline,
    // then hides the pane.
    QTest::keyClicks(pane->searchBox(), QStringLiteral("SANTOS"));
    QTRY_VERIFY(pane->list()->count() >= 2);
    pane->choose(1);
    QVERIFY(!pane->isVisibleTo(s));
    QCOMPARE(s->partyField()->text(), QStringLiteral("000002"));
    QCOMPARE(s->partyName()->text(), QStringLiteral("SANTOS, MARIA C."));
    QCOMPARE(s->thirdLine()->text(), QStringLiteral("12 RIZAL ST."));
    QVERIFY(s->uplineBox()->text().startsWith(QStringLiteral("000001 ")));

    // Escape closes the list before it cancels the new document.
    QTest::keyClick(s->outletField(), Qt::Key_Insert);
    QVERIFY(pane->isVisible());
    QTest::keyClick(pane->searchBox(), Qt::Key_Escape);
    QVERIFY(!pane->isVisibleTo(s));
    QCOMPARE(s->mode(), DocumentScreen::Mode::Adding);
}

void DocumentScreenTest::aHeadingClickOrdersTheLinesByItsColumn()
{
    // A third line of 3 at 50 gives net amounts of 150.00 against 1,000.00 for the others, and a
    // quantity total of 10 + 10 + 3 = 23.
    b().addLine("DRDetails", "drno", QStringLiteral("000100"), QStringLiteral("10000158"), 3, 50);
    DocumentScreen* s = host();
    QVERIFY(s);
    s->showDocument(RecordKind::Dr, QStringLiteral("000100"));
    QTableWidget* grid = s->itemGrid();
    const auto codes = [grid] {
        QStringList out;
        for (int row = 0; row < grid->rowCount(); ++row)
            out << grid->item(row, 0)->text();
        return out.join(QLatin1Char(' '));
    };
    QCOMPARE(codes(), QStringLiteral("10000011 10000028 10000158"));
    QHeaderView* header = grid->horizontalHeader();
    const auto clickHeading = [header](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // QTY sorts ascending: the line of 3 comes before the two lines of 10.
    clickHeading(2); // QTY
    QCOMPARE(codes(), QStringLiteral("10000158 10000011 10000028"));
    clickHeading(0); // Item Code
    QCOMPARE(codes(), QStringLiteral("10000011 10000028 10000158"));
    clickHeading(6); // Net Amount: 150.00 before 1,000.00
    QCOMPARE(codes(), QStringLiteral("10000158 10000011 10000028"));
    // The totals do not depend on the order.
    QCOMPARE(s->totalLabel(DocumentScreen::QtyTotal)->text(), QStringLiteral("QTY: 23.00"));

    // Another document comes in its own order.
    b().addStockDocument("DR", "drno", QStringLiteral("000101"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA"));
    b().addLine("DRDetails", "drno", QStringLiteral("000101"), QStringLiteral("10000028"), 9);
    b().addLine("DRDetails", "drno", QStringLiteral("000101"), QStringLiteral("10000011"), 1);
    s->showDocument(RecordKind::Dr, QStringLiteral("000101"));
    // The new document's lines come in the order they were added, not by the heading clicked last.
    QCOMPARE(codes(), QStringLiteral("10000028 10000011"));
}

void DocumentScreenTest::theRowHeightGoesByQuarterInches()
{
    DocumentScreen* s = host();
    QVERIFY(s);
    s->showDocument(RecordKind::Dr, QStringLiteral("000100"));
    // A quarter inch is the screen's vertical DPI divided by four; at 96 DPI that is 24 pixels.
    const int quarter = s->logicalDpiY() / 4;
    QCOMPARE(s->rowHeight(), quarter);
    QCOMPARE(s->itemGrid()->rowHeight(0), quarter);
    // Five clicks from one quarter stop at four quarters, the upper bound, and every row takes the
    // new height.
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(s->increaseRowHeight(), Qt::LeftButton);
    QCOMPARE(s->rowHeight(), 4 * quarter); // one inch at most
    QCOMPARE(s->itemGrid()->rowHeight(1), 4 * quarter);
    QTest::mouseClick(s->decreaseRowHeight(), Qt::LeftButton);
    QCOMPARE(s->rowHeight(), 3 * quarter);
    // Right and left clicks on "Count:" do the same.
    QLabel* count = s->totalLabel(DocumentScreen::CountTotal);
    // Three right clicks from three quarters stop at one quarter, the lower bound; the left click
    // then raises it by one step.
    QTest::mouseClick(count, Qt::RightButton);
    QTest::mouseClick(count, Qt::RightButton);
    QTest::mouseClick(count, Qt::RightButton);
    QCOMPARE(s->rowHeight(), quarter); // a quarter inch at least
    QTest::mouseClick(count, Qt::LeftButton);
    QCOMPARE(s->rowHeight(), 2 * quarter);
    QCOMPARE(s->itemGrid()->rowHeight(0), 2 * quarter);
}

void DocumentScreenTest::theTotalsStandUnderTheirColumns()
{
    {
        Database db(b().session.paths.transactionDatabase);
        // A 5 percent discount on a net of 2,000.00, two lines of 10 at 100, leaves 1,900.00 in
        // the Less label, which sits on its own row under Net.
        db.exec("UPDATE DR SET discount = 5 WHERE drno = '000100'");
    }
    DocumentScreen* s = host();
    QVERIFY(s);
    s->showDocument(RecordKind::Dr, QStringLiteral("000100"));
    QTableWidget* grid = s->itemGrid();
    QHeaderView* header = grid->horizontalHeader();
    // Right edges in global coordinates, so labels and grid columns with different parents can be
    // compared.
    const auto columnEnd = [&](int column) {
        return grid->viewport()
            ->mapToGlobal(QPoint(header->sectionViewportPosition(column) + header->sectionSize(column), 0))
            .x();
    };
    const auto labelEnd = [](QLabel* label) { return label->mapToGlobal(QPoint(label->width(), 0)).x(); };
    // Count starts at the grid's left edge; QTY, Gross and Net end where columns 2, 4 and 6 end.
    QCOMPARE(s->totalLabel(DocumentScreen::CountTotal)->mapToGlobal(QPoint(0, 0)).x(),
        grid->mapToGlobal(QPoint(0, 0)).x());
    QCOMPARE(labelEnd(s->totalLabel(DocumentScreen::QtyTotal)), columnEnd(2));
    QCOMPARE(labelEnd(s->totalLabel(DocumentScreen::GrossTotal)), columnEnd(4));
    QCOMPARE(labelEnd(s->totalLabel(DocumentScreen::NetTotal)), columnEnd(6));
    QLabel* less = s->totalLabel(DocumentScreen::LessTotal);
    QCOMPARE(less->text(), QStringLiteral("Less 5.00% Discount: 1,900.00"));
    QCOMPARE(labelEnd(less), columnEnd(6));
    QVERIFY(less->y() > s->totalLabel(DocumentScreen::NetTotal)->y());

    // They follow a column that is widened.
    const int before = labelEnd(s->totalLabel(DocumentScreen::NetTotal));
    // Widening column 1 by 60 pixels moves Net's right edge by the same 60, so the labels follow
    // the column geometry whenever it changes.
    grid->setColumnWidth(1, grid->columnWidth(1) + 60);
    QCOMPARE(labelEnd(s->totalLabel(DocumentScreen::NetTotal)), before + 60);
    QCOMPARE(labelEnd(s->totalLabel(DocumentScreen::QtyTotal)), columnEnd(2));
}

void DocumentScreenTest::theDescriptionColumnsButtonTracesTheRowsItem()
{
    QStringList traced;
    m_context->traceItem = [&traced](const QString& code) { traced << code; };
    DocumentScreen* s = host();
    QVERIFY(s);
    s->showDocument(RecordKind::Dr, QStringLiteral("000100"));
    QToolButton* button = s->traceButton();
    // The trace button sits in the Description cell, column 1, of the current row; QTRY waits
    // until it has been placed.
    QTRY_VERIFY(button->isVisibleTo(s->itemGrid()));
    const QRect first = s->itemGrid()->visualRect(s->itemGrid()->model()->index(0, 1));
    QVERIFY(first.contains(button->geometry().center()));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(traced, QStringList { QStringLiteral("10000011") });

    // It moves with the current row.
    QTest::keyClick(s->itemGrid(), Qt::Key_Down);
    const QRect second = s->itemGrid()->visualRect(s->itemGrid()->model()->index(1, 1));
    QVERIFY(second.contains(button->geometry().center()));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(traced.last(), QStringLiteral("10000028"));

    // A document without lines has nothing to trace.
    b().addStockDocument("DR", "drno", QStringLiteral("000101"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA"));
    s->showDocument(RecordKind::Dr, QStringLiteral("000101"));
    // With no rows there is no current row, so the button is hidden.
    QVERIFY(!button->isVisibleTo(s->itemGrid()));
}

void DocumentScreenTest::theDateIsChosenFromTheCalendar()
{
    DocumentScreen* s = host();
    QVERIFY(s);
    addNewWithKey(Qt::Key_F7);
    // A new document takes today from the fixture clock as its date.
    QCOMPARE(s->dateField()->text(), QStringLiteral("March 10, 2026"));
    QTest::keyClick(s->dateField(), Qt::Key_Insert);
    QVERIFY(s->calendarOpen());
    QCOMPARE(s->calendar()->selectedDate(), QDate(2026, 3, 10));
    // The cursor may land on the calendar itself or on one of its child widgets, so either is
    // accepted.
    QTRY_VERIFY(s->calendar()->hasFocus() || s->calendar()->isAncestorOf(QApplication::focusWidget()));

    // Escape closes the calendar only; the new document stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!s->calendarOpen());
    QCOMPARE(s->mode(), DocumentScreen::Mode::Adding);
    QVERIFY(s->dateField()->hasFocus());
    QCOMPARE(s->dateField()->text(), QStringLiteral("March 10, 2026"));

    // The arrow keys move the day; Enter takes it and moves on to the next field.
    QTest::keyClick(s->dateField(), Qt::Key_Insert);
    QVERIFY(s->calendarOpen());
    // Two Right keys move two days on; Enter writes that date, the days label counts the two days
    // from today, and the cursor goes on to S.I. No.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!s->calendarOpen());
    QCOMPARE(s->dateField()->text(), QStringLiteral("March 12, 2026"));
    QCOMPARE(s->daysLabel()->text(), QStringLiteral("Days To Effect: 2 day(s)"));
    QVERIFY(s->sinoField()->hasFocus());

    // The date is remembered for the next new document.
    QTest::keyClick(s->sinoField(), Qt::Key_Escape);
    // After the cancel, adding again keeps the chosen date instead of going back to today.
    addNewWithKey(Qt::Key_F7);
    QCOMPARE(s->dateField()->text(), QStringLiteral("March 12, 2026"));
}

void DocumentScreenTest::theArrowsBesideTheFieldsOpenTheirLookUps()
{
    DocumentScreen* s = host();
    QVERIFY(s);
    s->showDocument(RecordKind::Dr, QStringLiteral("000100"));
    // Nothing is looked up while a document is only viewed.
    QVERIFY(!s->dateArrow()->isEnabled());
    QVERIFY(!s->outletArrow()->isEnabled());
    QVERIFY(!s->partyArrow()->isEnabled());

    addNewWithKey(Qt::Key_F7);
    // Each arrow does what Insert does in its field: the date arrow opens the calendar, the party
    // and outlet arrows the lookup pane, and Escape in the pane closes only the pane.
    QTest::mouseClick(s->dateArrow(), Qt::LeftButton);
    QVERIFY(s->calendarOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!s->calendarOpen());

    QTest::mouseClick(s->partyArrow(), Qt::LeftButton);
    QVERIFY(s->lookUpPane()->isVisible());
    QTest::keyClick(s->lookUpPane()->searchBox(), Qt::Key_Escape);
    QVERIFY(!s->lookUpPane()->isVisible());
    QTest::mouseClick(s->outletArrow(), Qt::LeftButton);
    QVERIFY(s->lookUpPane()->isVisible());
    QTest::keyClick(s->lookUpPane()->searchBox(), Qt::Key_Escape);
    QCOMPARE(s->mode(), DocumentScreen::Mode::Adding);
}

void DocumentScreenTest::thePriceListOffersThePricesOfTheDocumentsDate()
{
    DocumentScreen* s = editorOnDelivery();
    QVERIFY(s);
    type(s->itemCodeField(), QStringLiteral("10000158"));
    enter(s->itemCodeField());
    // The 2024 price is not valid on 03/02/2026: one row.
    QTableWidget* prices = s->priceList();
    QVERIFY(prices->isVisible());
    QCOMPARE(prices->rowCount(), 1);
    QCOMPARE(prices->item(0, 1)->text(), QStringLiteral("REGULAR PRICE"));
    QCOMPARE(prices->item(0, 2)->text(), QStringLiteral("01/01/2025"));
    // A click takes the cursor into the list; Enter chooses the row.
    QTest::mouseClick(
        prices->viewport(), Qt::LeftButton, {}, prices->visualItemRect(prices->item(0, 0)).center());
    // The click only moves the cursor into the list; it stays open until Enter chooses the row,
    // which fills code 001 and 185.50 and makes the price read-only, unlike an override.
    QVERIFY(prices->isVisible());
    QTest::keyClick(prices, Qt::Key_Return);
    QVERIFY(!prices->isVisible());
    QCOMPARE(s->priceCodeField()->text(), QStringLiteral("001"));
    QCOMPARE(s->unitPriceField()->text(), QStringLiteral("185.50"));
    QVERIFY(s->unitPriceField()->isReadOnly());
    QVERIFY(s->quantityField()->hasFocus());
}

void DocumentScreenTest::theItemListIsFilteredByType()
{
    DocumentScreen* s = editorOnDelivery();
    QVERIFY(s);
    // A double click on the item code opens the item list; unfiltered, it holds six items sorted
    // by name.
    QTest::mouseDClick(s->itemCodeField(), Qt::LeftButton);
    QTableWidget* items = s->itemList();
    QVERIFY(items->isVisible());
    auto names = [items] {
        QStringList out;
        for (int row = 0; row < items->rowCount(); ++row)
            out << items->item(row, 1)->text();
        return out;
    };
    // Every item by name, then one type.
    const QStringList all = names();
    QCOMPARE(all.size(), 6);
    QStringList sorted = all;
    sorted.sort();
    QCOMPARE(all, sorted);
    // typeFilter(2) leaves the single HEALTH item, which Enter takes into the code field before
    // moving the cursor to the price code.
    QTest::mouseClick(s->typeFilter(2), Qt::LeftButton);
    QCOMPARE(names(), QStringList { QStringLiteral("MULTIVITAMINS") });
    QTest::keyClick(items, Qt::Key_Return);
    QVERIFY(!items->isVisible());
    QCOMPARE(s->itemCodeField()->text(), QStringLiteral("10000158"));
    QCOMPARE(s->itemNameLabel()->text(), QStringLiteral("MULTIVITAMINS\n- HEALTH"));
    QVERIFY(s->priceCodeField()->hasFocus());
}

void DocumentScreenTest::theMembersPictureTogglesWithItsSignatureAndEnlarges()
{
    // Pictures are read from the branch's pictures folder by member number: the number plus .jpg
    // for the picture, and the number plus x.jpg for the signature.
    const QString folder
        = paths::ServerLayout(b().session.paths.serverFolder).picturesFolder(b().session.activeBranch);
    QVERIFY(QDir().mkpath(folder));
    // A tall red picture and a wide blue signature let the centre pixel tell which is shown, and
    // the pixmap's shape tell whether the proportions were kept.
    QImage picture(120, 160, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(folder + QStringLiteral("/000002.jpg")));
    QImage signature(200, 60, QImage::Format_RGB32);
    signature.fill(Qt::blue);
    QVERIFY(signature.save(folder + QStringLiteral("/000002x.jpg")));
    b().addTra(QStringLiteral("000012"), QStringLiteral("000002"), QStringLiteral("OTC"),
        QStringLiteral("ANNA"), QDate(2026, 3, 9));
    b().addTra(QStringLiteral("000013"), QStringLiteral("000001"), QStringLiteral("OTC"),
        QStringLiteral("ANNA"), QDate(2026, 3, 9));
    DocumentScreen* s = host();
    QVERIFY(s);
    m_panel->show();
    s->showDocument(RecordKind::Tra, QStringLiteral("000012"));
    QLabel* small = s->memberPicture();
    QVERIFY(small->isVisible());
    // The colour at the centre of the shown pixmap, or an invalid QColor when there is none.
    const auto shownColour = [small] {
        const QImage shown = small->pixmap().toImage();
        return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    QVERIFY(shownColour().red() > 200 && shownColour().blue() < 60);
    QVERIFY2(small->pixmap().height() > small->pixmap().width(), "the picture keeps its proportions");

    // A right click shows the signature, another one the picture again.
    QTest::mouseClick(small, Qt::RightButton);
    QVERIFY(s->showingSignature());
    QVERIFY(shownColour().blue() > 200 && shownColour().red() < 60);
    QTest::mouseClick(small, Qt::RightButton);
    QVERIFY(!s->showingSignature());
    QVERIFY(shownColour().red() > 200);

    // A click enlarges it at its own size; the close button closes the view.
    QTest::mouseClick(small, Qt::LeftButton);
    // The view shows the picture at its own 120 × 160 pixels; once closed, the view is gone and
    // pictureView() returns null again.
    QTRY_VERIFY(s->pictureView() && s->pictureView()->isVisible());
    QCOMPARE(s->pictureView()->pictureLabel()->pixmap().size(), QSize(120, 160));
    QCOMPARE(s->pictureView()->closeButton()->toolTip(), QStringLiteral(" Click to close window... "));
    QTest::mouseClick(s->pictureView()->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!s->pictureView());

    // A member without picture files shows an empty frame, and a click opens nothing and says nothing.
    const qsizetype said = b().prompter.shown.size();
    s->showDocument(RecordKind::Tra, QStringLiteral("000013"));
    QVERIFY(small->pixmap().isNull());
    QTest::mouseClick(small, Qt::LeftButton);
    QTest::mouseClick(small, Qt::RightButton);
    QVERIFY(small->pixmap().isNull());
    QVERIFY(!s->pictureView());
    QCOMPARE(b().prompter.shown.size(), said);

    // A D.R. has no member and no picture.
    s->showDocument(RecordKind::Dr, QStringLiteral("000100"));
    QVERIFY(!small->isVisible());
}

void DocumentScreenTest::theEnlargedViewKeepsThePicturesProportions_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("view");
    // At 96 dots per inch 2500 twips are 166 dots and 2000 twips 133.
    QTest::newRow("wider than the window") << QSize(2000, 1000) << QSize(1000, 700) << QSize(1000, 500);
    QTest::newRow("taller scaled by width") << QSize(1200, 1600) << QSize(1000, 700) << QSize(525, 700);
    QTest::newRow("wider than 2500 twips") << QSize(300, 400) << QSize(1000, 700) << QSize(300, 400);
    QTest::newRow("small, on a larger view") << QSize(100, 120) << QSize(1000, 700) << QSize(233, 253);
}

void DocumentScreenTest::theEnlargedViewKeepsThePicturesProportions()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, area);
    QFETCH(QSize, view);
    QCOMPARE(PictureView::viewSize(picture, area, 96), view);
}

void DocumentScreenTest::aPictureIsPrintedAtItsOwnSizeAtTheTopLeft()
{
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The picture lands at the page's top-left at its own size: red covers pixels 0 to 99 across
    // and 0 to 49 down, and the pixels just right of it and just below it stay white.
    PictureView::printImage(page, picture);
    QCOMPARE(page.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(page.pixelColor(99, 49), QColor(Qt::red));
    QCOMPARE(page.pixelColor(100, 25), QColor(Qt::white));
    QCOMPARE(page.pixelColor(50, 50), QColor(Qt::white));
}

void DocumentScreenTest::removeItemsNoRemovesTheRowAndEditsItsItem()
{
    DocumentScreen* s = host();
    QVERIFY(s);
    s->showDocument(RecordKind::Dr, QStringLiteral("000100"));
    QCOMPARE(s->itemGrid()->rowCount(), 2);
    QTest::keyClick(s->itemGrid(), Qt::Key_Down);
    QCOMPARE(s->itemGrid()->currentRow(), 1);
    // Cancel leaves everything as it is.
    b().prompter.messageAnswers = { 3 };
    QTest::keyClick(s->itemGrid(), Qt::Key_F6);
    QVERIFY(lastShown().startsWith(QStringLiteral("Selected Row Details...\n       Item Code: 10000028")));
    QCOMPARE(b().korbCount("SELECT count(*) FROM DRDetails WHERE drno = '000100'"), 2);
    QVERIFY(!s->itemEditorOpen());

    // No: the row goes, the submission is withdrawn and the editor opens on the removed item.
    b().prompter.messageAnswers = { 2 };
    QTest::keyClick(s->itemGrid(), Qt::Key_F6);
    QCOMPARE(b().korbCount("SELECT count(*) FROM DRDetails WHERE drno = '000100'"), 1);
    QCOMPARE(b().korbCount("SELECT count(*) FROM DRDetails WHERE itemcode = '10000028'"), 0);
    // Removing a row of the submitted delivery withdraws the submission, so recdesc loses its mark
    // and the submit caption returns to SUBMIT / PREVIEW.
    QCOMPARE(b().korbText("SELECT recdesc FROM DR WHERE drno = '000100'"), QStringLiteral("ANNA"));
    QTRY_VERIFY(s->itemEditorOpen());
    // The editor opens on the removed item's code with its quantity field enabled, and the grid is
    // down to one row.
    QCOMPARE(s->itemCodeField()->text(), QStringLiteral("10000028"));
    QCOMPARE(s->itemNameLabel()->text(), QStringLiteral("COLOGNE 100ML\n- REGULAR"));
    QVERIFY(s->quantityField()->isEnabled());
    QCOMPARE(s->itemGrid()->rowCount(), 1);
    QCOMPARE(s->button(DocumentScreen::SubmitButton)->text(), QStringLiteral("SUBMIT / PREVIEW = F8"));
}

void DocumentScreenTest::theAutoDiscountKeyPutsAPercentOnTheLine()
{
    DocumentScreen* s = editorOnDelivery();
    QVERIFY(s);
    type(s->itemCodeField(), QStringLiteral("10000158"));
    enter(s->itemCodeField());
    type(s->priceCodeField(), QStringLiteral("000"));
    enter(s->priceCodeField());
    QVERIFY(s->unitPriceField()->hasFocus());
    type(s->unitPriceField(), QStringLiteral("250"));
    enter(s->unitPriceField());
    type(s->quantityField(), QStringLiteral("4"));
    enter(s->quantityField());
    // An override price of 250 times a quantity of 4 gives 1,000.00 before any discount.
    QCOMPARE(s->netLabel()->text(), QStringLiteral("1,000.00"));

    // A refused answer is asked again; the valid one goes on the line and the net follows.
    b().prompter.inputAnswers = { QStringLiteral("abc"), QStringLiteral("101"), QStringLiteral("12.5") };
    QTest::keyClick(s->lineDiscountField(), Qt::Key_F8);
    QVERIFY(b().prompter.shown.contains(QStringLiteral("Only numeric values are allowed here.")));
    QVERIFY(b().prompter.shown.contains(QStringLiteral("Only numeric values [0 to 100] are allowed here.")));
    QCOMPARE(s->lineDiscountField()->text(), QStringLiteral("12.50"));
    QCOMPARE(s->grossLabel()->text(), QStringLiteral("1,000.00"));
    QCOMPARE(s->netLabel()->text(), QStringLiteral("875.00"));

    // Leaving the question changes nothing.
    b().prompter.inputAnswers = { std::nullopt };
    QTest::keyClick(s->lineDiscountField(), Qt::Key_F8);
    QCOMPARE(s->lineDiscountField()->text(), QStringLiteral("12.50"));

    // Saved with discount 12.5 and a net of 875.0.
    QTest::keyClick(s->lineDiscountField(), Qt::Key_F2);
    QCOMPARE(b().korbText("SELECT discount || '/' || netamount FROM DRDetails WHERE itemcode = '10000158'"),
        QStringLiteral("12.5/875.0"));
}

void DocumentScreenTest::typingInTheItemListGoesToTheFirstMatchingRow()
{
    DocumentScreen* s = editorOnDelivery();
    QVERIFY(s);
    QTest::mouseDClick(s->itemCodeField(), Qt::LeftButton);
    QTableWidget* items = s->itemList();
    QTRY_VERIFY(items->hasFocus());
    // The name column is current: typing looks for the first name beginning with the text.
    items->setCurrentCell(0, 1);
    // Typed letters go into the search caption in capitals, MU, and the current row moves to the
    // first name starting with them.
    QTest::keyClicks(items, QStringLiteral("mu"));
    QCOMPARE(s->itemLookup()->captionLabel()->text(), QStringLiteral("MU"));
    QCOMPARE(items->item(items->currentRow(), 1)->text(), QStringLiteral("MULTIVITAMINS"));
    // Backspace takes a letter back; Delete clears the text and returns to the first row.
    QTest::keyClick(items, Qt::Key_Backspace);
    QCOMPARE(s->itemLookup()->captionLabel()->text(), QStringLiteral("M"));
    QTest::keyClick(items, Qt::Key_Delete);
    QCOMPARE(items->currentRow(), 0);
    // After Delete the search starts over; co finds a name starting with CO, whose code Enter then
    // takes.
    QTest::keyClicks(items, QStringLiteral("co"));
    const QString chosenCode = items->item(items->currentRow(), 0)->text();
    QVERIFY(items->item(items->currentRow(), 1)->text().startsWith(QStringLiteral("CO")));
    // Enter takes the row; Escape in a new look-up returns to the item code.
    QTest::keyClick(items, Qt::Key_Return);
    QCOMPARE(s->itemCodeField()->text(), chosenCode);
    QVERIFY(s->priceCodeField()->hasFocus());
    QTest::mouseDClick(s->itemCodeField(), Qt::LeftButton);
    QTRY_VERIFY(items->hasFocus());
    QTest::keyClick(items, Qt::Key_Escape);
    QVERIFY(!items->isVisible());
    QVERIFY(s->itemEditorOpen());
    QVERIFY(s->itemCodeField()->hasFocus());
}

void DocumentScreenTest::theTraItemEditorShowsTheMembersCredits()
{
    {
        Database db(b().session.paths.transactionDatabase);
        // credits and credits2 are set directly so the editor's member box shows them formatted:
        // 12,500.50 as the limit and 750.00 as the minimum.
        db.exec("UPDATE MEMBERS SET credits = 12500.5, credits2 = 750 WHERE IDNo = '000002'");
    }
    b().addTra(QStringLiteral("000012"), QStringLiteral("000002"), QStringLiteral("OTC"),
        QStringLiteral("ANNA"), QDate(2026, 3, 9));
    DocumentScreen* s = host();
    QVERIFY(s);
    s->showDocument(RecordKind::Tra, QStringLiteral("000012"));
    QTest::keyClick(s->itemGrid(), Qt::Key_F5);
    QTRY_VERIFY(s->itemEditorOpen());
    const QString info = s->memberInfo()->text();
    QVERIFY2(info.contains(QStringLiteral("Credit Limit >>> 12,500.50")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Credit Min >>> 750.00")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Total O.T.C. Balance >>> ")), qPrintable(info));

    // A D.R. has no member, so no credits.
    QTest::keyClick(s->itemCodeField(), Qt::Key_Escape);
    s->showDocument(RecordKind::Dr, QStringLiteral("000100"));
    QTest::keyClick(s->itemGrid(), Qt::Key_F5);
    QTRY_VERIFY(s->itemEditorOpen());
    QVERIFY(!s->memberInfo()->text().contains(QStringLiteral("Credit Limit")));
}

void DocumentScreenTest::theHeaderFollowsTheKind_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("outlet");
    QTest::addColumn<QString>("party");
    QTest::addColumn<bool>("remarks");
    // For each kind: the outlet and party captions, and whether remarks and S.I. No. are shown;
    // the posting-type box shows exactly when they are hidden, so only on a T.R.A.
    QTest::newRow("T.R.A.") << int(Qt::Key_F6) << QStringLiteral("&Outlet") << QStringLiteral("*&Name")
                            << false;
    QTest::newRow("D.R.") << int(Qt::Key_F7) << QStringLiteral("&To Outlet") << QStringLiteral("&From Source")
                          << true;
    QTest::newRow("S.T.R.") << int(Qt::Key_F8) << QStringLiteral("&To Outlet")
                            << QStringLiteral("&From Outlet") << true;
    QTest::newRow("REP.") << int(Qt::Key_F9) << QStringLiteral("&To Outlet") << QStringLiteral("*&Name")
                          << true;
}

void DocumentScreenTest::theHeaderFollowsTheKind()
{
    QFETCH(int, key);
    QFETCH(QString, outlet);
    QFETCH(QString, party);
    QFETCH(bool, remarks);
    DocumentScreen* s = host();
    QVERIFY(s);
    addNewWithKey(key);
    QCOMPARE(s->outletCaption()->text(), outlet);
    QCOMPARE(s->partyCaption()->text(), party);
    QCOMPARE(s->remarksField()->isVisibleTo(s), remarks);
    QCOMPARE(s->sinoField()->isVisibleTo(s), remarks);
    QCOMPARE(s->typeBox()->isVisibleTo(s), !remarks);
    // The host is destroyed before the outlet is cleared, so the next host() starts from a session
    // with no detected outlet.
    m_host.reset();

    // Without a detected outlet the caption asks for one: the sending outlet of an S.T.R., else the outlet.
    b().session.areaCode.clear();
    s = host();
    QVERIFY(s);
    addNewWithKey(key);
    const QString failed = QStringLiteral(" (Failed to Auto-Detect, Please Set Manually)");
    // The failure note goes on the outlet caption, except on an S.T.R., where it goes on the party
    // caption, From Outlet.
    QCOMPARE(s->outletCaption()->text(), key == Qt::Key_F8 ? outlet : outlet + failed);
    QCOMPARE(s->partyCaption()->text(), key == Qt::Key_F8 ? party + failed : party);
}

void DocumentScreenTest::aNewDrIsMadeFromAnImportedDocument_data()
{
    QTest::addColumn<bool>("transfer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("lines");
    // A T.R.A. import and an S.T.R. import: each row gives the list's third heading, the row as
    // shown, the party code that becomes the D.R.'s source, the remarks and message written, and
    // the item lines copied.
    QTest::newRow("T.R.A.") << false << QStringLiteral(" Member Name (Type) - Click Button to IMPORT...")
                            << QStringLiteral("000200|03/08/2026|SANTOS, MARIA (IOU)")
                            << QStringLiteral("130001")
                            << QStringLiteral("Imported TRA No. 000200 from PURCHASING DEPARTMENT...")
                            << QStringLiteral("TRA No. 000200 successfully Imported as D.R. No. 000101.")
                            << QStringLiteral("10000011:6.0,10000028:2.0");
    QTest::newRow("S.T.R.") << true << QStringLiteral(" Department - Click Button to IMPORT...")
                            << QStringLiteral("000300|03/09/2026|WAREHOUSE") << QStringLiteral("130002")
                            << QStringLiteral("Imported STR No. 000300 from PURCHASING DEPARTMENT...")
                            << QStringLiteral("STR No. 000300 successfully Imported as D.R. No. 000101.")
                            << QStringLiteral("10000158:5.0,10000011:1.0");
}

void DocumentScreenTest::aNewDrIsMadeFromAnImportedDocument()
{
    QFETCH(bool, transfer);
    QFETCH(QString, caption);
    QFETCH(QString, row);
    QFETCH(QString, source);
    QFETCH(QString, remarks);
    QFETCH(QString, message);
    QFETCH(QString, lines);
    // The context points the screen at the file built by importedDocuments; on a new D.R. the
    // import pane shows, with its lists closed until a button opens one.
    m_context->importedDocuments = importedDocuments();
    DocumentScreen* s = host();
    QVERIFY(s);
    addNewWithKey(Qt::Key_F7);
    ImportedDrPane* pane = s->importPane();
    QVERIFY(pane->isVisible());
    QVERIFY(!pane->listOpen());
    QTest::mouseClick(transfer ? pane->strListButton() : pane->traListButton(), Qt::LeftButton);
    QTableWidget* list = pane->list();
    QVERIFY(pane->listOpen());
    QVERIFY(list->hasFocus());
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->horizontalHeaderItem(2)->text(), caption);
    QCOMPARE(QStringList({ list->item(0, 0)->text(), list->item(0, 1)->text(), list->item(0, 2)->text() })
                 .join(QLatin1Char('|')),
        row);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!pane->listOpen());
    // The S.I. No. becomes the mark followed by the imported number, the first six characters of
    // the row, and turns read-only.
    QCOMPARE(s->sinoField()->text(), Sub + row.left(6));
    QVERIFY(s->sinoField()->isReadOnly());
    QCOMPARE(s->partyField()->text(), source);
    QVERIFY(!s->partyName()->text().isEmpty());
    QCOMPARE(s->remarksField()->text(), remarks);
    QCOMPARE(s->outletField()->text(), QStringLiteral("900001"));

    // F2 saves D.R. 000101 with the imported lines; unlike a typed D.R., the item editor does not
    // open, and the pane hides.
    QTest::keyClick(s->dateField(), Qt::Key_F2);
    QCOMPARE(lastShown(), message);
    QCOMPARE(s->mode(), DocumentScreen::Mode::Viewing);
    QCOMPARE(s->number(), QStringLiteral("000101"));
    QVERIFY(!s->itemEditorOpen());
    QCOMPARE(s->itemGrid()->rowCount(), 2);
    QCOMPARE(b().korbText("SELECT group_concat(itemcode || ':' || qty) FROM DRDetails WHERE drno = '000101'"),
        lines);
    QCOMPARE(b().korbText("SELECT sino || '|' || fromcode || '|' || remarks FROM DR WHERE drno = '000101'"),
        Sub + row.left(6) + QLatin1Char('|') + source + QLatin1Char('|') + remarks);
    QVERIFY(!pane->isVisibleTo(s));
}

void DocumentScreenTest::theImportListsRefuseWhatTheyMustNot()
{
    // With an empty import file the T.R.A. button reports that there is no record, and no list
    // opens.
    m_context->importedDocuments = importedDocuments(true);
    DocumentScreen* s = host();
    QVERIFY(s);
    addNewWithKey(Qt::Key_F7);
    ImportedDrPane* pane = s->importPane();
    QTest::mouseClick(pane->traListButton(), Qt::LeftButton);
    QCOMPARE(lastShown(), QStringLiteral("There's no record from Imported TRA File."));
    QVERIFY(!pane->listOpen());

    // An S.I. No. given the import's mark by hand is refused, and nothing is saved.
    s->sinoField()->setText(Sub + QStringLiteral("000200"));
    type(s->partyField(), QStringLiteral("130001"));
    QTest::keyClick(s->partyField(), Qt::Key_F2);
    QCOMPARE(lastShown(),
        QStringLiteral("Only imported D.R.s carry an S.I. No. beginning with \u00BA. Re-check entries."));
    QCOMPARE(s->mode(), DocumentScreen::Mode::Adding);
    QCOMPARE(b().korbCount("SELECT count(*) FROM DR"), 1);
    QTest::keyClick(s->dateField(), Qt::Key_Escape);

    // Neither a T.R.A. nor a D.R. of a past year offers the lists.
    addNewWithKey(Qt::Key_F6);
    QVERIFY(!pane->isVisibleTo(s));
    QTest::keyClick(s->partyField(), Qt::Key_Escape);
    // With a past year active a D.R. can still be added, but the pane is not offered.
    b().session.activeYear = QStringLiteral("2025");
    addNewWithKey(Qt::Key_F7);
    QCOMPARE(s->mode(), DocumentScreen::Mode::Adding);
    QVERIFY(!pane->isVisibleTo(s));
}

void DocumentScreenTest::purchasingCopiesASubmittedDrsLinesIntoATra()
{
    // On a T.R.A. the PURCHASING branch gets the D.R.-copy button instead of the import lists.
    b().session.activeBranch = QStringLiteral("PURCHASING");
    b().addTra(QStringLiteral("000005"), QStringLiteral("000002"), QStringLiteral("OTC"),
        QStringLiteral("ANNA"), QDate(2026, 3, 9));
    b().addStockDocument("DR", "drno", QStringLiteral("000101"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("ANNA"));
    b().addLine("DRDetails", "drno", QStringLiteral("000101"), QStringLiteral("10000158"), 3);
    DocumentScreen* s = host();
    QVERIFY(s);
    s->showDocument(RecordKind::Tra, QStringLiteral("000005"));
    ImportedDrPane* pane = s->importPane();
    QVERIFY(pane->isVisibleTo(s));
    QVERIFY(pane->drCopyButton()->isVisibleTo(s));
    QVERIFY(!pane->traListButton()->isVisibleTo(s));

    // A D.R. not yet submitted gives nothing; a submitted one its lines, its number typed as it comes.
    b().prompter.inputAnswers = { QStringLiteral("101") };
    // The answer 101 is padded to 000101; that D.R. carries no mark, so nothing is copied.
    QTest::mouseClick(pane->drCopyButton(), Qt::LeftButton);
    QVERIFY(b().prompter.shown.contains(QStringLiteral("Please Enter D.R. Number to Import:")));
    QCOMPARE(lastShown(), QStringLiteral("Sorry, D.R. No. 000101 is not yet SUBMITTED to Server."));
    QCOMPARE(s->itemGrid()->rowCount(), 0);
    // The answer is trimmed and padded, so " 100 " reads as D.R. 000100, whose two lines of ten
    // are copied into the T.R.A.
    b().prompter.inputAnswers = { QStringLiteral(" 100 ") };
    QTest::mouseClick(pane->drCopyButton(), Qt::LeftButton);
    QCOMPARE(s->itemGrid()->rowCount(), 2);
    QCOMPARE(
        b().korbText("SELECT group_concat(itemcode || ':' || qty) FROM TRADetails WHERE trano = '000005'"),
        QStringLiteral("10000011:10.0,10000028:10.0"));

    // Other documents, and the T.R.A.s of a branch, have no such button.
    s->showDocument(RecordKind::Dr, QStringLiteral("000100"));
    QVERIFY(!pane->isVisibleTo(s));
    b().session.activeBranch = QStringLiteral("MAIN");
    s->showDocument(RecordKind::Tra, QStringLiteral("000005"));
    QVERIFY(!pane->isVisibleTo(s));
}

void DocumentScreenTest::theOutletDetectedAtLoginReachesTheScreen()
{
    // The program makes the screen before anyone logs in; the login's outlet counts from then on.
    b().session.areaCode.clear();
    DocumentScreen* s = host();
    QVERIFY(s);
    // The outlet is set after the screen exists; Ctrl-F6 still picks it up with its name and
    // without the failure note.
    b().session.areaCode = QStringLiteral("900001");
    addNewWithKey(Qt::Key_F6);
    QCOMPARE(s->outletCaption()->text(), QStringLiteral("&Outlet"));
    QCOMPARE(s->outletField()->text(), QStringLiteral("900001"));
    QCOMPARE(s->outletName()->text(), QStringLiteral("BRANCH, MAIN"));
}

void DocumentScreenTest::theItemListSortsOverAllItemsAndClosesWhenLeft()
{
    DocumentScreen* s = editorOnDelivery();
    QVERIFY(s);
    QTest::mouseDClick(s->itemCodeField(), Qt::LeftButton);
    QTableWidget* items = s->itemList();
    QTRY_VERIFY(items->hasFocus());
    const auto codes = [items] {
        QStringList out;
        for (int row = 0; row < items->rowCount(); ++row)
            out << items->item(row, 0)->text();
        return out;
    };
    // Filtering to one item first lets the next checks show that the sort covers all six.
    QTest::mouseClick(s->typeFilter(2), Qt::LeftButton);
    QCOMPARE(codes().size(), 1);
    // F4 and F3 sort the current column over every item, whatever the filter.
    QTest::keyClick(items, Qt::Key_F4);
    QStringList shown = codes();
    QCOMPARE(shown.size(), 6);
    QStringList sorted = shown;
    std::sort(sorted.begin(), sorted.end(), std::greater<QString>());
    QCOMPARE(shown, sorted);
    QTest::keyClick(items, Qt::Key_F3);
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(codes(), sorted);

    // A click elsewhere closes the list; the editor stays.
    QTest::mouseClick(s->priceCodeField(), Qt::LeftButton);
    QTRY_VERIFY(!s->itemLookup()->isVisible());
    QVERIFY(s->itemEditorOpen());
    QVERIFY(s->priceCodeField()->hasFocus());
}

void DocumentScreenTest::theItemEditorTakesTheHeadersPlace()
{
    // Three lines, so the check below can require room for three rows in the grid.
    b().addTra(QStringLiteral("000012"), QStringLiteral("000002"), QStringLiteral("OTC"),
        QStringLiteral("ANNA"), QDate(2026, 3, 9));
    for (const char* item : { "10000011", "10000028", "10000158" })
        b().addLine("TRADetails", "trano", QStringLiteral("000012"), QString::fromLatin1(item), 1);
    DocumentScreen* s = host();
    QVERIFY(s);
    // The room the main window leaves the document area on a 1366x768 display.
    m_host->resize(1090, 590);
    m_panel->show();
    s->showDocument(RecordKind::Tra, QStringLiteral("000012"));
    QTest::keyClick(s->itemGrid(), Qt::Key_F5);
    QTRY_VERIFY(s->itemEditorOpen());
    // While the editor is open the header fields are hidden; Escape closes the editor and brings
    // them back.
    QVERIFY(!s->dateField()->isVisible());
    QVERIFY(!s->partyField()->isVisible());
    // No row of the editor is drawn over another, and the grid keeps its three lines in sight.
    const QList<QWidget*> rows { s->itemCodeField(), s->priceCodeField(), s->priceDescLabel(),
        s->quantityField(), s->lineDiscountField(), s->saveLineButton() };
    // Each pair of editor widgets is compared in the screen's coordinates; a failure names the
    // pair by objectName.
    for (int i = 0; i < rows.size(); ++i) {
        QVERIFY(rows[i]->isVisible());
        for (int j = i + 1; j < rows.size(); ++j) {
            const QRect a(rows[i]->mapTo(s, QPoint(0, 0)), rows[i]->size());
            const QRect c(rows[j]->mapTo(s, QPoint(0, 0)), rows[j]->size());
            QVERIFY2(!a.intersects(c),
                qPrintable(rows[i]->objectName() + QStringLiteral(" over ") + rows[j]->objectName()));
        }
    }
    QVERIFY(s->itemGrid()->viewport()->height() >= 3 * s->rowHeight());
    QTest::keyClick(s->itemCodeField(), Qt::Key_Escape);
    QVERIFY(!s->itemEditorOpen());
    QVERIFY(s->dateField()->isVisible());
}

// QTEST_MAIN creates the application the widgets need and runs every private slot, calling init
// before each test and cleanup after it.
QTEST_MAIN(DocumentScreenTest)
#include "DocumentScreenTest.moc"
