#pragma once

#include <QString>

namespace drav {

class Prompter;
struct Session;

// The password editor of the "ONLINE" mode ("Password Editor  ", menu entry 10): the logged-in user changes
// their own password.
class PasswordEditor
{
public:
    PasswordEditor(const Session& session, Prompter& prompter);

    // "Current User: " and the user name.
    QString currentUserText() const;

    // F2 or "Apply Changes = F2". Returns true when the password was changed (the screen then clears its
    // boxes). Passwords are taken exactly as typed: they are only ever hashed, so nothing in them needs
    // cleaning, and a cleaned password would no longer match what the user types at the login.
    bool apply(const QString& current, const QString& newPassword, const QString& confirm);

private:
    const Session& m_session;
    Prompter& m_prompter;
};

} // namespace drav
