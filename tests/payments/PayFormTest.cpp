// The cashier's area driven with keys offscreen: the member look-up, the display of a member and the
// payment panel posting through the payment rules.
#include "payments/ui/PayForm.h"

#include "PaymentFixture.h"
#include "RecordingRunner.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/report/ReportRunner.h"
#include "foundation/ui/ScreenScrollArea.h"
#include "foundation/ui/WindowConventions.h"
#include "payments/PaymentPosting.h"
#include "payments/ui/CashierModels.h"
#include "payments/ui/EditOrForm.h"
#include "support/ModalDriver.h"
#include "support/ScreenRender.h"
#include "support/TestEnvironment.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using namespace drav;
using namespace drav::ui;
using namespace Qt::StringLiterals;

namespace {

// testing::Test declares TestBody pure virtual, so the empty override lets the fixture be built
// outside googletest. The using declarations make its protected helpers and data reachable from
// the Qt test class.
class Branch : public test::PaymentFixture
{
public:
    void TestBody() override { }
    using PaymentFixture::addLine;
    using PaymentFixture::addMember;
    using PaymentFixture::addPayment;
    using PaymentFixture::addTraRow;
    using PaymentFixture::clock;
    using PaymentFixture::count;
    using PaymentFixture::korbCount;
    using PaymentFixture::korbText;
    using PaymentFixture::lockUntil;
    using PaymentFixture::prompter;
    using PaymentFixture::reportDatabase;
    using PaymentFixture::session;
    using PaymentFixture::settings;
    using PaymentFixture::Sub;
    using PaymentFixture::text;
};

using test::RecordingRunner;

} // namespace

// QtTest runs each private slot as a test. init and cleanup surround every test, so each one
// starts from a fresh branch and no form.
class PayFormTest : public QObject
{
    Q_OBJECT

private slots:
    // With animation off, panels open and close at once, so checks right after a key see the final
    // state.
    void initTestCase() { WindowConventions::setAnimate(false); }
    // System option 5 restricts changing dates, and each test starts with it off. The two SANTOS
    // members give the look-up tests names to move between.
    void init()
    {
        m_branch = std::make_unique<Branch>();
        Branch& b = *m_branch;
        b.settings.setSysOption(5, false);
        b.addMember(u"000003"_s, u"SANTOS"_s, u"ANA"_s, u"BAUTISTA"_s, u"1"_s);
        b.addMember(u"000004"_s, u"SANTOS"_s, u"BEN"_s, u"."_s, u"1"_s);
        // A 10 % volume discount on regular items from 1,000.00 a month.
        Database lib(b.session.paths.libraryDatabase);
        lib.exec(
            "INSERT INTO DISCOUNT (types, orders, min, max, discount) VALUES ('REGULAR', 2, 1000, 9999999, "
            "10)");
    }
    // The form goes first because its context refers to the branch's session, settings, clock,
    // prompter and databases.
    void cleanup()
    {
        m_form.reset();
        m_branch.reset();
    }

    // Each _data slot lists rows that QtTest passes to the slot of the same name without the
    // suffix.
    void lookUpMovesTheListAsTyped_data();
    void lookUpMovesTheListAsTyped();
    void enterInTheLookUpBoxDisplaysTheMember();
    void theMemberViewsChoiceIsSelectedAndDisplayed();
    void payTheFirstLineOnTimeWithThePromptDiscount();
    void payAPastDueLineWithSurcharge();
    void escapeWritesNothing();
    void anAmountAboveTheAmountDueIsRefused();
    void amountBoxesTakeDigitsAndSeparatorsOnly_data();
    void amountBoxesTakeDigitsAndSeparatorsOnly();
    void typeCyclesWithSpaceAndInsert();
    void paymentWithoutTraRecord();
    void changeDateFollowsTheRestriction_data();
    void changeDateFollowsTheRestriction();
    void f6ReprintsTheSelectedReceipt_data();
    void f6ReprintsTheSelectedReceipt();
    void f7EditsTheSelectedReceipt();
    void leavingAnEditorBoxChecksIt_data();
    void leavingAnEditorBoxChecksIt();
    void editorKeysMoveAndCycle();
    void aLockedReceiptCannotBeChanged();
    void aDueDateNoTraCarriesIsRefused();
    void f4DeletesTheReceiptAfterTheQuestion_data();
    void f4DeletesTheReceiptAfterTheQuestion();
    void onlineUsersCannotEdit();
    void individualReporterAsksTheBeginningBalanceInJanuary_data();
    void individualReporterAsksTheBeginningBalanceInJanuary();
    void monthToDateReporterPrintsThePeriod();
    void aBadReportMonthIsAskedAgain_data();
    void aBadReportMonthIsAskedAgain();
    void askingInTheMessengerLeavesTheRecordForTheChat();
    void thePaymentPanelIsShownWholeWithoutScrolling_data();
    void thePaymentPanelIsShownWholeWithoutScrolling();
    void menusFollowTheLevel_data();
    void menusFollowTheLevel();
    void smsMenuShowsTheDaysCount();
    void receiptListModeIsKept();
    void barcodeModeTakesCodesOnly();
    void pageItemsAndBlankTra();
    void otherReportsGoToTheHook();
    void depositsEntryGoesToTheHookWhenSet();
    void withoutTraEntryIsOffWhileThePanelIsOpen();
    void theLedgersButtonStartsAPayment();
    void enterAndDoubleClickOnTheLedger();
    void theReceiptListsButtons();
    void pastedNumbersThatAreNoAmountsAreRefused_data();
    void pastedNumbersThatAreNoAmountsAreRefused();
    void postingForAMemberDeletedMeanwhile();

private:
    // sized: the test gives the window the display's size; otherwise it opens as the program opens it.
    PayForm& open(CashierHooks hooks = {}, bool sized = true)
    {
        Branch& b = *m_branch;
        m_context = std::make_unique<CashierScreenContext>(
            CashierScreenContext { b.session, b.settings, b.clock, b.prompter, b.reportDatabase,
                test::TestEnvironment::buildRoot() + u"/Systems/"_s, &m_runner, std::move(hooks) });
        m_form = std::make_unique<PayForm>(*m_context);
        if (sized)
            m_form->resize(1366, 768);
        m_form->show();
        QTest::qWait(0);
        return *m_form;
    }
    // Stops the run with the widget's name when it is missing, instead of failing later on a null
    // pointer.
    template<typename T> T* child(const char* name) const
    {
        T* w = m_form->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    // Two T.R.A.s of member 000002 in March, 600.00 of regular items each, both due today: together they
    // reach the volume discount, so the month's line carries a prompt discount.
    void addOnTimeTra()
    {
        const struct
        {
            const char* number;
            QDate date;
        } tras[] = { { "000100", QDate(2026, 3, 2) }, { "000101", QDate(2026, 3, 3) } };
        // Each T.R.A. has one regular line of 600.00, which gives a month's total of 1,200.00,
        // past the 1,000.00 minimum inserted in init.
        for (const auto& t : tras) {
            m_branch->addTraRow(QString::fromLatin1(t.number), u"000002"_s, t.date, u"OTC"_s,
                u"REYES"_s + Branch::Sub, QDate(2026, 3, 10), 600);
            m_branch->addLine("TRADetails", "trano", QString::fromLatin1(t.number), u"10000011"_s, 1, 600);
        }
        computeOnce();
    }
    // The account computed once, as the T.R.A.'s print leaves it: the stored nets and prompt discount are
    // then the computed ones, and every later display sees the same account.
    void computeOnce() { expectedView(u"000002"_s); }
    // A T.R.A. of 01/05/2026 (500.00, due 03/02/2026: past due today) of member 000002.
    void addPastDueTra()
    {
        m_branch->addTraRow(u"000090"_s, u"000002"_s, QDate(2026, 1, 5), u"OTC"_s, u"REYES"_s + Branch::Sub,
            QDate(2026, 3, 2), 500);
        m_branch->addLine("TRADetails", "trano", u"000090"_s, u"10000011"_s, 1, 500);
        computeOnce();
    }
    void display(const QString& typed)
    {
        QLineEdit* lookup = child<QLineEdit>("lookup");
        QTest::keyClick(m_form.get(), Qt::Key_F4);
        QTest::keyClicks(lookup, typed);
        QTest::keyClick(lookup, Qt::Key_Return);
    }
    // What the payment rules give for the member, to compare the screen with.
    MemberAccountView expectedView(const QString& code)
    {
        Branch& b = *m_branch;
        PaymentPosting posting(b.session, b.settings, b.clock, b.prompter, b.reportDatabase);
        return *posting.DisplayMember(code);
    }
    // Counts rows in OFR, where postings write their receipts.
    qint64 payments() const { return m_branch->korbCount("SELECT count(*) FROM OFR"); }
    // Reads a column of the receipt with the highest number, which is the one just posted in these
    // tests.
    QString ofr(const char* column) const
    {
        return m_branch->korbText(std::string("SELECT ") + column + " FROM OFR ORDER BY orno DESC LIMIT 1");
    }
    // Selecting first makes the typed text replace what the box held.
    void selectAllAndType(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // Opens the P.R. editor with F7 and runs the action on it; the editor is closed afterwards if the action
    // left it open. Returns whether the editor was opened.
    bool withEditor(const std::function<void(EditOrForm&)>& action)
    {
        // A shared flag, because the callback copy outlives this call's stack frame.
        auto opened = std::make_shared<bool>(false);
        // The handler runs while F7's editor is modal. It must close the editor, or the key click
        // would not return.
        test::whenModal<EditOrForm>([opened, action](EditOrForm* editor) {
            *opened = true;
            // The offscreen platform leaves the window that opened the editor active.
            QApplication::setActiveWindow(editor);
            // The action runs only once the editor is active, so its key clicks reach the editor.
            if (QTest::qWaitForWindowActive(editor))
                action(*editor);
            // An action that saved or deleted has already closed the editor; any other action is
            // cancelled here.
            if (editor->isVisible())
                editor->reject();
        });
        QTest::keyClick(m_form.get(), Qt::Key_F7);
        // false when F7 opened no editor, for example for an online user.
        return *opened;
    }
    template<typename T> static T* part(QWidget* window, const char* name)
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    // Member 000002 with the on-time T.R.A.s (due 03/10/2026) and P.R. 00000005 of 03/09/2026 paying 100.00
    // on them, displayed.
    void displayWithReceipt()
    {
        addOnTimeTra();
        m_branch->addPayment(u"00000005"_s, u"000002"_s, QDate(2026, 3, 10), QDate(2026, 3, 9), 100);
        open();
        display(u"DELA"_s);
    }
    // Reads a column of P.R. 00000005, the receipt added by displayWithReceipt.
    QString stored(const char* column) const
    {
        return m_branch->korbText(std::string("SELECT ") + column + " FROM OFR WHERE orno = '00000005'");
    }
    QAction* menuAction(const char* name) const
    {
        QAction* action = m_form->findChild<QAction*>(QString::fromLatin1(name));
        if (!action)
            qFatal("no action %s", name);
        return action;
    }

    std::unique_ptr<Branch> m_branch;
    std::unique_ptr<CashierScreenContext> m_context;
    std::unique_ptr<PayForm> m_form;
    // Records report jobs instead of printing them, so tests count jobs and inspect their
    // templates, destinations and formulas.
    RecordingRunner m_runner;
};

void PayFormTest::lookUpMovesTheListAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    // "SANTOS, B" and "4" reach BEN (000004); lower case still finds the first SANTOS, ANA
    // (000003). With no match, the row stays on 000002, the row selected when the screen opens.
    QTest::newRow("name beginning") << u"SANTOS, B"_s << u"000004"_s;
    QTest::newRow("lower case") << u"santos"_s << u"000003"_s;
    QTest::newRow("member code") << u"4"_s << u"000004"_s;
    QTest::newRow("no match keeps the row before") << u"XYZ"_s << u"000002"_s;
}

void PayFormTest::lookUpMovesTheListAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    open();
    auto* list = child<QTableView>("memberList");
    // Column 1 of the member list holds the code.
    QCOMPARE(
        list->model()->data(list->model()->index(list->currentIndex().row(), 1)).toString(), u"000002"_s);
    QTest::keyClick(m_form.get(), Qt::Key_F4);
    QTest::keyClicks(child<QLineEdit>("lookup"), typed);
    QCOMPARE(list->model()->data(list->model()->index(list->currentIndex().row(), 1)).toString(), code);
    // Nothing is displayed by typing alone.
    QVERIFY(!m_form->displayed());
    QVERIFY(child<QPushButton>("displayButton")->text().startsWith(u"Click this Button or Press ENTER"_s));
}

void PayFormTest::enterInTheLookUpBoxDisplaysTheMember()
{
    addOnTimeTra();
    addPastDueTra();
    m_branch->addPayment(u"00000005"_s, u"000002"_s, QDate(2026, 3, 2), QDate(2026, 2, 20), 100);
    m_branch->addPayment(u"00000007"_s, u"000002"_s, QDate(2026, 3, 2), QDate(2026, 2, 25), 50);
    // Computed before the screen opens, from the same data the screen reads.
    const MemberAccountView expected = expectedView(u"000002"_s);
    open();
    display(u"DELA"_s);

    QVERIFY(m_form->displayed());
    QCOMPARE(child<QPushButton>("displayButton")->text(), u"Record of:\n\nDELA CRUZ, JUAN (SPONSOR) D."_s);
    QCOMPARE(
        child<QPushButton>("recordButton")->text(), u"Record of: DELA CRUZ, JUAN (SPONSOR) D. - 000002"_s);

    auto* ledger = child<QTableView>("ledger");
    QCOMPARE(ledger->model()->rowCount(), expected.ledger.size());
    // Every row's day, due date and credit must match the rules' ledger, in the same order.
    for (int row = 0; row < expected.ledger.size(); ++row) {
        const JournalLine& line = expected.ledger[row];
        QCOMPARE(ledger->model()->index(row, LedgerModel::Day).data().toString(), ledgerDayText(line));
        QCOMPARE(ledger->model()->index(row, LedgerModel::DueDate).data().toString(),
            formatDate(line.dueDate, u"mm/dd/yyyy"_s));
        QCOMPARE(
            ledger->model()->index(row, LedgerModel::Credit).data().toString(), formatAmount(line.credits));
    }
    // The past-due line comes first: bought in January, due on Monday 03/02/2026.
    QCOMPARE(ledgerDayText(expected.ledger.first()), u"Jan - Mon"_s);
    // Only the first line's heading names F5, the key that pays that line.
    QCOMPARE(
        ledger->model()->headerData(LedgerModel::Payment, Qt::Horizontal).toString(), u"Payment = F5 "_s);
    // Away from the first line the heading loses its key.
    ledger->setCurrentIndex(ledger->model()->index(1, 0));
    QCOMPARE(ledger->model()->headerData(LedgerModel::Payment, Qt::Horizontal).toString(), u"Payment"_s);

    QCOMPARE(child<QLabel>("balance")->text(), formatAmount(expected.dues.balance));
    QCOMPARE(child<QLabel>("pastDueBalance")->text(), formatAmount(expected.dues.pastDueBalance));
    // The past-due T.R.A. makes this balance positive, so the comparison above is not between two
    // zeros.
    QVERIFY(expected.dues.pastDueBalance > Money {});
    QVERIFY(child<QLabel>("creditAsOf")->text().endsWith(u"P"_s + formatAmount(expected.pastDueBalance)));

    auto* receipts = child<QTableView>("receiptList");
    // Both payments are listed with the higher number first, and the caption follows the selected
    // one.
    QCOMPARE(receipts->model()->rowCount(), 2);
    QCOMPARE(receipts->model()->index(0, 0).data().toString(), u"00000007"_s);
    QCOMPARE(child<QLabel>("receiptCaption")->text(), u"Provisional Receipt No. 00000007"_s);
    QCOMPARE(receipts->model()->headerData(1, Qt::Horizontal).toString(), u"To Edit, Click\nButton or F7"_s);
}

void PayFormTest::theMemberViewsChoiceIsSelectedAndDisplayed()
{
    PayForm& form = open();
    QVERIFY(form.preselect(u"000004"_s));
    QVERIFY(form.displayed().has_value());
    QCOMPARE(form.displayed()->code, u"000004"_s);
    // A code no longer in the list selects nothing and leaves the member shown.
    QVERIFY(!form.preselect(u"999999"_s));
    QCOMPARE(form.displayed()->code, u"000004"_s);
}

void PayFormTest::payTheFirstLineOnTimeWithThePromptDiscount()
{
    addOnTimeTra();
    const MemberAccountView expected = expectedView(u"000002"_s);
    // The two on-time T.R.A.s together reach the volume discount, so the first line has a prompt
    // discount to check.
    QVERIFY(expected.ledger.first().promptDisc > 0);
    // What is left to pay on the line: credits less what was paid, less the discount for paying on
    // time.
    const double due = expected.ledger.first().credits - expected.ledger.first().payment
        - expected.ledger.first().promptDisc;
    open();
    display(u"DELA"_s);
    QTest::keyClick(m_form.get(), Qt::Key_F5);
    QVERIFY(m_form->paymentPanelOpen());
    auto* amount = child<QLineEdit>("amount");
    QVERIFY(amount->hasFocus());
    QCOMPARE(amount->text(), formatNumber(due, u"0.00"_s)); // the plain form while the cursor is there
    QVERIFY(child<QLabel>("information")->text().contains(u"Status: On Time"_s));
    // F2 posts from the amount box, and the panel closes after a successful posting.
    QTest::keyClick(amount, Qt::Key_F2);

    QVERIFY(!m_form->paymentPanelOpen());
    QCOMPARE(payments(), 1);
    QCOMPARE(ofr("amount").toDouble(), due);
    QCOMPARE(ofr("promptz").toDouble(), expected.ledger.first().promptDisc);
    QCOMPARE(ofr("paycode"), u"000002"_s);
    // Displayed again: the line is paid and the P.R. is listed.
    auto* ledger = child<QTableView>("ledger");
    // The screen displays the member again after posting, so the ledger and the receipt list show
    // the new payment.
    QCOMPARE(ledger->model()->index(0, LedgerModel::Paid).data().toString(), u"Yes"_s);
    QCOMPARE(child<QTableView>("receiptList")->model()->index(0, 0).data().toString(), ofr("orno"));
}

void PayFormTest::payAPastDueLineWithSurcharge()
{
    addPastDueTra();
    const MemberAccountView expected = expectedView(u"000002"_s);
    const JournalLine line = expected.ledger.first();
    open();
    display(u"DELA"_s);
    QTest::keyClick(m_form.get(), Qt::Key_F5);
    QVERIFY(child<QLabel>("information")->text().contains(u"Status: Past Due"_s));
    // The surcharge is 2 % of the whole amount due: the line's discount is lost.
    const double surcharge = roundToCents((line.credits - line.payment) * 0.02);
    QVERIFY(surcharge > 0);
    QCOMPARE(child<QLineEdit>("surcharge")->text(), formatAmount(surcharge));
    QTest::keyClick(child<QLineEdit>("amount"), Qt::Key_F2);
    QCOMPARE(payments(), 1);
    // The whole amount is posted and promptz stays 0, because a past-due line gets no discount.
    QCOMPARE(ofr("amount").toDouble(), line.credits - line.payment);
    QCOMPARE(ofr("surcharge").toDouble(), surcharge);
    QCOMPARE(ofr("promptz").toDouble(), 0.0);
}

void PayFormTest::escapeWritesNothing()
{
    addOnTimeTra();
    open();
    display(u"DELA"_s);
    QTest::keyClick(m_form.get(), Qt::Key_F5);
    auto* amount = child<QLineEdit>("amount");
    selectAllAndType(amount, u"300"_s);
    // Return moves to the next box and shows the left amount with two decimals.
    QTest::keyClick(amount, Qt::Key_Return);
    QVERIFY(child<QLineEdit>("surcharge")->hasFocus());
    QCOMPARE(amount->text(), u"300.00"_s);
    // Escape closes only the open panel and leaves the screen.
    QTest::keyClick(child<QLineEdit>("surcharge"), Qt::Key_Escape);
    QVERIFY(!m_form->paymentPanelOpen());
    QVERIFY(m_form->isVisible());
    QCOMPARE(payments(), 0);
    // With the panel closed Escape closes the screen, still writing nothing.
    QTest::keyClick(m_form.get(), Qt::Key_Escape);
    // QTRY waits, because the screen may close on a later event.
    QTRY_VERIFY(!m_form->isVisible());
    QCOMPARE(payments(), 0);
}

void PayFormTest::anAmountAboveTheAmountDueIsRefused()
{
    addOnTimeTra();
    const JournalLine line = expectedView(u"000002"_s).ledger.first();
    open();
    display(u"DELA"_s);
    QTest::keyClick(m_form.get(), Qt::Key_F5);
    auto* amount = child<QLineEdit>("amount");
    // One centavo above the amount due.
    selectAllAndType(amount, formatNumber(line.credits - line.payment - line.promptDisc + 0.01, u"0.00"_s));
    QTest::keyClick(amount, Qt::Key_F2);
    QCOMPARE(
        m_branch->prompter.shown.last(), u"Payment should not be greater than the Total Balance amount."_s);
    QCOMPARE(payments(), 0);
    QVERIFY(m_form->paymentPanelOpen());
    // The refused amount is reset to 0.00 and the cursor stays in the box, so the panel can be
    // fixed without reopening.
    QCOMPARE(amount->text(), u"0.00"_s);
    QVERIFY(amount->hasFocus());
}

void PayFormTest::amountBoxesTakeDigitsAndSeparatorsOnly_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The key filter drops letters and signs as they are typed, while commas and the point pass.
    // The surcharge box follows the same filter.
    QTest::newRow("letters and signs") << u"amount"_s << u"1a2-3+e"_s << u"123"_s;
    QTest::newRow("separators") << u"amount"_s << u"1,234.5"_s << u"1,234.5"_s;
    QTest::newRow("surcharge") << u"surcharge"_s << u"-7x.25"_s << u"7.25"_s;
}

void PayFormTest::amountBoxesTakeDigitsAndSeparatorsOnly()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    addOnTimeTra();
    open();
    display(u"DELA"_s);
    // F2 opens the panel even while ledger lines exist, so both boxes are present.
    QTest::keyClick(m_form.get(), Qt::Key_F2);
    auto* field = m_form->findChild<QLineEdit*>(box);
    selectAllAndType(field, typed);
    QCOMPARE(field->text(), shown);
}

void PayFormTest::typeCyclesWithSpaceAndInsert()
{
    addOnTimeTra();
    open();
    display(u"DELA"_s);
    QTest::keyClick(m_form.get(), Qt::Key_F5);
    auto* type = child<QLineEdit>("paymentType");
    QCOMPARE(type->text(), u"CASH"_s);
    type->setFocus();
    // The type box is read-only: only the cycling keys change it.
    QTest::keyClicks(type, u"X"_s); // not typed into
    QCOMPARE(type->text(), u"CASH"_s);
    const Qt::Key keys[] = { Qt::Key_Space, Qt::Key_Insert, Qt::Key_Space, Qt::Key_Space, Qt::Key_Insert };
    QString expected = u"CASH"_s;
    // Each Space or Insert moves one step along nextPaymentType, so the expected text is computed
    // the same way.
    for (const Qt::Key key : keys) {
        expected = nextPaymentType(expected);
        QTest::keyClick(type, key);
        QCOMPARE(type->text(), expected);
    }
    QCOMPARE(type->text(), u"CASH"_s); // five steps go round
    // Up and Down move between the fields, round the ends.
    QTest::keyClick(type, Qt::Key_Down);
    QVERIFY(child<QLineEdit>("remarks")->hasFocus());
    QTest::keyClick(child<QLineEdit>("remarks"), Qt::Key_Down);
    QVERIFY(child<QLineEdit>("amount")->hasFocus());
    QTest::keyClick(child<QLineEdit>("amount"), Qt::Key_Up);
    QVERIFY(child<QLineEdit>("remarks")->hasFocus());
}

void PayFormTest::paymentWithoutTraRecord()
{
    // Member 000003 has no T.R.A., so the ledger is empty.
    open();
    display(u"SANTOS, A"_s);
    QVERIFY(m_form->displayed());
    QCOMPARE(child<QTableView>("ledger")->model()->rowCount(), 0);
    QTest::keyClick(m_form.get(), Qt::Key_F5); // no ledger line: nothing
    QVERIFY(!m_form->paymentPanelOpen());
    // F2 opens the panel for a payment not tied to a T.R.A. It carries its own button caption and
    // remarks.
    QTest::keyClick(m_form.get(), Qt::Key_F2);
    QVERIFY(m_form->paymentPanelOpen());
    QCOMPARE(child<QPushButton>("postButton")->text(), u"POST CASH PAYMENT = F2"_s);
    QCOMPARE(child<QLineEdit>("remarks")->text(), u"* Non-T.R.A. Record Payment *"_s);
    selectAllAndType(child<QLineEdit>("amount"), u"2500"_s);
    QTest::keyClick(child<QLineEdit>("amount"), Qt::Key_F2);
    QCOMPARE(payments(), 1);
    // Such a payment is stored with tradesc BAL and the typed amount.
    QCOMPARE(ofr("tradesc"), u"BAL"_s);
    QCOMPARE(ofr("paycode"), u"000003"_s);
    QCOMPARE(ofr("amount").toDouble(), 2500.0);
    QVERIFY(ofr("remarks").startsWith(u"* Non-T.R.A. Record Payment *"_s));
}

void PayFormTest::changeDateFollowsTheRestriction_data()
{
    QTest::addColumn<bool>("restricted");
    QTest::newRow("option 5 off") << false;
    QTest::newRow("option 5 on") << true;
}

void PayFormTest::changeDateFollowsTheRestriction()
{
    QFETCH(bool, restricted);
    m_branch->settings.setSysOption(5, restricted);
    addOnTimeTra();
    open();
    display(u"DELA"_s);
    QTest::keyClick(m_form.get(), Qt::Key_F5);
    // The scripted answer to F3's date question is one day before today, March 10.
    m_branch->prompter.inputAnswers << u"03/09/2026"_s;
    QTest::keyClick(child<QLineEdit>("amount"), Qt::Key_F3);
    const QString information = child<QLabel>("information")->text();
    // With option 5 on, F3 is refused and the date and remarks stay. With it off, the date becomes
    // March 9 and the remarks mark an adjustment.
    if (restricted) {
        QVERIFY(
            m_branch->prompter.shown.last().startsWith(u"Sorry, You are restricted to use this Option."_s));
        QVERIFY(information.contains(u"March 10, 2026"_s));
        QCOMPARE(child<QLineEdit>("remarks")->text(), QString());
    } else {
        QVERIFY(information.contains(u"Date Today: March 9, 2026"_s));
        QCOMPARE(child<QLineEdit>("remarks")->text(), u"* Adjustment P.R. *"_s);
    }
    QTest::keyClick(child<QLineEdit>("amount"), Qt::Key_F2);
    QCOMPARE(payments(), 1);
    // The posted date follows the rule: March 10 when restricted, March 9 otherwise.
    QCOMPARE(QDate::fromString(ofr("dates").left(10), Qt::ISODate),
        restricted ? QDate(2026, 3, 10) : QDate(2026, 3, 9));
}

void PayFormTest::f6ReprintsTheSelectedReceipt_data()
{
    // Destination 0 is preview and 1 the printer. The job must carry the same value.
    QTest::addColumn<int>("destination");
    QTest::newRow("preview") << 0;
    QTest::newRow("printer") << 1;
}

void PayFormTest::f6ReprintsTheSelectedReceipt()
{
    QFETCH(int, destination);
    m_branch->settings.setPrintDestination(destination);
    addOnTimeTra();
    m_branch->addPayment(u"00000005"_s, u"000002"_s, QDate(2026, 3, 10), QDate(2026, 3, 9), 100);
    // Displaying the member or posting may already have queued jobs; only F6's job is counted.
    m_runner.jobs.clear();
    open();
    // Member 000003 has no P.R., so F6 has nothing to reprint.
    display(u"SANTOS, A"_s); // no P.R.: F6 does nothing
    QTest::keyClick(m_form.get(), Qt::Key_F6);
    QCOMPARE(m_runner.jobs.size(), 0);
    display(u"DELA"_s);
    QTest::keyClick(m_form.get(), Qt::Key_F6);
    QCOMPARE(m_runner.jobs.size(), 1);
    const report::ReportJob& job = m_runner.jobs.first();
    QCOMPARE(int(job.destination), destination);
    QVERIFY(job.templatePath.endsWith(u".rpt"_s));
    // The job reads the report database, where the reprint's data is written.
    QVERIFY(std::find(job.dataFiles.begin(), job.dataFiles.end(), m_branch->reportDatabase)
        != job.dataFiles.end());
    // The receipt block of the reprint holds the P.R.
    QCOMPARE(m_branch->count(m_branch->reportDatabase, "SELECT count(*) FROM tra5"), 1);
}

void PayFormTest::f7EditsTheSelectedReceipt()
{
    displayWithReceipt();
    QString caption;
    QString shownAmount;
    QString amountAfterEnter;
    bool movedOn = false;
    QVERIFY(withEditor([&](EditOrForm& editor) {
        caption = editor.titleLabel()->text();
        auto* amount = part<QLineEdit>(&editor, "amount");
        shownAmount = amount->text();
        amount->selectAll();
        // The typed amount replaces the displayed 100.00.
        QTest::keyClicks(amount, u"1250.5"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        // Return moves on to the surcharge and formats the amount with separators.
        movedOn = part<QLineEdit>(&editor, "surcharge")->hasFocus();
        amountAfterEnter = amount->text();
        // F2 saves and closes the editor; withEditor then has nothing left to cancel.
        QTest::keyClick(&editor, Qt::Key_F2);
    }));
    QCOMPARE(caption, u"P.R. Editor  "_s);
    QCOMPARE(shownAmount, u"100.00"_s); // the plain form while the cursor is there
    QVERIFY(movedOn);
    QCOMPARE(amountAfterEnter, u"1,250.50"_s);
    QCOMPARE(stored("amount").toDouble(), 1250.5);
    // The member is displayed again with the P.R. selected.
    QVERIFY(m_form->displayed());
    QCOMPARE(child<QLabel>("receiptCaption")->text(), u"Provisional Receipt No. 00000005"_s);
    QCOMPARE(child<QTableView>("receiptList")->currentIndex().row(), 0);
}

void PayFormTest::leavingAnEditorBoxChecksIt_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("warning");
    const QString numeric = u"Only numeric values are allowed here."_s;
    const QString date = u"Only date values are allowed here."_s;
    // Return leaves the box and runs its check. A refused amount resets to 0.00 and a refused date
    // to March 10, 2026, each with one warning. Valid entries are formatted and raise no warning.
    QTest::newRow("amount, two points") << u"amount"_s << u"1..5"_s << u"0.00"_s << numeric;
    QTest::newRow("amount, emptied") << u"amount"_s << QString() << u"0.00"_s << numeric;
    QTest::newRow("surcharge, a number") << u"surcharge"_s << u"12345.5"_s << u"12,345.50"_s << QString();
    QTest::newRow("P.R. date, no such day") << u"prDate"_s << u"02/30/2026"_s << u"March 10, 2026"_s << date;
    QTest::newRow("due date, a date") << u"dueDate"_s << u"3/1/2026"_s << u"March 1, 2026"_s << QString();
    QTest::newRow("due date, words") << u"dueDate"_s << u"soon"_s << u"March 10, 2026"_s << date;
}

void PayFormTest::leavingAnEditorBoxChecksIt()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, warning);
    displayWithReceipt();
    m_branch->prompter.shown.clear();
    QString after;
    QVERIFY(withEditor([&](EditOrForm& editor) {
        auto* field = editor.findChild<QLineEdit*>(box);
        field->setFocus();
        field->selectAll();
        // Delete empties the box, so the "emptied" row types nothing at all.
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        after = field->text();
    }));
    QCOMPARE(after, shown);
    QCOMPARE(m_branch->prompter.shown, warning.isEmpty() ? QStringList() : QStringList { warning });
    // The editor is cancelled afterwards, so no check may have written to the receipt.
    QCOMPARE(stored("amount").toDouble(), 100.0); // leaving a box saves nothing
}

void PayFormTest::editorKeysMoveAndCycle()
{
    // Option 5 on makes both date boxes of the editor read-only.
    m_branch->settings.setSysOption(5, true); // dates read-only
    displayWithReceipt();
    QStringList types;
    bool datesReadOnly = false;
    bool typeReadOnly = false;
    QString typedIntoType;
    bool roundTheEnd = false;
    bool remarksToUpdate = false;
    QVERIFY(withEditor([&](EditOrForm& editor) {
        auto* type = part<QLineEdit>(&editor, "paymentType");
        datesReadOnly = part<QLineEdit>(&editor, "prDate")->isReadOnly()
            && part<QLineEdit>(&editor, "dueDate")->isReadOnly();
        typeReadOnly = type->isReadOnly();
        type->setFocus();
        QTest::keyClicks(type, u"X"_s);
        typedIntoType = type->text();
        // A double-click, Space and Insert each move the type one step, and the typed X changes
        // nothing.
        QTest::mouseDClick(type, Qt::LeftButton);
        types << type->text();
        QTest::keyClick(type, Qt::Key_Space);
        types << type->text();
        QTest::keyClick(type, Qt::Key_Insert);
        types << type->text();
        // Down from the remarks goes round to the amount; Enter on the remarks goes to the update button.
        QTest::keyClick(type, Qt::Key_Down);
        auto* remarks = part<QLineEdit>(&editor, "remarks");
        QTest::keyClick(remarks, Qt::Key_Down);
        roundTheEnd = part<QLineEdit>(&editor, "amount")->hasFocus();
        QTest::keyClick(part<QLineEdit>(&editor, "amount"), Qt::Key_Up);
        QTest::keyClick(remarks, Qt::Key_Return);
        remarksToUpdate = part<QPushButton>(&editor, "updateButton")->hasFocus();
        QTest::keyClick(&editor, Qt::Key_F2);
    }));
    QVERIFY(datesReadOnly);
    QVERIFY(typeReadOnly);
    QCOMPARE(typedIntoType, u"CASH"_s);
    QCOMPARE(types, (QStringList { u"CHECK"_s, u"CHECK (BAD)"_s, u"GIFT CHECK"_s }));
    QVERIFY(roundTheEnd);
    QVERIFY(remarksToUpdate);
    // F2 saved the last type reached.
    QCOMPARE(stored("charpay"), u"GIFT CHECK"_s);
}

void PayFormTest::aLockedReceiptCannotBeChanged()
{
    // Records dated on or before March 9 are locked, which includes P.R. 00000005.
    m_branch->lockUntil(QDate(2026, 3, 9));
    displayWithReceipt();
    QString update;
    QString remove;
    bool enabled = true;
    bool stillOpen = false;
    QVERIFY(withEditor([&](EditOrForm& editor) {
        auto* updateButton = part<QPushButton>(&editor, "updateButton");
        auto* deleteButton = part<QPushButton>(&editor, "deleteButton");
        update = updateButton->text();
        remove = deleteButton->text();
        // Both buttons show the lock date and are disabled. F2 and F4 then change nothing and the
        // editor stays open.
        enabled = updateButton->isEnabled() || deleteButton->isEnabled();
        auto* amount = part<QLineEdit>(&editor, "amount");
        amount->selectAll();
        QTest::keyClicks(amount, u"5"_s);
        QTest::keyClick(&editor, Qt::Key_F2);
        QTest::keyClick(&editor, Qt::Key_F4);
        stillOpen = editor.isVisible();
    }));
    QCOMPARE(update, u"Update Locked (03/09/2026)"_s);
    QCOMPARE(remove, u"Delete Locked (03/09/2026)"_s);
    QVERIFY(!enabled);
    QVERIFY(stillOpen);
    QCOMPARE(stored("amount").toDouble(), 100.0);
    QCOMPARE(m_branch->korbCount("SELECT count(*) FROM OFR"), 1);
}

void PayFormTest::aDueDateNoTraCarriesIsRefused()
{
    displayWithReceipt();
    m_branch->prompter.shown.clear();
    QString dueShown;
    bool onDueDate = false;
    bool stillOpen = false;
    QVERIFY(withEditor([&](EditOrForm& editor) {
        auto* due = part<QLineEdit>(&editor, "dueDate");
        due->setFocus();
        due->selectAll();
        // No T.R.A. of the member is due on March 15; the latest due date is March 10.
        QTest::keyClicks(due, u"03/15/2026"_s);
        // F2 refuses the save, keeps the editor open and puts the cursor back in the due date box.
        QTest::keyClick(due, Qt::Key_F2);
        stillOpen = editor.isVisible();
        onDueDate = due->hasFocus();
        dueShown = due->text();
    }));
    QVERIFY(stillOpen);
    QVERIFY(onDueDate);
    QCOMPARE(m_branch->prompter.shown.last(),
        u"Latest Due Date found is March 10, 2026.\n\nThere's no T.R.A. record found with Due Date\nequal to "
        "March 15, 2026. Please re-check entries."_s);
    // The cursor is in the box, which shows the date as it is edited.
    QCOMPARE(dueShown, u"03/10/2026"_s);
    // The stored due date is unchanged.
    QCOMPARE(QDate::fromString(stored("duedate").left(10), Qt::ISODate), QDate(2026, 3, 10));
}

void PayFormTest::f4DeletesTheReceiptAfterTheQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void PayFormTest::f4DeletesTheReceiptAfterTheQuestion()
{
    QFETCH(bool, yes);
    displayWithReceipt();
    // The scripted answer to the delete question.
    m_branch->prompter.boxAnswers = { yes };
    bool stillOpen = false;
    QVERIFY(withEditor([&](EditOrForm& editor) {
        QTest::keyClick(&editor, Qt::Key_F4);
        stillOpen = editor.isVisible();
    }));
    QCOMPARE(m_branch->prompter.shown.last(), u"Do you really want to Delete P.R. No. 00000005?"_s);
    // Yes deletes the P.R., closes the editor and empties the list and caption. No keeps
    // everything and the editor stays open.
    QCOMPARE(stillOpen, !yes);
    QCOMPARE(m_branch->korbCount("SELECT count(*) FROM OFR"), yes ? 0 : 1);
    QCOMPARE(child<QTableView>("receiptList")->model()->rowCount(), yes ? 0 : 1);
    QCOMPARE(child<QLabel>("receiptCaption")->text(),
        yes ? u"Provisional Receipt No."_s : u"Provisional Receipt No. 00000005"_s);
}

void PayFormTest::onlineUsersCannotEdit()
{
    // Online users are refused before the editor opens.
    m_branch->session.online = true;
    displayWithReceipt();
    QVERIFY(!withEditor([](EditOrForm&) {}));
    QCOMPARE(m_branch->prompter.shown.last(), u"Online users have READ-ONLY access only."_s);
}

void PayFormTest::individualReporterAsksTheBeginningBalanceInJanuary_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("asked");
    // The active year's entry asks for January's beginning balance; the next year's entry does
    // not.
    QTest::newRow("active year") << u"individualReport"_s << u"2026"_s << true;
    QTest::newRow("next year") << u"individualReportNext"_s << u"2027"_s << false;
}

void PayFormTest::individualReporterAsksTheBeginningBalanceInJanuary()
{
    QFETCH(QString, entry);
    QFETCH(QString, year);
    QFETCH(bool, asked);
    Branch& b = *m_branch;
    // A credit from December 2025: January's ledger forwards it.
    b.addTraRow(u"000050"_s, u"000002"_s, QDate(2025, 12, 10), u"OTC"_s, u"REYES"_s + Branch::Sub,
        QDate(2026, 1, 10), 4200);
    b.addLine("TRADetails", "trano", u"000050"_s, u"10000011"_s, 1, 4200);
    open();
    display(u"DELA"_s);
    // As the display computed it.
    const double forwarded = b.korbText("SELECT nets FROM TRA WHERE TRANo = '000050'").toDouble();
    QVERIFY(forwarded > 0 && forwarded < 5000);
    b.prompter.shown.clear();
    // Month 1 for the month question, then 5,000.00 for the beginning balance if it is asked.
    b.prompter.inputAnswers = { u"1"_s, u"5,000.00"_s };
    m_runner.jobs.clear();
    QAction* action = m_form->findChild<QAction*>(entry);
    QVERIFY(action);
    QVERIFY(action->text().contains(year));
    action->trigger();

    QVERIFY(b.prompter.shown.value(0).startsWith(u"For the Year "_s + year + u":\n\nEnter Report Month"_s));
    const QString begBal
        = u"For the Year 2026:\n\nPlease Enter Beg. Bal. Amount:\n\nAmount less than Zero will "
          "clear Beg. Bal. records."_s;
    QCOMPARE(b.prompter.shown.contains(begBal), asked);
    const QString companion = b.session.paths.companionDatabase;
    // The companion database may not exist when nothing was ever stored, so its count is then
    // taken as 0.
    const qint64 stored
        = QFileInfo::exists(companion) ? b.count(companion, "SELECT count(*) FROM begbal") : 0;
    QCOMPARE(stored, asked ? 1 : 0);
    if (asked) {
        // The adjustment makes the forwarded balance the one typed.
        QCOMPARE(b.text(companion, "SELECT amount2 FROM begbal").toDouble(), 5000.0);
        // The adjustment is the typed amount less the forwarded credit, rounded to the centavo.
        QCOMPARE(b.text(companion, "SELECT amount FROM begbal").toDouble(), roundToCents(5000 - forwarded));
    }
    // The December credit is forwarded in both years: there is a ledger to print.
    QCOMPARE(m_runner.jobs.size(), 1);
    QVERIFY(m_runner.jobs.first().templatePath.endsWith(u"indledge.rpt"_s, Qt::CaseInsensitive));
}

void PayFormTest::monthToDateReporterPrintsThePeriod()
{
    Branch& b = *m_branch;
    // The P.R. is dated March 9, inside the month to today, March 10.
    b.addPayment(u"00000005"_s, u"000002"_s, QDate(2026, 3, 10), QDate(2026, 3, 9), 100);
    open();
    // Member 000003 has nothing this month, so there is a message and no job.
    display(u"SANTOS, A"_s); // nothing this month
    m_runner.jobs.clear();
    menuAction("monthToDateReport")->trigger();
    QCOMPARE(m_runner.jobs.size(), 0);
    QCOMPARE(b.prompter.shown.last(), u"There's nothing to print as of this moment."_s);
    display(u"DELA"_s);
    menuAction("monthToDateReport")->trigger();
    QCOMPARE(m_runner.jobs.size(), 1);
    const report::ReportJob& job = m_runner.jobs.first();
    QVERIFY(job.templatePath.endsWith(u"CBFDOTC.rpt"_s, Qt::CaseInsensitive));
    // The first formula carries the period from the first of the month to today.
    QCOMPARE(job.formulas[0], u"aaNax='FROM March 1, 2026 TO March 10, 2026'"_s);
}

void PayFormTest::aBadReportMonthIsAskedAgain_data()
{
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QString>("then");
    // A missing answer, given as nullopt below, acts as Cancel.
    QTest::addColumn<bool>("cancelled"); // the second question is cancelled instead of answered
    QTest::addColumn<int>("printed");
    // After the warning the question comes again: a valid month prints, an empty answer or Cancel ends it.
    QTest::newRow("13, then 3") << u"13"_s << u"3"_s << false << 1;
    QTest::newRow("0, then 3") << u"0"_s << u"3"_s << false << 1;
    QTest::newRow("a word, then empty") << u"March"_s << QString() << false << 0;
    QTest::newRow("a fraction, then cancel") << u"2.5"_s << QString() << true << 0;
    QTest::newRow("a sign, then 3") << u"-3"_s << u"3"_s << false << 1;
}

void PayFormTest::aBadReportMonthIsAskedAgain()
{
    QFETCH(QString, bad);
    QFETCH(QString, then);
    QFETCH(bool, cancelled);
    QFETCH(int, printed);
    Branch& b = *m_branch;
    b.addTraRow(u"000050"_s, u"000002"_s, QDate(2026, 2, 10), u"OTC"_s, u"REYES"_s + Branch::Sub,
        QDate(2026, 3, 10), 4200);
    b.addLine("TRADetails", "trano", u"000050"_s, u"10000011"_s, 1, 4200);
    open();
    display(u"DELA"_s);
    b.prompter.shown.clear();
    // A month with a T.R.A. is chosen, so a valid month always produces a job.
    b.prompter.inputAnswers = { bad, cancelled ? std::nullopt : std::optional<QString>(then) };
    m_runner.jobs.clear();
    menuAction("individualReport")->trigger();

    const QString question
        = u"For the Year 2026:\n\nEnter Report Month (1 to 12):\n\nJanuaxy = 1, February = 2 and so on..."_s;
    QCOMPARE(b.prompter.shown.value(0), question);
    QCOMPARE(b.prompter.shown.value(1), u"Only numeric values (1 to 12) are allowed here."_s);
    QCOMPARE(b.prompter.shown.value(2), question);
    // Exactly one warning, for the bad answer; the second answer never draws one.
    QCOMPARE(b.prompter.shown.count(u"Only numeric values (1 to 12) are allowed here."_s), 1);
    QCOMPARE(m_runner.jobs.size(), printed);
    if (printed == 0)
        QCOMPARE(b.prompter.shown.size(), 3);
}

void PayFormTest::askingInTheMessengerLeavesTheRecordForTheChat()
{
    // Without the chat the entry is not offered.
    open();
    // The entry exists only when the placeInChat hook is set.
    QVERIFY(!m_form->findChild<QAction*>(u"askInMessenger"_s));

    QStringList placed;
    CashierHooks hooks;
    hooks.placeInChat = [&placed](const QString& text) { placed << text; };
    open(std::move(hooks));
    QAction* ask = menuAction("askInMessenger");
    // Disabled until a member is displayed, because the text it leaves names the member.
    QVERIFY(!ask->isEnabled());
    display(u"SANTOS, B"_s);
    QVERIFY(ask->isEnabled());
    ask->trigger();
    // The screen closes and leaves the displayed record for the chat; placing it is the program's part.
    QVERIFY(!m_form->isVisible());
    // The screen closes as accepted and leaves chatText for its caller. The hook was not called by
    // the screen itself.
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QCOMPARE(m_form->chatText(), u"Re: SANTOS, BEN - 000004: "_s);
    QVERIFY(placed.isEmpty());
}

void PayFormTest::thePaymentPanelIsShownWholeWithoutScrolling_data()
{
    QTest::addColumn<bool>("withoutTra");
    QTest::newRow("a ledger line") << false;
    QTest::newRow("without a T.R.A. record") << true;
}

void PayFormTest::thePaymentPanelIsShownWholeWithoutScrolling()
{
    QFETCH(bool, withoutTra);
    addPastDueTra();
    // Unsized, so the window keeps the size the screen gives it when opened.
    open({}, false);
    display(u"DELA"_s);
    QTest::keyClick(m_form.get(), withoutTra ? Qt::Key_F2 : Qt::Key_F5);
    QVERIFY(m_form->paymentPanelOpen());
    QTest::qWait(0);
    // The screen takes the display and fits it as it is: nothing scrolls, and every box and button of the
    // panel and the dues panel below it stand whole inside the visible area.
    QCOMPARE(m_form->size(), m_form->screen()->availableGeometry().size());
    const QScrollArea* area = m_form->scrollArea();
    QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
    const QWidget* viewport = area->viewport();
    for (const char* name :
        { "postButton", "amount", "surcharge", "paymentType", "remarks", "information", "duesPanel" }) {
        auto* widget = child<QWidget>(name);
        QVERIFY2(widget->isVisible(), name);
        const QRect shown(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
        // Each widget's rectangle is mapped into the viewport and must lie wholly inside it.
        QVERIFY2(viewport->rect().contains(shown), name);
    }
    // Checks every button of the payment panel, not only the named ones.
    for (QPushButton* button : child<QFrame>("paymentPanel")->findChildren<QPushButton*>()) {
        const QRect shown(button->mapTo(viewport, QPoint(0, 0)), button->size());
        QVERIFY2(viewport->rect().contains(shown), qPrintable(button->text()));
        // Its caption is not cut.
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    }
}

void PayFormTest::menusFollowTheLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("utilities");
    QTest::addColumn<bool>("schedules");
    // The Utilities menu shows from level 3 and the due-date schedules entry only at level 5.
    QTest::newRow("viewing") << 2 << false << false;
    QTest::newRow("encoder") << 3 << true << false;
    QTest::newRow("supervisor") << 4 << true << false;
    QTest::newRow("developer") << 5 << true << true;
}

void PayFormTest::menusFollowTheLevel()
{
    QFETCH(int, level);
    QFETCH(bool, utilities);
    QFETCH(bool, schedules);
    m_branch->session.level = level;
    QList<int> exchangeLevels;
    CashierHooks hooks;
    // The hook receives the user's level and is called only when the Utilities menu is shown.
    hooks.exchangeEntries = [&exchangeLevels](QMenu& menu, int l) {
        exchangeLevels << l;
        menu.addAction(u"&Export Library Database (Copy Data from this Branch)"_s);
    };
    open(std::move(hooks));
    QCOMPARE(child<QMenu>("utilitiesMenu")->menuAction()->isVisible(), utilities);
    QCOMPARE(menuAction("setupDueDates")->isVisible(), schedules);
    QCOMPARE(exchangeLevels, utilities ? QList<int> { level } : QList<int> {});
    if (!schedules)
        return;
    // The schedules are made from the starting date typed.
    Branch& b = *m_branch;
    // 02/30/2026 is no date, so it is refused and the question is asked again; 01/01/2026 is
    // accepted.
    b.prompter.inputAnswers = { u"02/30/2026"_s, u"01/01/2026"_s };
    menuAction("setupDueDates")->trigger();
    QCOMPARE(b.prompter.shown,
        (QStringList { u"Enter Starting Date:"_s, u"Only Date values are allowed here."_s,
            u"Enter Starting Date:"_s, u"Due Dates Schedule successfully updated."_s }));
}

void PayFormTest::smsMenuShowsTheDaysCount()
{
    int sent = 7;
    CashierHooks hooks;
    // Read from the caller's counter, so the title follows changes to it.
    hooks.smsSentToday = [&sent] { return QString::number(sent); };
    QList<QString> opened;
    open(std::move(hooks));
    QCOMPARE(child<QMenu>("smsMenu")->title(), u"Morvane SMS (Total Sent Today: 7)"_s);
    // Simulates the screen sending a message: the counter goes up to 8.
    m_form->setSmsOpener([&](const MemberAccountView& view) {
        opened << view.code;
        sent = 8; // the screen sent one
    });
    QTest::keyClick(m_form.get(), Qt::Key_F1); // nothing displayed: nothing opens
    QVERIFY(opened.isEmpty());
    display(u"DELA"_s);
    QTest::keyClick(m_form.get(), Qt::Key_F1);
    QCOMPARE(opened, QList<QString> { u"000002"_s });
    // The title is refreshed after the opener returns.
    QCOMPARE(child<QMenu>("smsMenu")->title(), u"Morvane SMS (Total Sent Today: 8)"_s);
    // The menu entry opens the same screen as F1.
    menuAction("smsEntry")->trigger();
    QCOMPARE(opened.size(), 2);
}

void PayFormTest::receiptListModeIsKept()
{
    Branch& b = *m_branch;
    b.addTraRow(u"000200"_s, u"000002"_s, QDate(2026, 3, 2), u"CSH"_s, u"REYES"_s + Branch::Sub,
        QDate(2026, 3, 2), 300);
    b.addTraRow(u"000201"_s, u"000002"_s, QDate(2026, 3, 3), u"OTC"_s, u"REYES"_s + Branch::Sub,
        QDate(2026, 4, 3), 400);
    open();
    // Cash mode is the default and lists only the CSH T.R.A.
    QVERIFY(menuAction("cashReceiptMode")->isChecked());
    display(u"DELA"_s);
    auto* cash = child<QTableView>("cashList");
    QCOMPARE(cash->model()->rowCount(), 1);
    menuAction("trustReceiptMode")->trigger();
    QCOMPARE(child<QLabel>("cashCaption")->text(), u"Trust Receipt No."_s);
    // Trust mode lists both, the later T.R.A. first.
    QCOMPARE(cash->model()->rowCount(), 2);
    QCOMPARE(cash->model()->index(0, 0).data().toString(), u"000201"_s);
    // The mode is saved as ShowCash = No in the settings.
    QVERIFY(!b.settings.readYesNo(u"ShowCash"_s, u"Value"_s, true));
    // The next opening restores the mode.
    open();
    QVERIFY(menuAction("trustReceiptMode")->isChecked());
    QCOMPARE(child<QLabel>("cashCaption")->text(), u"Trust Receipt No."_s);
}

void PayFormTest::barcodeModeTakesCodesOnly()
{
    open();
    menuAction("barcodeMode")->trigger();
    QCOMPARE(child<QLabel>("lookupLabel")->text(), u"Barcode/Name Look-Up = F4:"_s);
    QCOMPARE(menuAction("lookupEntry")->text(), u"&Barcode/Name Look-Up"_s);
    // No member shown: a name is not tried.
    display(u"SANTOS"_s);
    QVERIFY(!m_form->displayed());
    QCOMPARE(child<QLineEdit>("lookup")->text(), u"NOT FOUND"_s);
    // A scanned card.
    display(u"$000004"_s);
    QVERIFY(m_form->displayed());
    QCOMPARE(m_form->displayed()->code, u"000004"_s);
    // Once a member is shown, names are tried again.
    display(u"DELA"_s);
    QCOMPARE(m_form->displayed()->code, u"000002"_s);
    menuAction("barcodeMode")->trigger();
    QCOMPARE(child<QLabel>("lookupLabel")->text(), u"Member's Name Look-Up = F4:"_s);
}

void PayFormTest::pageItemsAndBlankTra()
{
    Branch& b = *m_branch;
    open();
    QCOMPARE(menuAction("itemsInAPage")->text(), u"Number of Items in a Page = 21"_s);
    // The first answer, 30, is not kept; the second, 12, is saved and shown in the entry.
    b.prompter.inputAnswers = { u"30"_s, u"12"_s };
    menuAction("itemsInAPage")->trigger();
    QCOMPARE(menuAction("itemsInAPage")->text(), u"Number of Items in a Page = 12"_s);
    QCOMPARE(b.settings.numOfItems(), 12);
    m_runner.jobs.clear();
    menuAction("printBlankTra")->trigger();
    QCOMPARE(m_runner.jobs.size(), 1);
    // One of two templates is used, depending on settings not set here.
    QVERIFY(m_runner.jobs.first().templatePath.endsWith(u"tra.rpt"_s)
        || m_runner.jobs.first().templatePath.endsWith(u"trafull.rpt"_s));
}

void PayFormTest::otherReportsGoToTheHook()
{
    open();
    menuAction("otherReports")->trigger();
    // Without the hook, the entry shows a message about the system reports instead.
    QVERIFY(m_branch->prompter.shown.last().contains(u"System Reports"_s));
    int opened = 0;
    CashierHooks hooks;
    hooks.otherReports = [&opened] { ++opened; };
    open(std::move(hooks));
    m_branch->prompter.shown.clear();
    menuAction("otherReports")->trigger();
    QCOMPARE(opened, 1);
    QVERIFY(m_branch->prompter.shown.isEmpty());
}

void PayFormTest::depositsEntryGoesToTheHookWhenSet()
{
    open();
    // The entry is added only when the deposits hook is set.
    QVERIFY(!m_form->findChild<QAction*>(u"depositsEntry"_s));
    int opened = 0;
    CashierHooks hooks;
    hooks.deposits = [&opened] { ++opened; };
    open(std::move(hooks));
    menuAction("depositsEntry")->trigger();
    QCOMPARE(opened, 1);
}

void PayFormTest::withoutTraEntryIsOffWhileThePanelIsOpen()
{
    addOnTimeTra();
    open();
    display(u"DELA"_s);
    QAction* entry = menuAction("withoutTraEntry");
    QVERIFY(entry->isEnabled());
    QTest::keyClick(m_form.get(), Qt::Key_F5);
    QVERIFY(m_form->paymentPanelOpen());
    // While a payment panel is open, no payment without a T.R.A. can be started.
    QVERIFY(!entry->isEnabled());
    QTest::keyClick(child<QLineEdit>("amount"), Qt::Key_Escape);
    QVERIFY(entry->isEnabled());
    // After Escape the entry opens the panel for a payment without a T.R.A.
    entry->trigger();
    QVERIFY(m_form->paymentPanelOpen());
    QCOMPARE(child<QPushButton>("postButton")->text(), u"POST CASH PAYMENT = F2"_s);
}

namespace {

void clickCell(QTableView* grid, int row, int column)
{
    // Clicks in a row too quickly make a double-click.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

void PayFormTest::theLedgersButtonStartsAPayment()
{
    addOnTimeTra();
    addPastDueTra();
    open();
    display(u"DELA"_s);
    auto* ledger = child<QTableView>("ledger");
    // The first line is the past-due one, and its Payment cell acts as a button.
    clickCell(ledger, 0, LedgerModel::Payment);
    QVERIFY(m_form->paymentPanelOpen());
    QVERIFY(child<QLabel>("information")->text().contains(u"Status: Past Due"_s));
    QTest::keyClick(child<QLineEdit>("amount"), Qt::Key_Escape);
    QVERIFY(!m_form->paymentPanelOpen());
    // From another line the first click only moves the cursor there: the button was not under the mouse.
    ledger->setCurrentIndex(ledger->model()->index(1, LedgerModel::Payment));
    clickCell(ledger, 0, LedgerModel::Payment);
    QVERIFY(!m_form->paymentPanelOpen());
    QCOMPARE(ledger->currentIndex().row(), 0);
    clickCell(ledger, 0, LedgerModel::Payment);
    QVERIFY(m_form->paymentPanelOpen());
    // A click on another column of the first line is no button.
    QTest::keyClick(child<QLineEdit>("amount"), Qt::Key_Escape);
    // Only the Payment column of the first line opens the panel.
    clickCell(ledger, 0, LedgerModel::Credit);
    QVERIFY(!m_form->paymentPanelOpen());
    QCOMPARE(payments(), 0);
}

void PayFormTest::enterAndDoubleClickOnTheLedger()
{
    addOnTimeTra();
    addPastDueTra();
    open();
    display(u"DELA"_s);
    auto* ledger = child<QTableView>("ledger");
    ledger->setFocus();
    ledger->setCurrentIndex(ledger->model()->index(1, LedgerModel::Payment));
    // Enter on a line other than the first opens nothing and keeps the member displayed.
    QTest::keyClick(ledger, Qt::Key_Return);
    QVERIFY(!m_form->paymentPanelOpen());
    QCOMPARE(m_form->displayed()->code, u"000002"_s);
    ledger->setCurrentIndex(ledger->model()->index(0, LedgerModel::Day));
    // Enter on the first line opens the panel, whatever column the cursor is in.
    QTest::keyClick(ledger, Qt::Key_Return);
    QVERIFY(m_form->paymentPanelOpen());
    QTest::keyClick(child<QLineEdit>("amount"), Qt::Key_Escape);
    clickCell(ledger, 0, LedgerModel::DueDate); // no button there
    QVERIFY(!m_form->paymentPanelOpen());
    const QRect cell = ledger->visualRect(ledger->model()->index(0, LedgerModel::DueDate));
    // A double-click on the first line opens the panel, even on a column where a single click does
    // nothing.
    QTest::mouseDClick(ledger->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(m_form->paymentPanelOpen());
    QCOMPARE(payments(), 0);
}

void PayFormTest::theReceiptListsButtons()
{
    displayWithReceipt();
    auto* receipts = child<QTableView>("receiptList");
    m_runner.jobs.clear();
    // A click on the number column reprints the P.R.
    clickCell(receipts, 0, 0);
    QCOMPARE(m_runner.jobs.size(), 1); // the reprint
    auto opened = std::make_shared<bool>(false);
    test::whenModal<EditOrForm>([opened](EditOrForm* editor) {
        *opened = true;
        editor->reject();
    });
    // A click on column 1 opens the editor, which the handler cancels, and no further job is
    // queued.
    clickCell(receipts, 0, 1);
    QVERIFY(*opened);
    QCOMPARE(m_runner.jobs.size(), 1);
}

void PayFormTest::pastedNumbersThatAreNoAmountsAreRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("pasted");
    // Each is a number to a parser but no amount: too large, not a number, or infinite.
    QTest::newRow("amount 1e308") << u"amount"_s << u"1e308"_s;
    QTest::newRow("amount NaN") << u"amount"_s << u"NaN"_s;
    QTest::newRow("surcharge 1e308") << u"surcharge"_s << u"1e308"_s;
    QTest::newRow("surcharge NaN") << u"surcharge"_s << u"NaN"_s;
    QTest::newRow("surcharge inf") << u"surcharge"_s << u"inf"_s;
}

void PayFormTest::pastedNumbersThatAreNoAmountsAreRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, pasted);
    addPastDueTra();
    open();
    display(u"DELA"_s);
    QTest::keyClick(m_form.get(), Qt::Key_F5);
    auto* field = m_form->findChild<QLineEdit*>(box);
    field->setFocus();
    field->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // Pasting bypasses the key filter, so only the check at posting can refuse these.
    QCOMPARE(field->text(), pasted); // the key filter does not stop a paste
    QTest::keyClick(field, Qt::Key_F2);
    QCOMPARE(m_branch->prompter.shown.last(), u"Only numeric values are allowed here."_s);
    QCOMPARE(payments(), 0);
    QVERIFY(m_form->paymentPanelOpen());
    // The refused box is reset to 0.00 and the panel stays open.
    QCOMPARE(field->text(), u"0.00"_s);
}

void PayFormTest::postingForAMemberDeletedMeanwhile()
{
    addOnTimeTra();
    open();
    display(u"DELA"_s);
    QTest::keyClick(m_form.get(), Qt::Key_F5);
    {
        Database db(m_branch->session.paths.transactionDatabase);
        // Deletes the member after the panel opened, so posting must find the record gone.
        db.exec("DELETE FROM MEMBERS WHERE IDNo = '000002'");
    }
    QTest::keyClick(child<QLineEdit>("amount"), Qt::Key_F2);
    QVERIFY(
        m_branch->prompter.shown.last().startsWith(u"The record of member 000002 is no longer on file"_s));
    // The refusal names the member and writes no receipt.
    QCOMPARE(payments(), 0);
    // Displaying the member again says so too.
    QTest::keyClick(child<QLineEdit>("amount"), Qt::Key_Escape);
    // Displaying again reports the missing member and keeps the screen open.
    QTest::keyClick(child<QPushButton>("displayButton"), Qt::Key_Return);
    QVERIFY(m_form->isVisible());
}

// The display of the branches' PCs: 1366x768.
int main(int argc, char** argv)
{
    // The offscreen display size must be set before QApplication is created.
    test::useOffscreenDisplay(QSize(1366, 768));
    QApplication app(argc, argv);
    PayFormTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "PayFormTest.moc"
