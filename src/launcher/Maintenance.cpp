/*
 * Maintains a branch's yearly transaction databases: compacting them, repairing a damaged file,
 * and converting an older layout to the installed program's. CompactServerData and
 * CheckDatabaseVersions walk the years from the current one down, and the latter calls
 * UpdateDatabase to rebuild a year's file from a template. RepairMyFile first tries the sqlite3
 * program's recover command and falls back to salvageInto, which copies what the engine can still
 * read through an attached copy. Each replacement builds the new file beside the old one and swaps
 * them by renames only after the new file was built without an error, keeping the old file under
 * another name.
 */
#include "launcher/Maintenance.h"

#include "foundation/Compaction.h"
#include "foundation/Database.h"
#include "foundation/DatabasePaths.h"
#include "foundation/FileModes.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace drav::launcher {

namespace name = paths::name;

namespace {

// The tables of a transaction database the conversion carries over, in this order.
constexpr const char* ConvertedTables[] = { "DEPOSITS", "DR", "DRDetails", "MEMBERS", "MEMBERSExt", "OFR",
    "REBATES", "REP", "REPDetails", "STR", "STRDetails", "TRA", "TRADetails" };

QString transactionDatabaseIn(const QString& yearFolder)
{
    return paths::findEntry(yearFolder, paths::text(name::TransactionDatabase));
}

void removeWithJournal(const QString& path)
{
    // Missing files are ignored, so this also clears leftovers of an earlier run before a new file
    // takes the name.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

bool looksLikeDatabase(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Compares the 16-byte SQLite header string including its closing NUL. A short or unreadable
    // file does not match.
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Runs the sqlite3 program with the arguments, its input and output taken from and given to files.
bool runSqlite(
    const QStringList& arguments, const QString& inputFile, const QString& outputFile, QString& error)
{
    // The program is looked up on PATH at each call. When it is missing, RepairMyFile falls back
    // to salvageInto.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (program.isEmpty()) {
        error = QStringLiteral("The sqlite3 program is not installed.");
        return false;
    }
    QProcess process;
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    // Allows up to ten minutes. A process still running then is killed and reaped, and the call
    // reports failure.
    if (!process.waitForFinished(10 * 60 * 1000)) {
        process.kill();
        process.waitForFinished();
        error = QStringLiteral("The sqlite3 program did not finish.");
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // The program's standard error becomes the message, with a generic message when it printed
        // nothing.
        error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (error.isEmpty())
            error = QStringLiteral("The sqlite3 program failed.");
        return false;
    }
    return true;
}

// The header values a recovery may not carry over: the layout version and the program that wrote it.
struct HeaderValues
{
    int userVersion = 0;
    int applicationId = 0;
};

HeaderValues readHeaderValues(const QString& path)
{
    HeaderValues values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    const QByteArray header = file.read(100);
    // Both values sit in the 100-byte SQLite header at offsets 60 and 68, so at least 72 bytes are
    // needed. A shorter or unreadable file leaves both at 0.
    if (header.size() < 72)
        return values;
    // Reads four bytes with the most significant byte first, so the bytes 00 00 01 02 give 258.
    auto bigEndian = [&](int offset) {
        return (int(uchar(header[offset])) << 24) | (int(uchar(header[offset + 1])) << 16)
            | (int(uchar(header[offset + 2])) << 8) | int(uchar(header[offset + 3]));
    };
    values.userVersion = bigEndian(60);
    values.applicationId = bigEndian(68);
    return values;
}

// The rowids of a table that can still be reached: a scan from each end up to the first damaged page, then
// a look-up of every rowid in between (a look-up only reads the pages on its own path).
QList<qint64> reachableRowids(Database& db, const QString& table)
{
    QList<qint64> ids;
    QList<qint64> fromTop;
    try {
        // The ascending scan keeps every rowid read before the first error, so ids ends at the
        // last row reachable from the start.
        Query up(db, QStringLiteral("SELECT rowid FROM old.\"%1\" ORDER BY rowid").arg(table).toStdString());
        while (up.next())
            ids << up.integer(0);
    } catch (const DbError&) { }
    try {
        // The descending scan prepends each rowid, so fromTop stays ascending and begins at the
        // lowest rowid reachable from the end.
        Query down(
            db, QStringLiteral("SELECT rowid FROM old.\"%1\" ORDER BY rowid DESC").arg(table).toStdString());
        while (down.next())
            fromTop.prepend(down.integer(0));
    } catch (const DbError&) { }
    const qint64 low = ids.isEmpty() ? 0 : ids.last();
    // Example: rows 1 to 100 read upward and rows 500 down to 200 read downward leave 101 to 199
    // to be probed one by one. When the upward scan read everything, fromTop starts at or below
    // low and no probe runs.
    if (!fromTop.isEmpty() && fromTop.first() > low + 1) {
        constexpr qint64 MaxProbes = 2'000'000;
        // Probing stops two million ids past low, so rowids further up a larger gap are not looked
        // for.
        const qint64 high = qMin(fromTop.first(), low + 1 + MaxProbes);
        Query probe(
            db, QStringLiteral("SELECT rowid FROM old.\"%1\" WHERE rowid = ?").arg(table).toStdString());
        for (qint64 id = low + 1; id < high; ++id) {
            try {
                // One prepared look-up is reset and rebound for each id. A look-up that hits a
                // damaged page loses only that id.
                probe.reset();
                probe.bind(1, id);
                if (probe.next())
                    ids << id;
            } catch (const DbError&) { }
        }
    }
    // Only ids above the current last id are appended. This drops the overlap between the two
    // scans and keeps the list ascending without duplicates.
    for (qint64 id : fromTop) {
        if (ids.isEmpty() || id > ids.last())
            ids << id;
    }
    return ids;
}

// Copies what the engine can still read of a damaged database into a new one: the layout from the
// damaged file's schema, every table whole where it reads, row by row where it does not. damagedTables gets
// the tables that could not be read whole.
bool salvageInto(const QString& damaged, const QString& recovered, QStringList& damagedTables, QString& error)
{
    try {
        // recovered is created anew, and the damaged file is only read through the attached schema
        // old.
        Database db(recovered, Database::Mode::Create);
        // Lets the engine open a file shorter than its header says (a truncated copy); nothing writes to it.
        db.execute(QStringLiteral("PRAGMA writable_schema = ON"));
        db.attach(damaged, QStringLiteral("old"));
        struct Entry
        {
            QString type;
            QString name;
            QString sql;
        };
        QList<Entry> entries;
        {
            // Internal sqlite_ objects and entries without SQL, such as automatic indexes, are
            // left out. The query has its own block so that it is finished before the schema is
            // changed.
            Query schema(db,
                "SELECT type, name, sql FROM old.sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE "
                "'sqlite\\_%' "
                "ESCAPE '\\'");
            while (schema.next())
                entries.append({ schema.text(0), schema.text(1), schema.text(2) });
        }
        // The new file is only a candidate until it has been checked: its journal in memory and no waiting
        // for the disk, and no transaction that an engine error on the damaged file could roll back.
        db.execute(QStringLiteral("PRAGMA main.journal_mode = MEMORY; PRAGMA main.synchronous = OFF"));
        // Every table is created before any data is copied. Indexes, views and triggers are
        // created only after the data, so no trigger fires during the copy.
        for (const Entry& entry : entries) {
            if (entry.type == QLatin1String("table"))
                db.execute(entry.sql);
        }
        for (const Entry& entry : entries) {
            if (entry.type != QLatin1String("table"))
                continue;
            try {
                // The WHERE keeps the engine from copying the stored records as they are: each row is read,
                // so a damaged record fails here instead of being carried into the new file.
                db.execute(QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM old.\"%1\" WHERE 1")
                               .arg(entry.name));
                // A table copied whole needs no row-by-row pass.
                continue;
            } catch (const DbError&) {
                // The row-by-row pass copies each reachable row under its old rowid. INSERT OR
                // IGNORE skips a row that clashes with one already present.
                damagedTables << entry.name;
            }
            // The columns are taken from the new table, whose layout was created from the same SQL
            // as the damaged one.
            const QStringList columns = db.columnNames(entry.name);
            QStringList quoted;
            for (const QString& column : columns)
                quoted << QLatin1Char('"') + column + QLatin1Char('"');
            const QString list = quoted.join(QStringLiteral(", "));
            Query copy(db,
                QStringLiteral("INSERT OR IGNORE INTO main.\"%1\" (rowid, %2) SELECT rowid, %2 FROM "
                               "old.\"%1\" WHERE rowid = ?")
                    .arg(entry.name, list)
                    .toStdString());
            for (qint64 id : reachableRowids(db, entry.name)) {
                try {
                    copy.reset();
                    copy.bind(1, id);
                    copy.exec();
                } catch (const DbError&) { }
            }
        }
        for (const Entry& entry : entries) {
            if (entry.type == QLatin1String("table"))
                continue;
            try {
                db.execute(entry.sql);
            } catch (const DbError&) {
                // An index that the rescued rows no longer satisfy is left out; the program rebuilds its own.
            }
        }
        db.detach(QStringLiteral("old"));
        db.execute(QStringLiteral("PRAGMA writable_schema = OFF"));
    } catch (const DbError& e) {
        // An engine error outside the per-table and per-row handlers fails the whole salvage with
        // the engine's message. This covers creating the file, attaching, reading the schema and
        // creating a table.
        error = e.message();
        return false;
    }
    return true;
}

QString endWithPeriod(QString text)
{
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

} // namespace

QStringList maintainedYears(int currentYear)
{
    // Years run from the current one down to FirstMaintainedYear inclusive, newest first. A
    // current year below it gives an empty list.
    QStringList years;
    for (int year = currentYear; year >= FirstMaintainedYear; --year)
        years << QString::number(year);
    return years;
}

QStringList CompactServerData(const QString& serverFolder, const QString& branch, int currentYear,
    const std::function<bool(const QString&)>& compact,
    const std::function<void(const QStringList&)>& progress)
{
    const paths::ServerLayout layout(serverFolder);
    const QString branchName = branch.trimmed().toUpper();
    // The report opens with the branch, a heading and a blank line, and then gets one line per
    // maintained year.
    QStringList lines { branchName + QStringLiteral("..."), QStringLiteral("Maintenance Report:"),
        QString() };
    bool anyFound = false;
    for (const QString& year : maintainedYears(currentYear)) {
        const QString database = layout.transactionDatabase(branchName, year);
        if (!QFileInfo(database).isFile()) {
            lines << year + QStringLiteral(" data not found.");
            continue;
        }
        anyFound = true;
        // progress receives a copy with a passing Compacting line that is not kept in the final
        // report.
        if (progress)
            progress(QStringList(lines) << QStringLiteral("Compacting ") + year + QStringLiteral(" data..."));
        // compact alone decides success, and a year whose file is missing is reported without
        // calling it.
        if (compact(database))
            lines << QStringLiteral("Successfully compacted ") + year + QStringLiteral(" data.");
        else
            lines << year + QStringLiteral(" data compacting failed.");
    }
    lines << QString();
    // The closing line only tells whether any year's file existed; failed compactions do not
    // change it.
    lines << (anyFound ? QStringLiteral("Finished compacting databases.")
                       : QStringLiteral("No database to be compacted was found."));
    if (progress)
        progress(lines);
    return lines;
}

bool compactWithRepairOffer(const QString& database, Prompter& prompter)
{
    // A repair is offered only after a failed compaction, and the compaction's error opens the
    // question. Declining returns false and leaves the file as it is.
    CompactResult result = CompactMyFile(database);
    if (result.ok)
        return true;
    const QString question = endWithPeriod(result.error) + QStringLiteral("\n\n")
        + QStringLiteral("If Database is Unrecognized, Do you want to Repair it?");
    if (!prompter.messageBox(Prompter::Icon::Question, question, true))
        return false;
    const RepairResult repair = RepairMyFile(database);
    if (!repair.ok) {
        prompter.messageBox(Prompter::Icon::Warning, repair.message);
        return false;
    }
    // After a successful repair the file is compacted again, and that compaction's result is
    // returned.
    return CompactMyFile(database).ok;
}

RepairResult RepairMyFile(const QString& database)
{
    RepairResult result;
    const QFileInfo info(database);
    if (!info.isFile()) {
        result.message = QStringLiteral("%1 was not found.").arg(info.fileName());
        return result;
    }
    // A file without the SQLite header is left untouched: it is never renamed or replaced.
    if (!looksLikeDatabase(database)) {
        result.message
            = QStringLiteral("%1 is not a database file. It was left as it is.").arg(info.fileName());
        return result;
    }
    // A lock file of the old engine means nothing to this one; it only confuses people looking at the folder.
    QFile::remove(database.chopped(4) + QStringLiteral(".ldb"));

    // chopped(4) drops a four-character extension, so DATA.MDB gives DATArec.mdb here and
    // DATAdamaged.mdb and DATA.ldb elsewhere.
    const QString recovered = database.chopped(4) + QStringLiteral("rec.mdb");
    removeWithJournal(recovered);
    // The script lives beside the database, and the QTemporaryFile deletes it when the function
    // returns. It is closed so that sqlite3 can write it by name.
    QTemporaryFile script(paths::join(info.absolutePath(), QStringLiteral("recover-XXXXXX.sql")));
    if (!script.open()) {
        result.message = QStringLiteral("Cannot write in %1.").arg(info.absolutePath());
        return result;
    }
    script.close();
    QString error;
    QStringList damagedTables;
    // First pass: sqlite3 reads the damaged file read-only and writes its recover script, and a
    // second run plays that script into the new file. If either run fails, or sqlite3 is missing,
    // salvageInto builds a fresh file instead.
    if (!runSqlite({ QStringLiteral("-readonly"), database, QStringLiteral(".recover") }, {},
            script.fileName(), error)
        || !runSqlite({ recovered }, script.fileName(), {}, error)) {
        // A sqlite3 program built without the page reader cannot recover; the engine's own reads still can.
        removeWithJournal(recovered);
        // The first pass's error is dropped so that only the salvage's own error can be reported.
        error.clear();
        if (!salvageInto(database, recovered, damagedTables, error)) {
            removeWithJournal(recovered);
            result.message = QStringLiteral("%1 could not be repaired: %2").arg(info.fileName(), error);
            return result;
        }
    }
    try {
        // Whichever pass produced it, the new file must pass the integrity check. Problems are
        // thrown as DbError so that they share the clean-up below.
        Database check(recovered);
        const QStringList problems = check.integrityProblems();
        if (!problems.isEmpty())
            throw DbError(DbError::Kind::NotADatabase, problems.join(QLatin1Char('\n')));
        const HeaderValues header = readHeaderValues(database);
        // Values still 0 in the new file take the damaged file's header values when those are set.
        if (check.userVersion() == 0 && header.userVersion != 0)
            check.setUserVersion(header.userVersion);
        if (check.applicationId() == 0 && header.applicationId != 0)
            check.setApplicationId(header.applicationId);
        // lost_and_found is the table where recovery puts rows it could not place, and its row
        // count is reported.
        if (check.tableExists(QStringLiteral("lost_and_found"))) {
            Query count(check, "SELECT count(*) FROM lost_and_found");
            if (count.next())
                result.lostRows = int(count.integer(0));
        }
    } catch (const DbError& e) {
        removeWithJournal(recovered);
        result.message = QStringLiteral("%1 could not be repaired: %2").arg(info.fileName(), e.message());
        return result;
    }

    // The checking connection was closed at the end of the try block, before any file is renamed.
    filemodes::takeRightsOf(database, recovered);
    const QString damaged = database.chopped(4) + QStringLiteral("damaged.mdb");
    removeWithJournal(damaged);
    // The swap takes two renames. First the original becomes the damaged copy, with its journal.
    // Then the new file takes the original name. If the second rename fails, the first is undone.
    if (!QFile::rename(database, damaged)) {
        removeWithJournal(recovered);
        result.message
            = QStringLiteral("%1 could not be set aside; nothing was changed.").arg(info.fileName());
        return result;
    }
    QFile::rename(database + QStringLiteral("-journal"), damaged + QStringLiteral("-journal"));
    if (!QFile::rename(recovered, database)) {
        QFile::rename(damaged, database);
        removeWithJournal(recovered);
        result.message
            = QStringLiteral("%1 could not be replaced; nothing was changed.").arg(info.fileName());
        return result;
    }
    result.ok = true;
    result.damagedCopy = damaged;
    result.message = QStringLiteral("%1 was repaired. The damaged file was kept as %2.")
                         .arg(info.fileName(), QFileInfo(damaged).fileName());
    // damagedTables is filled only on the salvage path; the sqlite3 path reports losses only
    // through lost_and_found.
    if (!damagedTables.isEmpty()) {
        result.message += QStringLiteral("\nSome rows of %1 could not be read and are lost.")
                              .arg(damagedTables.join(QStringLiteral(", ")));
    }
    if (result.lostRows > 0) {
        result.message += QStringLiteral(
            "\n%1 row(s) could not be put back into their tables; they are kept in the table lost_and_found.")
                              .arg(result.lostRows);
    }
    return result;
}

QString databaseVersion(const QString& database)
{
    const VersionCheck check = CheckVerz(database);
    // An unreadable version and an empty version map to their own fixed texts, which
    // CheckDatabaseVersions tells apart from real versions.
    if (check.outcome != VersionCheck::Outcome::Version)
        return QString::fromLatin1(UnreadableVersionText);
    if (check.version.isEmpty())
        return QString::fromLatin1(NoVersionText);
    return check.version;
}

ConversionResult UpdateDatabase(const QString& yearFolder, const QString& templateDatabase,
    const QString& launcherVersion, Prompter* prompter)
{
    ConversionResult result;
    if (!QFileInfo(templateDatabase).isFile()) {
        result.message = QStringLiteral("New data file needed for update is not found.");
        return result;
    }
    const QString folder = paths::withTrailingSeparator(yearFolder);
    const QString oldDatabase = transactionDatabaseIn(folder);
    if (!QFileInfo(oldDatabase).isFile()) {
        result.message = QStringLiteral("Database in ") + folder + QStringLiteral(" not found.");
        return result;
    }
    // The old version is read before anything changes, because it names the backup.
    const QString oldVersion = databaseVersion(oldDatabase);
    // The new file is built as CHECK.MDB beside the old one from a fresh copy of the template. A
    // leftover from an earlier run is removed first.
    const QString fresh = folder + QStringLiteral("CHECK.MDB");
    removeWithJournal(fresh);
    if (!QFile::copy(templateDatabase, fresh)) {
        result.message
            = QStringLiteral("Cannot write the new database into %1; the database was left as it is.")
                  .arg(folder);
        return result;
    }
    // Owner and group get read and write; others get nothing.
    QFile::setPermissions(fresh, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    try {
        Database db(fresh);
        db.attach(oldDatabase, QStringLiteral("old"));
        {
            // The copying runs inside one transaction that is committed only after the history
            // table. Any DbError skips the commit and removes CHECK.MDB.
            Transaction transaction(db);
            for (const char* table : ConvertedTables) {
                const QString tableName = QString::fromLatin1(table);
                // The template's own rows are cleared even when the old file lacks the table, so
                // such a table ends up empty.
                db.execute(QStringLiteral("DELETE FROM main.") + tableName);
                if (!db.tableExists(tableName, QStringLiteral("old")))
                    continue;
                // Named columns: a layout that gained columns since keeps them at their defaults.
                const QStringList oldColumns = db.columnNames(tableName, QStringLiteral("old"));
                QStringList columns;
                // Only columns present in both files are copied, matched without regard to case.
                // For example, a new table (A, B, C) and an old one (a, b) copy A and B.
                for (const QString& column : db.columnNames(tableName)) {
                    if (oldColumns.contains(column, Qt::CaseInsensitive))
                        columns << column;
                }
                if (columns.isEmpty())
                    continue;
                const QString list = columns.join(QStringLiteral(", "));
                db.execute(
                    QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM old.%1").arg(tableName, list));
            }
            db.execute(QStringLiteral("DELETE FROM main.xUplines"));
            db.execute(QStringLiteral("DELETE FROM main.VersionNo"));
            // VersionNo ends up holding only the launcher's version.
            db.exec("INSERT INTO main.VersionNo (versionno) VALUES (?)", launcherVersion);
            // The history comes from the old file's Uplines table when it has one, otherwise from
            // its xUplines, and it always goes into xUplines.
            const QString history = db.tableExists(QStringLiteral("Uplines"), QStringLiteral("old"))
                ? QStringLiteral("Uplines")
                : QStringLiteral("xUplines");
            if (db.tableExists(history, QStringLiteral("old"))) {
                const QStringList oldColumns = db.columnNames(history, QStringLiteral("old"));
                QStringList columns;
                for (const QString& column : db.columnNames(QStringLiteral("xUplines"))) {
                    if (oldColumns.contains(column, Qt::CaseInsensitive))
                        columns << column;
                }
                if (!columns.isEmpty()) {
                    const QString list = columns.join(QStringLiteral(", "));
                    db.execute(QStringLiteral("INSERT INTO main.xUplines (%2) SELECT %2 FROM old.%1")
                                   .arg(history, list));
                }
            }
            transaction.commit();
        }
        db.detach(QStringLiteral("old"));
    } catch (const DbError& e) {
        removeWithJournal(fresh);
        result.message = e.message();
        return result;
    }

    // Example: an old version of 6.9 gives the backup KORB6.9.MDB in the year folder. An earlier
    // backup of that name must be removable, or nothing changes.
    const QString backup = folder + QStringLiteral("KORB") + oldVersion + QStringLiteral(".MDB");
    if (QFileInfo::exists(backup) && !QFile::remove(backup)) {
        removeWithJournal(fresh);
        result.message
            = QStringLiteral("The earlier backup %1 cannot be replaced; the database was left as it is.")
                  .arg(backup);
        return result;
    }
    // The renames run in order: first the old file to the backup, then CHECK.MDB to the old name.
    // When the second rename fails, the first is undone.
    if (!QFile::rename(oldDatabase, backup)) {
        removeWithJournal(fresh);
        result.message
            = QStringLiteral("The database in %1 cannot be renamed; it was left as it is.").arg(folder);
        return result;
    }
    filemodes::takeRightsOf(backup, fresh);
    if (!QFile::rename(fresh, oldDatabase)) {
        QFile::rename(backup, oldDatabase);
        removeWithJournal(fresh);
        result.message
            = QStringLiteral("The new database cannot take the old one's place; the old one was kept.");
        return result;
    }
    result.backup = backup;
    // The compaction result does not change ok, because the conversion already stands. With a
    // prompter, a failed compaction offers a repair.
    if (prompter != nullptr)
        compactWithRepairOffer(oldDatabase, *prompter);
    else
        CompactMyFile(oldDatabase);
    result.ok = true;
    return result;
}

QString conversionQuestion(const QString& branch, const QString& year, const QString& databaseVersion,
    const QString& launcherVersion)
{
    return QStringList { QStringLiteral("Version Warning!!!"), QString(),
        branch + QLatin1Char(' ') + year + QStringLiteral(" Database is:"),
        QStringLiteral("    ") + databaseVersion + QLatin1Char('.'),
        QStringLiteral("You need to convert it to Version:"),
        QStringLiteral("     ") + launcherVersion + QLatin1Char('.'), QString(),
        QStringLiteral("Do you want to Convert it now?") }
        .join(QLatin1Char('\n'));
}

VersionCheckResult CheckDatabaseVersions(const QString& serverFolder, const QString& branch, int currentYear,
    const QString& templateDatabase, const QString& launcherVersion, Prompter& prompter)
{
    VersionCheckResult result;
    // The shown version is the first readable version met, which is the newest year's. It becomes
    // the launcher's version when the current year's file matches or is converted.
    result.shownVersion = QString::fromLatin1(OldestVersionText);
    bool shownSet = false;
    const paths::ServerLayout layout(serverFolder);
    const QString branchName = branch.trimmed().toUpper();
    const QString current = QString::number(currentYear);
    for (const QString& year : maintainedYears(currentYear)) {
        const QString database = layout.transactionDatabase(branchName, year);
        if (!QFileInfo(database).isFile())
            continue;
        const QString version = databaseVersion(database);
        // Unreadable and missing versions never become the shown version. They still differ from
        // the launcher's version, so they lead to the conversion question.
        const bool readable
            = version != QLatin1String(UnreadableVersionText) && version != QLatin1String(NoVersionText);
        if (readable && !shownSet) {
            result.shownVersion = version;
            shownSet = true;
        }
        // The comparison ignores case, so 7.1a matches 7.1A.
        bool matches = version.toUpper() == launcherVersion.toUpper();
        if (!matches
            && prompter.messageBox(Prompter::Icon::Question,
                conversionQuestion(branchName, year, version, launcherVersion), true)) {
            const ConversionResult conversion = UpdateDatabase(
                layout.yearFolder(branchName, year), templateDatabase, launcherVersion, &prompter);
            // A failed conversion is kept in messages and shown at once, and the loop goes on with
            // the older years.
            if (conversion.ok) {
                result.converted << year;
                matches = true;
            } else {
                result.messages << conversion.message;
                prompter.messageBox(Prompter::Icon::Warning, conversion.message);
            }
        }
        // Example: current year 2025 and launcher 7.1. If 2025's file is at 7.0 and its conversion
        // is declined, and 2024's is at 6.9, the shown version is 7.0. If 2025's file is
        // converted, it is 7.1.
        if (matches && year == current) {
            result.shownVersion = launcherVersion;
            shownSet = true;
        }
    }
    return result;
}

} // namespace drav::launcher
