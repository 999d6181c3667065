#pragma once

#include "backup/BackupManifest.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace drav::backup {

// One line of progress for the person or log watching: "[3/12] DataServ/MAIN/2026/KORB.mdb 4.2 MB".
using Progress = std::function<void(const QString& line)>;

inline constexpr int DefaultKeep = 14;
// Holvard/lastbackup.txt: when the last backup of the server folder was made and where it went, for the
// launcher's reminder. Not part of a backup: a restore keeps the record of the folder it restores into.
inline constexpr char16_t LastBackupFileName[] = u"lastbackup.txt";

// A file of the server folder that a backup copies.
struct SourceFile
{
    QString relative; // "Holvard/holvard.mdb"
    QString path;
    bool database = false;
};

// The files a backup takes from a server folder: everything under Holvard and DataServ (every year's
// databases, the user, library and chat databases with the chat archives, the SMS databases, the text
// files and the pictures) except the maintenance lock, the running programs' registrations, the
// last-backup record and the engine's journal files. HolvardUpdate holds copies of the program files,
// which an installation brings back: it is left out.
QList<SourceFile> serverFolderFiles(const QString& serverFolder);

// The branch a server folder belongs to: the first line of Holvard/direct.txt, upper-cased; empty without
// one.
QString branchOfServerFolder(const QString& serverFolder);

// The name of a backup folder: <branch>-YYYYMMDD-HHMMSS.
QString backupFolderName(const QString& branch, const QDateTime& moment);
// The backup folders of a branch in a destination, oldest first (complete ones only: with a manifest).
QStringList backupFolders(const QString& destination, const QString& branch);

struct BackupRequest
{
    QString serverFolder;
    QString destination; // the folder the backup folder is made in; created when missing
    QString branch; // empty: the server folder's own
    QDateTime moment; // names the folder
    int keep = DefaultKeep; // backup folders of the branch kept in the destination, this one included
};

struct BackupOutcome
{
    bool ok = false;
    QString error; // when not ok
    QString folder; // the finished backup folder
    int files = 0;
    qint64 bytes = 0;
    QStringList pruned; // older backup folders removed to keep the last N
};

// Makes a backup of a live server folder. Each database is copied with the engine's online backup (a
// consistent copy of that file while others keep working) and the copy is checked with integrity_check;
// other files are copied as they are. Every copy's size and SHA-256 go into the manifest. The backup is
// made in "<name>.partial" and renamed when it is complete, so a backup cut off half-way never looks
// finished. Refused while the server folder is locked for maintenance.
BackupOutcome backupServerFolder(const BackupRequest& request, const Progress& progress = {});

// Removes the oldest backup folders of a branch until keep remain; returns the removed names.
QStringList pruneBackups(const QString& destination, const QString& branch, int keep);

// The record of the last backup of a server folder.
struct LastBackup
{
    QDateTime when;
    QString folder;
};
std::optional<LastBackup> readLastBackup(const QString& serverFolder);
bool writeLastBackup(const QString& serverFolder, const LastBackup& record);
// Whether a server folder's backup is overdue: none recorded, or the last one older than two days.
bool backupOverdue(const std::optional<LastBackup>& last, const QDateTime& now);

// The launcher's reminder line: "Last backup: 03/10/2026 06:00 PM" or "Last backup: none yet", followed by
// a warning when the backup is overdue.
struct BackupReminder
{
    QString text;
    bool warning = false;
};
BackupReminder backupReminder(const QString& serverFolder, const QDateTime& now);

// "4.2 MB", for progress lines.
QString sizeText(qint64 bytes);

} // namespace drav::backup
