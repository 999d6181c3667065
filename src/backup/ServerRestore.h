#pragma once

#include "backup/BackupManifest.h"
#include "backup/ServerBackup.h"
#include "foundation/ProgramRegistration.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace drav::backup {

struct VerifyOutcome
{
    bool ok = false;
    QStringList problems; // one line per file at fault
    Manifest manifest;
};

// Checks a backup folder against its manifest: every file there with its size and SHA-256, and every
// database sound (integrity_check).
VerifyOutcome verifyBackup(const QString& backupFolder, const Progress& progress = {});

struct RestoreOutcome
{
    bool ok = false;
    QString error;
    QStringList problems; // the verification's findings when it refused
    QList<maintenance::RunningProgram> running; // programs registered on the server folder
    QString target;
    QString replaced; // the folder the replaced Holvard and DataServ were moved into
    int files = 0;
};

// Restores a backup into a folder of its own for inspection: the folder must not exist or be empty. The
// backup is verified first and each copy checked against the manifest.
RestoreOutcome restoreCopy(const QString& backupFolder, const QString& target, const Progress& progress = {});

struct ServerRestoreRequest
{
    QString backupFolder;
    QString serverFolder;
    QDateTime moment; // names the staging and the replaced folders
    QString program; // who takes the maintenance lock, for the refusal others see
    bool proceedWithRunning = false; // --yes: restore although programs are registered as running
};

// Restores a backup over a server folder:
// 1. verifies the backup;
// 2. takes the maintenance lock (refused while another process holds it), so no program starts or writes;
// 3. lists the programs registered as running on the folder and refuses unless proceedWithRunning;
// 4. copies the backup into <server>/RestoreStaging-<stamp> and checks every copy;
// 5. swaps Holvard and DataServ by renames: the current ones move into <server>/Replaced-<stamp>, the
//    staged ones take their place (a failed rename puts back what was moved);
// 6. releases the lock.
// The maintenance lock, the registrations and the last-backup record of the server folder carry over into
// the restored Holvard.
RestoreOutcome restoreServerFolder(const ServerRestoreRequest& request, const Progress& progress = {});

} // namespace drav::backup
