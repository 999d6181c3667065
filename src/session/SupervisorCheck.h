#pragma once

#include <QString>

namespace drav {

class Prompter;
class Settings;

// The supervisor check ("Supervisor Menu Login") that a menu entry not granted at the user's level asks
// for: another account of level 4 or 5 must log in for it. The messages are those of the login.
class SupervisorCheck
{
public:
    SupervisorCheck(const QString& userDatabase, const Settings& settings, Prompter& prompter);

    // The window's text: "Hello <user>." and the caption of the entry that was clicked.
    static QString introText(const QString& sessionUser, const QString& entryCaption);

    // Checks one try; shows the refusal message and returns false unless the account has level 4 or 5.
    bool attempt(const QString& typedUser, const QString& password);

private:
    QString m_userDatabase;
    const Settings& m_settings;
    Prompter& m_prompter;
};

} // namespace drav
