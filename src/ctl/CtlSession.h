#pragma once

#include "session/Session.h"

namespace drav {
class Clock;
class Settings;
} // namespace drav

namespace drav::ctl {

struct Arguments;

// Opens a session for a dravctl command as the main program's login does: the server folder from --server or
// the settings; the user from --user with the password in DRAVCTL_PASSWORD (checked with CheckPass, so the
// same accounts, levels and master account apply); the branch from --branch, else the user's outlet, else the
// settings' last choice; the year from --year, else the settings' last choice, else the clock's year. The
// transaction database must exist and carry this program's version (online runs accept a mismatch, as the
// login does). Refuses with the login's own messages.
//
// With requireLogin false and no --user, no account is checked and the session has level 0: for read-only
// commands such as printing.
Session openSession(const Arguments& args, const Clock& clock, Settings& settings, bool requireLogin);

} // namespace drav::ctl
