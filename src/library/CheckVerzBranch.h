#pragma once

#include <QString>

namespace drav {

// The version of a year's transaction database as the branch-and-year screen reads it: versionno of the
// first VersionNo row, upper-cased; empty when the table has no row or the file cannot be read (a missing
// file too); "3343" when the file is not a database the engine recognises (still being written by a
// transfer, or damaged). For such a file the old engine's lock file beside it (<name>.ldb) is removed; a
// journal, which may be needed to restore the file, never is.
QString CheckVerzBranch(const QString& transactionDatabase);

// The result that marks an unfinished database.
inline constexpr char UnfinishedDatabase[] = "3343";

} // namespace drav
