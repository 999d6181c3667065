#pragma once

#include <QString>

namespace drav {

// The decimal hash older user databases hold: over the password's Windows-1252 character codes,
// hash = (code + hash * 127) mod 16908799. Kept only to accept such rows once and rehash them.
qint32 legacyPasswordHash(const QString& password);

// An Argon2id hash of the password in the standard encoded form ("$argon2id$...").
QString hashPassword(const QString& password);

struct PasswordCheck
{
    bool accepted = false;
    bool needsRehash = false; // the stored value is a legacy hash: store hashPassword() after this login
};

// Checks a password against a stored value: an Argon2id hash, or a legacy decimal hash.
PasswordCheck verifyPassword(const QString& stored, const QString& password);

// True when the stored value is an Argon2id hash.
bool isModernHash(const QString& stored);

// A random password for a new account that nobody chose one for (letters and digits).
QString generatePassword(int length = 12);

} // namespace drav
