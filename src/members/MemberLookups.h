#pragma once

#include <QString>

namespace drav {

// Each look-up gives "" when its file or the code is missing; a file that cannot be read (in use, damaged)
// throws DbError.

// The description of a library status code ("" when the library or the code is missing). Statuses with an
// empty description are never offered, so they read as missing too.
QString statusDescription(const QString& libraryDatabase, const QString& statCode);

// The description of a library area code as the outlet list writes it into a member ("" when missing).
QString areaDescription(const QString& libraryDatabase, const QString& areaCode);

// True when the member is named on a T.R.A.: the member screen shows its lock picture then.
bool memberNamedOnTra(const QString& transactionDatabase, const QString& idNo);

} // namespace drav
