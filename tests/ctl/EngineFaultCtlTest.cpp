// dravctl on a branch whose transaction database is of a newer layout, in use, empty or may not grow: the
// real program tells the real cause and changes nothing.
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "support/CtlProcess.h"
#include "support/FileFaults.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace drav::test {

namespace {

using namespace Qt::StringLiterals;

class EngineFaultCtl : public DemoBranchTest
{
protected:
    // What the run said last on stderr (a platform warning may come before it).
    static void expectError(const CtlRun& run, const QString& message)
    {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.endsWith(message)) << run.err.toStdString();
    }

    int count(const char* table) const
    {
        return column(std::string("SELECT count(*) FROM ") + table).value(0).toInt();
    }
};

} // namespace

// A newer program gave the file a newer layout: member add, pay and doc add are refused with the version
// needed, and nothing is written; reading goes on.
TEST_F(EngineFaultCtl, ANewerLayoutIsReadButNeverWritten)
{
    {
        Database db(korb);
        db.setUserVersion(schema::LayoutVersion + 1);
        db.setApplicationId(5'02'00);
    }
    const QString refused = u"dravctl: Cannot write to KORB.mdb: its table layout (2) is newer than this "
                            "program's (1). Dravenle v5.2 or later is needed to change it; it can still be "
                            "viewed.\n"_s;
    const struct
    {
        const char* command;
        const char* table;
    } rows[] = {
        { "member add --last VILLAFLOR --first KORINA --status 2 --outlet 130001 --upline 7", "MEMBERS" },
        { "pay 000007 --no-tra --amount 10", "OFR" },
        { "doc add dr --from 130001 --sino SI-1", "DR" },
        { "doc add tra --member 10 --type OTC", "TRA" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        const int before = count(row.table);
        expectError(ctl(row.command), refused);
        EXPECT_EQ(count(row.table), before);
    }
    const CtlRun shown = ctl("member show 7");
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const CtlRun account = ctl("account 000007");
    EXPECT_EQ(account.exitCode, 0) << account.err.toStdString();
    EXPECT_EQ(column("PRAGMA user_version"), QStringList { u"2"_s });
}

// Another program holds the file past the (shortened) busy time-out; the file is empty; the file is half
// gone. None of these is a version mismatch.
TEST_F(EngineFaultCtl, ABusyEmptyOrDamagedDatabaseIsNoVersionMismatch)
{
    const QMap<QString, QString> shortWait { { u"DRAVENLE_BUSY_TIMEOUT_MS"_s, u"200"_s },
        { u"DRAVCTL_PASSWORD"_s, QString::fromLatin1(SupervisorPassword) } };
    const QStringList show { u"--server"_s, server, u"--user"_s, u"SUPERVISOR"_s, u"--today"_s,
        u"2026-03-10"_s, u"member"_s, u"show"_s, u"7"_s };
    {
        ExclusiveLock other(korb);
        expectError(runDravctl(show, shortWait),
            u"dravctl: MAIN 2026 Database\nKORB.mdb is in use by another program or computer. Please try "
            "again in a moment.\n"_s);
    }
    EXPECT_EQ(runDravctl(show, shortWait).exitCode, 0) << "free again";

    const QByteArray whole = readFile(korb);
    truncateToHalf(korb);
    expectError(ctl("member show 7"),
        u"dravctl: MAIN 2026 Database\nKORB.mdb is damaged: database disk image is malformed.\n"_s);

    makeEmpty(korb);
    const CtlRun run = ctl("member show 7");
    expectError(run,
        u"dravctl: MAIN 2026 Database\nKORB.mdb is empty (0 bytes): it is damaged or was not copied "
        "completely.\n"_s);
    EXPECT_FALSE(run.err.contains(u"Mismatch"_s));
    writeFile(korb, whole);
}

// Under a file-size limit the program is not killed without a word: the write fails, is reported and
// nothing is half-written.
TEST_F(EngineFaultCtl, AFileSizeLimitIsReportedAsAWriteError)
{
    const int members = count("MEMBERS");
    auto process = start({ u"member"_s, u"add"_s, u"--last"_s, u"VILLAFLOR"_s, u"--first"_s, u"KORINA"_s,
        u"--status"_s, u"2"_s, u"--outlet"_s, u"130001"_s, u"--upline"_s, u"7"_s });
    ASSERT_EQ(finishDravctl(*process).exitCode, 0);
    // Another member, with no file allowed to grow past 4 KiB.
    QStringList arguments = process->arguments();
    arguments.replace(arguments.indexOf(u"VILLAFLOR"_s), u"MAGSAYSAY"_s);
    auto limited = std::make_unique<QProcess>();
    limited->setProcessEnvironment(process->processEnvironment());
    limited->setChildProcessModifier([] {
        const rlimit limit { 4096, 4096 };
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    limited->start(process->program(), arguments);
    const CtlRun run = finishDravctl(*limited);
    ASSERT_NE(run.exitCode, -1) << "ended by a signal";
    expectError(run, u"dravctl: Cannot write to KORB.mdb: the file has reached the size limit.\n"_s);
    EXPECT_EQ(count("MEMBERS"), members + 1) << "only the unlimited run added a member";
}

} // namespace drav::test
