#pragma once

#include "foundation/DatabasePaths.h"

#include <QString>
#include <optional>

namespace drav {

class Database;

// What LookupDescription reads.
enum class LookupKind {
    Member = 1, // the transaction database's members
    Area = 2, // the library's outlets and sources
};

// The member column a look-up may ask for instead of the display name.
enum class MemberColumn { DisplayName, Address, StatDesc, StatCode };

// The description of a code: a member's display name ("LAST, FIRST M." with " (IN-ACTIVE)" for an in-active
// member) or one of the member's columns; an area's name ("PROVINCE, TOWN" when it has a second description,
// else "TOWN"). Nothing when the code is blank or not found, or the file is missing. A file that is there but
// cannot be read throws DbError: a damaged file is never reported as a code not found.
std::optional<QString> LookupDescription(const DatabasePaths& paths, const QString& code, LookupKind kind,
    MemberColumn column = MemberColumn::DisplayName);
// The same for a member on an open transaction database, so that the look-ups of one action share one
// connection; nothing when transaction is null (the file is missing).
std::optional<QString> LookupMemberDescription(
    Database* transaction, const QString& code, MemberColumn column = MemberColumn::DisplayName);

} // namespace drav
