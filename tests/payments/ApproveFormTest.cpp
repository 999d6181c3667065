// Approval printing driven with keys offscreen: the member list's search, the computation panel through the
// approval rules, the preview and print of the form and the member's transaction reports.
#include "payments/ui/ApproveForm.h"

#include "PaymentFixture.h"
#include "RecordingRunner.h"
#include "foundation/Formats.h"
#include "foundation/ui/WindowConventions.h"
#include "payments/ui/PayForm.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using namespace drav;
using namespace drav::ui;
using namespace Qt::StringLiterals;

namespace {

// Exposes the payment fixture's protected members; the empty TestBody lets the gtest fixture be
// built outside gtest.
class Branch : public test::PaymentFixture
{
public:
    void TestBody() override { }
    using PaymentFixture::addMember;
    using PaymentFixture::clock;
    using PaymentFixture::count;
    using PaymentFixture::prompter;
    using PaymentFixture::reportDatabase;
    using PaymentFixture::session;
    using PaymentFixture::settings;
    using PaymentFixture::text;
};

} // namespace

class ApproveFormTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowConventions::setAnimate(false); }
    void init()
    {
        m_branch = std::make_unique<Branch>();
        // Two members named SANTOS check that a search stops at the first match, 000003; ÑANEZ
        // needs the F1 letter.
        m_branch->addMember(u"000003"_s, u"SANTOS"_s, u"ANA"_s, u"BAUTISTA"_s, u"1"_s);
        m_branch->addMember(u"000004"_s, u"SANTOS"_s, u"BEN"_s, u"."_s, u"1"_s);
        m_branch->addMember(u"000005"_s, u"\u00D1ANEZ"_s, u"ROSA"_s, u"."_s, u"1"_s);
        // Level 4 is the default; the level tests change it before opening.
        m_branch->session.level = 4;
        // The runner belongs to the test object and outlives each branch, so its recorded jobs are
        // cleared here.
        m_runner.jobs.clear();
    }
    void cleanup()
    {
        // The form is destroyed before the branch it refers to through the context.
        m_form.reset();
        m_branch.reset();
    }

    void figuresFollowTheTypedAmounts_data();
    void figuresFollowTheTypedAmounts();
    void previewAndPrintByLevel_data();
    void previewAndPrintByLevel();
    void aMistypedAmountIsRefusedNotTakenAsZero();
    void aMemberFromTheFullListAsksForItsTransactions_data();
    void aMemberFromTheFullListAsksForItsTransactions();
    void typingSearchesTheCurrentColumn();
    void escapeClosesThePanelThenTheScreen();

private:
    ApproveForm& open(const QString& code = {})
    {
        Branch& b = *m_branch;
        // The context passes the recording runner, so reports are recorded as jobs instead of run;
        // report templates are looked up under the build root's Systems folder.
        m_context = std::make_unique<CashierScreenContext>(
            CashierScreenContext { b.session, b.settings, b.clock, b.prompter, b.reportDatabase,
                test::TestEnvironment::buildRoot() + u"/Systems/"_s, &m_runner });
        m_form = std::make_unique<ApproveForm>(*m_context, code);
        m_form->resize(1366, 768);
        m_form->show();
        // Processes pending events so the opening focus and panel are in place before keys are
        // sent.
        QTest::qWait(0);
        return *m_form;
    }
    template<typename T> T* child(const char* name) const
    {
        // Missing widgets abort the whole run with the missing name, so a renamed object is found
        // at once.
        T* w = m_form->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    void type(const char* box, const QString& text)
    {
        auto* field = child<QLineEdit>(box);
        field->setFocus();
        // Selecting everything first makes the typed text replace the field's content; Return then
        // commits it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QString currentCode() const
    {
        auto* list = child<QTableView>("memberList");
        // Reads the Code column of the current row, whichever column holds the cursor.
        return list->model()->index(list->currentIndex().row(), ApprovalMemberModel::Code).data().toString();
    }

    std::unique_ptr<Branch> m_branch;
    std::unique_ptr<CashierScreenContext> m_context;
    std::unique_ptr<ApproveForm> m_form;
    test::RecordingRunner m_runner;
};

void ApproveFormTest::figuresFollowTheTypedAmounts_data()
{
    QTest::addColumn<QString>("b1");
    QTest::addColumn<QString>("b2");
    QTest::addColumn<QString>("advance");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("approved");
    QTest::addColumn<QString>("calculation");
    // Member 000002's limit is 5,000.00.
    QTest::newRow("no balances") << u"0"_s << u"0"_s << u"0"_s << u"0.00 x 30% = 0.00"_s << 4950.0
                                 << u"(5,000.00 - 0.00) - 50.00"_s;
    // 30 % of 1,000 + 3,000 is 1,200.00, more than the advance 1,199.99, so half the limit is
    // used: 2,500.00 - 4,000.00 + 1,199.99 - 50.00 = -350.01.
    QTest::newRow("30 % above the advance")
        << u"1000"_s << u"3000"_s << u"1199.99"_s << u"4,000.00 x 30% = 1,200.00"_s << -350.01
        << u"(2,500.00 - 4,000.00) + (1,199.99) - 50.00"_s;
    // The tie: 30 % of the balances is exactly the advance, so the whole limit applies.
    QTest::newRow("tie") << u"1,000.00"_s << u"3000"_s << u"1200"_s << u"4,000.00 x 30% = 1,200.00"_s << 950.0
                         << u"(5,000.00 - 4,000.00) - 50.00"_s;
}

void ApproveFormTest::figuresFollowTheTypedAmounts()
{
    QFETCH(QString, b1);
    QFETCH(QString, b2);
    QFETCH(QString, advance);
    QFETCH(QString, formula);
    QFETCH(double, approved);
    QFETCH(QString, calculation);
    // Opened for one member, the panel opens at once with the previous balance focused.
    open(u"000002"_s);
    QVERIFY(m_form->panelOpen());
    QCOMPARE(child<QLabel>("memberName")->text(), u"DELA CRUZ, JUAN (SPONSOR) DIAZ"_s);
    QCOMPARE(child<QLabel>("creditLimit")->text(), u"5,000.00"_s);
    QVERIFY(child<QLineEdit>("previousBalance")->hasFocus());
    type("previousBalance", b1);
    type("currentBalance", b2);
    type("advance", advance);
    // Typed amounts come back formatted, so "1000" becomes "1,000.00".
    QCOMPARE(child<QLineEdit>("previousBalance")->text(), formatAmount(parseNumber(b1).value()));
    QCOMPARE(child<QLabel>("formulaLine")->text(), formula);
    QCOMPARE(child<QLabel>("calculation")->text(), calculation);
    QCOMPARE(child<QLabel>("approvedLimit")->text(), formatAmount(approved));
}

void ApproveFormTest::previewAndPrintByLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<int>("destination");
    // The destination is compared as the raw enum value; level 2 is refused before anything is
    // printed.
    QTest::newRow("F5 previews") << 4 << int(Qt::Key_F5) << true << 0;
    QTest::newRow("F6 prints") << 3 << int(Qt::Key_F6) << true << 1;
    QTest::newRow("level 2 never") << 2 << int(Qt::Key_F5) << false << 0;
}

void ApproveFormTest::previewAndPrintByLevel()
{
    QFETCH(int, level);
    QFETCH(int, key);
    QFETCH(bool, printed);
    QFETCH(int, destination);
    m_branch->session.level = level;
    open(u"000002"_s);
    type("previousBalance", u"1000"_s);
    type("currentBalance", u"3000"_s);
    type("remarks", u"GOOD PAYER"_s);
    // The key is pressed in the address field, not in an amount field.
    QTest::keyClick(child<QLineEdit>("address"), Qt::Key(key));
    QCOMPARE(m_runner.jobs.size(), printed ? 1 : 0);
    Branch& b = *m_branch;
    if (!printed) {
        QCOMPARE(b.prompter.shown.last(),
            u"Only users with level access of 4 and\nabove can Use Approval Printing."_s);
        QCOMPARE(b.count(b.reportDatabase, "SELECT count(*) FROM approved"), 0);
        return;
    }
    const report::ReportJob& job = m_runner.jobs.first();
    QVERIFY(job.templatePath.endsWith(u"approve.rpt"_s));
    QCOMPARE(int(job.destination), destination);
    QCOMPARE(job.dataFiles[0], b.reportDatabase);
    // With no advance, 30 % of 4,000.00 exceeds 0, so num5 is 2,500.00 - 4,000.00 + 0 - 50.00 =
    // -1,550.00.
    QCOMPARE(b.text(b.reportDatabase,
                 "SELECT field3 || '|' || field6 || '|' || num1 || '|' || num2 || '|' || num5 "
                 "FROM approved"),
        u"000002|GOOD PAYER|1000.0|3000.0|-1550.0"_s);
}

void ApproveFormTest::aMistypedAmountIsRefusedNotTakenAsZero()
{
    open(u"000002"_s);
    type("previousBalance", u"1000"_s);
    auto* b2 = child<QLineEdit>("currentBalance");
    b2->setFocus();
    b2->selectAll();
    // Letters O instead of zeros; F5 must refuse the field rather than preview with 0.
    QTest::keyClicks(b2, u"3,OOO"_s); // letters O for zeros
    QTest::keyClick(b2, Qt::Key_F5);
    Branch& b = *m_branch;
    QCOMPARE(b.prompter.shown.last(), u"Only numeric values are allowed here."_s);
    QCOMPARE(m_runner.jobs.size(), 0);
    QCOMPARE(b.count(b.reportDatabase, "SELECT count(*) FROM approved"), 0);
    // The refused field is reset to 0.00 and nothing is printed or stored.
    QCOMPARE(b2->text(), u"0.00"_s);
}

void ApproveFormTest::aMemberFromTheFullListAsksForItsTransactions_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("report");
    // The prompter answers 1, 2 and 3 select the yes, no and cancel choices the row names give.
    QTest::newRow("yes: payments to receivables") << 1 << u"ordealer.rpt"_s;
    QTest::newRow("no: cash transactions") << 2 << u"ordealer2.rpt"_s;
    QTest::newRow("cancel: approval printing") << 3 << QString();
}

void ApproveFormTest::aMemberFromTheFullListAsksForItsTransactions()
{
    QFETCH(int, answer);
    QFETCH(QString, report);
    open();
    QVERIFY(!m_form->panelOpen());
    auto* list = child<QTableView>("memberList");
    // Typing on the list searches and moves the cursor to the first SANTOS.
    QTest::keyClicks(list, u"santos"_s);
    QCOMPARE(currentCode(), u"000003"_s);
    m_branch->prompter.messageAnswers = { answer };
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(m_branch->prompter.shown.last(),
        u"Select Option:\n\nYes = Payment to Receivables\nNo = Cash Transaction\nCancel = Approval Printing"_s);
    // Cancel opens the approval panel for the chosen member instead of a report.
    if (report.isEmpty()) {
        QCOMPARE(m_runner.jobs.size(), 0);
        QVERIFY(m_form->panelOpen());
        QCOMPARE(child<QLabel>("memberName")->text(), u"SANTOS, ANA BAUTISTA"_s);
        return;
    }
    QVERIFY(!m_form->panelOpen());
    QCOMPARE(m_runner.jobs.size(), 1);
    const report::ReportJob& job = m_runner.jobs.first();
    QVERIFY(job.templatePath.endsWith(report));
    // The report is filtered to the chosen member's code and reads the transaction database.
    QCOMPARE(job.formulas[0], u"aAnax='000003'"_s);
    QCOMPARE(job.dataFiles[0], m_branch->session.paths.transactionDatabase);
    QCOMPARE(int(job.destination), int(report::ReportJob::Destination::Preview));
}

void ApproveFormTest::typingSearchesTheCurrentColumn()
{
    open();
    auto* list = child<QTableView>("memberList");
    auto* caption = child<QLabel>("listCaption");
    const QString listCaption = caption->text();
    QTest::keyClicks(list, u"san"_s);
    // The search text is upper-cased and shown in the caption in place of the list caption.
    QCOMPARE(m_form->searchText(), u"SAN"_s);
    QCOMPARE(caption->text(), u"SAN"_s);
    QCOMPARE(currentCode(), u"000003"_s);
    // Delete clears the search and restores the original caption.
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(caption->text(), listCaption);
    // F1 types the letter no keyboard has.
    QTest::keyClick(list, Qt::Key_F1);
    QTest::keyClicks(list, u"a"_s);
    // F1 adds Ñ to the search, so "a" makes "ÑA" and lands on 000005; two Backspaces empty it.
    QCOMPARE(m_form->searchText(), u"\u00D1A"_s);
    QCOMPARE(currentCode(), u"000005"_s);
    QTest::keyClick(list, Qt::Key_Backspace);
    QTest::keyClick(list, Qt::Key_Backspace);
    QCOMPARE(m_form->searchText(), QString());
    // On the code column the search is by code.
    list->setCurrentIndex(list->model()->index(0, ApprovalMemberModel::Code));
    QTest::keyClicks(list, u"000004"_s);
    QCOMPARE(currentCode(), u"000004"_s);
    // A text nothing begins with leaves the cursor where it was.
    QTest::keyClicks(list, u"9"_s);
    QCOMPARE(currentCode(), u"000004"_s);
}

void ApproveFormTest::escapeClosesThePanelThenTheScreen()
{
    open();
    // Answer 3 cancels the report choice, so Enter opens the panel for the current member.
    m_branch->prompter.messageAnswers = { 3 };
    QTest::keyClick(child<QTableView>("memberList"), Qt::Key_Return);
    QVERIFY(m_form->panelOpen());
    QTest::keyClick(child<QLineEdit>("previousBalance"), Qt::Key_Escape);
    QVERIFY(!m_form->panelOpen());
    QVERIFY(m_form->isVisible());
    // Escape in the panel returns focus to the list and leaves the screen open.
    QVERIFY(child<QTableView>("memberList")->hasFocus());
    QTest::keyClick(child<QTableView>("memberList"), Qt::Key_Escape);
    // Closing may finish after further events, so the check retries until the form is hidden.
    QTRY_VERIFY(!m_form->isVisible());

    // Opened for one member, Escape closes the screen at once.
    open(u"000002"_s);
    // With no list behind the panel, one Escape closes the whole screen.
    QTest::keyClick(child<QLineEdit>("previousBalance"), Qt::Key_Escape);
    QTRY_VERIFY(!m_form->isVisible());
}

QTEST_MAIN(ApproveFormTest)
#include "ApproveFormTest.moc"
