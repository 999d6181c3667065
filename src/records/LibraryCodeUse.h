#pragma once

#include <QString>

namespace drav {

class Database;

// Whether documents of an open transaction database still use a library code, so that it may not be deleted.
// An area is used as a D.R.'s or S.T.R.'s outlet or source, a T.R.A.'s outlet or a REP.'s outlet; an item by
// a line of any of the four kinds.
bool areaInUse(Database& transaction, const QString& areaCode);
bool itemInUse(Database& transaction, const QString& itemCode);

} // namespace drav
