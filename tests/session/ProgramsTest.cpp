#include "session/SingleInstance.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace drav;

namespace {

QString program(const QString& name)
{
    return test::TestEnvironment::buildRoot() + QStringLiteral("/Systems/") + name;
}

QString userName()
{
    QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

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
    const QString tmp = env.path(QStringLiteral("tmp/x")).chopped(2);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DRAVENLE_CONFIG_DIR"), env.configDir());
    environment.insert(QStringLiteral("TMPDIR"), tmp);
    environment.insert(QStringLiteral("HOME"), env.path(QStringLiteral("home/x")).chopped(2));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program(QStringLiteral("Dravenle")), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    const QString lock = tmp + QStringLiteral("/Dravenle-") + userName() + QStringLiteral(".lock");
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(lock); }, 20000)) << lock.toStdString();

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program(QStringLiteral("Dravenle")), {});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running); // the first copy runs on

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
    environment.insert(QStringLiteral("PATH"), bin);

    QProcess silent;
    silent.setProcessEnvironment(environment);
    silent.start(program(QStringLiteral("soundz")),
        { QStringLiteral("-w"), wav, QStringLiteral("hello,"), QStringLiteral("welcome") });
    ASSERT_TRUE(silent.waitForFinished(10000));
    EXPECT_EQ(silent.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(wav));

    // A stand-in for espeak-ng that records its arguments and writes the file it is asked for.
    const QString args = env.path(QStringLiteral("out/args.txt"));
    const QString fake = bin + QStringLiteral("/espeak-ng");
    test::writeFile(fake,
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$ARGS_FILE\"\n[ \"$1\" = \"-w\" ] && printf 'RIFF' > "
        "\"$2\"\nexit 0\n");
    QFile(fake).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("ARGS_FILE"), args);

    QProcess speaking;
    speaking.setProcessEnvironment(environment);
    speaking.start(program(QStringLiteral("soundz")),
        { QStringLiteral("-w"), wav, QStringLiteral("-hello"), QStringLiteral("anna, welcome") });
    ASSERT_TRUE(speaking.waitForFinished(10000));
    EXPECT_EQ(speaking.exitCode(), 0);
    EXPECT_EQ(test::readFile(args), QByteArray("-w\n") + wav.toUtf8() + "\n--\n-hello anna, welcome\n");
    EXPECT_EQ(test::readFile(wav), QByteArray("RIFF"));
}
