#pragma once

#include "foundation/Prompter.h"

// The messages of the login, the supervisor check and the quit dialogs, exactly as people read them.
namespace drav::loginMessages {

// Login with a blank user name.
Prompter::Message blankUserName();
// No account matches the user name and password.
Prompter::Message notRecognised(const QString& userName);
// The user database cannot be opened or read. The supervisor check shows it with the button "&OK".
Prompter::Message dataServerFailure(
    const QString& button = QStringLiteral("Okay, I will do that immediately."), int width = 5500);
// The branch's transaction database is missing on a later login.
Prompter::Message serverFailure(const QString& branch);
// The database's version differs from the program's.
Prompter::Message versionMismatch(const QString& branch, const QString& year, const QString& finding,
    const QString& versionText, const QString& databaseVersion, const QString& button);
// The database cannot be read at all: it is in use past the busy time-out, damaged or empty. problem names
// the file and the cause.
Prompter::Message databaseUnavailable(const QString& branch, const QString& year, const QString& problem);
// The supervisor check found an account below level 4.
Prompter::Message levelTooLow(const QString& userName, int level);
// Closing the main window while a user is logged in: quit, switch user or cancel.
Prompter::Message quitOrSwitch();
// Closing the main window after a switch user, before the next login.
Prompter::Message reallyQuit();

} // namespace drav::loginMessages
