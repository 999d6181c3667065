#pragma once

#include <QString>
#include <QStringList>

namespace drav {
class Clock;
class Settings;
} // namespace drav

namespace drav::ctl {

struct InitOptions
{
    QString serverFolder;
    QString branch;
    int year = 0;
    bool demo = false;
    QString supervisorPassword; // empty: a generated one is reported back
    // The member SUPERVISOR stands for when encoding documents (up to six digits); empty: none, or the
    // demo's first member with demo.
    QString supervisorCode {};
};

struct InitResult
{
    bool ok = false;
    QString error;
    QString serverFolder;
    QString branch;
    QString year;
    QString areaCode;
    QString generatedSupervisorPassword; // set when one was generated; shown once
    QString supervisorCode; // the member SUPERVISOR stands for; empty when none (no document can be saved)
    int members = 0;
    int users = 0;
};

// Builds a complete, ready server folder: Holvard with the user, library and chat databases and the text
// files, the branch's DataServ/<branch>/<year> databases and Pictures. The tree is built in a staging folder
// beside the target and moved into place at the end, so a failure leaves nothing half-made.
// The target must not exist or be an empty folder. A supervisor code whose member is not in the new branch
// (a folder without demo has no members) is refused and nothing is made.
InitResult initServerFolder(const InitOptions& options, const Clock& clock);

// The version text written into new transaction databases.
QString databaseVersionText();

// Writes the program folder's databases: dummy/ report databases, temp/ seed copies of the shared files and
// initdata/ (+ year/) seed files of a new branch and year. Existing report databases are brought up to date.
bool seedProgramFolder(const QString& programFolder, QString& error);

} // namespace drav::ctl
