// dravctl's sms commands as real processes on a demo branch, against the loopback gateway.
#include "foundation/Database.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "support/CtlProcess.h"
#include "support/LoopbackSmsGateway.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace drav;
using namespace drav::test;
using namespace Qt::StringLiterals;

namespace {

// Each test runs on a fresh demo branch with its own loopback gateway, whose URL is written to the
// SMSGateway/URL setting so the spawned dravctl processes send to it rather than to a real
// service.
class SmsCtl : public DemoBranchTest
{
protected:
    void SetUp() override
    {
        DemoBranchTest::SetUp();
        // The gateway keeps its files under the test environment's "gateway" folder; SetUp stops
        // at once if it failed to start, since every test counts its requests.
        gateway = std::make_unique<LoopbackSmsGateway>(env.path(u"gateway"_s));
        ASSERT_TRUE(gateway->running());
        Settings().writeText(u"SMSGateway"_s, u"URL"_s, gateway->url());
        Database db(korb);
        // Gives every member a distinct 11-digit number built from its rowid (rowid 12 becomes
        // 09170000012) so the alerts have somewhere to go, and sets every member to FEMALE so the
        // history heading is expected to read "Ms.".
        db.exec("UPDATE MEMBERS SET telno = '0917' || printf('%07d', rowid), sex = 'FEMALE'");
    }
    // Checks the exit code without aborting, then parses standard output; output that is not a
    // JSON object yields an empty object, so callers get an empty member list and their own size
    // assertions fail.
    QJsonObject json(const CtlRun& run)
    {
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }
    // The SMS database is found by the server layout for branch MAIN and year 2026, the year of
    // the cut-off dates used below.
    QString smsDatabase() const { return paths::ServerLayout(server).smsDatabase(u"MAIN"_s, u"2026"_s); }
    // Counts the sent-alert log, the members table of the SMS database, opened read-only so the
    // check cannot change what it measures; -1 means the count query returned no row.
    qint64 logRows() const
    {
        Database db(smsDatabase(), Database::Mode::ReadOnly);
        Query q(db, "SELECT count(*) FROM members");
        return q.next() ? q.integer(0) : -1;
    }
    std::unique_ptr<LoopbackSmsGateway> gateway;
};

} // namespace

// One batch run must send exactly one alert per listed member, log each one, mark each as alerted
// in the list, and send nothing on a second run for the same cut-off.
TEST_F(SmsCtl, TheBatchSendsTheListOnceAndTheListCountsTheAlerts)
{
    const QJsonArray before
        = json(ctl("--json sms pastdue --cutoff 03/10/2026")).value(u"members"_s).toArray();
    const qsizetype listed = before.size();
    // Without at least one past-due member the later equalities would pass with zero requests, so
    // the test stops here instead.
    ASSERT_GT(listed, 0);
    for (const QJsonValue& row : before) {
        EXPECT_GT(row[u"credits"_s].toDouble(), 0);
        EXPECT_EQ(row[u"payment"_s].toInt(), 0);
    }
    const CtlRun batch = ctl("sms batch --cutoff 03/10/2026");
    EXPECT_EQ(batch.exitCode, 0) << batch.err.toStdString();
    EXPECT_EQ(batch.out.trimmed(), u"Finished sending %1 SMS Alert(s) to Member(s)."_s.arg(listed));
    // The gateway must see exactly one request per listed member, and the log one row per request.
    EXPECT_EQ(gateway->requests().size(), listed);
    EXPECT_EQ(logRows(), listed);
    const CtlRun count = ctl("sms count");
    EXPECT_EQ(count.exitCode, 0) << count.err.toStdString();
    EXPECT_FALSE(count.out.trimmed().isEmpty());

    const QJsonArray after
        = json(ctl("--json sms pastdue --cutoff 03/10/2026")).value(u"members"_s).toArray();
    ASSERT_EQ(after.size(), listed);
    // After the batch every listed member shows payment 1, the same members that showed 0 before,
    // so this column counts the alerts sent.
    for (const QJsonValue& row : after)
        EXPECT_EQ(row[u"payment"_s].toInt(), 1);
    const CtlRun again = ctl("sms batch --cutoff 03/10/2026");
    EXPECT_EQ(again.out.trimmed(), u"No SMS Alert Sent for Cut-Off Date: March 10, 2026."_s);
    // The request count is still the first batch's, so the second run reached no gateway at all.
    EXPECT_EQ(gateway->requests().size(), listed);

    const QString member = after[0][u"idno"_s].toString();
    const CtlRun history = ctl({ u"sms"_s, u"history"_s, member });
    EXPECT_EQ(history.exitCode, 0) << history.err.toStdString();
    EXPECT_TRUE(history.out.startsWith(u"SMS History of Ms. "_s)) << history.out.toStdString();
    // One logged alert is expected to show in the history as "1 time".
    EXPECT_TRUE(history.out.endsWith(u":  1 time\n"_s)) << history.out.toStdString();
}

// Numbers that fail validation are rejected before any request; the gateway's scripted result
// codes decide what a valid send prints.
TEST_F(SmsCtl, OneAlertPrintsTheGatewaysAnswerAndRefusesBadNumbers)
{
    const QJsonArray list
        = json(ctl("--json sms pastdue --cutoff 03/10/2026 --limit 1")).value(u"members"_s).toArray();
    ASSERT_EQ(list.size(), 1);
    const QString member = list[0][u"idno"_s].toString();
    struct Case
    {
        QString number;
        bool accepted;
    };
    // Ten digits, twelve digits starting with 63, letters inside, and eleven zeros; each must end
    // with exit code 1 and the same error text.
    for (const Case& c : { Case { u"0919123456"_s, false }, Case { u"639191234567"_s, false },
             Case { u"0919abc4567"_s, false }, Case { u"00000000000"_s, false } }) {
        const CtlRun run = ctl({ u"sms"_s, u"send"_s, member, u"--number"_s, c.number });
        EXPECT_EQ(run.exitCode, 1) << c.number.toStdString();
        EXPECT_TRUE(run.err.contains(u"Invalid Cellphone number. Please enter a valid one."_s))
            << run.err.toStdString();
    }
    // Every bad number was refused without contacting the gateway.
    EXPECT_EQ(gateway->requests().size(), 0);

    // Two scripted answers for the two sends that reach the gateway: "4" for the first, expected
    // to print the daily maximum message, and "0" for the second, expected to succeed.
    gateway->script({ { u"4"_s }, { u"0"_s } });
    const CtlRun refused = ctl({ u"sms"_s, u"send"_s, member });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out.trimmed(), u"Maximum Message per day reached."_s);
    // A refused send leaves the log empty.
    EXPECT_EQ(logRows(), 0);
    const CtlRun sent = ctl({ u"sms"_s, u"send"_s, member, u"--number"_s, u"09991234567"_s, u"--message"_s,
        u"Pay & smile = 100% \"today\",  señora.\nThank you very much."_s });
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    EXPECT_EQ(sent.out.trimmed(),
        u"Success! SMS Message is now on queue and\nwill be sent as soon as possible by Morvane."_s);
    const GatewayRequest last = gateway->requests().last();
    EXPECT_EQ(last.field(u"1"_s), u"09991234567"_s);
    // The text arrives with its double space collapsed and the newline turned into a space, while
    // &, =, %, quotes and ñ pass unchanged.
    EXPECT_EQ(last.field(u"2"_s), u"Pay & smile = 100% \"today\", señora. Thank you very much."_s);
    EXPECT_EQ(logRows(), 1);

    // Without a gateway nothing is sent and the command says so.
    Settings().writeText(u"SMSGateway"_s, u"URL"_s, QString());
    const CtlRun none = ctl({ u"sms"_s, u"send"_s, member });
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(u"SMSGateway/URL"_s)) << none.err.toStdString();
}

// A gateway that stalls, resets the connection or answers garbage: each alert fails with a line that says
// why, nothing is logged as sent (so the next batch still owes the member the alert) and the outbox keeps
// the alert as failed, not as an outcome unknown. A sound answer afterwards sends it once.
TEST_F(SmsCtl, AGatewayThatStallsResetsOrAnswersGarbageLeavesTheAlertUnsentAndSaysWhy)
{
    // A one-second timeout lets the stalling case fail quickly; its error text below names the
    // same second.
    Settings().writeNumber(u"SMSGateway"_s, u"TimeoutSeconds"_s, 1);
    const QJsonArray list
        = json(ctl("--json sms pastdue --cutoff 03/10/2026 --limit 1")).value(u"members"_s).toArray();
    ASSERT_EQ(list.size(), 1);
    const QString member = list[0][u"idno"_s].toString();
    struct Case
    {
        const char* name;
        GatewayAnswer answer;
        QString problem;
    };
    const Case cases[] = {
        { "stalls", { u"0"_s, 200, 3.0 }, u"The SMS gateway did not answer within 1 seconds."_s },
        { "resets", { u""_s, 200, 0, {}, u"reset"_s }, u"The SMS gateway could not be reached: "_s },
        { "sends bytes that are no HTTP", { u""_s, 200, 0, {}, u"garbage"_s },
            u"The SMS gateway could not be reached: "_s },
        { "answers garbage over HTTP", { u"\u0001\u00ff<?php error ?>"_s },
            u"The SMS gateway's answer is not one of its result codes."_s },
        { "fails inside", { u"0"_s, 503 }, u"The SMS gateway answered with HTTP status 503."_s },
    };
    // Running count of gateway requests; each case must add exactly one, so a retry would show as
    // two.
    qsizetype requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gateway->script({ c.answer });
        const CtlRun run = ctl({ u"sms"_s, u"send"_s, member });
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.problem)) << run.err.toStdString();
        EXPECT_EQ(gateway->requests().size(), ++requests) << "sent once, never retried";
        EXPECT_EQ(logRows(), 0);
        Database db(smsDatabase(), Database::Mode::ReadOnly);
        // The outbox keeps one row per attempt; sum(state = 2) counts the rows in state 2, which
        // every failed attempt must be in, per the message below.
        Query q(db, "SELECT count(*), sum(state = 2) FROM smsoutbox");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.integer(0), requests);
        EXPECT_EQ(q.integer(1), requests) << "every attempt is kept as failed";
    }
    // After all failures one sound answer sends the alert once and logs one row.
    gateway->script({ { u"0"_s } });
    const CtlRun sent = ctl({ u"sms"_s, u"send"_s, member });
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    EXPECT_EQ(logRows(), 1);
    EXPECT_EQ(gateway->requests().size(), requests + 1);
}
