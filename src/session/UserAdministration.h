#pragma once

#include "foundation/LockDate.h"
#include "records/AccessLevel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace drav {

class Clock;
class Prompter;
class Settings;
struct Session;

// One account of the user table as the user list shows it. The password column never leaves the core:
// the list shows a mask in its place.
struct UserRow
{
    qint64 rowId = 0;
    QString userName;
    QString realName;
    int level = 0;
    QString nameCode;
    QString outlet;
};

enum class UserColumn { UserName, RealName, Password, Level, UserCode, Outlet, Count };

// The rules of the user administration screen ("User Administration (Supervisor Area)  "): the list of
// accounts, locked under its cover until an administrator unlocks it, the accounts each administrator may
// see and change, adding, deleting, resetting passwords, changing one's own password ("ONLINE" mode) and
// the branch's lock date. Every question and notice goes through the prompter; every write is one
// transaction. The screen and `dravctl user` only forward to this class.
class UserAdministration
{
public:
    // Who unlocked the list.
    struct Administrator
    {
        QString userName; // as typed, cleaned
        QString realName; // "SUPER MORVANE" for the master account
        int level = 0;
        bool master = false;
        bool typedSupervisor = false; // unlocked with the user name "SUPERVISOR"
        qint64 rowId = -1; // the administrator's own row (none for the master account)
        bool superSupervisor() const;
        AccessLevel accessLevel() const { return AccessLevel(level); }
    };

    // How an edit started by a column button or Insert goes on.
    struct EditStart
    {
        enum class Kind {
            Refused, // a message said why
            Finished, // the value was asked for and handled (stored, or left as it was)
            PickList, // the screen shows choices; choose() takes the one picked
        };
        Kind kind = Kind::Refused;
        QStringList choices; // ends with "--- Nothing Follows ---"
    };

    UserAdministration(
        const Session& session, const Settings& settings, Prompter& prompter, const Clock& clock);

    static QString columnCaption(UserColumn column);
    static QString nothingFollows();
    static QString manualEntry();
    static QString passwordMask();
    // "SPECIAL - 1", "GUESTS - 2", "ENCODERS - 3", "SUPERVISORS - 4", "SUPERVISORS (SUPER) - 4",
    // "ADMINISTRATORS - 5".
    static QStringList levelNames();

    bool locked() const { return !m_unlocked; }
    const std::optional<Administrator>& administrator() const { return m_admin; }
    // The accounts the list shows now: all of them while locked, those the administrator may see while
    // unlocked, in the order of the last column chosen.
    const QList<UserRow>& rows() const { return m_rows; }
    void reload();
    // A click on a column heading (unlocked only): sorts by that column, then by the others.
    void sortBy(UserColumn column);
    // The row index of an account in the list, or -1.
    int rowOf(qint64 rowId) const;

    // F5: changes the password of the typed account ("ONLINE" mode only).
    bool changePassword(
        const QString& typedUser, const QString& current, const QString& newPassword, const QString& confirm);
    // F4: unlocks the list for an administrator.
    bool unlock(const QString& typedUser, const QString& password);
    // The lock-list button or Escape: covers the list again and shows every account.
    void lock();

    // A row of the administrator's own level (super supervisors: of their level and also "SUPER ").
    bool isProtected(const UserRow& row) const;
    bool isOwnRow(const UserRow& row) const;

    // A column button or Insert on a row of the list.
    EditStart startEdit(int row, UserColumn column);
    // The choice picked from the pick list of startEdit (the manual user code asks for the code). False when
    // nothing was stored.
    bool choose(int row, UserColumn column, const QString& choice);

    // F6: asks for the new user name; returns the new account's row id.
    std::optional<qint64> addUser();
    // F7: deletes the row after the question.
    bool deleteUser(int row);
    // F8: resets the row's password to the default password after the question.
    bool resetPassword(int row);

    // The lock-date button: shown for a level-5 user when the screen opens and whenever the list is locked
    // again after an administrator unlocked it; hidden while unlocked.
    bool lockDateButtonVisible() const;
    QString lockDateCaption() const;
    const LockDate& lockDate() const { return m_lockDate; }
    // Asks for the new cut-off date until it is valid or empty and stores it. True when stored; the lock
    // date is then the typed date, set by the user.
    bool setLockDate();
    // True once setLockDate() stored a date: the session's lock date becomes lockDate().
    bool lockDateSet() const { return m_lockDateSet; }

private:
    bool rowUsable(int row) const;
    bool refuseProtected(const UserRow& row, bool deleting);
    bool pairTaken(qint64 rowId, const QString& userName, const QString& realName) const;
    bool editText(int row, UserColumn column);
    QStringList levelChoices() const;
    QStringList userCodeChoices() const;
    QStringList outletChoices() const;
    bool store(qint64 rowId, const char* sql, const QString& value);
    void notify(const QString& text);
    void warn(const QString& text);
    void failed(const QString& why);

    const Session& m_session;
    const Settings& m_settings;
    Prompter& m_prompter;
    const Clock& m_clock;
    bool m_unlocked = false;
    bool m_everUnlocked = false;
    std::optional<Administrator> m_admin;
    UserColumn m_sort = UserColumn::Count; // Count: levels descending, then user name
    QList<UserRow> m_rows;
    LockDate m_lockDate;
    bool m_lockDateSet = false;
};

} // namespace drav
