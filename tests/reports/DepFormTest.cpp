// The expenses and deposits screen driven with keys offscreen on the fixture's branch (year 2026, today
// 03/10/2026).
#include "reports/ui/DepForm.h"

#include "BranchFixture.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "foundation/report/ReportRunner.h"
#include "foundation/ui/WindowConventions.h"
#include "records/DepositStore.h"
#include "reports/ui/DepositScreens.h"
#include "support/ModalDriver.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace drav;
using namespace drav::ui;
using namespace Qt::StringLiterals;

namespace {

// Gives the test slots the fixture's protected clock, env, lockUntil, prompter, session and
// settings, and adds an empty report database. init() builds a new one for each test, so entries,
// locks, settings and recorded prompts never carry over between tests.
class Branch : public test::BranchFixture
{
public:
    Branch()
    {
        // The report file is made before open() runs, because the context's callback hands this
        // path to the screen and every F5 job is checked against it.
        reportDatabase = env.path(u"work/dumrep.mdb"_s);
        schema::createDatabaseFile(reportDatabase, schema::DbKind::Report);
    }
    // The empty body makes the class concrete, so init() can create it with make_unique.
    void TestBody() override { }
    using BranchFixture::clock;
    using BranchFixture::env;
    using BranchFixture::lockUntil;
    using BranchFixture::prompter;
    using BranchFixture::session;
    using BranchFixture::settings;

    // Writes one entry straight through DepositStore, skipping the screen's entry rules, so a test
    // can seed rows before open() loads the list, such as a negative amount or another month.
    void outflow(const QDate& date, const QString& bank, DepositBatch batch, double amount)
    {
        Database db(session.paths.transactionDatabase);
        DepositStore(db).insert({ date, bank, batch, Money::fromDouble(amount) });
    }
    // "yyyy-mm-dd bank am pm" of every row of DEPOSITS.
    QStringList stored()
    {
        Database db(session.paths.transactionDatabase, Database::Mode::ReadOnly);
        // Ordering by rowid after date and bank keeps equal entries in insertion order. An AM
        // entry leaves pmamount NULL, which prints as "-", as in "2026-03-10 metro bank -1250 -".
        Query q(db, "SELECT dates, bank, amamount, pmamount FROM DEPOSITS ORDER BY dates, bank, rowid");
        QStringList rows;
        while (q.next())
            rows << q.text(0) + u' ' + q.text(1) + u' ' + (q.isNull(2) ? u"-"_s : q.text(2)) + u' '
                    + (q.isNull(3) ? u"-"_s : q.text(3));
        return rows;
    }

    // Path returned by the context's callback; the F5 test expects it as the job's first data
    // file.
    QString reportDatabase;
};

// Keeps the jobs handed to the report engine instead of showing them.
class RecordingRunner : public report::ReportRunner
{
public:
    // The job is kept in jobs so a test can read its template, data files, formulas and
    // destination afterwards; no report is produced.
    std::optional<QString> run(const report::ReportJob& job) override
    {
        jobs << job;
        return std::nullopt;
    }
    QList<report::ReportJob> jobs;
};

// Joins the three cells of each row with '|', such as "3|BDO|500.50 ". The amount cell keeps the
// trailing space the screen gives it, and every row is assumed to have all three items.
QStringList listRows(QTableWidget* list)
{
    QStringList rows;
    for (int r = 0; r < list->rowCount(); ++r)
        rows << list->item(r, 0)->text() + u'|' + list->item(r, 1)->text() + u'|' + list->item(r, 2)->text();
    return rows;
}

} // namespace

class DepFormTest : public QObject
{
    Q_OBJECT

private slots:
    // Set once for the whole run; the isHidden and isVisible checks made straight after a key
    // press expect the change to have happened already.
    void initTestCase() { WindowConventions::setAnimate(false); }
    void init() { m_branch = std::make_unique<Branch>(); }
    void cleanup()
    {
        // Torn down in this order because the form uses the context, and the context's report-path
        // lambda captures the Branch by reference.
        m_form.reset();
        m_context.reset();
        m_branch.reset();
    }

    void opensOnTheCurrentMonthsAmEntries();
    void theLockDateShowsInTheListCaption();
    void addAndSaveWithKeys();
    void dayAndAmountTakeNumberKeysOnly();
    void upDownAndEnterMoveBetweenTheFields();
    void anInvalidDayIsRefusedAndNothingIsWritten();
    void escapeCancelsThePanelThenClosesTheScreen();
    void changingMonthOrBatchReloadsTheList();
    void f3DeletesEveryEqualEntryAfterTheQuestion();
    void f5PrintsTheMonthOrSaysThereIsNothing();
    void theCashiersEntryFollowsTheOutletRule();

private:
    // Builds the context from the current Branch, with the program folder ending in '/', then
    // shows and activates the form. Each step is followed by qWait(0) so the event loop handles it
    // before keys are sent and focus is checked.
    DepForm& open()
    {
        Branch& b = *m_branch;
        m_context
            = std::make_unique<DepositScreenContext>(DepositScreenContext { b.session, b.settings, b.clock,
                b.prompter, m_runner, b.env.path(u"program"_s) + u"/"_s, [&b] { return b.reportDatabase; } });
        m_form = std::make_unique<DepForm>(*m_context);
        m_form->resize(1000, 600);
        m_form->show();
        QTest::qWait(0);
        m_form->activateWindow();
        QTest::qWait(0);
        return *m_form;
    }
    // Empties the field with select-all and Backspace, then types each character as a key, so the
    // text goes through the same key handling as a user's typing instead of being set directly.
    void typeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }

    std::unique_ptr<Branch> m_branch;
    RecordingRunner m_runner;
    std::unique_ptr<DepositScreenContext> m_context;
    std::unique_ptr<DepForm> m_form;
};

// Of the five seeded rows only the three March AM ones are listed, ordered by day and then bank:
// ALLOWANCE comes before BDO on the 3rd though it was inserted later. The PM row and the February
// row are left out, and amounts show two decimals with separators, so 1200 becomes "1,200.00 ".
void DepFormTest::opensOnTheCurrentMonthsAmEntries()
{
    Branch& b = *m_branch;
    b.outflow(QDate(2026, 3, 4), u"BPI"_s, DepositBatch::Am, 1200);
    b.outflow(QDate(2026, 3, 3), u"BDO"_s, DepositBatch::Am, 500.5);
    b.outflow(QDate(2026, 3, 3), u"ALLOWANCE"_s, DepositBatch::Am, -20);
    b.outflow(QDate(2026, 3, 3), u"SNACKS"_s, DepositBatch::Pm, 99);
    b.outflow(QDate(2026, 2, 3), u"BDO"_s, DepositBatch::Am, 77);
    DepForm& form = open();
    // Today is shown abbreviated as "Mar. 10, 2026." and followed by two spaces.
    QCOMPARE(form.titleLabel()->text(), u"Expenses and Deposits - Today is Mar. 10, 2026.  "_s);
    QCOMPARE(form.monthList()->currentText(), u"MARCH"_s);
    QCOMPARE(form.batchList()->currentText(), u"AM"_s);
    QCOMPARE(form.yearLabel()->text(), u"Year 2026"_s);
    QCOMPARE(form.reportButton()->text(), u"Preview Report for the Month of March = F5"_s);
    QCOMPARE(form.list()->horizontalHeaderItem(0)->text(), u"Day"_s);
    QCOMPARE(form.list()->horizontalHeaderItem(1)->text(), u" Bank / Expense"_s);
    QCOMPARE(form.list()->horizontalHeaderItem(2)->text(), u"Amount "_s);
    QCOMPARE(listRows(form.list()),
        (QStringList { u"3|ALLOWANCE|-20.00 "_s, u"3|BDO|500.50 "_s, u"4|BPI|1,200.00 "_s }));
    QVERIFY(form.entryPanel()->isHidden());
    QVERIFY(b.prompter.shown.isEmpty());
}

void DepFormTest::theLockDateShowsInTheListCaption()
{
    // With a lock date the bank caption ends in it as MM/dd/yyyy; the 2000-01-01 call below gives
    // the plain caption.
    m_branch->lockUntil(QDate(2026, 2, 28));
    DepForm& form = open();
    QCOMPARE(form.list()->horizontalHeaderItem(1)->text(), u" Bank / Expense (Lock Date: 02/28/2026)"_s);
    QCOMPARE(depositListCaption(QDate(2000, 1, 1)), u" Bank / Expense"_s);
}

void DepFormTest::addAndSaveWithKeys()
{
    Branch& b = *m_branch;
    DepForm& form = open();
    // F2 opens the entry panel with the day at today's 10, the amount at 0.00 and the cursor in
    // the bank. Month, batch, list, Add and Delete stay disabled until the panel closes.
    QTest::keyClick(&form, Qt::Key_F2);
    QVERIFY(!form.entryPanel()->isHidden());
    QCOMPARE(form.dayBox()->text(), u"10"_s);
    QCOMPARE(form.amountBox()->text(), u"0.00"_s);
    QVERIFY(form.bankBox()->hasFocus());
    for (QWidget* w : std::initializer_list<QWidget*> {
             form.monthList(), form.batchList(), form.list(), form.addButton(), form.deleteButton() })
        QVERIFY(!w->isEnabled());

    // The two spaces in "metro  bank" are stored as one, and the bracketed amount becomes
    // -1,250.00 once Return leaves the field.
    QTest::keyClicks(form.bankBox(), u"metro  bank"_s);
    QTest::keyClick(form.bankBox(), Qt::Key_Return);
    QVERIFY(form.amountBox()->hasFocus());
    QTest::keyClicks(form.amountBox(), u"(1,250.00)"_s);
    QTest::keyClick(form.amountBox(), Qt::Key_Return);
    QVERIFY(form.saveButton()->hasFocus());
    QCOMPARE(form.amountBox()->text(), u"-1,250.00"_s);
    // F2 on the Save button saves, with the amount in amamount because the batch is AM. The panel
    // closes, the new row is listed and selected, and focus returns to Add.
    QTest::keyClick(form.saveButton(), Qt::Key_F2);

    // On failure the recorded prompts are printed, joined by " | ".
    QVERIFY2(b.prompter.shown.isEmpty(), qPrintable(b.prompter.shown.join(u" | "_s)));
    QCOMPARE(b.stored(), QStringList { u"2026-03-10 metro bank -1250 -"_s });
    QVERIFY(form.entryPanel()->isHidden());
    QCOMPARE(listRows(form.list()), QStringList { u"10|metro bank|-1,250.00 "_s });
    QCOMPARE(form.list()->currentRow(), 0);
    QVERIFY(form.addButton()->isEnabled());
    QVERIFY(form.addButton()->hasFocus());
}

void DepFormTest::dayAndAmountTakeNumberKeysOnly()
{
    DepForm& form = open();
    QTest::keyClick(&form, Qt::Key_F2);
    // The day box drops letters, so "1x2a" leaves "12". The amount box keeps digits, commas,
    // periods, minus and parentheses, so "P1,2b3.5-()" leaves "1,23.5-()".
    typeInto(form.dayBox(), u"1x2a"_s);
    QCOMPARE(form.dayBox()->text(), u"12"_s);
    typeInto(form.amountBox(), u"P1,2b3.5-()"_s);
    QCOMPARE(form.amountBox()->text(), u"1,23.5-()"_s);
    // Leaving the amount shows what it reads as, or 0.00 for a text that is no number.
    form.bankBox()->setFocus();
    QCOMPARE(form.amountBox()->text(), u"0.00"_s);
    // A readable amount is shown with separators once focus leaves ("1234.5" becomes "1,234.50")
    // and without them while it is edited ("1234.50").
    typeInto(form.amountBox(), u"1234.5"_s);
    form.bankBox()->setFocus();
    QCOMPARE(form.amountBox()->text(), u"1,234.50"_s);
    form.amountBox()->setFocus();
    QCOMPARE(form.amountBox()->text(), u"1234.50"_s);
    // The bank takes any text.
    typeInto(form.bankBox(), u"O'Neil & Co. 2"_s);
    QCOMPARE(form.bankBox()->text(), u"O'Neil & Co. 2"_s);
}

// The three fields form a ring. Up goes bank to day to amount, wrapping round; Down goes amount to
// day to bank; keypad Enter moves on like Return.
void DepFormTest::upDownAndEnterMoveBetweenTheFields()
{
    DepForm& form = open();
    QTest::keyClick(&form, Qt::Key_F2);
    QVERIFY(form.bankBox()->hasFocus());
    QTest::keyClick(form.bankBox(), Qt::Key_Up);
    QVERIFY(form.dayBox()->hasFocus());
    QTest::keyClick(form.dayBox(), Qt::Key_Up);
    QVERIFY(form.amountBox()->hasFocus());
    QTest::keyClick(form.amountBox(), Qt::Key_Down);
    QVERIFY(form.dayBox()->hasFocus());
    QTest::keyClick(form.dayBox(), Qt::Key_Down);
    QVERIFY(form.bankBox()->hasFocus());
    QTest::keyClick(form.bankBox(), Qt::Key_Enter);
    QVERIFY(form.amountBox()->hasFocus());
}

void DepFormTest::anInvalidDayIsRefusedAndNothingIsWritten()
{
    Branch& b = *m_branch;
    DepForm& form = open();
    // Index 3 of the month list is APRIL, which has no day 31. The save is refused, the day is put
    // back to today's 10 with the cursor in it, the panel stays open and nothing is written.
    form.monthList()->setCurrentIndex(3);
    QTest::keyClick(&form, Qt::Key_F2);
    typeInto(form.dayBox(), u"31"_s);
    typeInto(form.bankBox(), u"BDO"_s);
    typeInto(form.amountBox(), u"100"_s);
    QTest::keyClick(form.amountBox(), Qt::Key_F2);
    QCOMPARE(b.prompter.shown, QStringList { u"Day 31 value for APRIL is invalid. Please check entry."_s });
    QCOMPARE(form.dayBox()->text(), u"10"_s);
    QVERIFY(form.dayBox()->hasFocus());
    QVERIFY(!form.entryPanel()->isHidden());
    QVERIFY(b.stored().isEmpty());

    // A zero amount is refused the same way and becomes 0.00.
    b.prompter.shown.clear();
    // The day now holds the valid reset 10, so this F2 fails on the amount check instead.
    typeInto(form.amountBox(), u"0"_s);
    QTest::keyClick(form.amountBox(), Qt::Key_F2);
    QCOMPARE(b.prompter.shown,
        QStringList { u"Only numeric values not equal to zero\nare allowed here. Please check entry."_s });
    QVERIFY(form.amountBox()->hasFocus());
    QVERIFY(b.stored().isEmpty());
}

// The first Escape only closes the panel and drops the typed entry unsaved. The second, with the
// list view active again, closes the screen as a rejected dialog.
void DepFormTest::escapeCancelsThePanelThenClosesTheScreen()
{
    Branch& b = *m_branch;
    DepForm& form = open();
    QTest::keyClick(&form, Qt::Key_F2);
    typeInto(form.bankBox(), u"BDO"_s);
    typeInto(form.amountBox(), u"100"_s);
    QTest::keyClick(form.amountBox(), Qt::Key_Escape);
    QVERIFY(form.entryPanel()->isHidden());
    QVERIFY(form.isVisible());
    QVERIFY(form.addButton()->isEnabled());
    QVERIFY(b.stored().isEmpty());
    QTest::keyClick(form.addButton(), Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
}

void DepFormTest::changingMonthOrBatchReloadsTheList()
{
    Branch& b = *m_branch;
    b.outflow(QDate(2026, 3, 3), u"BDO"_s, DepositBatch::Am, 1);
    b.outflow(QDate(2026, 3, 3), u"SNACKS"_s, DepositBatch::Pm, 2);
    b.outflow(QDate(2026, 1, 9), u"BPI"_s, DepositBatch::Pm, 3);
    DepForm& form = open();
    QCOMPARE(listRows(form.list()), QStringList { u"3|BDO|1.00 "_s });
    // Batch index 1 is PM and month index 0 is January. Each change reloads the list and the
    // report button follows the month name; February, with no rows, lists nothing.
    form.batchList()->setCurrentIndex(1);
    QCOMPARE(listRows(form.list()), QStringList { u"3|SNACKS|2.00 "_s });
    form.monthList()->setCurrentIndex(0);
    QCOMPARE(listRows(form.list()), QStringList { u"9|BPI|3.00 "_s });
    QCOMPARE(form.reportButton()->text(), u"Preview Report for the Month of January = F5"_s);
    form.monthList()->setCurrentIndex(1);
    QCOMPARE(form.list()->rowCount(), 0);
}

void DepFormTest::f3DeletesEveryEqualEntryAfterTheQuestion()
{
    Branch& b = *m_branch;
    b.outflow(QDate(2026, 3, 3), u"BDO"_s, DepositBatch::Am, 100);
    b.outflow(QDate(2026, 3, 3), u"BDO"_s, DepositBatch::Am, 100);
    b.outflow(QDate(2026, 3, 4), u"BPI"_s, DepositBatch::Am, 100);
    DepForm& form = open();
    QCOMPARE(form.list()->rowCount(), 3);
    form.list()->setFocus();
    // Row 1 is the second of the two equal BDO 100 entries on the 3rd.
    form.list()->selectRow(1);

    // The one queued answer is No, so nothing is removed. The second F3 finds no queued answer,
    // and the test expects the delete to go ahead, removing both equal BDO rows and leaving the
    // BPI one.
    b.prompter.boxAnswers = { false };
    QTest::keyClick(form.list(), Qt::Key_F3);
    QCOMPARE(b.prompter.shown, QStringList { u"Do you really want to delete selected record?"_s });
    QCOMPARE(b.stored().size(), 3);

    b.prompter.shown.clear();
    QTest::keyClick(form.list(), Qt::Key_F3);
    QCOMPARE(b.stored(), QStringList { u"2026-03-04 BPI 100 -"_s });
    QCOMPARE(listRows(form.list()), QStringList { u"4|BPI|100.00 "_s });

    // Nothing in the list: nothing to delete.
    form.batchList()->setCurrentIndex(1);
    b.prompter.shown.clear();
    QTest::keyClick(form.list(), Qt::Key_F3);
    QCOMPARE(b.prompter.shown, QStringList { u"There's no Record to DELETE at this very moment."_s });
}

void DepFormTest::f5PrintsTheMonthOrSaysThereIsNothing()
{
    Branch& b = *m_branch;
    DepForm& form = open();
    // With no entries this month, F5 only warns and hands nothing to the runner.
    QTest::keyClick(&form, Qt::Key_F5);
    QCOMPARE(b.prompter.shown, QStringList { u"There's nothing to print as of this moment."_s });
    QVERIFY(m_runner.jobs.isEmpty());

    // The entry is added after the form opened and the list is not reloaded, yet a job is
    // expected. Its template ends in /dummy/manage.rpt and its first data file is the report
    // database. The second file and both formulas are empty, and it previews with print and export
    // offered.
    b.outflow(QDate(2026, 3, 3), u"BDO"_s, DepositBatch::Am, 100);
    b.prompter.shown.clear();
    QTest::keyClick(form.list(), Qt::Key_F5);
    QVERIFY2(b.prompter.shown.isEmpty(), qPrintable(b.prompter.shown.join(u" | "_s)));
    QCOMPARE(m_runner.jobs.size(), 1);
    const report::ReportJob& job = m_runner.jobs.first();
    QVERIFY(job.templatePath.endsWith(u"/dummy/manage.rpt"_s));
    QCOMPARE(job.dataFiles[0], b.reportDatabase);
    QVERIFY(job.dataFiles[1].isEmpty());
    QVERIFY(job.formulas[0].isEmpty() && job.formulas[1].isEmpty());
    QCOMPARE(job.destination, report::ReportJob::Destination::Preview);
    QVERIFY(job.showPrint && job.showExport);
    // After printing, the cursor rests on the report button.
    QVERIFY(form.reportButton()->hasFocus());

    // The settings' printer destination is followed.
    b.settings.setPrintDestination(1);
    // Print destination 1 makes the next job's destination Printer.
    QTest::keyClick(form.reportButton(), Qt::Key_F5);
    QCOMPARE(m_runner.jobs.last().destination, report::ReportJob::Destination::Printer);
}

void DepFormTest::theCashiersEntryFollowsTheOutletRule()
{
    Branch& b = *m_branch;
    // The screen gets a null parent and an empty program folder here.
    const DepositScreenContext context { b.session, b.settings, b.clock, b.prompter, m_runner, QString(),
        [&b] { return b.reportDatabase; } };
    b.session.level = 3;
    b.session.userOutlet = u"NORTH"_s;
    // At level 3 an outlet other than the branch's is refused with the outlet named in the
    // message, and the call returns false.
    QVERIFY(!openDepositScreenFromCashier(nullptr, context));
    QCOMPARE(
        b.prompter.shown, QStringList { u"Your outlet is NORTH. You are not allowed to Use this Option."_s });

    // Allowed: the screen opens (closed here at once).
    b.session.userOutlet = u"main"_s;
    b.prompter.shown.clear();
    bool opened = false;
    // The handler is registered before the call so that, once the DepForm is shown modally, it
    // records the opening and rejects the screen.
    test::whenModal<DepForm>([&opened](DepForm* screen) {
        opened = true;
        screen->reject();
    });
    // The lower-case outlet main passes, and the call returns true without any prompt.
    QVERIFY(openDepositScreenFromCashier(nullptr, context));
    QVERIFY(opened);
    QVERIFY(b.prompter.shown.isEmpty());
}

QTEST_MAIN(DepFormTest)
#include "DepFormTest.moc"
