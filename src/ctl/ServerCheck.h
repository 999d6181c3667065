#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace drav::ctl {

// What the check found in one database file.
struct FileCheck
{
    QString path;
    QString kind; // "user database", "transaction database", ...
    QStringList problems; // empty when the file is sound
};

struct ServerCheckReport
{
    QString serverFolder;
    QList<FileCheck> files;
    QStringList problems; // problems of the folder itself (a missing Holvard, no branch, ...)
    bool ok() const;
};

// Opens every database of a server folder, runs the engine's integrity check, compares each layout with the
// current one and each transaction database's version with this program's.
ServerCheckReport checkServerFolder(const QString& serverFolder);

} // namespace drav::ctl
