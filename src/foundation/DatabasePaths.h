#pragma once

#include <QString>

namespace drav {

class Settings;

// The database files of one session: the shared ones of the server folder and those of the active
// branch and year.
struct DatabasePaths
{
    QString serverFolder; // ends with a separator
    QString userDatabase;
    QString chatDatabase;
    QString libraryDatabase;
    QString dataPath; // DataServ/ of the server folder; empty until the user database is found
    QString transactionDatabase;
    QString smsDatabase;
    QString companionDatabase;
};

// Computes the paths for a server folder and the active branch and year. The per-branch paths are only
// computed when the user database exists. Returns true when the transaction database exists.
bool ResolveDatabasePaths(const QString& serverFolder, const QString& activeBranch, const QString& activeYear,
    DatabasePaths& paths);
// The same, with the server folder resolved from the settings first (an empty setting is stored as the
// default server folder; online runs default to the company's share).
bool ResolveDatabasePaths(Settings& settings, bool online, const QString& activeBranch,
    const QString& activeYear, DatabasePaths& paths);

// The result of the database version check made at login.
struct VersionCheck
{
    enum class Outcome {
        Version, // the version record was read (text may be empty when the table has no row)
        Unrecognised, // the file is not a database the engine recognises, is damaged or empty: "3343"
        Busy, // another program or computer kept the file locked past the busy time-out
        Failed, // any other failure (missing file, unreadable table)
    };
    Outcome outcome = Outcome::Failed;
    QString version; // upper-cased version text; "3343" when unrecognised
    bool hasVersionRecord = false; // the VersionNo table has a row
    // Unrecognised, Busy and Failed: what the engine found, naming the file ("KORB.mdb is in use ...").
    QString problem;
};

// Reads the version record of a transaction database.
VersionCheck CheckVerz(const QString& transactionDatabase);

// The version text of this program: "v" major "." minor, and "." revision when it is not 0.
QString programVersionText();
// The version shown for a database that has no version record.
inline constexpr char OldestVersionText[] = "v4.8.8";

} // namespace drav
