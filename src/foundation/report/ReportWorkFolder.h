#pragma once

#include "foundation/Schema.h"

#include <QString>
#include <QTemporaryDir>

namespace drav {
struct CompanyHeader;
}

namespace drav::report {

// A folder private to one running program for the report work tables. Prints fill the report database and
// then read it back; if two programs on one PC (or two users of one program folder) shared the program
// folder's dumrep.mdb, their rows would mix. Each process therefore fills and prints a copy of its own,
// made once from the program folder's file. The folder lives under the user's runtime folder (the temporary
// folder where there is none), is its owner's alone and is removed with this object; the folders a crashed
// process left there are swept when the next one is made (see ProcessFolders.h).
class ReportWorkFolder
{
public:
    // dummyFolder: the program folder's dummy folder, which holds the report databases to copy.
    // baseFolder: where the private folder is made; empty for the user's runtime folder.
    explicit ReportWorkFolder(QString dummyFolder, const QString& baseFolder = {});
    ~ReportWorkFolder();
    ReportWorkFolder(const ReportWorkFolder&) = delete;
    ReportWorkFolder& operator=(const ReportWorkFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

    // The private copy of dumrep.mdb: copied on first use from the program folder's (with the engine's
    // online backup, never a plain file copy), or made empty with the current layout when the program
    // folder has none. Throws DbError when it cannot be made.
    QString reportDatabase();

    // A folder with private copies of temp1.mdb and temp2.mdb holding the given company header, for runs
    // that print the header from the settings without rewriting the program folder's files. Throws DbError.
    QString headerFolder(const CompanyHeader& header);

private:
    QString privateCopy(const QString& fileName, schema::DbKind kind, const QString& folder);

    QString m_dummy;
    QTemporaryDir m_dir;
    QString m_report;
};

} // namespace drav::report
