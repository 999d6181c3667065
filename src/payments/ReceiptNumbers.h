#pragma once

#include <QString>

namespace drav {

class Database;

// The next eight-digit P.R. number: one above the highest number in use (only the last eight characters of
// a number count, so "AB00000007" ranks as 7). Once 99999999 is in use, the highest free number below it;
// empty when every number is taken. Call it inside the transaction that inserts the payment, so two PCs never
// store the same number.
QString NextReceiptNumber(Database& transaction);

} // namespace drav
