#pragma once

#include "records/RecordKind.h"

#include <QString>

namespace drav {

class Database;

// The marks at the end of recdesc: "º" once a document is submitted, and for a T.R.A. "*" after it while
// the member's dues or credit limit hold it.
QChar submittedMark();
QChar heldMark();

// Submitted exactly when the last character is the submitted mark (a held T.R.A. ends with "*" and is not).
bool IsSubmitted(const QString& recdesc);
bool IsHeld(const QString& recdesc);

// Appends the submitted mark unless the header already ends with either mark. Returns true when a header
// row was changed.
bool MarkSubmitted(Database& transaction, RecordKind kind, const QString& number);
// Removes a trailing submitted mark. Returns true when a header row was changed.
bool WithdrawSubmission(Database& transaction, RecordKind kind, const QString& number);
// Adds (held true) or removes the held mark of a T.R.A. The account computation is the only caller.
bool setHeld(Database& transaction, const QString& traNumber, bool held);

} // namespace drav
