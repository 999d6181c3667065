/*
 * Checks the past-due SMS alert flow against a journal built by the fixture. It covers when a due
 * date becomes past due on a cut-off, and whether the set-based list matches the per-member
 * figures. It also covers how a batch sends, skips and logs alerts, how an interrupted batch
 * resumes through the outbox, how the history text is laid out, and how the cashier's request
 * becomes an SMS screen. Every test of the fixture starts from an empty SMS database and a
 * CurlSmsGateway aimed at a local loopback gateway. The loopback records each HTTP request and
 * answers as scripted, so what left the program can be checked request by request.
 */
#include "JournalFixture.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "messaging/AlertContext.h"
#include "messaging/CurlSmsGateway.h"
#include "messaging/MemberDues.h"
#include "messaging/PastDueList.h"
#include "messaging/SmsAlerts.h"
#include "messaging/SmsCounter.h"
#include "messaging/SmsHistory.h"
#include "messaging/SmsResult.h"
#include "messaging/SmsStore.h"
#include "messaging/SmsText.h"
#include "payments/PaymentPosting.h"
#include "support/FileFaults.h"
#include "support/LoopbackSmsGateway.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <random>
#include <stdexcept>

using namespace drav;
using namespace drav::test;
using namespace Qt::StringLiterals;

namespace {

// Suffix for the recdesc column written by owe. The random test leaves it off on about one TRA row
// in five, so the list is checked with and without it.
const QString Sub = u"\u00BA"_s;

class AlertsTest : public JournalFixture
{
protected:
    // The SMS database file is created before place points at it, because the log, the outbox and
    // the history all read that file. The counter file sits in the server folder's layout, so a
    // batch's daily count can be read back after sending.
    AlertsTest()
    {
        schema::createDatabaseFile(session.paths.smsDatabase, schema::DbKind::Sms);
        place.files = files;
        place.smsDatabase = session.paths.smsDatabase;
        place.counterFile = paths::ServerLayout(session.paths.serverFolder).holvardFile(u"smscount.txt"_s);
        place.accountCode = u"ACCOUNT0123456789ABC"_s;
        place.encoder = session.userName;
        place.branch = session.activeBranch;
        SmsGatewayConfig config;
        config.url = loopback.url();
        config.timeoutSeconds = 5;
        client = std::make_unique<CurlSmsGateway>(config);
    }

    // Writes straight to MEMBERS, so the number is stored exactly as given, dashes included; only
    // the batch decides whether it is usable. The default sex is FEMALE, which gives the "Ms."
    // greeting checked in the batch test.
    void setPhone(const QString& member, const QString& telno, const QString& sex = u"FEMALE"_s)
    {
        Database db(session.paths.transactionDatabase);
        db.exec("UPDATE MEMBERS SET telno = ?1, sex = ?2 WHERE IDNo = ?3", telno, sex, member);
    }

    // A submitted OTC T.R.A. of the member, bought on the date and due on the due date.
    void owe(const QString& number, const QString& member, const QDate& date, const QDate& due, double amount)
    {
        // Always an OTC row at 10:00 with the suffixed clerk name, so only the dates and the
        // amount vary between tests.
        addTraRow(number, member, date, QTime(10, 0), u"OTC"_s, u"ANNA"_s + Sub, due, amount);
    }

    // Adds a log row as if an alert had already been sent for that due date. Batch skipping, sent
    // counts and the history all count these rows.
    void logAlert(const QString& member, const QDateTime& when, const QDate& due, double amount,
        const QString& telno = u"09171234567"_s, const QString& encoder = u"ANNA"_s)
    {
        Database db(session.paths.smsDatabase);
        SmsStore(db).appendLog({ member, u"Someone"_s, telno, when, due, amount, encoder });
    }

    // Declared before client and place, so the loopback is running and has its URL by the time the
    // constructor builds the gateway config from it.
    LoopbackSmsGateway loopback { env.path(u"gateway"_s) };
    std::unique_ptr<CurlSmsGateway> client;
    SmsAlertPlace place;
};

} // namespace

// The member owes 1000 due on Sunday 03/08 and 400 due on 03/12. The expected figures count only
// the 300 cash payment: 1000 - 300 = 700 from the Tuesday, and 1000 + 400 - 300 = 1100 from 03/13.
// The 50 bad check and the 25 BAL payment are never taken off.
TEST_F(AlertsTest, ASundayDueDateIsPastDueOnlyFromTheTuesdayAndADueOnTheCutOffIsNot)
{
    const QString m = u"000002"_s;
    owe(u"000101"_s, m, QDate(2026, 2, 6), QDate(2026, 3, 8), 1000); // a Sunday
    owe(u"000102"_s, m, QDate(2026, 2, 10), QDate(2026, 3, 12), 400); // a Thursday
    addPayment(u"100001"_s, m, QDate(2026, 3, 8), QDate(2026, 3, 1), QTime(9, 0), 300);
    addPayment(u"100002"_s, m, QDate(2026, 3, 8), QDate(2026, 3, 2), QTime(9, 0), 50, u"CHECK (BAD)"_s);
    addPayment(u"100003"_s, m, QDate(2026, 3, 8), QDate(2026, 3, 2), QTime(9, 0), 25, u"CASH"_s, u"BAL"_s);
    struct Case
    {
        QDate cutoff;
        double amount;
        QDate lastDue;
    };
    const Case cases[] = {
        { QDate(2026, 3, 7), 0, QDate(2026, 3, 10) }, // nothing due by then: the last due date is today
        { QDate(2026, 3, 8), 0, QDate(2026, 3, 8) },
        { QDate(2026, 3, 9), 0, QDate(2026, 3, 8) }, // Monday: the Sunday due counts as today's
        { QDate(2026, 3, 10), 700, QDate(2026, 3, 8) }, // Tuesday
        { QDate(2026, 3, 12), 700, QDate(2026, 3, 12) }, // due on the cut-off itself: not yet
        { QDate(2026, 3, 13), 1100, QDate(2026, 3, 12) },
    };
    // Each cut-off is checked twice: once through the per-member figures and once through the
    // set-based list. The list must hold one row only when something is owed, and that row must
    // carry the same amount and last due date.
    for (const Case& c : cases) {
        const MemberDues dues
            = memberDuesForCutoff(files, session.paths.smsDatabase, m, c.cutoff, clock.now().date());
        EXPECT_DOUBLE_EQ(dues.amountDue, c.amount) << c.cutoff.toString().toStdString();
        EXPECT_EQ(dues.lastDueDate, c.lastDue) << c.cutoff.toString().toStdString();
        const PastDueBuild list = computePastDues(files, session.paths.smsDatabase, c.cutoff, 0);
        EXPECT_EQ(list.rows.size(), c.amount > 0 ? 1 : 0) << c.cutoff.toString().toStdString();
        if (!list.rows.isEmpty()) {
            EXPECT_DOUBLE_EQ(list.rows[0].amountDue, c.amount);
            EXPECT_EQ(list.rows[0].lastDueDate, c.lastDue);
        }
    }
}

// Random data from a fixed seed, so every run builds the same 240 members. The set-based list is
// then compared, member by member, with the per-member computation at two cut-offs.
TEST_F(AlertsTest, TheSetBasedListHasThePerMemberJournalFiguresMemberByMember)
{
    std::mt19937 random(20260310);
    // Picks a value from 0 to n-1. pick(5) == 0 is therefore a one-in-five case.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Repeated entries weight the draw: three OTC in five, and for charpay two CASH in four.
    const QString types[] = { u"OTC"_s, u"OTC"_s, u"OTC"_s, u"CSH"_s, u"IOU"_s };
    const QString charpays[] = { u"CASH"_s, u"CASH"_s, u"CHECK"_s, u"CHECK (BAD)"_s };
    int tra = 1000;
    int receipt = 500000;
    QStringList members;
    {
        // Written in one transaction: the fixture's one-row helpers open the file for every row.
        Database korb(session.paths.transactionDatabase);
        Database sms(session.paths.smsDatabase);
        Transaction tx(korb);
        for (int i = 0; i < 240; ++i) {
            // Six-digit codes, zero-padded: i = 0 gives "000100".
            const QString code = QStringLiteral("%1").arg(100 + i, 6, 10, QLatin1Char('0'));
            korb.exec("INSERT INTO MEMBERS (IDNo, lastname, firstname, middlename, sex, statcode, credits) "
                      "VALUES (?1, ?2, 'FIRST', 'MIDDLE', 'MALE', '1', 5000)",
                code, u"LAST"_s + QString::number(i));
            members << code;
            QList<QDate> dues;
            // Zero to four TRAs per member, so some members have none and can owe nothing.
            const int tras = pick(5);
            for (int t = 0; t < tras; ++t) {
                const QDate date = QDate(2026, 1, 1).addDays(pick(70));
                const QDate due = date.addDays(15 + pick(40));
                dues << due;
                korb.exec("INSERT INTO TRA (TRANo, Dates, times, OutCode, NameCode, recdesc, tratype, "
                          "duedate, nets) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                    QString::number(++tra), date, QTime(8 + pick(10), pick(60)).toString(u"HH:mm:ss"_s),
                    pick(12) == 0 ? u"000099"_s : u"900001"_s, code,
                    pick(5) == 0 ? u"ANNA"_s : u"ANNA"_s + Sub, types[pick(5)], due,
                    100 + pick(5000) + pick(100) / 100.0);
            }
            // Payments are only made against members who have a TRA. About one in six goes to a
            // due date no TRA has, and about one in eight is a BAL payment.
            const int payments = dues.isEmpty() ? 0 : pick(4);
            for (int p = 0; p < payments; ++p) {
                const QDate due = pick(6) == 0 ? QDate(2026, 12, 31) : dues[pick(int(dues.size()))];
                korb.exec("INSERT INTO OFR (orno, dates, times, tradesc, paycode, amount, charpay, duedate) "
                          "VALUES (?1, ?2, '09:00:00', ?3, ?4, ?5, ?6, ?7)",
                    QString::number(++receipt), QDate(2026, 2, 1).addDays(pick(60)),
                    pick(8) == 0 ? u"BAL"_s : u"OTC"_s, code, pick(3000) + pick(100) / 100.0,
                    charpays[pick(4)], due);
            }
            // About one member with TRAs in three gets a logged alert, so sentCount is compared on
            // both zero and non-zero values.
            if (!dues.isEmpty() && pick(3) == 0)
                SmsStore(sms).appendLog(
                    { code, u"Someone"_s, u"09171234567"_s, QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
                        dues[pick(int(dues.size()))], 100, u"ANNA"_s });
        }
        tx.commit();
    }
    const QDate today = clock.now().date();
    // 03/16 lies inside the range of random due dates, and 04/30 lies past the latest of them.
    for (const QDate& cutoff : { QDate(2026, 3, 16), QDate(2026, 4, 30) }) {
        const PastDueBuild list = computePastDues(files, session.paths.smsDatabase, cutoff, 0);
        QMap<QString, PastDueRow> listed;
        for (const PastDueRow& row : list.rows)
            listed.insert(row.idNo, row);
        int owing = 0;
        for (const QString& code : members) {
            const MemberDues dues
                = memberDuesForCutoff(files, session.paths.smsDatabase, code, cutoff, today);
            SCOPED_TRACE(QString(code + u" as of "_s + cutoff.toString(Qt::ISODate)).toStdString());
            // A member the per-member computation finds owing nothing must be absent from the
            // list. Members who are owing are counted so the list size can be checked after the
            // loop.
            if (dues.amountDue <= 0) {
                EXPECT_FALSE(listed.contains(code));
                continue;
            }
            ++owing;
            ASSERT_TRUE(listed.contains(code));
            EXPECT_EQ(listed[code].amountDue, dues.amountDue);
            EXPECT_EQ(listed[code].lastDueDate, dues.lastDueDate);
            EXPECT_EQ(listed[code].sentCount, dues.alertCount);
            // The label must be a name with no " - " in it, then " - ", then the member's code.
            EXPECT_EQ(listed[code].member, listed[code].member.section(u" - "_s, 0, 0) + u" - "_s + code);
        }
        EXPECT_EQ(list.rows.size(), owing);
        // Guards against a seed that produces no one owing, which would make the loop above check
        // nothing.
        EXPECT_GT(owing, 0);
        // The limit keeps the first members in code order.
        const PastDueBuild limited = computePastDues(files, session.paths.smsDatabase, cutoff, 7);
        // With a limit of 7, the result is the first seven rows of the unlimited list, or all of
        // them when fewer are owing.
        ASSERT_EQ(limited.rows.size(), std::min<qsizetype>(7, list.rows.size()));
        for (int i = 0; i < limited.rows.size(); ++i)
            EXPECT_EQ(limited.rows[i].idNo, list.rows[i].idNo);
    }
}

// Four members each owe 1500 due on 03/02. Only one can be sent to: one stored number is 13
// characters, one is 10 digits, and one member already has an alert logged for that due date. The
// batch runs from the list as written to and read back from the report database.
TEST_F(AlertsTest, TheBatchSkipsAlertedMembersAndShortNumbersAndLogsWithoutTheTitle)
{
    addMember(u"000004"_s, u"BAUTISTA"_s, u"ROSA"_s, u"."_s, u"1"_s);
    addMember(u"000005"_s, u"GARCIA"_s, u"PEDRO"_s, u"LIM"_s, u"1"_s);
    setPhone(u"000002"_s, u"0917-123-4567"_s, u"MALE"_s); // 13 characters: skipped by the batch
    setPhone(u"000003"_s, u"09181234567"_s); // already alerted for the due date
    setPhone(u"000004"_s, u"09191234567"_s);
    setPhone(u"000005"_s, u"0920123456"_s); // 10 digits
    for (const QString& m : { u"000002"_s, u"000003"_s, u"000004"_s, u"000005"_s })
        owe(u"T"_s + m, m, QDate(2026, 2, 1), QDate(2026, 3, 2), 1500);
    logAlert(u"000003"_s, QDateTime(QDate(2026, 3, 5), QTime(8, 0)), QDate(2026, 3, 2), 1500);

    const QDate cutoff(2026, 3, 10);
    writePastDueTable(files.reportDatabase, computePastDues(files, place.smsDatabase, cutoff, 50).rows);
    const QList<PastDueRow> rows = readPastDueTable(files.reportDatabase);
    // The list does not drop already-alerted members. Their logged alert shows up only as
    // sentCount on their row.
    ASSERT_EQ(rows.size(), 4); // the alerted member is still listed
    EXPECT_EQ(rows[1].member, u"DELA CRUZ, JUAN (DIAZ) - 000002"_s); // by name
    EXPECT_EQ(rows[3].sentCount, 1);

    SmsAlertDispatch dispatch(*client, settings, clock, place);
    // With the second option set, the member already alerted for the due date is skipped. Only the
    // member with the usable 11-digit number is sent.
    const BatchResult result = sendPastDueAlerts(dispatch, rows, { cutoff, true, false }, clock);
    EXPECT_EQ(result.sent, 1);
    const QList<GatewayRequest> sent = loopback.requests();
    ASSERT_EQ(sent.size(), 1);
    // Field 1 is the number, field 2 the greeted message, and field 3 the place's account code.
    EXPECT_EQ(sent[0].field(u"1"_s), u"09191234567"_s);
    EXPECT_EQ(sent[0].field(u"2"_s),
        u"Hi, Ms. ROSA BAUTISTA. Your due as of 03/02/2026 is P1,500.00. Disregard SMS if already paid. Do "
        u"not "
        u"reply. -DRAVENLE MAIN"_s);
    EXPECT_EQ(sent[0].field(u"3"_s), place.accountCode);
    EXPECT_EQ(batchFinishedMessage(result.sent, cutoff), u"Finished sending 1 SMS Alert(s) to Member(s)."_s);

    // The log row drops the "Ms." title from the client name, takes its time from the fixture
    // clock, and uses the place's encoder.
    Database sms(place.smsDatabase, Database::Mode::ReadOnly);
    Query log(sms,
        "SELECT clientname, telno, smsdate, duedate, amount, encoder FROM members WHERE idno = '000004'");
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.text(0), u"ROSA BAUTISTA"_s);
    EXPECT_EQ(log.text(1), u"09191234567"_s);
    EXPECT_EQ(fromStorageDateTime(log.text(2)), clock.now());
    EXPECT_EQ(log.date(3), QDate(2026, 3, 2));
    EXPECT_DOUBLE_EQ(log.number(4), 1500);
    EXPECT_EQ(log.text(5), u"ANNA"_s);
    EXPECT_FALSE(log.next());
    EXPECT_EQ(readFile(place.counterFile).trimmed(), QByteArray("1")); // the day's first alert

    // Unticked, the alerted member is sent again; a gateway refusal leaves no log row.
    loopback.script({ { u"4"_s } });
    const BatchResult again = sendPastDueAlerts(
        dispatch, readPastDueTable(files.reportDatabase), { cutoff, false, false }, clock);
    EXPECT_EQ(again.sent, 0);
    // Two more requests are made, for the previously skipped member and the one just sent. The
    // members with unusable numbers are still not sent.
    EXPECT_EQ(loopback.requests().size(), 3);
    EXPECT_EQ(
        batchFinishedMessage(again.sent, cutoff), u"No SMS Alert Sent for Cut-Off Date: March 10, 2026."_s);
    // Two rows: the one logged by hand before the batch, and the one from the first batch. The
    // refused sends of the second run added none.
    Query count(sms, "SELECT count(*) FROM members");
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.integer(0), 2);
}

namespace {

// Dies (throws) right after the gateway accepted the n-th message, before anything is kept: the program
// stopping between the answer and the log row.
class DyingGateway : public SmsGateway
{
public:
    // dieAfter counts calls from 1. With dieAfter 3, the third call reaches the real gateway and
    // then throws, and every later call passes through.
    DyingGateway(SmsGateway& real, int dieAfter)
        : m_real(real)
        , m_dieAfter(dieAfter)
    { }
    QString SendSMSMessage(const QString& number, const QString& message, const QString& code) override
    {
        const QString result = m_real.SendSMSMessage(number, message, code);
        // The counter is raised before the comparison, and the comparison uses ==, so only one
        // call ever throws.
        if (++m_sent == m_dieAfter)
            throw std::runtime_error("stopped");
        return result;
    }

private:
    SmsGateway& m_real;
    int m_dieAfter;
    int m_sent = 0;
};

} // namespace

// Six members each owe 100 to 105. The batch is stopped right after the third send: two sends were
// logged, and the third reached the gateway but its answer was never kept, which leaves an outbox
// entry of unknown outcome.
TEST_F(AlertsTest, AnInterruptedBatchResumesWithoutSendingAnyAlertTwice)
{
    QStringList codes;
    for (int i = 0; i < 6; ++i) {
        const QString code = QStringLiteral("%1").arg(10 + i, 6, 10, QLatin1Char('0'));
        addMember(code, u"MEMBER"_s + QString::number(i), u"A"_s, u"B"_s, u"1"_s);
        setPhone(code, QStringLiteral("0917000%1").arg(1000 + i));
        owe(u"T"_s + code, code, QDate(2026, 2, 1), QDate(2026, 3, 2), 100 + i);
        codes << code;
    }
    const QDate cutoff(2026, 3, 10);
    writePastDueTable(files.reportDatabase, computePastDues(files, place.smsDatabase, cutoff, 50).rows);
    const QList<PastDueRow> rows = readPastDueTable(files.reportDatabase);
    ASSERT_EQ(rows.size(), 6);

    // Three requests reached the loopback before the throw.
    DyingGateway dying(*client, 3);
    SmsAlertDispatch first(dying, settings, clock, place);
    EXPECT_THROW(sendPastDueAlerts(first, rows, { cutoff, true, false }, clock), std::runtime_error);
    ASSERT_EQ(loopback.requests().size(), 3);

    // Resumed from a fresh list: the two logged ones are skipped by their count, the unknown one by the
    // outbox, the rest sent once.
    writePastDueTable(files.reportDatabase, computePastDues(files, place.smsDatabase, cutoff, 50).rows);
    SmsAlertDispatch resumed(*client, settings, clock, place);
    // A new dispatch sees the stuck outbox entry when it is built, so an unknown outcome persists
    // in the SMS database.
    EXPECT_EQ(resumed.unknownCount(), 1);
    const BatchResult result
        = sendPastDueAlerts(resumed, readPastDueTable(files.reportDatabase), { cutoff, true, false }, clock);
    EXPECT_EQ(result.sent, 3);
    EXPECT_EQ(result.skippedUnknown, 1);
    QStringList numbers;
    for (const GatewayRequest& r : loopback.requests())
        numbers << r.field(u"1"_s);
    EXPECT_EQ(numbers.size(), 6);
    // Six distinct numbers across both runs show that no member got a second message.
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 6) << numbers.join(u',').toStdString();

    // Asked to, the unknown one is sent again, once, and the outbox no longer counts it.
    writePastDueTable(files.reportDatabase, computePastDues(files, place.smsDatabase, cutoff, 50).rows);
    // The third option allows resending unknown outcomes. Only the stuck member is sent:
    // numbers[2] is the third number, the one whose answer was lost. The outbox count drops to
    // zero.
    const BatchResult resend
        = sendPastDueAlerts(resumed, readPastDueTable(files.reportDatabase), { cutoff, true, true }, clock);
    EXPECT_EQ(resend.sent, 1);
    EXPECT_EQ(resumed.unknownCount(), 0);
    EXPECT_EQ(loopback.requests().size(), 7);
    EXPECT_EQ(loopback.requests().last().field(u"1"_s), numbers[2]);
}

// A pending outbox entry is written directly for the member and due date. A successful single send
// for the same pair must clear it, with no batch involved.
TEST_F(AlertsTest, ASingleSendSettlesTheEarlierAlertOfUnknownOutcome)
{
    const QString code = u"000020"_s;
    const QDate due(2026, 3, 2);
    {
        Database db(place.smsDatabase);
        OutboxEntry stuck;
        stuck.idNo = code;
        stuck.telno = u"09170001234"_s;
        stuck.dueDate = due;
        stuck.message = u"an alert whose answer was never kept"_s;
        stuck.created = clock.now();
        SmsStore(db).addPending(stuck);
    }
    SmsAlertDispatch dispatch(*client, settings, clock, place);
    ASSERT_TRUE(dispatch.hasUnknown(code, due));
    // The screen asked (or dravctl had --yes): sent again from the member's SMS screen, not by the batch.
    AlertRequest request;
    request.idNo = code;
    request.displayName = u"Ms. ANA"_s;
    request.number = u"09170001234"_s;
    request.dueDate = due;
    request.amount = 100;
    request.message = u"Please settle your account due on 03/02/2026. Thank you."_s;
    EXPECT_TRUE(dispatch.send(request).sent);
    EXPECT_FALSE(dispatch.hasUnknown(code, due));
    EXPECT_EQ(dispatch.unknownCount(), 0);
}

// Three alerts for the member fall under two due dates, and one more belongs to another member.
// The history groups by due date with the newest date first, and within a group the newest alert
// comes first. It also shows amounts right-aligned after "P" with thousands separators, times on a
// 12-hour clock, and "time" or "times" by count.
TEST_F(AlertsTest, TheHistoryGroupsAlertsByDueDateNewestFirst)
{
    const QString m = u"000003"_s;
    logAlert(m, QDateTime(QDate(2026, 2, 3), QTime(9, 5, 7)), QDate(2026, 2, 1), 1234.5);
    logAlert(m, QDateTime(QDate(2026, 3, 3), QTime(14, 0, 0)), QDate(2026, 3, 1), 99.75, u"09181112222"_s,
        u"BEN"_s);
    logAlert(m, QDateTime(QDate(2026, 3, 5), QTime(8, 30, 0)), QDate(2026, 3, 1), 1500000, u"09181112222"_s);
    logAlert(u"000002"_s, QDateTime(QDate(2026, 3, 5), QTime(8, 30, 0)), QDate(2026, 3, 1), 10);
    const SmsHistory history = readSmsHistory(session.paths.smsDatabase, m, u"Ms. MARIA C. SANTOS"_s);
    EXPECT_EQ(history.warning, QString());
    const QString rule(64, u'-');
    const QString expected = u"SMS History of Ms. MARIA C. SANTOS:\n"
                             "\n"
                             "          ***  Cut-Off Due Date: 03/01/2026  ***\n"
                             " SMS Date     SMS Time      Due Amount      Cell. No.     Sender\n"_s
        + rule
        + u"\n"
          "03/05/2026   08:30:00 AM   P1,500,000.00   09181112222   ANNA\n"
          "03/03/2026   02:00:00 PM   P       99.75   09181112222   BEN\n"_s
        + rule
        + u"\n"
          " Total SMS Alerts for Due Date 03/01/2026:  2 times\n"
          "\n"
          "          ***  Cut-Off Due Date: 02/01/2026  ***\n"
          " SMS Date     SMS Time      Due Amount      Cell. No.     Sender\n"_s
        + rule
        + u"\n"
          "02/03/2026   09:05:07 AM   P    1,234.50   09171234567   ANNA\n"_s
        + rule
        + u"\n"
          " Total SMS Alerts for Due Date 02/01/2026:  1 time\n"
          "\n"
          "----------------------------\n"
          " Total SMS Alerts Sent to: \n"
          "   Ms. MARIA C. SANTOS:  3 times\n"_s;
    EXPECT_EQ(history.text, expected);

    // A member with no log rows, a missing database file and a damaged members table each give a
    // warning. Only the damaged case names the SMS database without saying "not found", and it
    // leaves the text empty.
    EXPECT_EQ(readSmsHistory(session.paths.smsDatabase, u"000009"_s, u"Mr. X"_s).warning,
        u"There's no SMS History found for: \n\nMr. X."_s);
    EXPECT_EQ(
        readSmsHistory(env.path(u"none/KORBSMS.mdb"_s), m, u"X"_s).warning, u"SMS Database not found."_s);
    spoilTable(session.paths.smsDatabase, u"members"_s);
    const SmsHistory damaged = readSmsHistory(session.paths.smsDatabase, m, u"X"_s);
    EXPECT_TRUE(damaged.warning.contains(u"KORBSMS"_s, Qt::CaseInsensitive)) << damaged.warning.toStdString();
    EXPECT_FALSE(damaged.warning.contains(u"not found"_s));
    EXPECT_TRUE(damaged.text.isEmpty());
}

// The member owes 900 due on 03/02 and has one logged alert. When no usable number is on file, the
// cashier is asked for one: the 10-digit answer is refused and asked again, and the 11-digit one
// is used. A cancelled prompt gives no context.
TEST_F(AlertsTest, TheCashierAsksBeforeAViewOnlyScreenAndForANumberTheMemberLacks)
{
    const QString m = u"000003"_s;
    owe(u"000201"_s, m, QDate(2026, 2, 1), QDate(2026, 3, 2), 900);
    logAlert(m, QDateTime(QDate(2026, 3, 4), QTime(9, 0)), QDate(2026, 3, 2), 900);
    const QDate today = clock.now().date();
    memberDuesToday(files, place.smsDatabase, m, today); // the cashier's journal of the member

    CashierAlertRequest owing { m, today, 900, u"Hi, Ms. MARIA C. SANTOS. Your due..."_s };
    prompter.inputAnswers = { u"0919123456"_s, u"09191234567"_s };
    const std::optional<AlertContext> typed = prepareCashierAlert(place, owing, prompter, today);
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->number, u"09191234567"_s);
    EXPECT_FALSE(typed->viewOnly);
    EXPECT_EQ(typed->lastDueDate, QDate(2026, 3, 2));
    EXPECT_EQ(typed->alertCount, 1);
    EXPECT_EQ(smsScreenTitle(*typed), u"Found 1 SMS alert for Credit as of 03/10/2026.  "_s);
    prompter.inputAnswers = { std::nullopt };
    EXPECT_FALSE(prepareCashierAlert(place, owing, prompter, today).has_value());

    struct Case
    {
        CashierAlertRequest::Dues dues;
        QString question;
    };
    // For each no-dues kind, the same question is asked on both calls. The first call answers no
    // and gets nothing back. The second answers yes and gets a view-only context carrying the
    // marker message and the plain screen title.
    const Case cases[] = {
        { CashierAlertRequest::Dues::NoDues,
            u"No DUES found as of 03/10/2026 for:\n\nMs. MARIA C. SANTOS.\nDo you want to view SMS History only?"_s },
        { CashierAlertRequest::Dues::FullyPaid,
            u"Ms. MARIA C. SANTOS\nis Fully Paid as of 03/10/2026.\n\nNo SMS Alert is needed.\n\nDo you want "
            u"to view "
            u"SMS History only?"_s },
        { CashierAlertRequest::Dues::NoTra,
            u"No TRA found as of 03/10/2026 for:\n\nMs. MARIA C. SANTOS.\nDo you want to view SMS History only?"_s },
    };
    for (const Case& c : cases) {
        CashierAlertRequest none { m, today, 0, u"unused"_s, c.dues };
        prompter.shown.clear();
        prompter.boxAnswers = { false, true };
        EXPECT_FALSE(prepareCashierAlert(place, none, prompter, today).has_value());
        const std::optional<AlertContext> view = prepareCashierAlert(place, none, prompter, today);
        ASSERT_TRUE(view.has_value());
        EXPECT_TRUE(view->viewOnly);
        EXPECT_EQ(view->message, viewOnlyMarker());
        EXPECT_EQ(smsScreenTitle(*view), u"Morvane SMS Server.  "_s);
        EXPECT_EQ(prompter.shown, QStringList({ c.question, c.question }));
    }
}

// The cashier's request for the SMS screen words the member's dues as the cashier's area shows them.
TEST(CashierAlertRequests, TheDuesOfTheDisplayedMember)
{
    JournalLine unpaid;
    unpaid.dueDate = QDate(2026, 3, 1);
    JournalLine paid = unpaid;
    paid.paid = true;
    const struct
    {
        QList<JournalLine> ledger;
        QDate reminder;
        double pastDue;
        CashierAlertRequest::Dues dues;
    } cases[] = {
        { {}, QDate(2026, 3, 10), 0, CashierAlertRequest::Dues::NoTra },
        { { paid }, QDate(2026, 3, 1), 250, CashierAlertRequest::Dues::FullyPaid },
        { { unpaid }, QDate(2026, 3, 1), 0.01, CashierAlertRequest::Dues::Owing },
        { { unpaid }, QDate(2026, 3, 1), 0, CashierAlertRequest::Dues::NoDues },
        { { unpaid }, QDate(2026, 2, 1), 0, CashierAlertRequest::Dues::NoDues },
    };
    for (const auto& c : cases) {
        MemberAccountView view;
        view.code = u"000002"_s;
        view.asOf = QDate(2026, 3, 10);
        view.ledger = c.ledger;
        view.reminderDueDate = c.reminder;
        view.pastDueBalance = Money::fromDouble(c.pastDue);
        view.smsText = u"text"_s;
        const CashierAlertRequest request = cashierAlertRequest(view);
        EXPECT_EQ(request.dues, c.dues) << c.pastDue;
        EXPECT_EQ(request.idNo, view.code);
        EXPECT_EQ(request.asOf, view.asOf);
        EXPECT_DOUBLE_EQ(request.amountDue, c.pastDue);
        EXPECT_EQ(request.message, view.smsText);
    }
}
