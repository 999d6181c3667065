// The built launchers as real processes on a prepared installation: each comes up, shows its window (or the
// message that ends it) and ends cleanly. The programs' test-only mode answers every box with its escape
// button, writes what it showed to standard output and closes the window once the first check is done.
#include "LauncherFixtures.h"
#include "agents/ReservedPort.h"
#include "foundation/Database.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "launcher/FolderSharing.h"
#include "launcher/ServerSetup.h"
#include "support/TestEnvironment.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace drav::launcher {
namespace {

using test::readFile;

struct ProgramCase
{
    const char* name;
    const char* program;
    // Prepares the branch's server; the settings are the program's own.
    std::function<void(const QString& root, const QString& server, Settings& settings)> prepare;
    QStringList expectedLines; // lines of standard output, in this order (others may come between)
    bool windowShown;
};

void preparedServer(const QString& root, const QString& server, Settings& settings)
{
    RecordingFolderSharing sharing;
    const SetupResult result
        = setUpServer(root, server, QStringLiteral("NORTH"), QDate::currentDate().year(), settings, sharing);
    ASSERT_TRUE(result.ok);
    settings.setServerName(QStringLiteral("CASHIERPC"));
    Database outlets(paths::ServerLayout(server).userDatabase());
    outlets.exec("INSERT INTO outlets (codes, descriptions, branchadd) VALUES (?, ?, ?)",
        QStringLiteral("01"), QStringLiteral("North"), QStringLiteral("North Avenue"));
}

// The same server before its outlets were loaded: neither the server's nor the seed's outlets name it.
void serverWithoutOutlets(const QString& root, const QString& server, Settings& settings)
{
    RecordingFolderSharing sharing;
    ASSERT_TRUE(
        setUpServer(root, server, QStringLiteral("NORTH"), QDate::currentDate().year(), settings, sharing)
            .ok);
}

const QString Corruption
    = QStringLiteral("box: Warning!!!\n\nSystem detected a corruption in the Registry, Branch File and "
                     "Database Folder.");

std::vector<ProgramCase> programCases()
{
    return {
        { "server on a prepared folder", "DravMenuServer", preparedServer,
            { QStringLiteral("window: Server Name: CASHIERPC / Branch Data: NORTH"),
                QStringLiteral("role: You are a SERVER. You are using Version ("),
                QStringLiteral("status: Status: Online Server is Unreachable. / (As of ") },
            true },
        { "client of a prepared server", "dravmenu", preparedServer,
            { QStringLiteral("window: Server Name: CASHIERPC / Branch Data: NORTH"),
                QStringLiteral("role: You are a CLIENT. You are connected to Version ("),
                QStringLiteral("status: Status: You are Connected to / CASHIERPC (Database Server)") },
            true },
        { "server whose branch records disagree", "DravMenuServer",
            [](const QString& root, const QString& server, Settings& settings) {
                preparedServer(root, server, settings);
                test::writeFile(paths::join(server, QStringLiteral("Holvard/direct.txt")), "SOUTH\n");
                settings.setServerBranch(QStringLiteral("EAST"));
            },
            { Corruption }, false },
        // Escape on the branch file question is its Cancel: the launcher ends.
        { "server whose branch no outlet names", "DravMenuServer", serverWithoutOutlets,
            { QStringLiteral("box:  Branch File is Invalid!!!\nPlease Select an Option:") }, false },
    };
}

// The position of each expected line in the output, in order; -1 for the first one missing.
qsizetype linesInOrder(const QString& output, const QStringList& expected)
{
    qsizetype from = 0;
    for (const QString& line : expected) {
        const qsizetype at = output.indexOf(line, from);
        if (at < 0)
            return -1;
        from = at + line.size();
    }
    return from;
}

TEST(LauncherProgram, ComesUpOnAPreparedInstallationAndEndsCleanly)
{
    for (const ProgramCase& c : programCases()) {
        SCOPED_TRACE(c.name);
        test::TestEnvironment env;
        const QString root = env.path(QStringLiteral("root/"));
        const QString server = env.path(QStringLiteral("disk/MORDRAVEN/"));
        test::makeInstallRoot(root, true);
        test::ReservedPort refusing(test::ReservedPort::Kind::Refusing);
        {
            Settings settings;
            // Both online servers refuse at once, so the first check ends without waiting for a time-out.
            const FtpAccount closed { QStringLiteral("127.0.0.1"), refusing.port(), QStringLiteral("x"),
                QStringLiteral("y") };
            settings.setFtpAccount(1, closed);
            settings.setFtpAccount(2, closed);
            c.prepare(root, server, settings);
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("DRAVENLE_CONFIG_DIR"), env.configDir());
        environment.insert(QStringLiteral("DRAVENLE_INSTALL_ROOT"), root);
        environment.insert(QStringLiteral("DRAVMENU_QUIT_AFTER_START"), QStringLiteral("1"));
        environment.insert(QStringLiteral("TMPDIR"), env.path(QStringLiteral("tmp/x")).chopped(2));
        environment.insert(QStringLiteral("HOME"), env.path(QStringLiteral("home/x")).chopped(2));
        QDir().mkpath(env.path(QStringLiteral("tmp")));
        QDir().mkpath(env.path(QStringLiteral("home")));

        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(
            test::TestEnvironment::buildRoot() + QLatin1Char('/') + QString::fromLatin1(c.program), {});
        ASSERT_TRUE(process.waitForStarted(10000));
        const bool ended = process.waitForFinished(60000);
        if (!ended) {
            process.kill();
            process.waitForFinished(5000);
        }
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        ASSERT_TRUE(ended) << out.toStdString() << err.toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
        EXPECT_GE(linesInOrder(out, c.expectedLines), 0) << out.toStdString();
        EXPECT_EQ(out.contains(QStringLiteral("window: ")), c.windowShown) << out.toStdString();
        if (c.windowShown) {
            // A start that knows the server folder leaves it in check.txt.
            EXPECT_EQ(QString::fromUtf8(readFile(paths::join(root, QStringLiteral("check.txt")))),
                server + QLatin1Char('\n'));
        }
    }
}

} // namespace
} // namespace drav::launcher
