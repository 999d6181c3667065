/*
 * Runs built programs as child processes through QProcess and judges them only from outside: exit
 * status and code, standard output and error, and the files they leave behind. Each test builds a
 * fresh TestEnvironment and points the child's environment (HOME, TMPDIR, PATH, the config folder)
 * into it, so runs never share state with the real user's files. The helpers find a program under
 * the build root, poll until a condition holds, and run the demo script with a chosen set of
 * display variables, collecting what it printed and how it ended.
 */
#include "foundation/SingleInstance.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace drav;

namespace {

// Only joins the build root, the Systems folder and the name; nothing checks that the file exists,
// so a missing build shows up as a failed start or wait in the test.
QString program(const QString& name)
{
    return test::TestEnvironment::buildRoot() + QStringLiteral("/Systems/") + name;
}

// Falls back to USERNAME when USER is unset or empty; the test expects the lock file name to
// contain this same name.
QString userName()
{
    QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

// Checks every 50 ms until the condition holds or the time runs out, then checks once more, so a
// condition that turns true during the last sleep still counts. With 120 ms it is checked at 0, 50
// and 100 ms, then once after the loop: four calls at most.
bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 50) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return condition();
}

} // namespace

TEST(Programs, ASecondDravenleEndsAtOnceWithoutAWord)
{
    test::TestEnvironment env;
    // Drops the trailing "/x" from a path inside the folder to get the tmp folder itself; the same
    // trick is used for HOME below.
    const QString tmp = env.path(QStringLiteral("tmp/x")).chopped(2);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // offscreen lets the GUI program start without a display, and config, TMPDIR and HOME point
    // into the test folder so the lock file lands where the test looks for it.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DRAVENLE_CONFIG_DIR"), env.configDir());
    environment.insert(QStringLiteral("TMPDIR"), tmp);
    environment.insert(QStringLiteral("HOME"), env.path(QStringLiteral("home/x")).chopped(2));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program(QStringLiteral("Dravenle")), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first copy's lock is expected at TMPDIR/Dravenle-<user>.lock. Waiting up to 20 s for it
    // makes sure the second copy starts only once the first holds the lock.
    const QString lock = tmp + QStringLiteral("/Dravenle-") + userName() + QStringLiteral(".lock");
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(lock); }, 20000)) << lock.toStdString();

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program(QStringLiteral("Dravenle")), {});
    // The second copy has to end by itself, normally, with code 0 and nothing on standard output.
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running); // the first copy runs on

    // Asks politely first and kills only if the copy hasn't ended within 10 s, so no process
    // outlives the test.
    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished(5000);
    }
}

TEST(Programs, SoundzIsSilentWithoutEspeakAndHandsTheSentenceOverWithIt)
{
    test::TestEnvironment env;
    const QString bin = env.path(QStringLiteral("bin/x")).chopped(2);
    const QString wav = env.path(QStringLiteral("out/speech.wav"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // PATH holds only the empty bin folder, so soundz can't find espeak-ng on this first run.
    environment.insert(QStringLiteral("PATH"), bin);

    QProcess silent;
    silent.setProcessEnvironment(environment);
    silent.start(program(QStringLiteral("soundz")),
        { QStringLiteral("-w"), wav, QStringLiteral("hello,"), QStringLiteral("welcome") });
    ASSERT_TRUE(silent.waitForFinished(10000));
    EXPECT_EQ(silent.exitCode(), 0);
    // Without espeak-ng soundz still exits with 0 and writes no wav file.
    EXPECT_FALSE(QFileInfo::exists(wav));

    // A stand-in for espeak-ng that records its arguments and writes the file it is asked for.
    const QString args = env.path(QStringLiteral("out/args.txt"));
    const QString fake = bin + QStringLiteral("/espeak-ng");
    // A shell script placed as espeak-ng writes each argument on its own line to ARGS_FILE and,
    // when the first argument is -w, writes four bytes to the file named by the second.
    test::writeFile(fake,
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$ARGS_FILE\"\n[ \"$1\" = \"-w\" ] && printf 'RIFF' > "
        "\"$2\"\nexit 0\n");
    // Owner-only read, write and execute bits so the script can be run.
    QFile(fake).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("ARGS_FILE"), args);

    QProcess speaking;
    speaking.setProcessEnvironment(environment);
    speaking.start(program(QStringLiteral("soundz")),
        { QStringLiteral("-w"), wav, QStringLiteral("-hello"), QStringLiteral("anna, welcome") });
    ASSERT_TRUE(speaking.waitForFinished(10000));
    EXPECT_EQ(speaking.exitCode(), 0);
    // Four lines means four arguments: -w, the wav path, "--", then "-hello" and "anna, welcome"
    // joined by a space into one argument, which comes after the "--" end-of-options marker.
    EXPECT_EQ(test::readFile(args), QByteArray("-w\n") + wav.toUtf8() + "\n--\n-hello anna, welcome\n");
    // The wav holds exactly the bytes the script wrote, so soundz left the file as its speaker
    // made it.
    EXPECT_EQ(test::readFile(wav), QByteArray("RIFF"));
}

namespace {

// exitCode stays -1 when the script didn't start, ran past its time or didn't exit normally.
struct ScriptRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// scripts/run-demo.sh as `make run` calls it, with the display variables given (none when empty).
ScriptRun runDemoScript(const QString& demo, const QString& home, const QStringList& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removes display, password and config variables inherited from the test runner, so only what
    // display adds can take effect.
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DRAVCTL_PASSWORD",
             "DRAVCTL_MASTER_PASSWORD", "DRAVENLE_CONFIG_DIR" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    // Each entry is split at its first '='; QT_QPA_PLATFORM=offscreen sets QT_QPA_PLATFORM to
    // offscreen, and any later '=' stays in the value.
    for (const QString& variable : display)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    QProcess script;
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral("/bin/bash"),
        { QStringLiteral(DRAV_SOURCE_DIR "/scripts/run-demo.sh"), test::TestEnvironment::buildRoot(), demo });
    ScriptRun run;
    // Allows 240 s for the whole script; on timeout it is killed and the run comes back with
    // exitCode -1.
    if (!script.waitForStarted(10000) || !script.waitForFinished(240000)) {
        script.kill();
        script.waitForFinished(5000);
        return run;
    }
    // A crash also counts as -1.
    run.exitCode = script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
    run.out = QString::fromUtf8(script.readAllStandardOutput());
    run.err = QString::fromUtf8(script.readAllStandardError());
    return run;
}

} // namespace

TEST(Programs, MakeRunWithoutADisplaySaysSoAfterTellingHowToLogIn)
{
    test::TestEnvironment env;
    // demo and home are reused by every run below, so later runs find the demo the first run made.
    const QString demo = env.path(QStringLiteral("build/demo/x")).chopped(2);
    const QString home = env.path(QStringLiteral("home/x")).chopped(2);

    // The first run makes the demo and says once how to log in: the user name, the passwords, the users.
    const ScriptRun first = runDemoScript(demo, home, {});
    ASSERT_NE(first.exitCode, -1) << "the script did not end";
    EXPECT_EQ(first.exitCode, 1) << first.out.toStdString() << first.err.toStdString();
    for (const char* expected : { "First login", "User name: SUPERVISOR", "Password:  ", "Master password: ",
             "ENCODER1", "level 1", "ADMIN1", "level 5", "MORVANE", "first-run.txt" })
        EXPECT_TRUE(first.out.contains(QString::fromLatin1(expected))) << expected << '\n'
                                                                       << first.out.toStdString();
    EXPECT_TRUE(first.err.contains(QStringLiteral("Dravenle needs a display"))) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(QStringLiteral("dravctl"))) << first.err.toStdString();

    // The notes are kept for their owner alone, passwords and all.
    const QString notes = demo + QStringLiteral("/first-run.txt");
    ASSERT_TRUE(QFileInfo::exists(notes));
    // Masks the group and other read and write bits; an empty result means only the owner may read
    // or write the notes.
    EXPECT_EQ(QFileInfo(notes).permissions()
            & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFileDevice::Permissions());
    const QString kept = QString::fromUtf8(test::readFile(notes));
    // Takes the rest of the line after "Password:  " in the first run's output; the notes file
    // must hold that same password.
    const QString password
        = first.out.section(QStringLiteral("Password:  "), 1).section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(password.isEmpty());
    EXPECT_TRUE(kept.contains(QStringLiteral("Password:  ") + password));
    EXPECT_TRUE(kept.contains(QStringLiteral("ENCODER1")));

    // Later runs only say where the passwords are; a platform that shows nothing counts as no display.
    const QList<QStringList> withoutDisplay = { {}, { QStringLiteral("QT_QPA_PLATFORM=offscreen") },
        { QStringLiteral("QT_QPA_PLATFORM=minimal") } };
    for (const QStringList& display : withoutDisplay) {
        const ScriptRun again = runDemoScript(demo, home, display);
        EXPECT_EQ(again.exitCode, 1) << display.join(u' ').toStdString();
        // Later runs must not print the password again.
        EXPECT_FALSE(again.out.contains(password));
        EXPECT_TRUE(again.out.contains(QStringLiteral("Log in as SUPERVISOR"))) << again.out.toStdString();
        EXPECT_TRUE(again.err.contains(QStringLiteral("Dravenle needs a display")))
            << again.err.toStdString();
    }
}
