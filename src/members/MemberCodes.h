#pragma once

#include <QString>

namespace drav {

class Database;

// The lowest free member code, "000001" to "999999"; empty when every code is taken. Codes freed by a
// deletion are reused. Call it inside the transaction that inserts the member, so two PCs never take the
// same code.
QString GetMemberID(Database& transaction);

// Duplicate names: 0 none, 1 a member with the same last and first name, 2 one with the same full name (a
// middle name that is empty never counts). Names compare without regard to case.
int CheckIDNo(
    Database& transaction, const QString& lastName, const QString& firstName, const QString& middleName);

// The upline table in use: "xUplines" when the database has a version record, "Uplines" in an older one.
QString uplineTableName(Database& transaction);

// True for a code of exactly six digits.
bool isMemberCode(const QString& code);

// A typed code left-padded with zeros to six digits ("123" -> "000123"); a leading "$" of a scanned member
// card is dropped and the six characters after it are taken.
QString padMemberCode(const QString& typed);

} // namespace drav
