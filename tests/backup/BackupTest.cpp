/*
 * Exercises backup, verification, restore, retention and the daily schedule against a demo
 * branch's server folder, both through library calls and through dravctl run as a child process.
 * The helpers in the anonymous namespace compare databases row by row, count members and list
 * database files, so a restored copy can be judged against its source. ServerBackupTest builds
 * each backup request from the fixture's server folder and a backups folder inside the test
 * environment, so every test writes into its own temporary tree. Other processes are simulated by
 * writing maintenance lock files and running-program registration files by hand, with pids of real
 * child processes.
 */
#include "backup/BackupManifest.h"
#include "backup/DailyBackup.h"
#include "backup/ServerBackup.h"
#include "backup/ServerRestore.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/MaintenanceLock.h"
#include "foundation/ProgramRegistration.h"
#include "foundation/Settings.h"
#include "support/CtlProcess.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace drav;
using namespace drav::backup;
using namespace Qt::StringLiterals;

namespace {

// Every row of every table of a database, each row as one text, sorted: two databases hold the same data
// when their maps are equal.
QMap<QString, QStringList> tableContents(const QString& file)
{
    QMap<QString, QStringList> tables;
    Database db(file, Database::Mode::ReadOnly);
    for (const QString& table : db.tableNames()) {
        QStringList rows;
        // The table name comes from the file's own schema, not from a value.
        Query q(db, "SELECT * FROM \"" + table.toStdString() + "\"");
        while (q.next()) {
            QStringList values;
            // A null becomes a marker text so it differs from an empty value, and the columns are
            // joined with a separator character so each row becomes one string that can be
            // compared.
            for (int c = 0; c < q.columnCount(); ++c)
                values << (q.isNull(c) ? u"<null>"_s : q.value(c).toString());
            rows << values.join(u'\x1f');
        }
        // Sorting makes the comparison independent of the order in which SELECT returns rows,
        // which can differ between an original and a copy; duplicate rows stay as separate
        // entries.
        rows.sort();
        tables.insert(table, rows);
    }
    return tables;
}

qint64 memberCount(const QString& korb)
{
    Database db(korb, Database::Mode::ReadOnly);
    Query q(db, "SELECT count(*) FROM MEMBERS");
    // Returns -1 when the count yields no row, so a failed read never equals a real count.
    return q.next() ? q.integer(0) : -1;
}

// The databases of a folder tree, relative to it.
QStringList databasesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only files that isDatabaseFile accepts are listed, and paths are made relative so that
        // lists taken under two different roots compare equal.
        if (isDatabaseFile(path))
            files << QDir(root).relativeFilePath(path);
    }
    files.sort();
    return files;
}

// Every database under a restored folder holds the same rows as its original in the server folder.
void expectSameTables(const QString& server, const QString& restored, const QStringList& databases)
{
    for (const QString& relative : databases) {
        SCOPED_TRACE(relative.toStdString());
        // ASSERT returns from this whole helper at the first missing copy, so the databases after
        // it go unchecked.
        ASSERT_TRUE(QFileInfo::exists(restored + u'/' + relative));
        EXPECT_EQ(tableContents(restored + u'/' + relative), tableContents(server + u'/' + relative));
    }
}

// Keeps a sleep child alive for up to a minute, so tests have the pid of a process that is really
// running; the destructor kills and reaps it so no child outlives the test.
class LiveProcess
{
public:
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

// Fixed time for the backups made here; the backup folder name carries its date and 180000 as its
// time stamp, as the first test checks.
const QDateTime Moment(QDate(2026, 3, 10), QTime(18, 0, 0));

class ServerBackupTest : public test::DemoBranchTest
{
protected:
    QString destination() const { return env.path(u"backups"_s); }

    // Backs up the whole server folder under destination(), stamped with moment; keep limits how
    // many of the branch's finished backups remain, and progress receives one line per step.
    BackupOutcome backupAt(const QDateTime& moment, int keep = DefaultKeep, const Progress& progress = {})
    {
        BackupRequest request;
        request.serverFolder = server;
        request.destination = destination();
        request.moment = moment;
        request.keep = keep;
        return backupServerFolder(request, progress);
    }

    // Adds a member through dravctl as a separate process, so it writes the transaction database
    // as another program would; only the first name varies between calls.
    test::CtlRun addMember(const QString& first)
    {
        return ctl({ u"member"_s, u"add"_s, u"--last"_s, u"Busy"_s, u"--first"_s, first, u"--status"_s,
            u"2"_s, u"--outlet"_s, u"130001"_s });
    }
};

} // namespace

TEST_F(ServerBackupTest, ABusyServerFolderIsBackedUpAndRestoredTableForTable)
{
    // A picture and the files a backup leaves out.
    test::writeFile(server + u"/DataServ/MAIN/Pictures/000007.jpg"_s, QByteArray(5000, '\x7f'));
    // A running-program registration and a journal beside the transaction database are files the
    // manifest check below expects to be left out.
    test::writeFile(server + u"/Holvard/Running/Dravenle-PC9-1.txt"_s, "program=Dravenle\n");
    test::writeFile(korb + u"-journal"_s, "");

    // A writer adds members with dravctl, one after the other, while the backup runs.
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    std::atomic<int> failed = 0;
    // The writer stops when told or after 200 members, so a slow backup cannot leave it looping;
    // every failed add is counted, because a backup that kept writers out would make these adds
    // fail.
    std::thread writer([&] {
        for (int n = 0; !stop.load() && n < 200; ++n) {
            if (addMember(u"Writer"_s + QString::number(n)).exitCode == 0)
                ++written;
            else
                ++failed;
        }
    });
    // Waits until two members are written, so the backup truly overlaps writing; a failure ends
    // the wait early so the test cannot hang.
    while (written.load() < 2 && failed.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The counts just before and just after the backup bound what one consistent snapshot of the
    // table may hold.
    const qint64 before = memberCount(korb);
    QStringList progress;
    const BackupOutcome busy
        = backupAt(Moment, DefaultKeep, [&progress](const QString& line) { progress << line; });
    const qint64 after = memberCount(korb);
    stop = true;
    writer.join();
    ASSERT_TRUE(busy.ok) << busy.error.toStdString();
    EXPECT_EQ(failed.load(), 0) << "the backup kept no writer out";
    EXPECT_EQ(QFileInfo(busy.folder).fileName(), u"MAIN-20260310-180000"_s);
    EXPECT_TRUE(progress.last().startsWith(u"Backup complete: "_s)) << progress.last().toStdString();
    // Each copied file is reported as [n/total] followed by its path, further text and then
    // checked.
    EXPECT_FALSE(
        progress.filter(QRegularExpression(u"^\\[\\d+/\\d+\\] DataServ/MAIN/2026/KORB.mdb  .+  checked$"_s))
            .isEmpty())
        << progress.join(u'\n').toStdString();

    // The copy of the transaction database is one moment of it: between the counts before and after.
    const qint64 copied = memberCount(busy.folder + u"/DataServ/MAIN/2026/KORB.mdb"_s);
    // A count between the two bounds shows the copy is a single moment of the file; e.g. before 2
    // and after 9 accept any count from 2 to 9.
    EXPECT_GE(copied, before);
    EXPECT_LE(copied, after);

    // The manifest lists every file of the server folder except the left-out ones, each as it was copied.
    QString error;
    const std::optional<Manifest> manifest = readManifest(busy.folder + u"/manifest.json"_s, error);
    ASSERT_TRUE(manifest) << error.toStdString();
    QStringList listed;
    // Each entry's size, SHA-256 and database flag must match the copied file, so the manifest
    // describes the copy and not the source as it kept changing.
    for (const ManifestEntry& entry : manifest->files) {
        listed << entry.path;
        const QString copy = busy.folder + u'/' + entry.path;
        EXPECT_EQ(QFileInfo(copy).size(), entry.size) << entry.path.toStdString();
        EXPECT_EQ(sha256Of(copy, error), entry.sha256) << entry.path.toStdString();
        EXPECT_EQ(entry.database, isDatabaseFile(copy)) << entry.path.toStdString();
    }
    for (const char* expected : { "Holvard/holvard.mdb", "Holvard/KORBLIB.mdb", "Holvard/chatter.mdb",
             "Holvard/direct.txt", "DataServ/MAIN/2026/KORB.mdb", "DataServ/MAIN/2026/KORBSMS.mdb",
             "DataServ/MAIN/Pictures/000007.jpg" })
        EXPECT_TRUE(listed.contains(QString::fromLatin1(expected))) << expected;
    for (const QString& path : std::as_const(listed))
        EXPECT_FALSE(
            path.contains(u"Running"_s) || path.endsWith(u"-journal"_s) || path.endsWith(u"lastbackup.txt"_s))
            << path.toStdString();
    // The file count in the outcome must equal the number of manifest entries.
    EXPECT_EQ(listed.size(), busy.files);
    EXPECT_EQ(readLastBackup(server)->folder, busy.folder);

    // Quiet again: a second backup restored elsewhere holds every table of every database as it stands.
    const BackupOutcome quiet = backupAt(Moment.addSecs(60));
    ASSERT_TRUE(quiet.ok) << quiet.error.toStdString();
    const QString inspection = env.path(u"inspection"_s);
    // restoreCopy writes into a separate folder and leaves the server folder alone, so the two can
    // be compared.
    const RestoreOutcome restored = restoreCopy(quiet.folder, inspection);
    ASSERT_TRUE(restored.ok) << restored.error.toStdString();
    const QStringList databases = databasesUnder(inspection);
    // Prefixes each relative path with its top folder, because the regex ^ matches every string's
    // start; both lists then have the form of the restored tree's paths.
    QStringList original
        = databasesUnder(server + u"/Holvard"_s).replaceInStrings(QRegularExpression(u"^"_s), u"Holvard/"_s)
        + databasesUnder(server + u"/DataServ"_s)
              .replaceInStrings(QRegularExpression(u"^"_s), u"DataServ/"_s);
    original.sort();
    EXPECT_EQ(databases, original);
    expectSameTables(server, inspection, databases);
    // With the writer stopped, the restored member count must equal the live one.
    EXPECT_EQ(memberCount(inspection + u"/DataServ/MAIN/2026/KORB.mdb"_s), memberCount(korb));
}

TEST_F(ServerBackupTest, ADamagedBackupIsRefusedAndNothingIsRestored)
{
    const BackupOutcome made = backupAt(Moment);
    ASSERT_TRUE(made.ok) << made.error.toStdString();
    const QString pristine = env.path(u"pristine"_s);
    // A clean restore first shows the backup itself is sound before each kind of damage is applied
    // to copies of it.
    ASSERT_TRUE(restoreCopy(made.folder, pristine).ok);

    const QString korbPath = u"DataServ/MAIN/2026/KORB.mdb"_s;
    // Loads manifest.json, lets change edit the root object and writes it back, so a damage can
    // keep the manifest in step with a file it altered.
    const auto rewriteManifest = [](const QString& folder, const std::function<void(QJsonObject&)>& change) {
        const QString file = folder + u"/manifest.json"_s;
        QJsonObject root = QJsonDocument::fromJson(test::readFile(file)).object();
        change(root);
        test::writeFile(file, QJsonDocument(root).toJson());
    };
    // Sets one key on every entry whose path matches; QJsonArray and toObject hand out copies, so
    // the edited entry and the array must both be stored back.
    const auto setEntry
        = [](QJsonObject& root, const QString& path, const QString& key, const QJsonValue& value) {
              QJsonArray files = root[u"files"_s].toArray();
              for (int i = 0; i < files.size(); ++i) {
                  QJsonObject entry = files[i].toObject();
                  if (entry[u"path"_s].toString() == path) {
                      entry[key] = value;
                      files[i] = entry;
                  }
              }
              root[u"files"_s] = files;
          };
    // Each row damages a fresh copy in one way and names a text that the reported problems must
    // contain.
    const struct
    {
        const char* name;
        std::function<void(const QString& folder)> damage;
        const char* problem;
    } rows[] = {
        { "a byte changed",
            [&](const QString& folder) {
                QFile file(folder + u'/' + korbPath);
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                // Overwrites one byte ten bytes before the end and keeps the size, so only the
                // checksum can catch the change.
                file.seek(file.size() - 10);
                file.write("!");
            },
            "DataServ/MAIN/2026/KORB.mdb: the checksum differs" },
        { "cut short", [&](const QString& folder) { QFile::resize(folder + u'/' + korbPath, 4096); },
            "DataServ/MAIN/2026/KORB.mdb: 4096 bytes where the manifest says" },
        { "a file missing", [&](const QString& folder) { QFile::remove(folder + u"/Holvard/KORBLIB.mdb"_s); },
            "Holvard/KORBLIB.mdb: missing from the backup" },
        { "a damaged database with a matching manifest",
            [&](const QString& folder) {
                const QString file = folder + u'/' + korbPath;
                QFile db(file);
                ASSERT_TRUE(db.open(QIODevice::ReadWrite));
                db.seek(100); // the first page's b-tree header: the schema cannot be read
                db.write(QByteArray(8, '\xff'));
                db.close();
                QString error;
                const QString sha = sha256Of(file, error);
                // The manifest gets the damaged file's new checksum, so size and checksum both
                // match and only opening the database can find the damage; the expected text is
                // just the path prefix.
                rewriteManifest(
                    folder, [&](QJsonObject& root) { setEntry(root, korbPath, u"sha256"_s, sha); });
            },
            "DataServ/MAIN/2026/KORB.mdb: " },
        { "a path leaving the folder",
            [&](const QString& folder) {
                // A path with .. components must be refused before any file is restored.
                rewriteManifest(folder, [&](QJsonObject& root) {
                    setEntry(root, korbPath, u"path"_s, u"DataServ/../../x.mdb"_s);
                });
            },
            "names a path outside the server folder" },
        { "no manifest", [&](const QString& folder) { QFile::remove(folder + u"/manifest.json"_s); },
            "no readable manifest.json" },
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own numbered folder, so one damage never carries over into the next
        // row.
        const QString copy = env.path(u"damaged/"_s + QString::number(++n));
        ASSERT_TRUE(restoreCopy(made.folder, copy).ok); // a fresh copy of the backup's files
        // The copy receives the backup's own manifest.json, so verifyBackup checks the copied
        // files against the original listing.
        test::writeFile(copy + u"/manifest.json"_s, test::readFile(made.folder + u"/manifest.json"_s));
        row.damage(copy);
        const VerifyOutcome verified = verifyBackup(copy);
        EXPECT_FALSE(verified.ok);
        ASSERT_FALSE(verified.problems.isEmpty());
        EXPECT_TRUE(verified.problems.join(u'\n').contains(QLatin1StringView(row.problem)))
            << verified.problems.join(u'\n').toStdString();
        const QString target = env.path(u"restored/"_s + QString::number(n));
        // Restoring from the damaged copy must fail and must not even create the target folder.
        const RestoreOutcome refused = restoreCopy(copy, target);
        EXPECT_FALSE(refused.ok);
        EXPECT_FALSE(QFileInfo::exists(target)) << "nothing restored";
    }
    // Through dravctl: exit 1, the file at fault on stderr, the server folder untouched.
    const QString damaged = env.path(u"damaged/1"_s);
    const QMap<QString, QStringList> tablesBefore = tableContents(korb);
    const test::CtlRun run = test::runDravctl({ u"--server"_s, server, u"--yes"_s, u"restore"_s, damaged });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"KORB.mdb: the checksum differs"_s)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"is damaged; nothing was restored."_s)) << run.err.toStdString();
    EXPECT_EQ(tableContents(korb), tablesBefore);
    // The maintenance lock taken for the restore is released even though the restore failed.
    EXPECT_FALSE(QFileInfo::exists(maintenance::lockFileOf(server)));
}

TEST_F(ServerBackupTest, KeepsTheLastBackupsOfTheBranch)
{
    const QString dest = destination();
    // Four finished MAIN backups with manifests; with keep 3, adding the new backup makes five, so
    // the two oldest are removed.
    const QStringList older = { u"MAIN-20260301-180000"_s, u"MAIN-20260302-180000"_s,
        u"MAIN-20260303-180000"_s, u"MAIN-20260304-180000"_s };
    for (const QString& name : older)
        test::writeFile(dest + u'/' + name + u"/manifest.json"_s, "{}");
    // Not the branch's backups, or not finished ones: never counted, never removed.
    const QStringList others
        = { u"NORTH-20260101-180000"_s, u"MAIN-20260102-180000.partial"_s, u"MAIN-notes"_s };
    for (const QString& name : others)
        test::writeFile(dest + u'/' + name + u"/manifest.json"_s, "{}");
    // A stamped MAIN folder without a manifest counts as unfinished, so it is neither counted
    // toward keep nor removed.
    test::writeFile(dest + u"/MAIN-20260103-180000/readme.txt"_s, "no manifest");

    // Keep is set in the settings; dravctl reads it when no --keep is given.
    Settings().writeNumber(u"Backup"_s, u"Keep"_s, 3);
    const test::CtlRun run = test::runDravctl(
        { u"--server"_s, server, u"--today"_s, u"2026-03-10"_s, u"backup"_s, u"--to"_s, dest });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(u"Removed the older backup MAIN-20260301-180000"_s))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(u"] DataServ/MAIN/2026/KORB.mdb"_s)) << "progress per file";
    // backupFolders lists the branch's finished backups oldest first: the third and fourth old
    // ones plus the new one remain.
    const QStringList kept = backupFolders(dest, u"MAIN"_s);
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept.mid(0, 2), older.mid(2));
    EXPECT_TRUE(kept.last().startsWith(u"MAIN-20260310-"_s)) << kept.last().toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(QFileInfo::exists(dest + u'/' + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dest + u"/MAIN-20260103-180000"_s));

    // --keep overrides the setting.
    const test::CtlRun one = test::runDravctl(
        { u"--server"_s, server, u"--json"_s, u"backup"_s, u"--to"_s, dest, u"--keep"_s, u"1"_s });
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    const QJsonObject result = QJsonDocument::fromJson(one.out.toUtf8()).object();
    // With --keep 1 the three folders that were kept are pruned, leaving only the backup just
    // made; --json reports the pruned list and the new folder.
    EXPECT_EQ(result[u"pruned"_s].toArray().size(), 3);
    EXPECT_EQ(
        backupFolders(dest, u"MAIN"_s), QStringList { QFileInfo(result[u"folder"_s].toString()).fileName() });
}

TEST_F(ServerBackupTest, RestoreOverTheServerFolderWaitsForRunningProgramsAndKeepsTheReplacedFolder)
{
    const BackupOutcome made = backupAt(Moment);
    ASSERT_TRUE(made.ok) << made.error.toStdString();
    // The rows as backed up, for comparison after the restore; the member added next makes the
    // live data differ from them.
    const QMap<QString, QStringList> backedUp = tableContents(korb);
    ASSERT_EQ(addMember(u"After"_s).exitCode, 0);
    const qint64 withNewMember = memberCount(korb);

    // The main program is running on another process of this PC.
    const LiveProcess mainProgram;
    // A registration under the Running folder naming this PC and a live pid makes dravctl see
    // Dravenle as running.
    const QString registration = maintenance::runningFolderOf(server) + u"/Dravenle-here.txt"_s;
    test::writeFile(registration,
        "program=Dravenle\npc=" + maintenance::thisPc().toUtf8()
            + "\nuser=ann\npid=" + QByteArray::number(mainProgram.pid()) + "\nsince=2026-03-10T08:00:00\n");

    const QStringList restore
        = { u"--server"_s, server, u"--today"_s, u"2026-03-11"_s, u"restore"_s, made.folder };
    // Without --yes the restore refuses while a program runs, and must leave no lock, staging
    // folder or Replaced folder behind.
    const test::CtlRun refused = test::runDravctl(restore);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(u"running: Dravenle on "_s + maintenance::thisPc()))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(u"give --yes to restore anyway"_s)) << refused.err.toStdString();
    EXPECT_EQ(memberCount(korb), withNewMember) << "nothing replaced";
    EXPECT_FALSE(QFileInfo::exists(maintenance::lockFileOf(server))) << "the lock is released";
    EXPECT_EQ(QDir(server).entryList({ u"RestoreStaging-*"_s, u"Replaced-*"_s }, QDir::Dirs).size(), 0);

    // --yes and --json are put before the same arguments; the JSON is parsed from the first brace
    // because other lines may precede it.
    const test::CtlRun done = test::runDravctl(QStringList { u"--yes"_s, u"--json"_s } + restore);
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    const QString replaced = QJsonDocument::fromJson(done.out.toUtf8().mid(done.out.indexOf(u'{')))
                                 .object()[u"replaced"_s]
                                 .toString();
    // The replaced folder's name is stamped with the --today day.
    EXPECT_TRUE(QFileInfo(replaced).fileName().startsWith(u"Replaced-20260311-"_s)) << replaced.toStdString();
    EXPECT_EQ(tableContents(korb), backedUp) << "the server folder holds the backup's data";
    EXPECT_EQ(memberCount(replaced + u"/DataServ/MAIN/2026/KORB.mdb"_s), withNewMember)
        << "the replaced data is kept";
    EXPECT_TRUE(QFileInfo::exists(replaced + u"/Holvard/holvard.mdb"_s));
    EXPECT_FALSE(QFileInfo::exists(maintenance::lockFileOf(server)));
    // The lock is not carried into the folder that was set aside.
    EXPECT_FALSE(QFileInfo::exists(replaced + u"/Holvard/maintenance.lock"_s));
    EXPECT_TRUE(QFileInfo::exists(registration))
        << "the running program's registration stays with the folder";
    // After the restore, the last-backup record still names the backup that was made.
    EXPECT_EQ(readLastBackup(server)->folder, made.folder);
    EXPECT_EQ(QDir(server).entryList({ u"RestoreStaging-*"_s }, QDir::Dirs).size(), 0);
    // And the programs work on the restored folder.
    EXPECT_EQ(ctl("member show 7").exitCode, 0);
}

TEST_F(ServerBackupTest, TheMaintenanceLockKeepsProgramsAndOtherRestoresOut)
{
    const BackupOutcome made = backupAt(Moment);
    ASSERT_TRUE(made.ok) << made.error.toStdString();
    const LiveProcess restorer;
    const QString lock = maintenance::lockFileOf(server);
    // Writes a restore lock for this PC with the given pid: a live pid marks a restore in
    // progress, a dead one marks a restore that did not finish.
    const auto writeLock = [&lock](qint64 pid) {
        test::writeFile(lock,
            "pc=" + maintenance::thisPc().toUtf8() + "\nuser=root\nprogram=dravctl restore\npid="
                + QByteArray::number(pid) + "\nsince=2026-03-10T19:00:00\npurpose=restore from MAIN-X\n");
    };
    writeLock(restorer.pid());
    const struct
    {
        QStringList command;
        const char* message;
    } refused[] = {
        { { u"member"_s, u"show"_s, u"7"_s },
            "The server folder is locked for maintenance by dravctl restore" },
        { { u"pay"_s, u"000055"_s, u"--no-tra"_s, u"--amount"_s, u"10"_s },
            "Please wait until it is finished" },
    };
    // Ordinary commands exit 1, and the message names the program holding the lock or asks the
    // user to wait.
    for (const auto& row : refused) {
        const test::CtlRun run = ctl(row.command);
        EXPECT_EQ(run.exitCode, 1) << row.command.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1StringView(row.message))) << run.err.toStdString();
    }
    const test::CtlRun backup
        = test::runDravctl({ u"--server"_s, server, u"backup"_s, u"--to"_s, destination() });
    EXPECT_EQ(backup.exitCode, 1);
    EXPECT_TRUE(backup.err.contains(u"locked for maintenance"_s)) << backup.err.toStdString();
    // A second restore is refused too, and reports the purpose written in the lock.
    const test::CtlRun second
        = test::runDravctl({ u"--server"_s, server, u"--yes"_s, u"restore"_s, made.folder });
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.err.contains(u"restore from MAIN-X"_s)) << second.err.toStdString();
    EXPECT_EQ(QDir(server).entryList({ u"Replaced-*"_s }, QDir::Dirs).size(), 0);

    // The restorer died: programs still stay out (the folder may be half swapped) until a restore finishes.
    QProcess ended;
    // Starts and reaps a process that exits at once, giving a pid that is no longer alive.
    ended.start(u"true"_s, QStringList {});
    ended.waitForStarted();
    const qint64 deadPid = ended.processId();
    ended.waitForFinished();
    writeLock(deadPid);
    const test::CtlRun stale = ctl("member show 7");
    EXPECT_EQ(stale.exitCode, 1);
    EXPECT_TRUE(stale.err.contains(u"the restore did not finish"_s)) << stale.err.toStdString();
    // A restore may take over the lock of an unfinished one and removes it when done, which lets
    // programs in again.
    const test::CtlRun finish
        = test::runDravctl({ u"--server"_s, server, u"--yes"_s, u"restore"_s, made.folder });
    ASSERT_EQ(finish.exitCode, 0) << finish.err.toStdString();
    EXPECT_TRUE(finish.out.contains(u"Took over the lock of a restore that did not finish."_s));
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_EQ(ctl("member show 7").exitCode, 0);
}

TEST(DailyBackup, RunsOnceADayAtTheSetTime)
{
    test::TestEnvironment env;
    const QString server = env.path(u"server"_s);
    test::writeFile(server + u"/Holvard/direct.txt"_s, "North\n");
    // A minimal server folder for the NORTH branch: a direct.txt, a holvard database and one
    // transaction database.
    Database(server + u"/Holvard/holvard.mdb"_s, Database::Mode::Create)
        .execute(u"CREATE TABLE logger (n)"_s);
    QDir().mkpath(server + u"/DataServ/NORTH/2026"_s);
    Database(server + u"/DataServ/NORTH/2026/KORB.mdb"_s, Database::Mode::Create)
        .execute(u"CREATE TABLE t (n)"_s);
    Settings settings;
    settings.setServerPath(server);
    settings.writeText(u"Backup"_s, u"Time"_s, u"07:30"_s);
    const QString dest = env.path(u"daily"_s);

    // The clock only moves when set, so tick() sees exactly the times given.
    FixedClock clock(QDateTime(QDate(2026, 3, 10), QTime(7, 29, 59)));
    QStringList log;
    DailyBackup daily(clock, [&log](const QString& line) { log << line; });

    // No folder set: no backup, one line a day.
    clock.set(QDateTime(QDate(2026, 3, 10), QTime(7, 30)));
    EXPECT_FALSE(daily.tick());
    clock.set(QDateTime(QDate(2026, 3, 10), QTime(7, 45)));
    EXPECT_FALSE(daily.tick());
    EXPECT_EQ(log, QStringList { u"No daily backup: the setting Backup/Folder names no folder."_s });

    settings.writeText(u"Backup"_s, u"Folder"_s, dest);
    // 07:29:59 is too early; 07:30 runs; 07:30:30 and 23:59 do not repeat that day's backup; 06:00
    // the next day is before the set time; 09:15 then runs late.
    const struct
    {
        QDateTime now;
        bool runs;
    } steps[] = {
        { QDateTime(QDate(2026, 3, 11), QTime(7, 29, 59)), false },
        { QDateTime(QDate(2026, 3, 11), QTime(7, 30)), true },
        { QDateTime(QDate(2026, 3, 11), QTime(7, 30, 30)), false },
        { QDateTime(QDate(2026, 3, 11), QTime(23, 59)), false },
        { QDateTime(QDate(2026, 3, 12), QTime(6, 0)), false },
        { QDateTime(QDate(2026, 3, 12), QTime(9, 15)), true }, // the service was off at 07:30
    };
    for (const auto& step : steps) {
        clock.set(step.now);
        EXPECT_EQ(daily.tick(), step.runs) << step.now.toString(Qt::ISODate).toStdString();
    }
    // Folder names carry the clock's time; e.g. 07:30 gives 073000 and 09:15 gives 091500.
    EXPECT_EQ(backupFolders(dest, u"NORTH"_s),
        (QStringList { u"NORTH-20260311-073000"_s, u"NORTH-20260312-091500"_s }));
    EXPECT_TRUE(log.last().startsWith(u"Daily backup made: "_s)) << log.last().toStdString();

    // Started again after the day's backup, the service does not repeat it.
    DailyBackup restarted(clock, [&log](const QString& line) { log << line; });
    clock.set(QDateTime(QDate(2026, 3, 12), QTime(10, 0)));
    EXPECT_FALSE(restarted.tick());
    EXPECT_EQ(backupFolders(dest, u"NORTH"_s).size(), 2);
}

TEST(DailyBackup, ReadsTheTimeAndJudgesTheAgeOfTheLastBackup)
{
    const struct
    {
        const char* text;
        QTime time;
    } times[] = {
        { "18:00", QTime(18, 0) },
        { "07:05", QTime(7, 5) },
        { "7:05", QTime(7, 5) },
        { " 23:59 ", QTime(23, 59) },
        { "", QTime(18, 0) },
        { "25:00", QTime(18, 0) },
        { "six", QTime(18, 0) },
    };
    // One- or two-digit hours, and blanks around the text, are accepted; empty, out-of-range or
    // non-numeric text falls back to 18:00.
    for (const auto& row : times)
        EXPECT_EQ(dailyBackupTime(QString::fromLatin1(row.text)), row.time) << row.text;

    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    const struct
    {
        std::optional<LastBackup> last;
        bool overdue;
    } ages[] = {
        { std::nullopt, true },
        { LastBackup { now.addDays(-1), {} }, false },
        { LastBackup { now.addSecs(-2 * 24 * 3600), {} }, false },
        { LastBackup { now.addSecs(-2 * 24 * 3600 - 1), {} }, true },
    };
    // Overdue when there is no record or it is more than two days old: exactly 48 hours is not
    // overdue, one second more is.
    for (const auto& row : ages)
        EXPECT_EQ(backupOverdue(row.last, now), row.overdue);
}
