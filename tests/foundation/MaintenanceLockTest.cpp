/*
 * Tests the maintenance lock that keeps writers out of a server folder's databases while a holder
 * is at work, together with the registration files of running programs and the diagnostics log.
 * Holder and registration files are written by hand with chosen PC names and process ids. A
 * sleeping child process stands for a live holder and a finished child for a dead one, so this PC,
 * another PC, alive and dead can all be combined. Write opens, read opens, transactions and
 * startRefusal are each checked against the lock.
 */
#include "foundation/MaintenanceLock.h"

#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Diagnostics.h"
#include "foundation/ProgramRegistration.h"
#include "foundation/Settings.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace drav;
using namespace drav::maintenance;
using namespace Qt::StringLiterals;

namespace {

// A process of this PC that is still running while the test looks.
class LiveProcess
{
public:
    // The child sleeps long enough to outlive the test. The destructor kills it and waits for it,
    // so its pid stays live exactly as long as the object.
    LiveProcess()
    {
        m_process.start(u"sleep"_s, { u"60"_s });
        m_process.waitForStarted();
    }
    ~LiveProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

// The id of a process of this PC that has ended.
qint64 endedPid()
{
    // Runs a command that ends at once and waits for it, so the returned pid no longer belongs to
    // a running child.
    QProcess process;
    process.start(u"true"_s, QStringList {});
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

// Writes the key=value lines that lock files and registration files share in these tests.
void writeHolderFile(const QString& path, const QString& pc, qint64 pid, const QString& program)
{
    test::writeFile(path,
        "pc=" + pc.toUtf8() + "\nuser=ann\nprogram=" + program.toUtf8() + "\npid=" + QByteArray::number(pid)
            + "\nsince=2026-12-13T18:00:00\npurpose=restore from MAIN-20261212-180000\n");
}

// A server folder with a user database and a year's transaction database.
struct ServerFolder
{
    // Creating a table in each file makes them real databases at paths inside the guarded server
    // layout.
    explicit ServerFolder(const test::TestEnvironment& env)
        : root(env.path(u"server"_s))
        , users(env.path(u"server/Holvard/holvard.mdb"_s))
        , korb(env.path(u"server/DataServ/MAIN/2026/KORB.mdb"_s))
    {
        for (const QString& file : { users, korb }) {
            Database db(file, Database::Mode::Create);
            db.execute(u"CREATE TABLE t (n INTEGER)"_s);
        }
    }
    QString root, users, korb;
};

} // namespace

TEST(MaintenanceLock, GuardsTheFilesOfItsServerFolderOnly)
{
    const QString server = u"/srv/MORDRAVEN"_s;
    const QString lock = server + u"/Holvard/maintenance.lock"_s;
    // Any database under the server root is guarded by maintenance.lock in the root's
    // user-database folder, kept in the folder name's own case. Files outside a server layout,
    // including :memory:, get an empty path.
    const struct
    {
        QString database;
        QString expected;
    } rows[] = {
        { server + u"/Holvard/holvard.mdb"_s, lock },
        { server + u"/holvard/chatter.mdb"_s, server + u"/holvard/maintenance.lock"_s },
        { server + u"/DataServ/MAIN/2026/KORB.mdb"_s, lock },
        { server + u"/DataServ/MAIN/branch.mdb"_s, lock },
        { u"/opt/drav/Systems/dummy/dumrep.mdb"_s, QString() },
        { u"/tmp/work/copy.mdb"_s, QString() },
        { u":memory:"_s, QString() },
    };
    for (const auto& row : rows)
        EXPECT_EQ(QDir::cleanPath(lockFileGuarding(row.database)), QDir::cleanPath(row.expected))
            << row.database.toStdString();
}

TEST(MaintenanceLock, RefusesWritersWhileAnotherProcessHoldsIt)
{
    test::TestEnvironment env;
    const ServerFolder server(env);
    const LiveProcess other;
    const QString lockFile = lockFileOf(server.root);
    // A live holder on this PC and a holder on another PC both refuse writers with the wait
    // message. A dead holder on this PC still refuses, saying the restore did not finish. The
    // current process's own lock allows writing.
    const struct
    {
        const char* name;
        QString pc;
        qint64 pid;
        const char* refusal; // empty: allowed
    } rows[] = {
        { "live restore of this PC", thisPc(), other.pid(), "Please wait until it is finished" },
        { "restore of this PC that died", thisPc(), endedPid(), "the restore did not finish" },
        { "restore on another PC", u"OTHER-PC"_s, 12345, "Please wait until it is finished" },
        { "this process's own lock", thisPc(), QCoreApplication::applicationPid(), "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Database openBefore(server.korb, Database::Mode::ReadWrite); // opened before: its transaction asks
        writeHolderFile(lockFile, row.pc, row.pid, u"dravctl restore"_s);
        for (const QString& file : { server.users, server.korb }) {
            // An empty refusal string marks the row in which writing is allowed.
            if (*row.refusal == 0) {
                EXPECT_NO_THROW(Database(file, Database::Mode::ReadWrite));
                continue;
            }
            try {
                Database db(file, Database::Mode::ReadWrite);
                ADD_FAILURE() << "opened for writing: " << file.toStdString();
            } catch (const MaintenanceLocked& e) {
                EXPECT_EQ(e.kind(), DbError::Kind::Busy);
                EXPECT_TRUE(e.message().contains(QLatin1StringView(row.refusal)))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(u"dravctl restore"_s)) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(row.pc)) << e.message().toStdString();
            }
            // Reading goes on: a look at the data harms nothing.
            EXPECT_NO_THROW(Database(file, Database::Mode::ReadOnly));
        }
        // A connection opened before the lock file appeared is stopped when it begins a
        // transaction.
        if (*row.refusal == 0)
            EXPECT_NO_THROW(Transaction(openBefore).commit());
        else
            EXPECT_THROW(Transaction tx(openBefore), MaintenanceLocked);
        // startRefusal is empty exactly in the row where writers are allowed.
        EXPECT_EQ(startRefusal(server.root).isEmpty(), *row.refusal == 0);
        // Removing the lock file resets the folder for the next row.
        QFile::remove(lockFile);
    }
    // No lock: everyone works.
    EXPECT_NO_THROW(Database(server.korb, Database::Mode::ReadWrite));
    EXPECT_TRUE(startRefusal(server.root).isEmpty());
}

TEST(MaintenanceLock, OneHolderAtATimeAndAStaleLockIsTakenOver)
{
    test::TestEnvironment env;
    const ServerFolder server(env);
    {
        MaintenanceLock first(server.root);
        // The first acquire creates the file. A second lock object on the same folder gets Held
        // and can read the first holder's purpose.
        ASSERT_EQ(first.acquire(u"dravctl restore"_s, u"restore from A"_s), MaintenanceLock::Outcome::Taken);
        EXPECT_TRUE(QFileInfo::exists(first.path()));
        EXPECT_FALSE(first.takenOver());
        MaintenanceLock second(server.root);
        EXPECT_EQ(second.acquire(u"dravctl restore"_s, u"restore from B"_s), MaintenanceLock::Outcome::Held);
        EXPECT_EQ(second.holder().purpose, u"restore from A"_s);
        // The holder itself keeps writing.
        EXPECT_NO_THROW(Database(server.korb, Database::Mode::ReadWrite));
    }
    EXPECT_FALSE(QFileInfo::exists(lockFileOf(server.root))) << "released when the holder ends";

    // A holder file left on this PC by an ended process is stale: acquire takes it over, reports
    // takenOver and rewrites the file with its own purpose.
    writeHolderFile(lockFileOf(server.root), thisPc(), endedPid(), u"dravctl restore"_s);
    MaintenanceLock again(server.root);
    ASSERT_EQ(again.acquire(u"dravctl restore"_s, u"restore from C"_s), MaintenanceLock::Outcome::Taken);
    EXPECT_TRUE(again.takenOver());
    EXPECT_EQ(readLock(again.path())->purpose, u"restore from C"_s);
    // release removes the file before the object is destroyed.
    again.release();
    EXPECT_FALSE(QFileInfo::exists(again.path()));
}

TEST(ProgramRegistration, ListsTheLivingAndDropsTheDeadOfThisPc)
{
    test::TestEnvironment env;
    const ServerFolder server(env);
    const LiveProcess other;
    const QString running = runningFolderOf(server.root);
    const qint64 dead = endedPid();
    // Three registrations: alive on this PC, dead on this PC, and the dead pid under another PC's
    // name, which is not checked against local processes.
    writeHolderFile(running + u"/Dravenle-live.txt"_s, thisPc(), other.pid(), u"Dravenle"_s);
    writeHolderFile(running + u"/Dravenle-dead.txt"_s, thisPc(), dead, u"Dravenle"_s);
    writeHolderFile(running + u"/Dravenle-far.txt"_s, u"CASHIERPC"_s, dead, u"Dravenle"_s);
    {
        const ProgramRegistration own(server.root, u"dravctl pay"_s);
        ASSERT_TRUE(QFileInfo::exists(own.file()));
        const QString text = QString::fromUtf8(test::readFile(own.file()));
        EXPECT_TRUE(text.contains(u"pid="_s + QString::number(QCoreApplication::applicationPid())));
        EXPECT_TRUE(text.contains(u"pc="_s + thisPc()));

        // The listing keeps the other PC's entry and the live local one, deletes the dead local
        // file and leaves out this process's own registration.
        const QList<RunningProgram> listed = runningPrograms(server.root);
        QStringList seen;
        for (const RunningProgram& program : listed)
            seen << program.pc + u':' + QString::number(program.pid);
        seen.sort();
        QStringList expected { u"CASHIERPC:"_s + QString::number(dead),
            thisPc() + u':' + QString::number(other.pid()) };
        expected.sort();
        EXPECT_EQ(seen, expected) << "this process is not listed; the dead one is not";
        EXPECT_FALSE(QFileInfo::exists(running + u"/Dravenle-dead.txt"_s));
        EXPECT_TRUE(QFileInfo::exists(running + u"/Dravenle-far.txt"_s));
        EXPECT_TRUE(describe(listed.first()).contains(u"Dravenle on "_s));
    }
    EXPECT_EQ(QDir(running).entryList({ u"dravctl*"_s }, QDir::Files).size(), 0) << "removed on exit";
}

TEST(Diagnostics, WritesStartStopAndEngineFailuresOnlyWhenOn)
{
    test::TestEnvironment env;
    const QString root = env.path(u"install"_s);
    QDir().mkpath(root);
    const QString log = diagnostics::logFileOf(root);
    EXPECT_TRUE(log.endsWith(u"/Temp/diagnostics.log"_s));

    diagnostics::start(root, u"dravctl"_s); // off by default
    diagnostics::note(u"nothing"_s);
    diagnostics::stop();
    EXPECT_FALSE(QFileInfo::exists(log));

    Settings settings;
    settings.writeYesNo(u"Diagnostics"_s, u"Enabled"_s, true);
    // A slow threshold of 0 ms makes the single transaction below count as slow, so it is logged.
    settings.writeNumber(u"Diagnostics"_s, u"SlowMs"_s, 0);
    const QString damaged = env.path(u"damaged.mdb"_s);
    // 4096 bytes of 'x' are not a database, so opening the file throws and the engine failure is
    // logged.
    test::writeFile(damaged, QByteArray(4096, 'x'));
    diagnostics::start(root, u"dravctl"_s);
    EXPECT_THROW(Database(damaged, Database::Mode::ReadOnly), DbError);
    {
        Database db(env.path(u"work.mdb"_s), Database::Mode::Create);
        db.execute(u"CREATE TABLE t (n INTEGER)"_s);
        Transaction tx(db);
        db.exec("INSERT INTO t VALUES (1)");
        tx.commit();
    }
    diagnostics::stop();
    const QString text = QString::fromUtf8(test::readFile(log));
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4) << text.toStdString();
    EXPECT_TRUE(lines.first().endsWith(u"] start"_s)) << lines.first().toStdString();
    EXPECT_TRUE(lines.last().endsWith(u"] stop"_s)) << lines.last().toStdString();
    EXPECT_TRUE(text.contains(u"error: damaged.mdb: file is not a database"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"slow: transaction on work.mdb took"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(env.root())) << "file names only, never their folders";
    // Each line starts with a timestamp to the millisecond, then the program name with its pid in
    // brackets.
    EXPECT_TRUE(
        QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} dravctl\\[\\d+\\] start$"_s)
            .match(lines.first())
            .hasMatch())
        << lines.first().toStdString();
}

TEST(Diagnostics, RotatesTheFileWhenItGrowsTooLarge)
{
    test::TestEnvironment env;
    const QString root = env.path(u"install"_s);
    const QString log = diagnostics::logFileOf(root);
    Settings().writeYesNo(u"Diagnostics"_s, u"Enabled"_s, true);
    test::writeFile(log + u".2"_s, "second oldest\n");
    test::writeFile(log + u".3"_s, "oldest\n");
    // A log one byte over RotateBytes is rotated at start: it moves to .1, the old .2 becomes .3
    // and the old .3 is dropped. The fresh log then holds only the new start and stop lines.
    test::writeFile(log, QByteArray(diagnostics::RotateBytes + 1, 'a'));
    diagnostics::start(root, u"Dravenle"_s);
    diagnostics::stop();
    EXPECT_EQ(QFileInfo(log + u".1"_s).size(), diagnostics::RotateBytes + 1);
    EXPECT_EQ(test::readFile(log + u".3"_s), "second oldest\n") << "the oldest is dropped";
    EXPECT_LT(QFileInfo(log).size(), 200);
    EXPECT_TRUE(test::readFile(log).contains("Dravenle"));
}
