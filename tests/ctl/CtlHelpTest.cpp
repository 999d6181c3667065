// dravctl's help and the quiet start of a run without a login session, through the built program.
#include "ctl/CtlCommand.h"
#include "support/CtlProcess.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace drav;

namespace {

using test::CtlRun;

// The option as a word of its own: "--credit" is not found inside "--credit-min".
bool mentions(const QString& text, const QString& option)
{
    // escape keeps the option's characters literal. The lookbehind and lookahead reject a word
    // character or hyphen on either side, which is what stops a match inside a longer option.
    const QRegularExpression word(
        QStringLiteral("(?<![\\w-])") + QRegularExpression::escape(option) + QStringLiteral("(?![\\w-])"));
    return word.match(text).hasMatch();
}

// Options every command accepts; each command's help output must mention all of them.
const QStringList GlobalOptions = { QStringLiteral("--server"), QStringLiteral("--branch"),
    QStringLiteral("--year"), QStringLiteral("--user"), QStringLiteral("--today"), QStringLiteral("--online"),
    QStringLiteral("--yes"), QStringLiteral("--json") };

struct HelpCase
{
    QStringList args;
    const char* expected; // a text of the help printed
};

} // namespace

// Each form must exit 0, print the expected text and the shared options block on stdout, and print
// nothing on stderr. This includes --json before --help and a --server that does not exist, so
// help needs no server folder.
TEST(DravctlHelp, EveryFormOfAskingPrintsTheHelpAndSucceeds)
{
    test::TestEnvironment env;
    const HelpCase cases[] = {
        { { QStringLiteral("--help") }, "Commands:" },
        { { QStringLiteral("-h") }, "Commands:" },
        { { QStringLiteral("help") }, "Commands:" },
        { { QStringLiteral("--json"), QStringLiteral("--help") }, "Commands:" },
        { { QStringLiteral("help"), QStringLiteral("doc") }, "doc add tra --date DATE" },
        { { QStringLiteral("doc"), QStringLiteral("--help") }, "doc add tra --date DATE" },
        { { QStringLiteral("--help"), QStringLiteral("doc") }, "doc add tra --date DATE" },
        { { QStringLiteral("doc"), QStringLiteral("add"), QStringLiteral("-h") }, "doc add tra --date DATE" },
        { { QStringLiteral("--server"), QStringLiteral("/nowhere"), QStringLiteral("pay"),
              QStringLiteral("--help") },
            "pay IDNO --amount A" },
        { { QStringLiteral("help"), QStringLiteral("init") }, "--supervisor-code CODE" },
    };
    for (const HelpCase& c : cases) {
        // Labels any failure inside the loop with the arguments that caused it.
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CtlRun run = test::runDravctl(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QLatin1String(c.expected))) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QLatin1String("--server DIR"))) << "the options every command takes";
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

// Both orders of naming an unknown command give exit code 2 and name the command on stderr.
TEST(DravctlHelp, HelpOfAnUnknownCommandIsAUsageError)
{
    test::TestEnvironment env;
    for (const QStringList& args : { QStringList { QStringLiteral("help"), QStringLiteral("frobnicate") },
             QStringList { QStringLiteral("frobnicate"), QStringLiteral("--help") } }) {
        const CtlRun run = test::runDravctl(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String("unknown command frobnicate"))) << run.err.toStdString();
    }
}

// An unknown option exits 2, names the option, and points at the help of the command it was given
// to.
TEST(DravctlHelp, AMistakeInACommandPointsAtThatCommandsHelp)
{
    test::TestEnvironment env;
    const CtlRun run = test::runDravctl({ QStringLiteral("doc"), QStringLiteral("--bogus") });
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QLatin1String("unknown option --bogus")));
    EXPECT_TRUE(run.err.contains(QLatin1String("Run 'dravctl help doc' for its options.")))
        << run.err.toStdString();
}

// The command table is the one the program parses with, so an option added without a word in the help
// fails here.
TEST(DravctlHelp, EachCommandsHelpListsEveryOptionItTakes)
{
    test::TestEnvironment env;
    const QList<ctl::Command> commands = ctl::commandList();
    // Stops an empty or shrunken table from passing the loop without checking anything.
    ASSERT_GT(commands.size(), 15);
    const CtlRun overview = test::runDravctl({ QStringLiteral("help") });
    for (const ctl::Command& command : commands) {
        SCOPED_TRACE(command.name.toStdString());
        // The overview lists each command indented by two spaces.
        EXPECT_TRUE(overview.out.contains(QStringLiteral("  ") + command.name))
            << "missing from the overview";
        const CtlRun run = test::runDravctl({ QStringLiteral("help"), command.name });
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The usage text is checked against the command's own option lists, and the shared options
        // against the whole help output.
        EXPECT_TRUE(run.out.contains(command.usage));
        for (const QString& option : command.valueOptions + command.flagOptions)
            EXPECT_TRUE(mentions(command.usage, option)) << option.toStdString() << " is not in the usage";
        for (const QString& option : GlobalOptions)
            EXPECT_TRUE(mentions(run.out, option)) << option.toStdString();
    }
}

// cron, ssh and CI runs have no XDG_RUNTIME_DIR; the program makes a private one and Qt stays quiet.
TEST(DravctlRuntimeFolder, ARunWithoutALoginSessionPrintsNoWarningAndUsesAnOwnerOnlyFolder)
{
    test::TestEnvironment env;
    const QString temp = env.path(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    // An empty XDG_RUNTIME_DIR stands for no login session. TMPDIR points inside the test
    // environment, so the folder the program makes can be found and checked below.
    const QMap<QString, QString> noSession { { QStringLiteral("XDG_RUNTIME_DIR"), QString() },
        { QStringLiteral("TMPDIR"), temp } };
    for (const QStringList& args : { QStringList { QStringLiteral("version") },
             QStringList { QStringLiteral("settings"), QStringLiteral("list") } }) {
        const CtlRun run = test::runDravctl(args, noSession);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QLatin1String("XDG_RUNTIME_DIR"))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QLatin1String("QStandardPaths"))) << run.err.toStdString();
    }
    // The folder name carries the effective user id, so each user on the host gets a folder of
    // their own.
    const QString folder = temp + QStringLiteral("/dravenle-runtime-%1").arg(::geteuid());
    struct stat st
    {
    };
    // lstat reports a symbolic link as itself, so a link in the folder's place fails the S_ISDIR
    // check instead of being followed.
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0) << folder.toStdString();
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Masking with 07777 keeps the setuid, setgid and sticky bits, so the mode must be exactly
    // 0700: owner only, with no special bits.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0700));
    EXPECT_EQ(st.st_uid, ::geteuid());
}
