// Posting: the commands by level, the message box rules and the signature.
#include "ChatFixture.h"
#include "chat/ChatCommand.h"
#include "chat/ChatText.h"
#include "foundation/Formats.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace drav::chat {
namespace {

using namespace Qt::StringLiterals;
using test::ChatFixture;
using test::row;

// notMarked below compares the first five characters of a message with these strings, so a seeded
// or expected control row is recognised only by this prefix and never by the text after it.
const QString Join = QString::fromUtf16(marker::Join);
const QString Quit = QString::fromUtf16(marker::Quit);
const QString Mess = QString::fromUtf16(marker::Public);
const QString Miss = QString::fromUtf16(marker::PublicWithdrawn);

// Six rows across two days. On 2026-12-12 there are one plain message and two control rows; on
// 2026-12-13 there are one plain message, a withdrawn-public row and a public row. Each clearing
// command below removes a different subset, so every case has rows to keep and rows to drop, and
// /PRINTLOG 3 has a copy of these rows to print.
QList<ChatRow> seedRows()
{
    return {
        row(u"2026-12-12 09:00:00"_s, u"ANA"_s, u"hello from yesterday -SOUTH v5.1"_s),
        row(u"2026-12-12 09:01:00"_s, u"ANA"_s, Join + u"ANA joined the chatroom..."_s),
        row(u"2026-12-12 09:02:00"_s, u"BEN"_s, Quit + u"BEN hide his/her messenger..."_s),
        row(u"2026-12-13 08:00:00"_s, u"BEN"_s, u"good morning -NORTH v5.1"_s),
        row(u"2026-12-13 08:01:00"_s, u"ADMIN"_s, Miss),
        row(u"2026-12-13 08:02:00"_s, u"ADMIN"_s, Mess + u"Old notice"_s),
    };
}

// Picks the branch of the switch in DoesWhatTheLevelAllows. Each branch asserts that the named
// effect happened and that sending, the rows, printing and prompts changed only as that effect
// allows.
enum class Effect {
    Sent, // posted as an ordinary message: to the company, nothing deleted
    Changed, // the chat database changed as the row says
    Printed, // the chat log printed over the named database
    Refused, // a warning, nothing else
};

// One row of the command table: the text CARLA posts, her level and the expected effect. The
// trailing fields have defaults, so Sent and Refused cases can stop after effect. Only the Changed
// branch reads keeps, added, message and publicShown, and only the Printed branch reads
// printedFile.
struct CommandCase
{
    const char* name;
    QString text;
    int level;
    Effect effect;
    // For Changed: which seeded rows stay, and the control row added (empty for none).
    std::function<bool(const ChatRow&)> keeps = {};
    QString added = {};
    // The one prompt the Changed branch expects after the change.
    QString message = {};
    QString printedFile = {}; // relative to Holvard
    // When set, the single value expected in actions.publicChanges: true after /PUBLIC, false
    // after /CLEARPUBLIC. When empty, no change of the public message may be reported.
    std::optional<bool> publicShown = {};
};

bool always(const ChatRow&)
{
    return true;
}

// Each command is tried at a level that allows it and at one that does not, and a refused level is
// not an error: the text goes out as an ordinary message. In this table the clearing and public
// commands change the database only at levels 4 and 5 and are sent as text at levels 1 to 3, while
// /PRINTLOG prints at levels 1 and 2.
QList<CommandCase> commandCases()
{
    // Keeps the rows whose stored date is not day. day is in the toStorageDate form, so
    // notOn("2026-12-12") drops the three rows seeded at 09:00, 09:01 and 09:02 that day and keeps
    // the other three.
    auto notOn = [](const QString& day) {
        return [day](const ChatRow& r) { return toStorageDate(r.datez.date()) != day; };
    };
    // Keeps the rows whose first five characters are not one of marks. With Join and Quit it drops
    // the second and third seeded rows; with Mess it drops only the "Old notice" row.
    auto notMarked = [](const QStringList& marks) {
        return [marks](const ChatRow& r) { return !marks.contains(r.messagez.left(5)); };
    };
    // /CLEARDATE 02/30/2016 names no real day, so even level 5 sends it as text. /PUBLIC drops the
    // withdrawn-public row, keeps the old public row and appends the new one, while /CLEARPUBLIC
    // drops the public row and appends a withdrawn-public row. /PRINTLOG 10 is refused because
    // ChatBack holds only chatter03.mdb, and /PRINTLOG 11 is sent as text.
    return {
        { "clear_by_supervisor", u"/CLEAR"_s, 4, Effect::Changed, [](const ChatRow&) { return false; }, {},
            u"Chatroom sucessfully cleared."_s },
        { "clear_in_lower_case_by_developer", u"/clear"_s, 5, Effect::Changed,
            [](const ChatRow&) { return false; }, {}, u"Chatroom sucessfully cleared."_s },
        { "clear_by_encoder_is_a_message", u"/CLEAR"_s, 3, Effect::Sent },
        { "clearrem_by_supervisor", u"/CLEARREM"_s, 4, Effect::Changed, notMarked({ Join, Quit }), {},
            u"Chatroom sucessfully cleared of remarks."_s },
        { "clearrem_by_viewer_is_a_message", u"/clearrem"_s, 2, Effect::Sent },
        { "cleardate_by_supervisor", u"/CLEARDATE 12/12/2026"_s, 4, Effect::Changed, notOn(u"2026-12-12"_s),
            {}, u"Chatroom December 12, 2026 sucessfully cleared."_s },
        { "cleardate_any_case", u"/ClearDate 12/13/2026"_s, 5, Effect::Changed, notOn(u"2026-12-13"_s), {},
            u"Chatroom December 13, 2026 sucessfully cleared."_s },
        { "cleardate_by_encoder_is_a_message", u"/CLEARDATE 12/12/2026"_s, 3, Effect::Sent },
        { "cleardate_without_a_real_date_is_a_message", u"/CLEARDATE 02/30/2016"_s, 5, Effect::Sent },
        { "public_by_supervisor", u"/PUBLIC Stocktaking on Friday"_s, 4, Effect::Changed, notMarked({ Miss }),
            Mess + u"Stocktaking on Friday"_s, u"Public message successfully posted."_s, {}, true },
        { "public_by_encoder_is_a_message", u"/PUBLIC Stocktaking"_s, 3, Effect::Sent },
        { "clearpublic_by_supervisor", u"/CLEARPUBLIC"_s, 5, Effect::Changed, notMarked({ Mess }), Miss,
            u"Public message successfully cleared."_s, {}, false },
        { "clearpublic_by_viewer_is_a_message", u"/CLEARPUBLIC"_s, 1, Effect::Sent },
        { "printlog_by_anyone", u"/printlog"_s, 1, Effect::Printed, always, {}, {}, u"chatter.mdb"_s },
        { "printlog_archive_by_anyone", u"/PRINTLOG 3"_s, 2, Effect::Printed, always, {}, {},
            u"ChatBack/chatter03.mdb"_s },
        { "printlog_missing_archive", u"/PRINTLOG 10"_s, 3, Effect::Refused },
        { "printlog_beyond_ten_is_a_message", u"/PRINTLOG 11"_s, 5, Effect::Sent },
        { "payroll_not_set_up", u"/PAYROLL"_s, 1, Effect::Refused },
    };
}

class CommandTest : public ::testing::TestWithParam<CommandCase>
{
};

TEST_P(CommandTest, DoesWhatTheLevelAllows)
{
    const CommandCase& c = GetParam();
    ChatFixture f;
    const QList<ChatRow> seeded = f.seed(seedRows());
    // Makes archive 3 exist as a copy of the seeded database, so /PRINTLOG 3 has a file to print
    // and /PRINTLOG 10 has none.
    QDir().mkpath(f.holvard + u"/ChatBack"_s);
    QFile::copy(f.chatDatabase, f.holvard + u"/ChatBack/chatter03.mdb"_s);

    ChatPoster poster = f.poster(f.context(u"CARLA"_s, c.level));
    // The text goes through prepareMessage first, as the expected sent text below does, so both
    // sides compare the prepared form.
    const PostOutcome outcome = poster.PostMes(prepareMessage(c.text));

    const QList<ChatRow> after = f.rows();
    switch (c.effect) {
    // A command the level may not use is posted like any text. That means one message holding the
    // prepared text followed by the branch signature, the rows unchanged, and the sent
    // confirmation as the only prompt.
    case Effect::Sent:
        ASSERT_EQ(f.sender.sent.size(), 1);
        EXPECT_EQ(f.sender.sent[0].messagez, prepareMessage(c.text) + u" -NORTH v5.1"_s);
        EXPECT_EQ(after.size(), seeded.size());
        EXPECT_EQ(outcome.result, PostResult::Sent);
        EXPECT_EQ(f.prompter.shown, QStringList { sentMessage() });
        break;
    case Effect::Changed: {
        EXPECT_TRUE(f.sender.sent.isEmpty());
        QStringList expected;
        // The expected list is the seeded rows that keeps accepts, in seeded order, followed by
        // the added control row. This checks the order of what remains as well as its content.
        for (const ChatRow& r : seeded) {
            if (c.keeps(r))
                expected << r.messagez;
        }
        if (!c.added.isEmpty())
            expected << c.added;
        QStringList actual;
        for (const ChatRow& r : after)
            actual << r.messagez;
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(f.prompter.shown, QStringList { c.message });
        // publicShown separates the two public commands, which report a change of the public
        // message, from the clearing commands, which must report none.
        if (c.publicShown)
            EXPECT_EQ(f.actions.publicChanges, QList<bool> { *c.publicShown });
        else
            EXPECT_TRUE(f.actions.publicChanges.isEmpty());
        break;
    }
    case Effect::Printed:
        // Printing goes to the named database under Holvard, e.g. Holvard/ChatBack/chatter03.mdb
        // for /PRINTLOG 3. Nothing is sent and no row is added or removed.
        EXPECT_EQ(f.actions.printed, QStringList { f.holvard + u'/' + c.printedFile });
        EXPECT_TRUE(f.sender.sent.isEmpty());
        EXPECT_EQ(after.size(), seeded.size());
        break;
    case Effect::Refused:
        // A refusal is one warning and no other effect: no send, no print, no started program and
        // no change to the rows.
        EXPECT_EQ(outcome.result, PostResult::Refused);
        EXPECT_EQ(f.prompter.shown.size(), 1);
        EXPECT_TRUE(f.sender.sent.isEmpty());
        EXPECT_TRUE(f.actions.printed.isEmpty());
        EXPECT_TRUE(f.started.isEmpty());
        EXPECT_EQ(after.size(), seeded.size());
        break;
    }
}

// The case name becomes the test name, so each name must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(ByLevel, CommandTest, ::testing::ValuesIn(commandCases()),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// /PUBLIC also writes the text after the command word, and only that text, to textmorvane.txt in
// Holvard.
TEST(PostMesTest, PublicMessageGoesToTheMainScreenFile)
{
    ChatFixture f;
    ChatPoster poster = f.poster(f.context(u"BOSS"_s, 4));
    poster.PostMes(u"/PUBLIC Inventory count at 5 PM"_s);
    QFile file(f.holvard + u"/textmorvane.txt"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), u"Inventory count at 5 PM"_s);
}

// With the online flag set, the post is stored rather than sent. The stored text shows runs of
// spaces collapsed, the ends trimmed, the '|' removed and each apostrophe turned into a backtick,
// followed by the online signature " -v5.1". The row carries the poster's name and the fixture
// clock's time.
TEST(PostMesTest, ApostropheReachesTheDatabaseAsBacktick)
{
    ChatFixture f;
    ChatPoster poster = f.poster(f.context(u"ANA"_s, 3, true));
    const PostOutcome outcome = poster.PostMes(prepareMessage(u"  it's  the | boss's   day  "_s));
    EXPECT_EQ(outcome.result, PostResult::Stored);
    const QList<ChatRow> rows = f.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].messagez, u"it`s the boss`s day -v5.1"_s);
    EXPECT_EQ(rows[0].userz, u"ANA"_s);
    EXPECT_EQ(rows[0].datez, f.clock.now());
}

struct CutCase
{
    const char* name;
    bool online;
    int length;
};

class CutTest : public ::testing::TestWithParam<CutCase>
{
};

// The text is cut to the limit before the signature is added, so the signature stays whole. For
// example, 10000 letters on a branch give the first BranchTextLimit letters plus " -NORTH v5.1",
// while 12 letters pass unchanged.
TEST_P(CutTest, TextIsCutBeforeTheSignature)
{
    const CutCase& c = GetParam();
    ChatFixture f;
    QString text;
    // Letters a to z repeat, so a cut one place off changes the final letter and fails the
    // comparison.
    for (int i = 0; i < c.length; ++i)
        text.append(QChar(u'a' + i % 26));
    ChatPoster poster = f.poster(f.context(u"ANA"_s, 3, c.online));
    poster.PostMes(prepareMessage(text));
    const int limit = c.online ? OnlineTextLimit : BranchTextLimit;
    const QString signature = c.online ? u" -v5.1"_s : u" -NORTH v5.1"_s;
    // Online posts are read from the database and branch posts from the sent list. value(0) yields
    // an empty row when nothing was posted, so a missing post fails the comparison instead of
    // indexing out of range.
    const QString stored = c.online ? f.rows().value(0).messagez : f.sender.sent.value(0).messagez;
    EXPECT_EQ(stored, text.left(limit) + signature);
    EXPECT_EQ(stored.size(), std::min(c.length, limit) + signature.size());
}

// The lengths sit on both sides of the limits: 12, 230 and 231 on a branch, 241 online, and 10000
// for each.
INSTANTIATE_TEST_SUITE_P(Lengths, CutTest,
    ::testing::Values(CutCase { "branch_short", false, 12 }, CutCase { "branch_at_limit", false, 230 },
        CutCase { "branch_one_over", false, 231 }, CutCase { "branch_ten_thousand", false, 10000 },
        CutCase { "online_one_over", true, 241 }, CutCase { "online_ten_thousand", true, 10000 }),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// When the company cannot be reached the message is lost. The result is SendFailed, the one prompt
// is the send-failed warning, and nothing is written to the chat database.
TEST(PostMesTest, UnreachableCompanyLosesTheMessageWithTheWarning)
{
    ChatFixture f;
    f.sender.reachable = false;
    ChatPoster poster = f.poster(f.context(u"ANA"_s, 3));
    const PostOutcome outcome = poster.PostMes(u"anyone there?"_s);
    EXPECT_EQ(outcome.result, PostResult::SendFailed);
    EXPECT_EQ(f.prompter.shown, QStringList { sendFailedMessage() });
    EXPECT_TRUE(f.rows().isEmpty());
}

// In online mode a join adds its user once, so ana's second join leaves two names, kept in order
// of first joining. hideText leaves the list alone and leftText removes the user. Each of the five
// control posts is still stored as a row, the leave last.
TEST(PostMesTest, JoinAndLeaveKeepTheOnlineListInOnlineMode)
{
    ChatFixture f;
    ChatPoster ana = f.poster(f.context(u"ana"_s, 3, true));
    ChatPoster ben = f.poster(f.context(u"BEN"_s, 3, true));
    ana.PostMes(joinText(u"ana"_s));
    ben.PostMes(joinText(u"BEN"_s));
    ana.PostMes(joinText(u"ana"_s));
    EXPECT_EQ(f.online(), (QStringList { u"ana"_s, u"BEN"_s }));
    ana.PostMes(hideText(u"ana"_s)); // hiding the pane is no leaving
    EXPECT_EQ(f.online(), (QStringList { u"ana"_s, u"BEN"_s }));
    ana.PostMes(leftText(u"ana"_s));
    EXPECT_EQ(f.online(), QStringList { u"BEN"_s });
    EXPECT_EQ(f.rows().size(), 5);
    EXPECT_EQ(f.rows().last().messagez, leftText(u"ana"_s));
}

// Without the online flag, the same three control texts return NotStored and reach neither the
// company, the rows nor the online list.
TEST(PostMesTest, BranchNeverSendsControlRows)
{
    ChatFixture f;
    ChatPoster poster = f.poster(f.context(u"ANA"_s, 3));
    for (const QString& text : { joinText(u"ANA"_s), hideText(u"ANA"_s), leftText(u"ANA"_s) })
        EXPECT_EQ(poster.PostMes(text).result, PostResult::NotStored);
    EXPECT_TRUE(f.sender.sent.isEmpty());
    EXPECT_TRUE(f.rows().isEmpty());
    EXPECT_TRUE(f.online().isEmpty());
}

// The Program setting names a file under root/Systems, and that full path is what gets started.
// The passphrase, shell characters included, must arrive as a single argument, with the pair
// recorded in started. The last check keeps the passphrase among the secret keys.
TEST(PostMesTest, PayrollStartsTheConfiguredProgramWithItsPassphraseAndNoShell)
{
    ChatFixture f;
    const QString program = f.env.path(u"root/Systems/payroll"_s);
    // A minimal script with owner-only permissions, enough for the file to exist and be
    // executable.
    drav::test::writeFile(program, "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    f.settings.writeText(u"Payroll"_s, u"Program"_s, u"payroll"_s);
    f.settings.writeText(u"Payroll"_s, u"Passphrase"_s, u"abc; rm -rf x"_s);
    ChatPoster poster = f.poster(f.context(u"ANA"_s, 1));
    const PostOutcome outcome = poster.PostMes(u"/payroll"_s);
    EXPECT_EQ(outcome.result, PostResult::CommandDone);
    ASSERT_EQ(f.started.size(), 1);
    EXPECT_EQ(f.started[0].first, program);
    // The pass phrase is one argument as it stands: nothing interprets it.
    EXPECT_EQ(f.started[0].second, QStringList { u"abc; rm -rf x"_s });
    EXPECT_TRUE(Settings::isSecretKey(u"Payroll"_s, u"Passphrase"_s));
}

// With the chat database removed, a command that changes it fails with exactly one prompt: the
// fixed prefix followed by the reason.
TEST(PostMesTest, MissingChatDatabaseIsOneClearMessage)
{
    ChatFixture f;
    QFile::remove(f.chatDatabase);
    ChatPoster poster = f.poster(f.context(u"BOSS"_s, 5));
    const PostOutcome outcome = poster.PostMes(u"/CLEAR"_s);
    EXPECT_EQ(outcome.result, PostResult::Failed);
    ASSERT_EQ(f.prompter.shown.size(), 1);
    EXPECT_TRUE(f.prompter.shown[0].startsWith(u"The chat room cannot be changed now: "_s));
}

} // namespace
} // namespace drav::chat
