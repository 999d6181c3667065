#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace drav {

struct NewYearResult
{
    enum class Status {
        Created, // the old year's files are in place in the new year (skipped lists those it did not have)
        AlreadyExists, // the new year's KORB.mdb existed: nothing was changed
        Failed, // nothing of the new year's databases was put in place
    };
    Status status = Status::Failed;
    QString error; // the reason, when Failed
    QStringList skipped; // files of the previous year that were missing, so not carried over
};

// Starts year Y of a branch from year Y-1 (branchFolder is DataServ/<branch>). The year folder is created
// (an existing one is no error). Each of the old year's three databases is copied with the engine's online
// backup (the old year may be in use on other PCs) into a private staging folder, emptied of the year's
// business and compacted there:
//   KORB.mdb     keeps the members and their uplines; documents, item lines, payments, rebates and deposits
//                are deleted and VersionNo holds one row with versionText;
//   KORBSMS.mdb  loses its SMS log;
//   KORBTMP.mdb  loses its beginning balances.
// Only when every present file was made are they moved into the year folder, KORB.mdb last, so a failure
// leaves no half-made year. A file the old year does not have is skipped. progress gets 0..100.
NewYearResult CreateNewDatabaseYear(const QString& branchFolder, int year, const QString& versionText,
    const std::function<void(int percent)>& progress = {});

} // namespace drav
