// The SMS screen and the past-due list driven with keys offscreen, against the loopback gateway.
#include "JournalFixture.h"
#include "foundation/Database.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "foundation/ui/WindowConventions.h"
#include "messaging/CurlSmsGateway.h"
#include "messaging/PastDueList.h"
#include "messaging/SmsResult.h"
#include "messaging/SmsStore.h"
#include "messaging/SmsText.h"
#include "messaging/ui/PastDueForm.h"
#include "messaging/ui/SmsForm.h"
#include "support/LoopbackSmsGateway.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace drav;
using namespace drav::ui;
using namespace Qt::StringLiterals;

namespace {

// Sets up a journal branch with an SMS database and two members who owe money, and builds the
// alert dispatch on a real curl client aimed at the loopback gateway.
class Branch : public test::JournalFixture
{
public:
    Branch()
    {
        // The SMS database file is created with the SMS schema first, since the dispatch logs
        // sends into it.
        schema::createDatabaseFile(session.paths.smsDatabase, schema::DbKind::Sms);
        place.files = files;
        place.smsDatabase = session.paths.smsDatabase;
        // The counter file lives in the server folder under smscount.txt.
        place.counterFile = paths::ServerLayout(session.paths.serverFolder).holvardFile(u"smscount.txt"_s);
        place.accountCode = u"ACCOUNT"_s;
        place.encoder = session.userName;
        place.branch = session.activeBranch;
        SmsGatewayConfig config;
        config.url = loopback.url();
        // The client posts to the loopback URL; loopback is declared before client and dispatch,
        // so it is already running here.
        client = std::make_unique<CurlSmsGateway>(config);
        // Built last because it takes the client, settings, clock and the filled place; being
        // declared last, it is also destroyed before the client it refers to.
        dispatch = std::make_unique<SmsAlertDispatch>(*client, settings, clock, place);
        Database db(session.paths.transactionDatabase);
        // Only 000002 and 000003 get numbers; the rows added next make both past due as of
        // 03/10/2026.
        db.exec("UPDATE MEMBERS SET telno = '09171234567' WHERE IDNo = '000002'");
        db.exec("UPDATE MEMBERS SET telno = '09181234567' WHERE IDNo = '000003'");
        // 000002 owes 1,500.00 due 03/02/2026, 000003 owes 800.00 due 03/05/2026.
        addTraRow(u"000101"_s, u"000002"_s, QDate(2026, 2, 1), QTime(9, 0), u"OTC"_s, u"ANNA"_s + Sub,
            QDate(2026, 3, 2), 1500);
        addTraRow(u"000102"_s, u"000003"_s, QDate(2026, 2, 3), QTime(9, 0), u"OTC"_s, u"ANNA"_s + Sub,
            QDate(2026, 3, 5), 800);
    }
    // An empty TestBody makes the gtest fixture constructible outside gtest so the QtTest class
    // can own it; the using declarations expose the fixture's protected members.
    void TestBody() override { }
    using JournalFixture::clock;
    using JournalFixture::files;
    using JournalFixture::prompter;
    using JournalFixture::session;
    using JournalFixture::settings;

    test::LoopbackSmsGateway loopback { env.path(u"gateway"_s) };
    std::unique_ptr<CurlSmsGateway> client;
    SmsAlertPlace place;
    std::unique_ptr<SmsAlertDispatch> dispatch;
};

// The alert context for member 000002 as the forms expect it: 1,500.00 due 03/02/2026, as of
// 03/10/2026, with the default message built from the greeting and the due text for branch MAIN.
AlertContext dueAlert()
{
    AlertContext c;
    c.idNo = u"000002"_s;
    c.displayName = u"Mr. JUAN D. DELA CRUZ"_s;
    c.number = u"09171234567"_s;
    c.asOf = QDate(2026, 3, 10);
    c.amountDue = 1500;
    c.lastDueDate = QDate(2026, 3, 2);
    c.message = greetedMessage(c.displayName, dueMessage(c.asOf, c.amountDue, u"MAIN"_s));
    return c;
}

} // namespace

class SmsScreensTest : public QObject
{
    Q_OBJECT

private slots:
    // Animations are turned off once so windows show and close at once under key events.
    void initTestCase() { WindowConventions::setAnimate(false); }
    // Each test function gets a new branch, and cleanup drops it, so no log rows or requests carry
    // over.
    void init() { m_branch = std::make_unique<Branch>(); }
    void cleanup() { m_branch.reset(); }

    void theScreenShowsTheAlertStateByLevel_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("mayEdit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        // The count and the edit permission set the texts; 1200 checks the thousands separator and
        // the plural, 1 the singular.
        QTest::newRow("none, level 5")
            << 0 << true << u"No SMS alert yet for Credit as of 03/10/2026.  "_s
            << u"SMS Message (Edit default message as you wish, min. of 40 chars.)"_s;
        QTest::newRow("one, level 3")
            << 1 << false << u"Found 1 SMS alert for Credit as of 03/10/2026.  "_s
            << u"SMS Message (Only Admin can Edit default SMS, min. of 40 chars.)"_s;
        QTest::newRow("many") << 1200 << true << u"Found 1,200 SMS alerts for Credit as of 03/10/2026.  "_s
                              << u"SMS Message (Edit default message as you wish, min. of 40 chars.)"_s;
    }
    void theScreenShowsTheAlertStateByLevel()
    {
        QFETCH(int, count);
        QFETCH(bool, mayEdit);
        QFETCH(QString, title);
        QFETCH(QString, label);
        Branch& b = *m_branch;
        AlertContext c = dueAlert();
        c.alertCount = count;
        SmsForm form(c, *b.dispatch, mayEdit, b.settings, b.prompter);
        form.show();
        QCOMPARE(form.titleLabel()->text(), title);
        QCOMPARE(form.messageLabel()->text(), label);
        // Only the message box follows the edit permission; the number box is read-only in every
        // row.
        QCOMPARE(form.messageBox()->isReadOnly(), !mayEdit);
        QVERIFY(form.numberBox()->isReadOnly());
        QCOMPARE(form.sendButton()->text(), u"Send SMS to 09171234567 = F5"_s);
        // The count label starts at the default message's length in characters.
        QCOMPARE(form.countLabel()->text(), QString::number(c.message.size()) + u" chars"_s);
    }

    void typingUpdatesTheCountAndStopsAt160()
    {
        Branch& b = *m_branch;
        AlertContext c = dueAlert();
        SmsForm form(c, *b.dispatch, true, b.settings, b.prompter);
        form.show();
        // An empty box shows an empty label, not "0 chars".
        form.messageBox()->clear();
        QCOMPARE(form.countLabel()->text(), QString());
        QTest::keyClicks(form.messageBox(), u"x"_s);
        QCOMPARE(form.countLabel()->text(), u"1 char"_s);
        // 201 characters typed in total, yet the box stops at sms::MaxLength, which the label
        // shows as 160.
        QTest::keyClicks(form.messageBox(), QString(200, u'y'));
        QCOMPARE(form.messageBox()->toPlainText().size(), sms::MaxLength);
        QCOMPARE(form.countLabel()->text(), u"160 chars"_s);
    }

    void f5SendsTheCleanedMessageLogsItAndCloses()
    {
        Branch& b = *m_branch;
        AlertContext c = dueAlert();
        SmsForm form(c, *b.dispatch, true, b.settings, b.prompter);
        form.show();
        // Carriage return, newline, tab and doubled spaces all become single spaces in the text
        // sent, as the field checked below shows.
        form.messageBox()->setPlainText(u"Hi,  your due is  P1,500.00.\r\nPay & smile = good\tday."_s);
        QTest::keyClick(form.messageBox(), Qt::Key_F5);
        // A successful send accepts the dialog and writes the success text into the caller's
        // context.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(c.resultText, smsSuccessText());
        const QList<test::GatewayRequest> sent = b.loopback.requests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].field(u"2"_s), u"Hi, your due is P1,500.00. Pay & smile = good day."_s);
        Database sms(b.session.paths.smsDatabase, Database::Mode::ReadOnly);
        Query q(sms, "SELECT clientname, telno, duedate, amount FROM members");
        QVERIFY(q.next());
        // The log keeps the name without the "Mr." greeting prefix, along with the due date and
        // amount from the context.
        QCOMPARE(q.text(0), u"JUAN D. DELA CRUZ"_s);
        QCOMPARE(q.date(2), QDate(2026, 3, 2));
        QCOMPARE(q.number(3), 1500.0);
    }

    void theRulesRefuseBeforeAnythingIsSent_data()
    {
        QTest::addColumn<bool>("viewOnly");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("warning");
        // Amount 0 is refused as fully paid even with a valid message; the short row keeps a
        // positive amount so only the length rule can refuse it.
        QTest::newRow("fully paid") << false << 0.0 << dueAlert().message
                                    << u"Member is Fully Paid. SMS Alert sending is not allowed."_s;
        QTest::newRow("short") << false << 10.0 << u"Too short\r\n  a message."_s << smsLengthWarning();
    }
    void theRulesRefuseBeforeAnythingIsSent()
    {
        QFETCH(double, amount);
        QFETCH(QString, message);
        QFETCH(QString, warning);
        Branch& b = *m_branch;
        AlertContext c = dueAlert();
        c.amountDue = amount;
        SmsForm form(c, *b.dispatch, true, b.settings, b.prompter);
        form.show();
        form.messageBox()->setPlainText(message);
        QTest::keyClick(form.messageBox(), Qt::Key_F5);
        // The warning must be the first message shown, the form stays open, nothing reaches the
        // gateway and no result text is set.
        QCOMPARE(b.prompter.shown.value(0), warning);
        QVERIFY(form.isVisible());
        QCOMPARE(b.loopback.requests().size(), 0);
        QCOMPARE(c.resultText, QString());
    }

    void f1ShowsTheHistoryAndEscapeClosesItFirst()
    {
        Branch& b = *m_branch;
        {
            Database sms(b.session.paths.smsDatabase);
            SmsStore(sms).appendLog({ u"000002"_s, u"JUAN D. DELA CRUZ"_s, u"09171234567"_s,
                QDateTime(QDate(2026, 3, 3), QTime(9, 0)), QDate(2026, 3, 2), 1500, u"ANNA"_s });
        }
        AlertContext c = dueAlert();
        SmsForm form(c, *b.dispatch, true, b.settings, b.prompter);
        form.show();
        QTest::keyClick(form.messageBox(), Qt::Key_F1);
        QVERIFY(form.historyShown());
        QVERIFY(form.historyBox()->toPlainText().startsWith(u"SMS History of Mr. JUAN D. DELA CRUZ:\n"_s));
        // F5 goes to the history box, not the message box, and nothing is sent.
        QTest::keyClick(form.historyBox(), Qt::Key_F5); // ignored while the history is shown
        QCOMPARE(b.loopback.requests().size(), 0);
        // The first Escape closes only the history; the second closes the form.
        QTest::keyClick(form.historyBox(), Qt::Key_Escape);
        QVERIFY(!form.historyShown());
        QVERIFY(form.isVisible());
        QTest::keyClick(form.messageBox(), Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    void theListIsBuiltOnEnterAndTheBatchSendsWithItsMessages()
    {
        Branch& b = *m_branch;
        // Level 5 user; the cut-off date defaults from the fixture clock.
        PastDueForm form(*b.dispatch, b.clock, 5, b.settings, b.prompter);
        form.resize(1100, 640);
        form.show();
        QCOMPARE(form.titleLabel()->text(), u"Members With Past Dues (Manual SMS Alert)  "_s);
        QCOMPARE(form.limitList()->currentText(), u"50"_s);
        QVERIFY(form.skipSentBox()->isChecked());
        QVERIFY(form.skipSentBox()->isEnabled());
        QCOMPARE(form.cutoffBox()->date(), QDate(2026, 3, 10));
        QVERIFY(form.captionLabel()->text().isEmpty()); // nothing searched yet: no "No detected Past Due"
        // The list is built only when Enter is pressed on the cut-off date, not when the form
        // opens.
        QTest::keyClick(form.cutoffBox(), Qt::Key_Return);
        QCOMPARE(form.captionLabel()->text(),
            u"Found 2 Member(s) with Past Due as of Cut-Off Date: March 10, 2026..."_s);
        QCOMPARE(form.grid()->rowCount(), 2);
        // Row 0 is the member due 03/02/2026, row 1 the one due 03/05/2026; the amount shows with
        // separators and two decimals.
        QCOMPARE(form.grid()->item(0, 0)->text(), u"DELA CRUZ, JUAN (DIAZ) - 000002"_s);
        QCOMPARE(form.grid()->item(0, 3)->text(), u"1,500.00"_s);
        QCOMPARE(form.grid()->item(1, 2)->text(), u"03/05/2026"_s);

        QTest::mouseClick(form.sendButton(), Qt::LeftButton);
        QCOMPARE(b.loopback.requests().size(), 2);
        QCOMPARE(b.prompter.shown.last(), u"Finished sending 2 SMS Alert(s) to Member(s)."_s);
        // Column 4 now shows 1 for the first member, so the list was rebuilt after sending.
        QCOMPARE(form.grid()->item(0, 4)->text(), u"1"_s); // the list is built again

        QTest::mouseClick(form.sendButton(), Qt::LeftButton); // both alerted: nothing goes out
        QCOMPARE(b.loopback.requests().size(), 2);
        QCOMPARE(b.prompter.shown.last(), u"No SMS Alert Sent for Cut-Off Date: March 10, 2026."_s);
    }

    // At level 4 the skip-already-sent box is checked and cannot be changed.
    void onlyLevelFiveMayChangeTheCheckBox()
    {
        Branch& b = *m_branch;
        PastDueForm form(*b.dispatch, b.clock, 4, b.settings, b.prompter);
        form.show();
        QVERIFY(form.skipSentBox()->isChecked());
        QVERIFY(!form.skipSentBox()->isEnabled());
    }

private:
    std::unique_ptr<Branch> m_branch;
};

QTEST_MAIN(SmsScreensTest)
#include "SmsScreensTest.moc"
