// The four programs as real processes, run from the build tree against a private installation root,
// settings store and cache folder, with a real FTP server on 127.0.0.1.
#include "AgentFixtures.h"
#include "FtpTestServer.h"
#include "ReservedPort.h"
#include "agents/AgentEnvironment.h"
#include "agents/HandOverFiles.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "support/FileModeChecks.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

namespace drav::agents {
namespace {

using test::fileNames;
using test::readFile;
using test::writeFile;
using test::yearMarkOf;

// Bound on one whole program run in run(), and on the first copy in ASecondCopyEndsAtOnce; a run
// still going after 60 seconds is killed and counts as -1.
constexpr int RunTimeoutMs = 60'000;

// Each test gets a fresh test folder, FTP server, installation root and server folder holding the
// current and previous year. The programs run as separate processes, and prepare points them at
// this fixture's folders through environment variables.
class AgentProgramsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        // The years follow today's date because the child programs are given no fixed clock. In
        // 2026, for example, the folders 2026 and 2025 are made both locally and on the FTP
        // server.
        year = QDate::currentDate().year();
        test::makeServerFolder(serverFolder, QStringLiteral("NORTH"), { year, year - 1 });
        // The hand-over file in the installation root is how the programs find serverFolder.
        ASSERT_TRUE(handOver.writeServerFolder(serverFolder));
        // The remote year and Pictures folders under DRAVENLE/NORTH are made in advance, so the
        // tests only check what lands in them.
        for (const QString& folder :
            { QString::number(year), QString::number(year - 1), QStringLiteral("Pictures") })
            server.makeFolders(QStringLiteral("DRAVENLE/NORTH/") + folder);
        Settings settings;
        // Account 1 points at the test server. The 2-second connect and stall time-outs keep
        // failing runs short; the closed-port test relies on this to finish in under 20 seconds.
        settings.setFtpAccount(1, server.account());
        settings.writeNumber(QStringLiteral("FTPTransfer"), QStringLiteral("ConnectTimeoutSeconds"), 2);
        settings.writeNumber(QStringLiteral("FTPTransfer"), QStringLiteral("StallTimeoutSeconds"), 2);
    }

    void prepare(QProcess& process, const QString& program, const QStringList& arguments) const
    {
        // Starting from the system environment keeps everything else the process needs. Only the
        // installation root, the config folder and the cache home are redirected into the test
        // folder.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DRAVENLE_INSTALL_ROOT"), installRoot);
        environment.insert(QStringLiteral("DRAVENLE_CONFIG_DIR"), env.configDir());
        // The cache goes under cacheHome so the tests can check that the program's MORDRAVEN cache
        // folder is empty afterwards.
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
        process.setProcessEnvironment(environment);
        process.setProgram(test::TestEnvironment::buildRoot() + u'/' + program);
        process.setArguments(arguments);
    }

    // Runs a program to its end; returns its exit code (-1 when it did not end in time or crashed).
    int run(const QString& program, const QStringList& arguments, qint64* elapsedMs = nullptr)
    {
        QProcess process;
        prepare(process, program, arguments);
        QElapsedTimer timer;
        timer.start();
        process.start();
        // On a time-out the process is killed and reaped within 5 seconds. -1 is returned without
        // touching elapsedMs or errors.
        if (!process.waitForFinished(RunTimeoutMs)) {
            process.kill();
            process.waitForFinished(5'000);
            return -1;
        }
        if (elapsedMs)
            *elapsedMs = timer.elapsed();
        // The standard error of the last run is kept for failure messages and for tests that check
        // what reached the console.
        errors = QString::fromLocal8Bit(process.readAllStandardError());
        // A crash gives -1 even if the process left an exit code, so a crashed program never
        // passes as a plain exit code 0.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString logText(const char* name) const
    {
        return QString::fromUtf8(readFile(installRoot + QString::fromLatin1(name)));
    }
    // Maps a path relative to the branch folder DRAVENLE/NORTH to the file the FTP server keeps on
    // local disk.
    QString remote(const QString& relative) const
    {
        return server.pathOf(QStringLiteral("DRAVENLE/NORTH/") + relative);
    }
    QString pictures() const { return serverFolder + QStringLiteral("/DataServ/NORTH/Pictures/"); }

    // Waits, within a bound, until count different lines starting with prefix have been seen in a log. Each
    // agent run stamps its line with the time, and runs lie seconds apart, so this counts runs even for a
    // log that is started afresh by every run.
    bool waitForLines(const char* log, const QString& prefix, int count, int timeoutMs = 40'000) const
    {
        // A set is used so that a line read again on a later poll counts once; count therefore
        // means distinct lines, not reads.
        QSet<QString> seen;
        QElapsedTimer timer;
        timer.start();
        // do-while reads the log at least once. With timeoutMs 0, as in the closed-port test, this
        // gives a single look with no waiting.
        do {
            for (const QString& line : logText(log).split(u'\n'))
                if (line.startsWith(prefix))
                    seen.insert(line);
            if (seen.size() >= count)
                return true;
            QThread::msleep(50);
        } while (timer.elapsed() < timeoutMs);
        return false;
    }

    // env must be declared first: members are initialized in declaration order, and serverFolder,
    // installRoot and cacheHome call env.path(). handOver in turn needs installRoot to be set
    // already.
    test::TestEnvironment env;
    test::FtpTestServer server;
    QString serverFolder = env.path(QStringLiteral("MORDRAVEN"));
    QString installRoot = env.path(QStringLiteral("root/"));
    QString cacheHome = env.path(QStringLiteral("cache/"));
    HandOverFiles handOver { installRoot };
    int year = 0;
    // Filled by run() only when the program ended within the bound.
    QString errors;
};

// The remote names are expected in upper case even though the local files are KORB.mdb and so on.
// They are listed in sorted order to match fileNames.
const QStringList YearFiles
    = { QStringLiteral("KORB.MDB"), QStringLiteral("KORBSMS.MDB"), QStringLiteral("KORBTMP.MDB") };

TEST_F(AgentProgramsTest, MorvaneFtpUploadsBothYearsAndThePictures)
{
    writeFile(pictures() + QStringLiteral("000007.jpg"), "photo");
    // Only 000007.jpg is expected on the server; this file checks that photo.jpeg is passed over.
    writeFile(pictures() + QStringLiteral("photo.jpeg"), "never");
    writeFile(installRoot + QStringLiteral("FTPPath.txt"), "0\n");

    EXPECT_EQ(run(QStringLiteral("MorvaneFTP"), { QStringLiteral("NORTH") }), 0) << errors.toStdString();
    // Each year's folder must hold all three files, and KORB.MDB must carry that year's mark, so
    // the two years' copies cannot have been swapped.
    for (const int y : { year, year - 1 }) {
        EXPECT_EQ(fileNames(remote(QString::number(y))), YearFiles) << y;
        EXPECT_EQ(yearMarkOf(remote(QString::number(y) + QStringLiteral("/KORB.MDB"))), QString::number(y));
    }
    EXPECT_EQ(fileNames(remote(QStringLiteral("Pictures"))), QStringList { QStringLiteral("000007.jpg") });
    const QStringList lines = logText("update.txt").split(u'\n', Qt::SkipEmptyParts);
    // Exactly two lines, with the pictures line before the server files line.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Picture files latest upload: ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Server files latest upload: ")));
    // marker.txt appears in the local Pictures folder after a run that sent the pictures. Compare
    // the closed-port test, where it must be absent.
    EXPECT_TRUE(QFile::exists(pictures() + QStringLiteral("marker.txt")));
    EXPECT_EQ(
        QDir(cacheHome + QStringLiteral("MORDRAVEN")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList {});
}

TEST_F(AgentProgramsTest, MorvaneFtpRefusesADamagedDatabaseAndEndsWithAFailure)
{
    const QString korb = serverFolder + QStringLiteral("/DataServ/NORTH/") + QString::number(year)
        + QStringLiteral("/KORB.mdb");
    test::damageMiddlePage(korb);
    // The earlier copy on the server must survive: a damaged database is never sent over it.
    writeFile(remote(QString::number(year) + QStringLiteral("/KORB.MDB")), "last good copy");
    // A copy a crashed run left in the cache is swept; the files a program makes are closed to others.
    const QString crashed = test::processFolderName(QStringLiteral("MorvaneFTP"), test::pidOfEndedProcess());
    writeFile(cacheHome + QStringLiteral("MORDRAVEN/") + crashed + QStringLiteral("/KORB.MDB"), "old copy");
    // With umask 022, files would normally be readable by others. The log checks at the end show
    // that the program closes its own files to others regardless.
    const test::ScopedUmask common(022);

    EXPECT_EQ(run(QStringLiteral("MorvaneFTP"), { QStringLiteral("NORTH") }),
        static_cast<int>(RunOutcome::DoneWithFailures));
    EXPECT_EQ(readFile(remote(QString::number(year) + QStringLiteral("/KORB.MDB"))), "last good copy");
    // The damaged KORB.mdb does not stop KORBTMP of the same year, nor the previous year, from
    // being sent.
    EXPECT_EQ(
        yearMarkOf(remote(QString::number(year) + QStringLiteral("/KORBTMP.MDB"))), QString::number(year));
    EXPECT_EQ(fileNames(remote(QString::number(year - 1))), YearFiles);
    const QStringList lines = logText("errorlog.txt").split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Download failed on ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("KORB.MDB of ") + QString::number(year)
        + QStringLiteral(" was not sent: ") + korb + QStringLiteral(" is damaged: ")))
        << lines[1].toStdString();
    // The same line must appear on standard error as well as in the error log.
    EXPECT_TRUE(errors.contains(lines[1])) << "and on the console";
    EXPECT_EQ(
        QDir(cacheHome + QStringLiteral("MORDRAVEN")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList {});
    // & 07 keeps the permission bits for others; 0 means others may neither read, write nor run
    // the file.
    EXPECT_EQ(test::modeOf(installRoot + QStringLiteral("errorlog.txt")) & 07, 0u);
    EXPECT_EQ(test::modeOf(installRoot + QStringLiteral("update.txt")) & 07, 0u);
}

TEST_F(AgentProgramsTest, MorvaneFtpWithAnInvalidServerPathSendsNothing)
{
    const QString elsewhere = env.path(QStringLiteral("ELSEWHERE"));
    QDir().mkpath(elsewhere);
    // servpath.txt names a folder that exists but holds no branch data; the program treats it as
    // invalid.
    writeFile(installRoot + QStringLiteral("servpath.txt"), elsewhere.toUtf8() + "/\n");

    EXPECT_EQ(run(QStringLiteral("MorvaneFTP"), { QStringLiteral("NORTH") }),
        static_cast<int>(RunOutcome::InvalidServerPath));
    const QStringList lines = logText("errorlog.txt").split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Download failed on ")));
    // The logged path is the text of servpath.txt as written, including its trailing slash.
    EXPECT_EQ(lines[1], QStringLiteral("Server Path = ") + elsewhere + QStringLiteral("/ is invalid."));
    for (const QString& folder :
        { QString::number(year), QString::number(year - 1), QStringLiteral("Pictures") })
        EXPECT_EQ(fileNames(remote(folder)), QStringList {});
}

TEST_F(AgentProgramsTest, MorvaneFtpAgainstAClosedPortEndsWithinTheTimeouts)
{
    writeFile(pictures() + QStringLiteral("000007.jpg"), "photo");
    // A refusing port fails at connect, so with 2-second time-outs the run must end well inside 20
    // seconds.
    const test::ReservedPort closed(test::ReservedPort::Kind::Refusing);
    FtpAccount account = server.account();
    account.port = closed.port();
    Settings().setFtpAccount(1, account);

    qint64 elapsed = 0;
    EXPECT_EQ(run(QStringLiteral("MorvaneFTP"), { QStringLiteral("NORTH") }, &elapsed),
        static_cast<int>(RunOutcome::DoneWithFailures));
    EXPECT_LT(elapsed, 20'000);
    // Even with nothing reaching the server, the upload line is expected in update.txt. A timeout
    // of 0 makes this a single look.
    EXPECT_TRUE(waitForLines("update.txt", QStringLiteral("Server files latest upload: "), 1, 0));
    EXPECT_TRUE(logText("errorlog.txt").startsWith(QStringLiteral("Download failed on ")));
    // The account password must show up neither in the error log nor on the console.
    EXPECT_FALSE(logText("errorlog.txt").contains(account.password));
    EXPECT_FALSE(errors.contains(account.password));
    // Without marker.txt, the picture is still treated as not yet sent.
    EXPECT_FALSE(QFile::exists(pictures() + QStringLiteral("marker.txt"))) << "the picture is still due";
}

TEST_F(AgentProgramsTest, MorvaneFtpWithoutABranchEndsAtOnce)
{
    EXPECT_EQ(run(QStringLiteral("MorvaneFTP"), {}), static_cast<int>(RunOutcome::InvalidArgument));
    // With no branch argument the program ends before writing either log.
    EXPECT_FALSE(QFile::exists(installRoot + QStringLiteral("update.txt")));
    EXPECT_FALSE(QFile::exists(installRoot + QStringLiteral("errorlog.txt")));
}

TEST_F(AgentProgramsTest, ASecondCopyEndsAtOnce)
{
    for (const QString& program : { QStringLiteral("MorvaneFTP"), QStringLiteral("MorvChatFTP") }) {
        SCOPED_TRACE(program.toStdString());
        QProcess first;
        prepare(first, program, { QStringLiteral("NORTH") });
        first.start();
        ASSERT_TRUE(first.waitForStarted(10'000));
        // The first copy holds the lock from its start until after its closing pause.
        QElapsedTimer timer;
        timer.start();
        // Waits up to 10 seconds for the first copy's lock file, so the second copy is started
        // only once the lock is held.
        while (!QFile::exists(installRoot + program + QStringLiteral(".lock")) && timer.elapsed() < 10'000)
            QThread::msleep(20);

        EXPECT_EQ(run(program, { QStringLiteral("NORTH") }), static_cast<int>(RunOutcome::AlreadyRunning));
        // The first copy is still running, which shows the second copy returned AlreadyRunning at
        // once rather than after the first finished.
        EXPECT_EQ(first.state(), QProcess::Running) << "the second copy did not wait for the first";
        EXPECT_TRUE(first.waitForFinished(RunTimeoutMs));
        // The first copy ran normally and was not itself turned away.
        EXPECT_NE(first.exitCode(), static_cast<int>(RunOutcome::AlreadyRunning));
    }
}

TEST_F(AgentProgramsTest, MorvChatFtpReplacesTheBranchChatFromServerOne)
{
    const QString companyChat = server.pathOf(QStringLiteral("DRAVENLIB/chatter.mdb"));
    server.makeFolders(QStringLiteral("DRAVENLIB"));
    test::addChatRows(companyChat, { QStringLiteral("hq: good morning, branches") });
    writeFile(server.pathOf(QStringLiteral("DRAVENLIB/textmorvane.txt")), "Message from HQ");
    const QString branchChat = serverFolder + QStringLiteral("/Holvard/chatter.mdb");
    test::addChatRows(branchChat, { QStringLiteral("ana: old") });
    FtpAccount other = server.account();
    other.host = QStringLiteral("127.0.0.2"); // would fail: only the first account may be used
    Settings().setFtpAccount(2, other);

    // The argument "0" selects account 1, as the ChatAgentTest table of server numbers shows.
    EXPECT_EQ(run(QStringLiteral("MorvChatFTP"), { QStringLiteral("0") }),
        static_cast<int>(RunOutcome::DoneWithFailures))
        << "two library texts are missing on the server";
    // The branch chat holds only the company's row; the branch's own "ana: old" is gone.
    EXPECT_EQ(test::chatRows(branchChat), QStringList { QStringLiteral("hq: good morning, branches") });
    EXPECT_EQ(readFile(serverFolder + QStringLiteral("/Holvard/textmorvane.txt")), "Message from HQ");
    EXPECT_TRUE(logText("update.txt").startsWith(QStringLiteral("Chat files latest update: ")));
    EXPECT_TRUE(logText("update.txt").contains(QStringLiteral("\nLibrary files latest download: ")));
}

TEST_F(AgentProgramsTest, SigtermStopsARunWaitingForTheServer)
{
    // Unlike the refusing port, the silent port leaves the run waiting. A 60-second stall time-out
    // means only SIGTERM can end it within the 5-second bound.
    const test::ReservedPort silent(test::ReservedPort::Kind::Silent);
    FtpAccount account = server.account();
    account.port = silent.port();
    Settings settings;
    settings.setFtpAccount(1, account);
    settings.writeNumber(QStringLiteral("FTPTransfer"), QStringLiteral("StallTimeoutSeconds"), 60);

    QProcess agent;
    prepare(agent, QStringLiteral("MorvaneFTP"), { QStringLiteral("NORTH") });
    agent.start();
    ASSERT_TRUE(agent.waitForStarted(10'000));
    // Gives the program a second to reach the wait before it is stopped.
    QThread::msleep(1'000);
    ASSERT_EQ(agent.state(), QProcess::Running) << "the silent server keeps the run waiting";
    QElapsedTimer timer;
    timer.start();
    agent.terminate();
    ASSERT_TRUE(agent.waitForFinished(10'000));
    EXPECT_LT(timer.elapsed(), 5'000);
    // A normal exit with the Stopped code shows the program handled SIGTERM and ended itself
    // rather than being killed by the signal.
    EXPECT_EQ(agent.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(agent.exitCode(), static_cast<int>(RunOutcome::Stopped));
    EXPECT_TRUE(logText("errorlog.txt").contains(QStringLiteral("stopped")))
        << logText("errorlog.txt").toStdString();
}

TEST_F(AgentProgramsTest, SigtermStopsAnUploadAndRemovesItsCopies)
{
    // A second server, built with a rate argument, that the slow upload goes to.
    test::FtpTestServer slow(100 * 1024);
    ASSERT_TRUE(slow.isRunning()) << slow.error().toStdString();
    slow.makeFolders(QStringLiteral("DRAVENLE/NORTH/") + QString::number(year));
    Settings settings;
    settings.setFtpAccount(1, slow.account());
    // The server drains what the system has buffered at its slow pace; the answer after a transfer waits
    // for that.
    settings.writeNumber(QStringLiteral("FTPTransfer"), QStringLiteral("StallTimeoutSeconds"), 60);
    {
        Database db(serverFolder + QStringLiteral("/DataServ/NORTH/") + QString::number(year)
            + QStringLiteral("/KORBTMP.mdb"));
        Transaction transaction(db);
        // 2,000 rows of 1,000 characters add about 2 million characters to KORBTMP. That makes the
        // transfer last long enough to be stopped part-way.
        for (int i = 0; i < 2'000; ++i)
            db.exec("INSERT INTO begbal (paycode) VALUES (?)", QString(1'000, QChar(u'a' + i % 26)));
        transaction.commit();
    }

    QProcess agent;
    prepare(agent, QStringLiteral("MorvaneFTP"), { QStringLiteral("NORTH") });
    agent.start();
    ASSERT_TRUE(agent.waitForStarted(10'000));
    // Wait until the slow transfer is under way.
    QElapsedTimer timer;
    timer.start();
    // The upload is written under a .part name first. Its appearance shows the transfer has begun.
    const QString sending = slow.pathOf(
        QStringLiteral("DRAVENLE/NORTH/") + QString::number(year) + QStringLiteral("/KORBTMP.MDB.part"));
    while (!QFile::exists(sending) && timer.elapsed() < 20'000)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(sending))
        << logText("errorlog.txt").toStdString() << agent.readAllStandardError().toStdString();
    ASSERT_EQ(agent.state(), QProcess::Running);

    timer.restart();
    agent.terminate();
    ASSERT_TRUE(agent.waitForFinished(10'000));
    EXPECT_LT(timer.elapsed(), 5'000);
    EXPECT_EQ(agent.exitCode(), static_cast<int>(RunOutcome::Stopped));
    // Only the .part name may exist after the stop; the final name is never given to an unfinished
    // upload.
    EXPECT_FALSE(QFile::exists(slow.pathOf(
        QStringLiteral("DRAVENLE/NORTH/") + QString::number(year) + QStringLiteral("/KORBTMP.MDB"))))
        << "a stopped transfer never takes the real name";
    // Stopping also removes the local copies the run made in the cache.
    EXPECT_EQ(
        QDir(cacheHome + QStringLiteral("MORDRAVEN")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList {});
}

// One row of the parameterized service test.
struct ServiceCase
{
    const char* program;
    const char* logPrefix; // a line each agent run leaves in update.txt
};

// Lets gtest print a row as its program name in test output.
void PrintTo(const ServiceCase& row, std::ostream* out)
{
    *out << row.program;
}

class ServiceProgramTest : public AgentProgramsTest, public ::testing::WithParamInterface<ServiceCase>
{
};

TEST_P(ServiceProgramTest, RunsTheAgentOnTheIntervalAndStopsCleanlyOnSigterm)
{
    server.makeFolders(QStringLiteral("DRAVENLIB"));
    test::addChatRows(server.pathOf(QStringLiteral("DRAVENLIB/chatter.mdb")), { QStringLiteral("hq: hi") });
    // The service parameters give 1000 and the branch NORTH; the server number file selects
    // account 1.
    ASSERT_TRUE(handOver.writeServiceParameters({ 1000, QStringLiteral("NORTH") }));
    ASSERT_TRUE(handOver.writeServerNumber(QStringLiteral("1")));

    QProcess service;
    prepare(service, QString::fromLatin1(GetParam().program), {});
    service.start();
    ASSERT_TRUE(service.waitForStarted(10'000));
    // Two distinct stamped lines mean the service started the agent at least twice.
    EXPECT_TRUE(waitForLines("update.txt", QString::fromLatin1(GetParam().logPrefix), 2))
        << logText("update.txt").toStdString();
    // Only the chat service moves chat rows, so this check applies to that one row of the table.
    if (QString::fromLatin1(GetParam().program) == QStringLiteral("MorvChatServ")) {
        EXPECT_EQ(test::chatRows(serverFolder + QStringLiteral("/Holvard/chatter.mdb")),
            QStringList { QStringLiteral("hq: hi") });
    }

    service.terminate();
    // 45 seconds allows a service that is part-way through an agent run to finish or stop that
    // run.
    ASSERT_TRUE(service.waitForFinished(45'000));
    EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(service.exitCode(), 0);
    // Nothing of the service's is left running: the agent's lock is free.
    QLockFile agentLock(installRoot
        + (QString::fromLatin1(GetParam().program) == QStringLiteral("MorvaneServ")
                ? QStringLiteral("MorvaneFTP.lock")
                : QStringLiteral("MorvChatFTP.lock")));
    EXPECT_TRUE(agentLock.tryLock(5'000));
}

// The test name suffix is the program name, for example
// ServiceProgramTest.RunsTheAgent….MorvaneServ.
INSTANTIATE_TEST_SUITE_P(Services, ServiceProgramTest,
    ::testing::Values(ServiceCase { "MorvaneServ", "Server files latest upload: " },
        ServiceCase { "MorvChatServ", "Chat files latest update: " }),
    [](const auto& info) { return std::string(info.param.program); });

TEST_F(AgentProgramsTest, ServiceWithoutParametersEndsWithAnError)
{
    for (const QString& program : { QStringLiteral("MorvaneServ"), QStringLiteral("MorvChatServ") }) {
        SCOPED_TRACE(program.toStdString());
        // Without param.txt both services exit with code 2 and name the missing file on standard
        // error.
        EXPECT_EQ(run(program, {}), 2);
        EXPECT_TRUE(errors.contains(QStringLiteral("param.txt"))) << errors.toStdString();
    }
}

} // namespace
} // namespace drav::agents
