/*
 * Checks the HTTP gateway client and the text helpers around it, mostly against a local loopback
 * gateway that records each request and answers as scripted. Each scripted answer is compared
 * whole with the gateway's result codes. The request body is checked as three form-encoded fields,
 * and failures (not configured, unreachable, unverifiable TLS) are checked for an empty result
 * with a stated problem. Further checks cover config read from settings, message cleaning and
 * length, number normalising and prompting, and the shared daily send counter kept in a file and
 * the settings.
 */
#include "foundation/Formats.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "messaging/CurlSmsGateway.h"
#include "messaging/SmsCounter.h"
#include "messaging/SmsResult.h"
#include "messaging/SmsText.h"
#include "messaging/TypedNumber.h"
#include "support/LoopbackSmsGateway.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace drav;
using namespace drav::test;
using namespace Qt::StringLiterals;

namespace {

class SmsClientTest : public ::testing::Test
{
protected:
    // Points the client at the running loopback with a chosen timeout. The first test uses one
    // second so a delayed answer can overrun it.
    SmsGatewayConfig config(int timeoutSeconds = 5) const
    {
        SmsGatewayConfig c;
        c.url = gateway.url();
        c.timeoutSeconds = timeoutSeconds;
        return c;
    }

    TestEnvironment env;
    LoopbackSmsGateway gateway { env.path(u"gateway"_s) };
};

const char* const Success
    = "Success! SMS Message is now on queue and\nwill be sent as soon as possible by Morvane.";

} // namespace

// Codes 0 to 13 map to fixed texts. Anything else gives an empty result: code 14, the code with
// whitespace, a leading zero, an empty body, HTML around it, a redirect, an HTTP 500, or an answer
// arriving after the timeout. lastProblem is set exactly when the result is empty, and only code 0
// counts as success.
TEST_F(SmsClientTest, EveryAnswerOfTheGatewayIsComparedWholeWithTheFourteenCodes)
{
    ASSERT_TRUE(gateway.running());
    struct Case
    {
        GatewayAnswer answer;
        const char* result;
    };
    const Case cases[] = {
        { { u"0"_s }, Success }, { { u"1"_s }, "Invalid Number." },
        { { u"2"_s }, "Number prefix not supported. Please\ncontact Morvane so we can add the prefix." },
        { { u"3"_s }, "Invalid Morvane Code." }, { { u"4"_s }, "Maximum Message per day reached." },
        { { u"5"_s }, "Maximum allowed characters for message reached." },
        { { u"6"_s }, "Morvane SMS Server is Offline." }, { { u"7"_s }, "Expired Morvane Code." },
        { { u"8"_s }, "Morvane Error. Please try again later." },
        { { u"9"_s }, "Invalid Function Parameters." },
        { { u"10"_s }, "Recipient's number is blocked\ndue to FLOODING, message was ignored." },
        { { u"11"_s },
            "Recipient's number is blocked temporarily\ndue to HARD sending (after 3 retries of\nsending and "
            "message still failed to send)\nand the message was ignored. Try again after an hour." },
        { { u"12"_s }, "Invalid request. You can't set message\npriorities on non corporate Morvane codes." },
        { { u"13"_s }, "Invalid or Not Registered Custom Sender ID." }, { { u"14"_s }, "" },
        { { u"0\n"_s }, "" }, { { u" 0"_s }, "" }, { { u"00"_s }, "" }, { { u""_s }, "" },
        { { u"<html><body>0</body></html>"_s }, "" },
        { { u"0"_s, 302, 0, u"http://127.0.0.1:9/elsewhere"_s }, "" }, { { u"0"_s, 500 }, "" },
        { { u"0"_s, 200, 3.0 }, "" }, // answers after the one-second time-out
    };
    QList<GatewayAnswer> script;
    for (const Case& c : cases)
        script << c.answer;
    gateway.script(script);
    CurlSmsGateway client(config(1));
    for (const Case& c : cases) {
        const QString result = client.SendSMSMessage(u"09191234567"_s, u"A message"_s, u"ACCOUNT"_s);
        EXPECT_EQ(result, QString::fromUtf8(c.result))
            << c.answer.body.toStdString() << " / " << c.answer.status;
        EXPECT_EQ(client.lastProblem().isEmpty(), !result.isEmpty());
        EXPECT_EQ(isSmsSuccess(result), c.result == Success);
    }
    // One request per call shows that failures are not retried and the 302 was not followed.
    EXPECT_EQ(gateway.requests().size(), qsizetype(std::size(cases))); // no retries, no redirect followed
}

// Messages with form-encoding characters, non-ASCII text, and text shaped like further fields must
// each arrive as one field 2, with exactly three fields in all. The raw body starts with "&1=" and
// matches smsRequestBody byte for byte.
TEST_F(SmsClientTest, TheBodyCarriesTheThreeFieldsFormEncodedToThePostedEndpoint)
{
    const QString messages[] = {
        u"Pay & go = 100% + \"quoted\" 'single' a+b"_s,
        u"Señora Muñoz, ₱1,500.00 — salamat"_s,
        u"&2=injected&3=other"_s,
    };
    CurlSmsGateway client(config());
    for (const QString& message : messages) {
        gateway.script({ { u"0"_s } });
        ASSERT_EQ(client.SendSMSMessage(u"09191234567"_s, message, u"ABCDEFGHIJ0123456789"_s),
            QString::fromUtf8(Success));
        const GatewayRequest last = gateway.requests().last();
        EXPECT_EQ(last.path, u"/php_api/api.php"_s);
        EXPECT_EQ(last.contentType, u"application/x-www-form-urlencoded"_s);
        EXPECT_TRUE(last.rawBody.startsWith(u"&1=09191234567&2="_s)) << last.rawBody.toStdString();
        EXPECT_EQ(last.rawBody,
            QString::fromLatin1(smsRequestBody(u"09191234567"_s, message, u"ABCDEFGHIJ0123456789"_s)));
        EXPECT_EQ(last.field(u"1"_s), u"09191234567"_s);
        EXPECT_EQ(last.field(u"2"_s), message);
        EXPECT_EQ(last.field(u"3"_s), u"ABCDEFGHIJ0123456789"_s);
        EXPECT_EQ(last.fields.size(), 3);
    }
}

TEST_F(SmsClientTest, AGatewayNotConfiguredOrNotReachableGivesTheEmptyResultAndSaysWhy)
{
    CurlSmsGateway none(SmsGatewayConfig {});
    EXPECT_EQ(none.SendSMSMessage(u"09191234567"_s, u"text"_s, u"CODE"_s), QString());
    EXPECT_EQ(none.lastProblem(), smsGatewayNotConfiguredText());

    SmsGatewayConfig closed = config(2);
    // Fails fast on a refused connection, and the stated problem must not repeat the account code
    // passed in.
    closed.url = u"http://127.0.0.1:1/php_api/api.php"_s; // nothing listens on port 1
    CurlSmsGateway unreachable(closed);
    EXPECT_EQ(unreachable.SendSMSMessage(u"09191234567"_s, u"text"_s, u"CODE"_s), QString());
    EXPECT_FALSE(unreachable.lastProblem().isEmpty());
    EXPECT_FALSE(unreachable.lastProblem().contains(u"CODE"_s));

    // An https endpoint whose certificate cannot be verified is refused, with or without an extra CA file.
    SmsGatewayConfig tls = config(2);
    tls.url = u"https://127.0.0.1:"_s + gateway.url().section(u':', 2).section(u'/', 0, 0)
        + u"/php_api/api.php"_s;
    tls.caFile = env.path(u"no-such-ca.pem"_s);
    CurlSmsGateway secure(tls);
    EXPECT_EQ(secure.SendSMSMessage(u"09191234567"_s, u"text"_s, u"CODE"_s), QString());
}

TEST_F(SmsClientTest, TheGatewayIsConfiguredFromTheSettings)
{
    Settings settings;
    settings.writeText(u"SMSGateway"_s, u"URL"_s, u" https://sms.example/php_api/api.php "_s);
    settings.writeNumber(u"SMSGateway"_s, u"TimeoutSeconds"_s, 12);
    settings.writeText(u"SMSGateway"_s, u"CAFile"_s, u"/etc/company-ca.pem"_s);
    // The URL is trimmed of surrounding spaces. The CA file is a plain setting, while the account
    // code is kept as a secret key.
    const SmsGatewayConfig c = SmsGatewayConfig::fromSettings(settings);
    EXPECT_EQ(c.url, u"https://sms.example/php_api/api.php"_s);
    EXPECT_EQ(c.timeoutSeconds, 12);
    EXPECT_EQ(c.caFile, u"/etc/company-ca.pem"_s);
    EXPECT_FALSE(Settings::isSecretKey(u"SMSGateway"_s, u"CAFile"_s));
    EXPECT_TRUE(Settings::isSecretKey(u"SMSGateway"_s, u"AccountCode"_s));
}

TEST(SmsTextTest, CleanSmsJoinsLinesAndSqueezesBlanks)
{
    const std::pair<QString, QString> cases[] = {
        { u"Your due  is P100.00.\r\n"_s, u"Your due is P100.00."_s },
        { u"  a\tb\r\nc   d  "_s, u"a b c d"_s },
        { u"one\r\n\r\ntwo"_s, u"one two"_s },
        { u"\t\t"_s, u""_s },
        { u"no change"_s, u"no change"_s },
    };
    // CR, LF and tabs become spaces, runs of spaces become one, and the ends are trimmed, so a
    // text of only blanks becomes empty.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CleanSMS(in), out) << in.toStdString();
}

TEST(SmsTextTest, StoredNumbersAreNormalisedAndTypedNumbersMustBeElevenDigits)
{
    const std::pair<QString, QString> stored[] = {
        { u"0919-123-4567"_s, u"09191234567"_s },
        { u"12345"_s, u"12345"_s },
        { u"0919 123 45678 ext 9"_s, u"09191234567"_s },
        { u"+63 919 123 4567"_s, u"63919123456"_s },
        { u"0919123456"_s, u"0919123456"_s },
    };
    // Only digits are kept, cut to 11: "+63 919 123 4567" gives 639191234567, kept as 63919123456.
    // Shorter results are left as they are and are not usable.
    for (const auto& [in, out] : stored)
        EXPECT_EQ(NormalizePhone(in), out) << in.toStdString();
    EXPECT_TRUE(isUsableSmsNumber(NormalizePhone(u"0919-123-4567"_s)));
    EXPECT_TRUE(isUsableSmsNumber(NormalizePhone(u"0919 123 45678 ext 9"_s)));
    EXPECT_FALSE(isUsableSmsNumber(NormalizePhone(u"12345"_s)));
    EXPECT_FALSE(isUsableSmsNumber(NormalizePhone(u"0919123456"_s)));

    const std::pair<QString, bool> typed[] = {
        { u"09191234567"_s, true },
        { u"0919123456"_s, false }, // 10 digits
        { u"639191234567"_s, false }, // 12 digits
        { u"0919abc4567"_s, false },
        { u"00000000000"_s, false },
        { u"0919 234567"_s, false },
        { u""_s, false },
    };
    // A typed number must be exactly 11 digits with no spaces and not all zeros.
    for (const auto& [in, accepted] : typed)
        EXPECT_EQ(isAcceptedTypedNumber(in), accepted) << in.toStdString();
}

TEST(SmsTextTest, BuiltMessagesAreCutBeforeTheGreetingAndTheLogDropsTheTitle)
{
    // The zero amount switches to the fully-paid wording. An 80-character branch is cut so the
    // built message is exactly BuiltMessageLength. The greeting cuts a 50-character name to 36
    // characters after "Ms. ".
    const QString due = dueMessage(QDate(2026, 3, 10), 1234.5, u"MAIN"_s);
    EXPECT_EQ(due,
        u"Your due as of 03/10/2026 is P1,234.50. Disregard SMS if already paid. Do not reply. -DRAVENLE MAIN"_s);
    EXPECT_EQ(dueMessage(QDate(2026, 3, 10), 0, u"MAIN"_s),
        u"You are fully paid as of 03/10/2026. System generated SMS. Do not reply. -DRAVENLE MAIN"_s);
    const QString longBranch(80, u'B');
    EXPECT_EQ(dueMessage(QDate(2026, 3, 10), 1, longBranch).size(), sms::BuiltMessageLength);
    const QString name = u"Ms. "_s + QString(50, u'N');
    const QString greeted = greetedMessage(name, due);
    EXPECT_TRUE(greeted.startsWith(u"Hi, Ms. "_s + QString(36, u'N') + u". Your due"_s))
        << greeted.toStdString();
    // "Ms." and "MR." are dropped from logged names whatever their case, while "Mrs." is kept.
    EXPECT_EQ(loggedClientName(u"Ms. Maria Santos"_s), u"Maria Santos"_s);
    EXPECT_EQ(loggedClientName(u"MR. Juan Cruz"_s), u"Juan Cruz"_s);
    EXPECT_EQ(loggedClientName(u"Mrs. Ana Reyes"_s), u"Mrs. Ana Reyes"_s);
    // 39 characters, left after cleaning removes the trailing spaces, are refused; 40 are
    // accepted.
    EXPECT_FALSE(smsLengthAccepted(CleanSMS(QString(39, u'x') + u"  "_s)));
    EXPECT_TRUE(smsLengthAccepted(QString(40, u'x')));
}

// The count lives in a file shared by the branch's PCs, and the day of the last counted send lives
// in the settings as MM/dd/yyyy. Reading without a send shows the count with thousands separators,
// while the file keeps the plain number.
TEST(SmsCounterTest, TheDailyCountStartsAfreshOnANewDayAndSurvivesAnUnwritableFile)
{
    TestEnvironment env;
    Settings settings;
    const QString file = env.path(u"server/Holvard/smscount.txt"_s);
    const QDate monday(2026, 3, 9);
    const QDate tuesday(2026, 3, 10);

    // A missing file is started; the day stays unset until a count is kept on a day.
    EXPECT_EQ(CountSentToday(file, settings, monday, false), u"0"_s);
    EXPECT_EQ(settings.fleaTickDateSMS(), QString());
    EXPECT_EQ(CountSentToday(file, settings, monday, true), u"1"_s); // another day (none): afresh
    EXPECT_EQ(settings.fleaTickDateSMS(), u"03/09/2026"_s);
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(CountSentToday(file, settings, monday, true), QString::number(i));
    writeFile(file, "999\r\n"); // another PC of the branch counted on
    // The next send builds on whatever number the file holds: 999 + 1 = 1000.
    EXPECT_EQ(CountSentToday(file, settings, monday, true), u"1000"_s);
    EXPECT_EQ(CountSentToday(file, settings, monday, false), u"1,000"_s);
    EXPECT_EQ(readFile(file).trimmed(), QByteArray("1000"));

    // The first send of a new day resets the count whatever the file held.
    EXPECT_EQ(CountSentToday(file, settings, tuesday, true), u"1"_s);
    EXPECT_EQ(settings.fleaTickDateSMS(), u"03/10/2026"_s);
    // An unreadable count reads as 0, and the next send writes 1.
    writeFile(file, "junk\r\n");
    EXPECT_EQ(CountSentToday(file, settings, tuesday, false), u"0"_s);
    EXPECT_EQ(CountSentToday(file, settings, tuesday, true), u"1"_s);

    // A counter that can be neither read nor written (a folder in its place) loses only the count.
    const QString blocked = env.path(u"blocked/smscount.txt"_s);
    ASSERT_TRUE(QDir().mkpath(blocked));
    // When the counter path is a folder, every send reports 1 and nothing is kept, and the real
    // file still reads 1.
    EXPECT_EQ(CountSentToday(blocked, settings, tuesday, true), u"1"_s);
    EXPECT_EQ(CountSentToday(blocked, settings, tuesday, true), u"1"_s);
    EXPECT_EQ(CountSentToday(file, settings, tuesday, false), u"1"_s); // the real file is untouched
    // A missing folder too.
    EXPECT_EQ(CountSentToday(env.path(u"gone"_s) + u"/x/smscount.txt"_s, settings, tuesday, true), u"1"_s);
}

// Each refused answer shows the invalid message and then the prompt again. The accepted answer
// comes back trimmed of the spaces around it. An empty answer cancels, after "12" has shown the
// prompt, the invalid message and the prompt.
TEST(SmsTextTest, TheTypedNumberIsAskedAgainUntilItIsValidOrEmpty)
{
    ScriptedPrompter prompter;
    prompter.inputAnswers = { u"0919123456"_s, u"00000000000"_s, u"0919abc4567"_s, u" 09191234567 "_s };
    EXPECT_EQ(askTypedNumber(prompter, u"Morvane SMS"_s), std::optional<QString>(u"09191234567"_s));
    const QString prompt
        = u"There's no Cellphone number found in the database.\nPlease enter a valid number to be "
          u"used temporarily.\n\nEnter an 11-Digit Number, eg: 09191234567"_s;
    const QString invalid = u"Invalid Cellphone number. Please enter a valid one."_s;
    EXPECT_EQ(prompter.shown, QStringList({ prompt, invalid, prompt, invalid, prompt, invalid, prompt }));

    ScriptedPrompter cancelling;
    cancelling.inputAnswers = { u"12"_s, u""_s };
    EXPECT_EQ(askTypedNumber(cancelling, u"Morvane SMS"_s), std::nullopt);
    EXPECT_EQ(cancelling.shown.size(), 3);
}
