#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace drav {
class Settings;
}

namespace drav::launcher {

class FolderSharing;

// A mounted file system as the server setup sees it.
struct Volume
{
    QString rootPath; // the mount point
    QString fileSystemType;
    QString device;
    QString name; // label, may be empty
    bool readOnly = false;
    bool ready = true;
};

// One entry of the setup window's list: a file system that can hold the server folder.
struct DriveChoice
{
    QString label; // what the list shows
    QString rootPath;
    QString serverFolder; // rootPath + "MORDRAVEN/"; /srv/MORDRAVEN/ on the root file system
};

// The candidates among the volumes, in their order: writable, ready, real file systems only (no proc, tmpfs,
// squashfs and the like); the root file system is left out when there is more than one.
QList<DriveChoice> driveChoices(const QList<Volume>& volumes);
// The same for the machine's mounted file systems.
QList<DriveChoice> machineDriveChoices();

// This computer's name, as the clients ask for it.
QString computerName();

struct SetupResult
{
    bool ok = false; // the server folder exists and holds its user database
    bool shared = false;
    QStringList failures; // steps that did not go through
};

// The set step of the server setup: the folder tree and seed copies, the share, the settings (server folder,
// server name, branch), check.txt and servpath.txt in the installation root, the branch file, and the
// branch's group access to the folder.
SetupResult setUpServer(const QString& installRoot, const QString& serverFolder, const QString& branch,
    int year, Settings& settings, FolderSharing& sharing);

} // namespace drav::launcher
