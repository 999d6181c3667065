/*
 * Asks a second account to vouch for a menu entry. introText words the request; attempt cleans the
 * typed name, checks the credentials against the user database and shows the first reason to
 * refuse, returning true only for an account at supervisor level or above.
 */
#include "session/SupervisorCheck.h"

#include "foundation/Prompter.h"
#include "foundation/Text.h"
#include "records/AccessLevel.h"
#include "session/CheckPass.h"
#include "session/LoginMessages.h"

namespace drav {

SupervisorCheck::SupervisorCheck(const QString& userDatabase, const Settings& settings, Prompter& prompter)
    : m_userDatabase(userDatabase)
    , m_settings(settings)
    , m_prompter(prompter)
{ }

QString SupervisorCheck::introText(const QString& sessionUser, const QString& entryCaption)
{
    return QStringLiteral("Hello ") + sessionUser
        + QStringLiteral(".\n\nYou clicked the\nSupervisor Menu:\n\n") + entryCaption
        + QStringLiteral("\n\nEnter the right User\nand Password for this.");
}

bool SupervisorCheck::attempt(const QString& typedUser, const QString& password)
{
    namespace msg = loginMessages;
    const QString user = CleanText(typedUser);
    if (user.isEmpty()) {
        m_prompter.showMessage(msg::blankUserName());
        return false;
    }
    // A negative level means the credentials could not be checked, zero an unknown name or wrong
    // password; otherwise it is the account's level.
    const int level = checkCredentialsLevel(m_userDatabase, m_settings, user, password);
    if (level < 0) {
        m_prompter.showMessage(msg::dataServerFailure(QStringLiteral("&OK"), 2000));
        return false;
    }
    if (level == 0) {
        m_prompter.showMessage(msg::notRecognised(user));
        return false;
    }
    // Any recognised account below level 4 gets the level message, naming the level it has.
    if (AccessLevel(level).below(AccessLevel::Supervisor)) {
        m_prompter.showMessage(msg::levelTooLow(user, level));
        return false;
    }
    return true;
}

} // namespace drav
