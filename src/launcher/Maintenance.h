#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace drav {
class Prompter;
}

namespace drav::launcher {

// The oldest year the maintenance looks at.
inline constexpr int FirstMaintainedYear = 2017;
// The version shown for a database without a version text, and for one that cannot be read.
inline constexpr char NoVersionText[] = "v4.8.8 or lower";
inline constexpr char UnreadableVersionText[] = "Old Version";

// The year folders of a branch the maintenance looks at, newest first: current year down to 2017.
QStringList maintainedYears(int currentYear);

// The compaction report of the status area: branch + "...", "Maintenance Report:", a blank line, one line
// per year (not found, compacted or failed), a blank line and the closing line. compact is called for every
// year whose KORB.mdb exists; progress, when given, sees the report as it grows ("Compacting 2026 data..."
// standing in the place of the year's line while it runs).
QStringList CompactServerData(const QString& serverFolder, const QString& branch, int currentYear,
    const std::function<bool(const QString& database)>& compact,
    const std::function<void(const QStringList& lines)>& progress = {});

// The launcher's compaction of one database: the shared compaction, and when the engine cannot read the
// file the question whether to repair it; after a repair that worked the compaction is tried again.
bool compactWithRepairOffer(const QString& database, Prompter& prompter);

struct RepairResult
{
    bool ok = false;
    QString message; // what was done, or why nothing was
    QString damagedCopy; // where the damaged file was kept (set when ok)
    int lostRows = 0; // rows the recovery could not put back into their tables
};

// Recovers what the engine can read of a damaged database into a new file (the sqlite3 program's
// .recover), checks the new file, and puts it in the place of the damaged one, which is kept beside it
// with "damaged" in its name. A file that is not a database at all is refused and left as it is.
RepairResult RepairMyFile(const QString& database);

// The version text of a transaction database: versionno of its VersionNo table, upper-cased;
// NoVersionText when the text is empty, UnreadableVersionText when the table cannot be read.
QString databaseVersion(const QString& database);

struct ConversionResult
{
    bool ok = false;
    QString message; // why it stopped; empty when ok
    QString backup; // where the old database was kept
};

// Copies the data of yearFolder's KORB.mdb into a fresh database made from the template, in one
// transaction, marks it with launcherVersion, keeps the old file as "KORB" + its old version + ".MDB"
// (replacing an earlier backup of the same name) and puts the new one in its place, compacted.
ConversionResult UpdateDatabase(const QString& yearFolder, const QString& templateDatabase,
    const QString& launcherVersion, Prompter* prompter = nullptr);

struct VersionCheckResult
{
    QString shownVersion; // the version the role line shows and versions.txt holds
    QStringList messages; // warnings of conversions that could not be done
    QStringList converted; // the years converted
};

// Compares every year's database version with the launcher's and offers to convert the older ones.
// ask, given the question, says whether to convert.
VersionCheckResult CheckDatabaseVersions(const QString& serverFolder, const QString& branch, int currentYear,
    const QString& templateDatabase, const QString& launcherVersion, Prompter& prompter);

// The question of the conversion offer.
QString conversionQuestion(const QString& branch, const QString& year, const QString& databaseVersion,
    const QString& launcherVersion);

} // namespace drav::launcher
