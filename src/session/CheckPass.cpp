/*
 * Checks a user name and password and reports the outcome either into a Session (CheckPass) or as
 * a bare level (checkCredentialsLevel). Both call findAccount. It checks the master account
 * against the settings hash, and otherwise scans the user table rows with that name and takes the
 * first whose stored hash accepts the password. A matched row flagged for rehash is rewritten, but
 * a failed rewrite does not fail the login. Database errors become a third outcome, Unreadable,
 * kept apart from a wrong password.
 */
#include "session/CheckPass.h"

#include "foundation/Database.h"
#include "foundation/PasswordHash.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "session/Session.h"

namespace drav {

namespace {

struct Account
{
    QString userName;
    QString realName;
    int level = 0;
    QString outlet;
    QString nameCode;
    bool master = false;
};

enum class Lookup { Found, NotFound, Unreadable };

// account is written only when Found is returned.
Lookup findAccount(const QString& userDatabase, const Settings& settings, const QString& typedUser,
    const QString& password, Account& account)
{
    // A name that is empty after cleaning is NotFound, and no database is opened.
    const QString user = CleanText(typedUser);
    if (user.isEmpty())
        return Lookup::NotFound;
    if (user.toUpper() == QLatin1String("MORVANE")) {
        // The developer account lives in the settings, never in a branch's user table.
        const QString hash = settings.masterPasswordHash();
        // An empty stored master hash rejects the master account outright; its name never falls
        // through to the user table.
        if (hash.isEmpty() || !verifyPassword(hash, password).accepted)
            return Lookup::NotFound;
        account
            = Account { user, QStringLiteral("Morvane Corp."), 5, QString(), QStringLiteral("000001"), true };
        return Lookup::Found;
    }
    try {
        // Opened without ReadOnly, since the rehash below writes to the same file.
        Database db(userDatabase);
        qint64 matchedRow = -1;
        bool rehash = false;
        {
            Query q(db,
                "SELECT rowid, username, realname, password, levels, namecode, outlet FROM logger "
                "WHERE ucase(username) = ? ORDER BY rowid",
                user.toUpper());
            // Duplicate user names are allowed; the password tells them apart.
            while (q.next()) {
                const PasswordCheck check = verifyPassword(q.text(3), password);
                if (!check.accepted)
                    continue;
                matchedRow = q.integer(0);
                rehash = check.needsRehash;
                // The cleaned typed name, not the stored username column, becomes the account's
                // user name, so its case is the case the user typed.
                account = Account { user, q.text(2), int(q.integer(4)), q.text(6), q.text(5), false };
                break;
            }
        }
        if (matchedRow < 0)
            return Lookup::NotFound;
        if (rehash) {
            try {
                db.exec("UPDATE logger SET password = ? WHERE rowid = ?", hashPassword(password), matchedRow);
            } catch (const DbError&) {
                // The login still succeeds; the old hash is replaced at a later login.
            }
        }
        return Lookup::Found;
    } catch (const DbError&) {
        return Lookup::Unreadable;
    }
}

} // namespace

PassResult CheckPass(const QString& userDatabase, const Settings& settings, const QString& userName,
    const QString& password, Session& session)
{
    Account account;
    switch (findAccount(userDatabase, settings, userName, password, account)) {
    case Lookup::NotFound:
        return PassResult::NotRecognised;
    case Lookup::Unreadable:
        return PassResult::SafeMode;
    case Lookup::Found:
        break;
    }
    session.userName = account.userName;
    session.realName = account.realName;
    session.level = account.level;
    session.userOutlet = account.outlet;
    session.nameCode = account.nameCode;
    session.masterAccount = account.master;
    // The active branch starts as the user's own outlet, which is empty for the master account.
    session.activeBranch = account.outlet;
    return PassResult::Good;
}

// Shares findAccount with CheckPass, including its rehash of a matched row.
int checkCredentialsLevel(
    const QString& userDatabase, const Settings& settings, const QString& userName, const QString& password)
{
    Account account;
    switch (findAccount(userDatabase, settings, userName, password, account)) {
    case Lookup::NotFound:
        return 0;
    case Lookup::Unreadable:
        return -1;
    case Lookup::Found:
        break;
    }
    return account.level;
}

} // namespace drav
