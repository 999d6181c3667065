#pragma once

#include <QString>

namespace drav {

class Settings;
struct Session;

// The outcome of checking a user name and password.
enum class PassResult {
    Good, // "GOOD": the session's user values are set
    NotRecognised, // "": no such account, or the wrong password
    SafeMode, // "SAFEMODE": the user database cannot be opened or read
};

// Checks credentials against the user table. The user name is matched without regard to case, the password
// exactly. The master account ("MORVANE") is checked against the settings' master password hash without
// reading the user database. A row that still holds an old decimal hash is rehashed on this successful login.
// On Good, fills userName, realName, level, userOutlet, nameCode, masterAccount and sets activeBranch to the
// user outlet.
PassResult CheckPass(const QString& userDatabase, const Settings& settings, const QString& userName,
    const QString& password, Session& session);

// The same check for the supervisor prompt of a menu entry: returns the level of the matching account (0 when
// none matches, -1 when the user database cannot be read), without touching any session.
int checkCredentialsLevel(
    const QString& userDatabase, const Settings& settings, const QString& userName, const QString& password);

} // namespace drav
