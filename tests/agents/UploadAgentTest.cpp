// One run of the upload agent, in process, against a real FTP server.
#include "agents/UploadAgent.h"

#include "AgentTestBase.h"
#include "ReservedPort.h"
#include "agents/UploadCopy.h"
#include "foundation/Database.h"
#include "support/FileModeChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace drav::agents {
namespace {

using test::fileNames;
using test::readFile;
using test::writeFile;
using test::writeFileAt;
using test::yearMarkOf;

// The three databases every year folder on the server should hold after a run; names are upper
// case on the server even though the live files end in .mdb.
const QStringList YearFiles
    = { QStringLiteral("KORB.MDB"), QStringLiteral("KORBSMS.MDB"), QStringLiteral("KORBTMP.MDB") };

class UploadAgentTest : public AgentTestBase
{
protected:
    void SetUp() override
    {
        AgentTestBase::SetUp();
        // Creates the remote branch folders the agent uploads into; a run with one of them missing
        // counts as a failure (see MissingRemoteFolder below).
        for (const char* folder : { "DRAVENLE/NORTH/2026", "DRAVENLE/NORTH/2025", "DRAVENLE/NORTH/Pictures" })
            server.makeFolders(QString::fromLatin1(folder));
    }

    // Builds a fresh agent per call, so nothing carries over between runs except files such as
    // marker.txt; the failures are kept for assertion messages.
    RunOutcome runAgent()
    {
        UploadAgent agent(environment(), workParent);
        const RunOutcome outcome = agent.run(branch);
        failures = agent.failures();
        return outcome;
    }

    // The branch's local pictures folder under the server data folder; marker.txt is written here
    // too.
    QString pictures() const { return serverFolder + QStringLiteral("/DataServ/NORTH/Pictures/"); }
    QString remote(const QString& relative) const
    {
        // Maps a path on the test FTP server to where the server stores it on disk, so tests can
        // read and plant remote files directly.
        return server.pathOf(QStringLiteral("DRAVENLE/NORTH/") + relative);
    }
    QStringList remotePictures() const { return fileNames(remote(QStringLiteral("Pictures"))); }
    // Work folders left behind under the private parent (there must be none after a run).
    QStringList leftovers() const
    {
        return QDir(workParent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Private parent for the agent's working copies; a full run must leave it empty and with mode
    // 0700.
    QString workParent = env.path(QStringLiteral("cache/MORDRAVEN"));
    QStringList failures;
};

TEST_F(UploadAgentTest, FullRunSendsBothYearsAndTheNewPictures)
{
    writeFile(pictures() + QStringLiteral("000001.jpg"), "photo of 000001");
    writeFile(pictures() + QStringLiteral("000001x.JPG"), "signature of 000001");
    // Only the two .jpg/.JPG files are expected remotely: the .jpeg name and the directory named
    // folder.JPG are skipped.
    writeFile(pictures() + QStringLiteral("photo.jpeg"), "never sent");
    QDir().mkpath(pictures() + QStringLiteral("folder.JPG"));

    EXPECT_EQ(runAgent(), RunOutcome::Done) << failures.join(u'\n').toStdString();

    for (const QString& year : { QStringLiteral("2026"), QStringLiteral("2025") }) {
        SCOPED_TRACE(year.toStdString());
        EXPECT_EQ(fileNames(remote(year)), YearFiles);
        for (const QString& file : YearFiles)
            EXPECT_EQ(yearMarkOf(remote(year + u'/' + file)), year) << file.toStdString();
    }
    EXPECT_EQ(
        remotePictures(), (QStringList { QStringLiteral("000001.jpg"), QStringLiteral("000001x.JPG") }));
    EXPECT_EQ(readFile(remote(QStringLiteral("Pictures/000001x.JPG"))), "signature of 000001");

    // update.txt gets one line for pictures and one for databases; marker.txt holds only the
    // pictures line, and its modification time becomes the next run's limit.
    EXPECT_EQ(logText("update.txt"),
        QStringLiteral("Picture files latest upload: 06/15/2026 10:00:00 AM\n"
                       "Server files latest upload: 06/15/2026 10:00:00 AM\n"));
    EXPECT_EQ(readFile(pictures() + QStringLiteral("marker.txt")),
        "Picture files latest upload: 06/15/2026 10:00:00 AM\n");
    EXPECT_FALSE(QFile::exists(installRoot + QStringLiteral("errorlog.txt")));
    // One firewall registration, recorded by RecordingFirewall as program file and name joined
    // with '|'.
    EXPECT_EQ(firewall.calls, QStringList { installRoot + QStringLiteral("MorvaneFTP|MorvaneFTP") });
    EXPECT_EQ(leftovers(), QStringList {});
    EXPECT_EQ(test::modeOf(workParent), 0700u) << "the copies' folder is the user's alone";
    EXPECT_FALSE(QDir(installRoot + QStringLiteral("Temp")).exists())
        << "copies never go to the shared Temp folder";
}

// Worked case with marker time T: 000002 at T+5 s and 000004 at T+1 s are sent, while 000003 at
// exactly T and untouched 000001 are not, because only pictures modified strictly after the marker
// are due.
TEST_F(UploadAgentTest, SecondRunSendsOnlyPicturesChangedAfterTheMarker)
{
    writeFile(pictures() + QStringLiteral("000001.jpg"), "one");
    writeFile(pictures() + QStringLiteral("000002.jpg"), "two");
    writeFile(pictures() + QStringLiteral("000003.jpg"), "three");
    ASSERT_EQ(runAgent(), RunOutcome::Done);
    ASSERT_EQ(remotePictures().size(), 3);
    // Emptying the remote pictures makes the second run's uploads the only ones visible.
    for (const QString& name : remotePictures())
        QFile::remove(remote(QStringLiteral("Pictures/") + name));

    const QDateTime marked = QFileInfo(pictures() + QStringLiteral("marker.txt")).lastModified();
    writeFileAt(pictures() + QStringLiteral("000002.jpg"), "two, new photo", marked.addSecs(5));
    writeFileAt(pictures() + QStringLiteral("000003.jpg"), "three, same second", marked);
    writeFileAt(pictures() + QStringLiteral("000004.JPG"), "four, new member", marked.addSecs(1));

    ASSERT_EQ(runAgent(), RunOutcome::Done);
    EXPECT_EQ(remotePictures(), (QStringList { QStringLiteral("000002.jpg"), QStringLiteral("000004.JPG") }));
    EXPECT_EQ(readFile(remote(QStringLiteral("Pictures/000002.jpg"))), "two, new photo");
}

// Due means a regular file whose name ends in .jpg in any letter case and, when a limit is given,
// modified strictly after it: same.jpg at the limit is not due, next.jpg one second later is. A
// directory (sub.jpg), a symlink (link.jpg) and a missing folder give nothing.
TEST(UploadAgentPictures, OnlyJpgNamesAreDueAndOnlyAfterTheLimit)
{
    test::TestEnvironment env;
    const QString folder = env.path(QStringLiteral("Pictures"));
    QDir().mkpath(folder);
    const QDateTime limit(QDate(2026, 6, 1), QTime(9, 0, 0));
    const struct
    {
        const char* name;
        int secondsAfterLimit;
        bool dueWithoutLimit;
        bool dueWithLimit;
    } rows[] = {
        { "photo.jpeg", 60, false, false },
        { "PHOTO.JPG", 60, true, true },
        { "photo.jpg", 60, true, true },
        { "mixed.JpG", 60, true, true },
        { "old.jpg", -60, true, false },
        { "same.jpg", 0, true, false },
        { "next.jpg", 1, true, true },
        { "notes.jpg.txt", 60, false, false },
        { "marker.txt", 60, false, false },
    };
    QStringList withoutLimit;
    QStringList withLimit;
    for (const auto& row : rows) {
        const QString name = QString::fromLatin1(row.name);
        writeFileAt(folder + u'/' + name, "x", limit.addSecs(row.secondsAfterLimit));
        if (row.dueWithoutLimit)
            withoutLimit.append(name);
        if (row.dueWithLimit)
            withLimit.append(name);
    }
    QDir().mkpath(folder + QStringLiteral("/sub.jpg"));
    QFile::link(folder + QStringLiteral("/photo.jpg"), folder + QStringLiteral("/link.jpg"));
    // QStringList::sort is case-sensitive, so the agent must return names in that order, e.g.
    // PHOTO.JPG before mixed.JpG.
    withoutLimit.sort();
    withLimit.sort();
    EXPECT_EQ(UploadAgent::picturesToSend(folder, std::nullopt), withoutLimit);
    EXPECT_EQ(UploadAgent::picturesToSend(folder, limit), withLimit);
    EXPECT_EQ(UploadAgent::picturesToSend(env.path(QStringLiteral("missing")), std::nullopt), QStringList {});
}

// Both a blank servpath.txt and a folder the agent does not accept stop the run before the
// firewall is touched, before anything is sent and before update.txt is written; the error log
// names the reason on its second line.
TEST_F(UploadAgentTest, InvalidServerPathIsLoggedAndNothingIsSent)
{
    const QString bare = env.path(QStringLiteral("NOT A SERVER"));
    QDir().mkpath(bare);
    const struct
    {
        const char* name;
        QByteArray line;
        QString secondLine;
    } rows[] = {
        { "blank", "\n", QStringLiteral("Server Path value is empty/blank.") },
        { "folder without Holvard", bare.toUtf8() + "/\n",
            QStringLiteral("Server Path = ") + bare + QStringLiteral("/ is invalid.") },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(installRoot + QStringLiteral("servpath.txt"), row.line);
        EXPECT_EQ(runAgent(), RunOutcome::InvalidServerPath);
        EXPECT_EQ(logText("errorlog.txt"),
            QStringLiteral("Download failed on 06/15/2026 10:00:00 AM.\n") + row.secondLine + u'\n');
        EXPECT_EQ(remoteFiles(), QStringList {});
        EXPECT_TRUE(firewall.calls.isEmpty());
        EXPECT_FALSE(QFile::exists(installRoot + QStringLiteral("update.txt")));
    }
    // A missing servpath.txt is reported just like a blank one.
    QFile::remove(installRoot + QStringLiteral("servpath.txt"));
    EXPECT_EQ(runAgent(), RunOutcome::InvalidServerPath);
    EXPECT_TRUE(logText("errorlog.txt").endsWith(QStringLiteral("Server Path value is empty/blank.\n")));
}

// Only a first line of 2 selects account 2; a missing file, a blank line, 0, 3 and 1 all select
// account 1. The unselected account points at a refusing port, so a Done run with KORB.MDB on the
// server shows which account was used.
TEST_F(UploadAgentTest, ServerNumberOfFtpPathChoosesTheAccount)
{
    const test::ReservedPort refusing(test::ReservedPort::Kind::Refusing);
    FtpAccount unreachable = server.account();
    unreachable.port = refusing.port();
    const struct
    {
        const char* ftpPath; // null: no FTPPath.txt
        int realServer;
    } rows[] = { { nullptr, 1 }, { "0\n", 1 }, { "\n", 1 }, { "3\n", 1 }, { "1\n", 1 }, { "2\n", 2 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ftpPath ? row.ftpPath : "missing");
        QFile::remove(installRoot + QStringLiteral("FTPPath.txt"));
        if (row.ftpPath)
            writeFile(installRoot + QStringLiteral("FTPPath.txt"), row.ftpPath);
        settings.setFtpAccount(1, row.realServer == 1 ? server.account() : unreachable);
        settings.setFtpAccount(2, row.realServer == 2 ? server.account() : unreachable);
        // Deleted per row so the file's presence proves this row's run sent it.
        QFile::remove(remote(QStringLiteral("2026/KORB.MDB")));

        EXPECT_EQ(runAgent(), RunOutcome::Done) << failures.join(u'\n').toStdString();
        EXPECT_TRUE(QFile::exists(remote(QStringLiteral("2026/KORB.MDB"))));
    }
}

// A refused exemption ends the run before any upload, with a single error line and no update.txt.
TEST_F(UploadAgentTest, FirewallFailureIsLoggedAndNothingIsSent)
{
    firewall.allow = false;
    EXPECT_EQ(runAgent(), RunOutcome::FirewallFailed);
    EXPECT_EQ(
        logText("errorlog.txt"), QStringLiteral("Firewall exemption failed on 06/15/2026 10:00:00 AM.\n"));
    EXPECT_EQ(remoteFiles(), QStringList {});
    EXPECT_FALSE(QFile::exists(installRoot + QStringLiteral("update.txt")));
}

// A refused connection must end the run within 20 seconds with DoneWithFailures. The error log
// lists what was not sent and never holds the password. update.txt is still written, but
// marker.txt is not, so the picture stays due and the next run with a good account sends it.
TEST_F(UploadAgentTest, UnreachableServerEndsPromptlyAndItsPicturesWaitForTheNextRun)
{
    writeFile(pictures() + QStringLiteral("000001.jpg"), "one");
    const test::ReservedPort refusing(test::ReservedPort::Kind::Refusing);
    FtpAccount unreachable = server.account();
    unreachable.port = refusing.port();
    settings.setFtpAccount(1, unreachable);

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(runAgent(), RunOutcome::DoneWithFailures);
    EXPECT_LT(timer.elapsed(), 20'000);

    const QString errors = logText("errorlog.txt");
    EXPECT_TRUE(errors.startsWith(QStringLiteral("Download failed on 06/15/2026 10:00:00 AM.\n")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("The 2026 databases were not sent"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("1 picture was not sent"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(unreachable.password));
    EXPECT_EQ(logText("update.txt"),
        QStringLiteral("Picture files latest upload: 06/15/2026 10:00:00 AM\n"
                       "Server files latest upload: 06/15/2026 10:00:00 AM\n"));
    EXPECT_FALSE(QFile::exists(pictures() + QStringLiteral("marker.txt")));
    EXPECT_EQ(leftovers(), QStringList {});

    settings.setFtpAccount(1, server.account());
    EXPECT_EQ(runAgent(), RunOutcome::Done);
    EXPECT_EQ(remotePictures(), QStringList { QStringLiteral("000001.jpg") });
}

// With the 2025 remote folder gone, 2026 still goes up, the 2025 files are not put into the branch
// folder instead, and the run ends with failures.
TEST_F(UploadAgentTest, MissingRemoteFolderSendsNothingIntoAnotherFolder)
{
    QDir(server.pathOf(QStringLiteral("DRAVENLE/NORTH/2025"))).removeRecursively();
    EXPECT_EQ(runAgent(), RunOutcome::DoneWithFailures);
    EXPECT_EQ(fileNames(remote(QStringLiteral("2026"))), YearFiles);
    EXPECT_EQ(fileNames(remote(QString())), QStringList {})
        << "2025 databases must not land in the branch folder";
    EXPECT_TRUE(logText("errorlog.txt").contains(QStringLiteral("The 2025 databases were not sent")));
    EXPECT_EQ(leftovers(), QStringList {});
}

// With no local 2025 folder there is nothing to send for that year, so a missing remote 2025
// folder is no failure.
TEST_F(UploadAgentTest, AYearWithoutDatabasesNeedsNoRemoteFolder)
{
    QDir(serverFolder + QStringLiteral("/DataServ/NORTH/2025")).removeRecursively();
    QDir(server.pathOf(QStringLiteral("DRAVENLE/NORTH/2025"))).removeRecursively();
    EXPECT_EQ(runAgent(), RunOutcome::Done) << failures.join(u'\n').toStdString();
    EXPECT_EQ(fileNames(remote(QStringLiteral("2026"))), YearFiles);
    EXPECT_FALSE(QFile::exists(installRoot + QStringLiteral("errorlog.txt")));
}

// On 2 January 2026 the previous year is 2025; update.txt shows the time in 12-hour form, so 00:05
// prints as 12:05:00 AM.
TEST_F(UploadAgentTest, InJanuaryThePreviousYearIsTheYearBefore)
{
    clock.set(QDateTime(QDate(2026, 1, 2), QTime(0, 5, 0)));
    ASSERT_EQ(runAgent(), RunOutcome::Done);
    EXPECT_EQ(yearMarkOf(remote(QStringLiteral("2025/KORB.MDB"))), QStringLiteral("2025"));
    EXPECT_EQ(yearMarkOf(remote(QStringLiteral("2026/KORB.MDB"))), QStringLiteral("2026"));
    EXPECT_TRUE(
        logText("update.txt").contains(QStringLiteral("Server files latest upload: 01/02/2026 12:05:00 AM")));
}

// The writer keeps a transaction open with an uncommitted row for the whole run; the sent copy
// must hold only the committed row and pass the integrity check.
TEST_F(UploadAgentTest, ALiveDatabaseIsSentAsItsLastCommittedState)
{
    const QString live = serverFolder + QStringLiteral("/DataServ/NORTH/2026/KORBTMP.mdb");
    Database writer(live);
    Transaction open(writer);
    writer.exec("INSERT INTO begbal (paycode) VALUES ('uncommitted')");

    ASSERT_EQ(runAgent(), RunOutcome::Done) << failures.join(u'\n').toStdString();

    Database sent(remote(QStringLiteral("2026/KORBTMP.MDB")), Database::Mode::ReadOnly);
    Query rows(sent, "SELECT paycode FROM begbal ORDER BY paycode");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.text(0), QStringLiteral("2026"));
    EXPECT_FALSE(rows.next());
    EXPECT_TRUE(sent.integrityProblems().isEmpty());
}

// In January 2027 the agent makes the local 2027 folder of an existing branch and sends 2026 as
// the previous year; for SOUTH, which has no local folder, it creates nothing. Outcomes are not
// checked here.
TEST_F(UploadAgentTest, ANewYearFolderIsMadeOnlyForAnExistingBranch)
{
    clock.set(QDateTime(QDate(2027, 1, 3), QTime(8, 0, 0)));
    server.makeFolders(QStringLiteral("DRAVENLE/NORTH/2027"));
    runAgent();
    EXPECT_TRUE(QFileInfo(serverFolder + QStringLiteral("/DataServ/NORTH/2027")).isDir());
    EXPECT_EQ(fileNames(remote(QStringLiteral("2026"))), YearFiles) << "2026 is now the previous year";

    branch = QStringLiteral("SOUTH");
    runAgent();
    EXPECT_FALSE(QFileInfo::exists(serverFolder + QStringLiteral("/DataServ/SOUTH")));
}

// A branch name containing a slash, or equal to .., is refused as InvalidArgument before anything
// is uploaded.
TEST_F(UploadAgentTest, ABranchNameThatIsNotOneFolderIsRefused)
{
    for (const QString& name :
        { QStringLiteral("../NORTH"), QStringLiteral("NORTH/2026"), QStringLiteral("..") }) {
        SCOPED_TRACE(name.toStdString());
        branch = name;
        EXPECT_EQ(runAgent(), RunOutcome::InvalidArgument);
        EXPECT_TRUE(logText("errorlog.txt").contains(QStringLiteral("is invalid.")));
        EXPECT_EQ(remoteFiles(), QStringList {});
    }
}

// A damaged KORB.mdb leaves the server's earlier KORB.MDB untouched while the other two 2026 files
// and all 2025 files are still sent; the one failure line has the form 'file of year was not sent:
// path is damaged: engine message'.
TEST_F(UploadAgentTest, ADamagedDatabaseIsNotSentOverTheLastGoodCopyAndTheOthersStillGo)
{
    const QString korb = serverFolder + QStringLiteral("/DataServ/NORTH/2026/KORB.mdb");
    test::damageMiddlePage(korb);
    const QString engineSays = firstDamage(korb);
    ASSERT_FALSE(engineSays.isEmpty());
    writeFile(remote(QStringLiteral("2026/KORB.MDB")), "the company's last good copy");

    EXPECT_EQ(runAgent(), RunOutcome::DoneWithFailures);

    EXPECT_EQ(readFile(remote(QStringLiteral("2026/KORB.MDB"))), "the company's last good copy");
    EXPECT_EQ(fileNames(remote(QStringLiteral("2026"))), YearFiles) << "no partial upload is left either";
    for (const QString& file : { QStringLiteral("KORBSMS.MDB"), QStringLiteral("KORBTMP.MDB") })
        EXPECT_EQ(yearMarkOf(remote(QStringLiteral("2026/") + file)), QStringLiteral("2026"))
            << file.toStdString();
    for (const QString& file : YearFiles)
        EXPECT_EQ(yearMarkOf(remote(QStringLiteral("2025/") + file)), QStringLiteral("2025"))
            << file.toStdString();

    const QString line = QStringLiteral("KORB.MDB of 2026 was not sent: ") + korb
        + QStringLiteral(" is damaged: ") + engineSays;
    EXPECT_EQ(failures, QStringList { line });
    EXPECT_EQ(logText("errorlog.txt"),
        QStringLiteral("Download failed on 06/15/2026 10:00:00 AM.\n") + line + u'\n');
    EXPECT_EQ(leftovers(), QStringList {});
}

// At the start of a run, work folders of this program whose process has ended are removed; one
// named with the running test's own pid and one of another host are kept.
TEST_F(UploadAgentTest, CopiesLeftByCrashedRunsAreSweptAtTheStartAndOthersKept)
{
    const QString program = QStringLiteral("MorvaneFTP");
    const QString crashed = test::processFolderName(program, test::pidOfEndedProcess());
    const QString running
        = test::processFolderName(program, QCoreApplication::applicationPid(), QStringLiteral("Living"));
    const QString otherHost = program + QStringLiteral("-otherhost-1-Abcdef");
    for (const QString& folder : { crashed, running, otherHost })
        writeFile(workParent + u'/' + folder + QStringLiteral("/KORB.MDB"), "a full copy of branch data");

    // The sweep comes first: a run that goes no further still clears them.
    firewall.allow = false;
    EXPECT_EQ(runAgent(), RunOutcome::FirewallFailed);

    QStringList expected { running, otherHost };
    expected.sort();
    // Both lists are sorted so the check does not depend on directory order.
    QStringList left = leftovers();
    left.sort();
    EXPECT_EQ(left, expected);
}

} // namespace
} // namespace drav::agents
