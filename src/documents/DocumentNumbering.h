#pragma once

#include "records/RecordKind.h"

#include <QString>
#include <functional>

namespace drav {

class Database;

// The next free number of a kind: six digits, one above the highest number in use (only the last six
// characters of a number count, so a prefixed number ranks by its digits). Once 999999 is in use, the
// highest free number below it; empty when every number is taken. Call it inside the transaction that
// inserts the document, so two PCs never store the same number.
QString NextDocumentNumber(Database& transaction, RecordKind kind);

// The next eight-digit cash number of a cash T.R.A., carried at the end of its address; empty when every
// number is taken.
QString NextCashNumber(Database& transaction);

// A number the save accepts: not empty and not "000000".
bool isUsableDocumentNumber(const QString& number);

// True when the address already ends in " - " and an eight-digit cash number.
bool hasCashNumber(const QString& address);
// The address of a T.R.A. saved with the type: a cash T.R.A. gets " - " and the next cash number (nextCash is
// asked only then); another type loses a cash number it carried.
QString addressForType(
    const QString& address, const QString& traType, const std::function<QString()>& nextCash);

} // namespace drav
