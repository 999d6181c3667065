/*
 * Runs the user administration screen's logic over the logger table of the user database. The list
 * starts locked; unlock accepts an account of level 4 or 5, or the master name against the
 * settings' hash, and records it as the administrator. reload then lists only the rows that
 * administrator may see, in the chosen column's order. Edits, picks, additions, deletions and
 * resets check the administrator's rights on the row, write inside a transaction and reload the
 * list, and failures are shown through the prompter.
 */
#include "session/UserAdministration.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/PasswordHash.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "records/MemberStore.h"
#include "session/Session.h"

namespace drav {

namespace {

// A super supervisor is marked by a real name starting with this prefix in any letter case, e.g.
// "super Ann".
const QString SuperPrefix = QStringLiteral("SUPER ");
// Reserved user names, always compared with the typed name in upper case.
const QString Supervisor = QStringLiteral("SUPERVISOR");
const QString Master = QStringLiteral("MORVANE");

bool isSuperName(const QString& realName)
{
    return realName.startsWith(SuperPrefix, Qt::CaseInsensitive);
}

QString onlineOnlyText()
{
    return QStringLiteral("Only Online Users can use this option. Contact System Administrators for any "
                          "Username and Password concerns.");
}

Prompter::Message okMessage(const QString& text, int width = 0)
{
    Prompter::Message m;
    m.text = text;
    m.caption1 = QStringLiteral("&OK");
    m.width = width;
    return m;
}

// The ORDER BY of each column heading; fixed texts, never built from values.
const char* orderFor(UserColumn column)
{
    switch (column) {
    case UserColumn::UserName:
        // Each ordering ends with rowid, so rows equal in every named column keep one fixed order
        // between reloads.
        return " ORDER BY username, levels, realname, outlet, rowid";
    case UserColumn::RealName:
        return " ORDER BY realname, levels, username, outlet, rowid";
    case UserColumn::Level:
        return " ORDER BY levels, username, realname, outlet, rowid";
    case UserColumn::UserCode:
        return " ORDER BY namecode, username, levels, realname, outlet, rowid";
    case UserColumn::Outlet:
        return " ORDER BY outlet, username, levels, realname, rowid";
    default:
        // Count is the order used while locked: the highest levels first.
        return " ORDER BY levels DESC, username, rowid";
    }
}

// A typed manual user code: digits only, written with six digits. The refusal when it is not one: a number
// above 999999 could never be a member's code.
struct ManualCode
{
    QString code;
    QString refusal;
};

// Example: " 42 " trims to "42" and becomes "000042"; "4a" stops at the letter; "1000000" is above
// the limit. An empty string has no wrong character but fails toLongLong, so it gets the size
// refusal.
ManualCode manualCode(const QString& typed)
{
    const QString digits = typed.trimmed();
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return { QString(), QStringLiteral("Only numeric values are allowed here.") };
    }
    bool fits = false;
    const qlonglong value = digits.toLongLong(&fits);
    // fits is also false when the digits overflow a 64-bit value, so very long codes get the same
    // refusal.
    if (!fits || value > 999999)
        return { QString(),
            QStringLiteral("A User Code has at most six digits (the I.D. No. of a member).") };
    return { QStringLiteral("%1").arg(value, 6, 10, QLatin1Char('0')), QString() };
}

} // namespace

bool UserAdministration::Administrator::superSupervisor() const
{
    // Decided by the real name alone, so the master administrator, whose real name carries the
    // prefix, counts as one too.
    return isSuperName(realName);
}

UserAdministration::UserAdministration(
    const Session& session, const Settings& settings, Prompter& prompter, const Clock& clock)
    : m_session(session)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_clock(clock)
    , m_lockDate(systemLockDate())
{
    // m_lockDate already holds the system lock date, and that date stays when the read fails.
    try {
        m_lockDate = readLockDate(session.paths.libraryDatabase, session.areaCode);
    } catch (const DbError& e) {
        // Shown as locked, and said why: nobody set that date.
        warn(e.message());
    }
    // Fills the list straight away, once the lock date has been read.
    reload();
}

QString UserAdministration::columnCaption(UserColumn column)
{
    switch (column) {
    case UserColumn::UserName:
        return QStringLiteral("User Name");
    case UserColumn::RealName:
        return QStringLiteral(" Real Name");
    case UserColumn::Password:
        return QStringLiteral(" Password");
    case UserColumn::Level:
        return QStringLiteral("Level");
    case UserColumn::UserCode:
        return QStringLiteral("User Code");
    case UserColumn::Outlet:
        return QStringLiteral("Outlet");
    default:
        return {};
    }
}

QString UserAdministration::nothingFollows()
{
    return QStringLiteral("--- Nothing Follows ---");
}

QString UserAdministration::manualEntry()
{
    return QStringLiteral("MANUAL ENTRY-XXXXXX");
}

QString UserAdministration::passwordMask()
{
    return QStringLiteral("********");
}

QStringList UserAdministration::levelNames()
{
    // Six choices for five levels: index 4 is the super form of level 4. choose reads the level
    // from each name's last character, so every name has to end in its digit.
    return { QStringLiteral("SPECIAL - 1"), QStringLiteral("GUESTS - 2"), QStringLiteral("ENCODERS - 3"),
        QStringLiteral("SUPERVISORS - 4"), QStringLiteral("SUPERVISORS (SUPER) - 4"),
        QStringLiteral("ADMINISTRATORS - 5") };
}

void UserAdministration::notify(const QString& text)
{
    m_prompter.showMessage(okMessage(text));
}

void UserAdministration::warn(const QString& text)
{
    m_prompter.messageBox(Prompter::Icon::Warning, text);
}

void UserAdministration::failed(const QString& why)
{
    // Each write runs in a transaction that is only committed when every step succeeded, which is
    // what lets the text say nothing changed.
    warn(QStringLiteral("The change could not be saved; nothing was changed.\n\n") + why);
}

void UserAdministration::reload()
{
    QList<UserRow> rows;
    QString where;
    // Filters apply only while unlocked by a non-master administrator; while locked, and for the
    // master, every row is read. A developer who unlocked as SUPERVISOR sees levels up to 5, any
    // other developer every row but the SUPERVISOR account, a super supervisor levels up to 4, and
    // a plain supervisor levels up to 4 without rows whose real name starts with the super prefix.
    if (m_unlocked && m_admin && !m_admin->master) {
        if (m_admin->accessLevel().atLeast(AccessLevel::Developer))
            where = m_admin->typedSupervisor ? QStringLiteral(" WHERE levels <= 5")
                                             : QStringLiteral(" WHERE ucase(username) <> 'SUPERVISOR'");
        else if (m_admin->superSupervisor())
            where = QStringLiteral(" WHERE levels <= 4");
        else
            where = QStringLiteral(
                " WHERE levels <= 4 AND substr(ucase(ifnull(realname, '')), 1, 6) <> 'SUPER '");
    }
    // The statement is put together only from the fixed filters and orderFor texts, so no typed
    // value enters it; while locked the chosen sort column is ignored.
    const QString sql
        = QStringLiteral("SELECT rowid, username, realname, levels, namecode, outlet FROM logger") + where
        + QLatin1String(orderFor(m_unlocked ? m_sort : UserColumn::Count));
    try {
        Database db(m_session.paths.userDatabase, Database::Mode::ReadOnly);
        // The view handed to Query points into text, which lives until the end of this block.
        const QByteArray text = sql.toUtf8();
        Query q(db, std::string_view(text.constData(), size_t(text.size())));
        while (q.next())
            rows << UserRow { q.integer(0), q.text(1), q.text(2), int(q.integer(3)), q.text(4), q.text(5) };
    } catch (const DbError&) {
        return; // an unreadable file leaves the list as it was
    }
    // The list is replaced only after the whole read succeeded, so a failure midway keeps the
    // previous rows.
    m_rows = rows;
}

void UserAdministration::sortBy(UserColumn column)
{
    // The password column has no ordering, and sorting does nothing while locked.
    if (!m_unlocked || column == UserColumn::Password || column == UserColumn::Count)
        return;
    m_sort = column;
    reload();
}

// A linear search; -1 when that rowid is not in the current list, for instance because the filter
// hides it.
int UserAdministration::rowOf(qint64 rowId) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).rowId == rowId)
            return i;
    }
    return -1;
}

// Works from the locked screen too: no unlock is needed, only the online mode and the account's
// own old password.
bool UserAdministration::changePassword(
    const QString& typedUser, const QString& current, const QString& newPassword, const QString& confirm)
{
    if (!m_session.online) {
        m_prompter.showMessage(okMessage(onlineOnlyText(), 2000));
        return false;
    }
    const QString user = CleanText(typedUser);
    if (user.isEmpty() || current.isEmpty()) {
        warn(QStringLiteral("Please input both the Username and the Old Password fields first."));
        return false;
    }
    qint64 rowId = -1;
    try {
        Database db(m_session.paths.userDatabase, Database::Mode::ReadOnly);
        Query q(db, "SELECT rowid, password FROM logger WHERE ucase(username) = ? ORDER BY rowid",
            user.toUpper());
        // The first row in rowid order whose hash accepts the old password is the one that will be
        // changed.
        while (q.next() && rowId < 0) {
            if (verifyPassword(q.text(1), current).accepted)
                rowId = q.integer(0);
        }
    } catch (const DbError& e) {
        failed(e.message());
        return false;
    }
    if (rowId < 0) {
        warn(QStringLiteral("Sorry ") + user + QStringLiteral(", access is not granted for you. \n")
            + QStringLiteral("Your password maybe invalid or you are not a valid user."));
        return false;
    }
    // Checked only after the old password is accepted, so a wrong old password is reported before
    // a mismatch.
    if (newPassword.isEmpty() || newPassword != confirm) {
        warn(QStringLiteral("New Password not confirmed or empty. Please try again."));
        return false;
    }
    // store has already shown its own failure, so false is returned without a second message.
    if (!store(rowId, "UPDATE logger SET password = ? WHERE rowid = ?", hashPassword(newPassword)))
        return false;
    notify(QStringLiteral("\nYour new password ") + user + QStringLiteral("\nis successfully saved."));
    return true;
}

bool UserAdministration::unlock(const QString& typedUser, const QString& password)
{
    const QString user = CleanText(typedUser);
    const QString upper = user.toUpper();
    // The master name is checked before the online check, so it unlocks offline too; an empty
    // stored hash never matches.
    if (upper == Master) {
        const QString hash = m_settings.masterPasswordHash();
        if (!hash.isEmpty() && verifyPassword(hash, password).accepted) {
            // Master rights: level 5 and rowId -1, which never equals a stored rowid.
            m_admin = Administrator { user, QStringLiteral("SUPER MORVANE"), 5, true, false, -1 };
            m_unlocked = m_everUnlocked = true;
            reload();
            return true;
        }
    }
    // A master name whose password fails reaches this point as well: offline it gets this message,
    // online the refusal below, since the database is not searched for it.
    if (!m_session.online) {
        m_prompter.showMessage(okMessage(onlineOnlyText(), 2000));
        return false;
    }
    // Only a typed SUPERVISOR with a non-empty password sets the flag.
    const bool typedSupervisor = upper == Supervisor && !password.isEmpty();
    std::optional<Administrator> found;
    if (upper != Master) {
        try {
            Database db(m_session.paths.userDatabase, Database::Mode::ReadOnly);
            // The administrator needs level 4 or 5, also when unlocking as SUPERVISOR: the list's rules
            // are written for those two levels only.
            Query q(db,
                "SELECT rowid, password, realname, levels FROM logger WHERE ucase(username) = ? AND levels "
                ">= 4 "
                "ORDER BY rowid",
                upper);
            // Accounts sharing the name are tried in rowid order; the first whose hash accepts the
            // password becomes the administrator.
            while (q.next() && !found) {
                if (verifyPassword(q.text(1), password).accepted)
                    found = Administrator { user, q.text(2), int(q.integer(3)), false, typedSupervisor,
                        q.integer(0) };
            }
        } catch (const DbError& e) {
            failed(e.message());
            return false;
        }
    }
    // A typed SUPERVISOR is told to re-enter the password; any other name gets the level message,
    // whatever was wrong.
    if (!found) {
        if (typedSupervisor)
            warn(QStringLiteral("Sorry ") + user + QStringLiteral(", access is not granted for you. \n")
                + QStringLiteral("Your password maybe invalid. Re-enter password."));
        else
            warn(QStringLiteral("You need to be a Supervisor or Administrator to access this option."));
        return false;
    }
    m_admin = found;
    // m_everUnlocked stays set after lock, which keeps the lock date button available.
    m_unlocked = m_everUnlocked = true;
    reload();
    return true;
}

void UserAdministration::lock()
{
    // m_admin is kept, but reload and rowUsable both need m_unlocked, so the list returns to every
    // row in the locked order and no row can be changed.
    m_unlocked = false;
    reload();
}

bool UserAdministration::isProtected(const UserRow& row) const
{
    // Without an administrator, every row counts as protected.
    if (!m_admin)
        return true;
    // A super supervisor protects only super rows of its own level. Every other administrator
    // protects all rows at its level: for example, a level 4 supervisor may not change another
    // level 4 account.
    if (m_admin->superSupervisor())
        return isSuperName(row.realName) && row.level == m_admin->level;
    return row.level == m_admin->level;
}

bool UserAdministration::isOwnRow(const UserRow& row) const
{
    // The master's rowId of -1 never matches, so no row is ever its own.
    return m_admin && m_admin->rowId >= 0 && row.rowId == m_admin->rowId;
}

bool UserAdministration::rowUsable(int row) const
{
    // row is an index into m_rows and is only meaningful until the next reload.
    return m_unlocked && m_admin && row >= 0 && row < m_rows.size();
}

bool UserAdministration::refuseProtected(const UserRow& row, bool deleting)
{
    if (!isProtected(row))
        return false;
    if (deleting) {
        // The master, and a developer unlocked as SUPERVISOR, may delete protected rows, their own
        // included.
        if (m_admin->master || m_admin->typedSupervisor)
            return false;
        if (isOwnRow(row))
            warn(QStringLiteral("Sorry, You cannot DELETE your own user account."));
        else
            warn(QStringLiteral(
                "Sorry, You cannot DELETE a user account\nwith the same level of access as yours."));
        return true;
    }
    // Administrators may edit their own row's text fields; their own level is refused separately
    // in startEdit and choose.
    if (isOwnRow(row))
        return false;
    warn(QStringLiteral("Sorry, You cannot EDIT a user account\nwith the same level of access as yours."));
    return true;
}

// Counts other rows with the same user name and real name, both in upper case, a missing real name
// counting as empty. A DbError is left to the caller.
bool UserAdministration::pairTaken(qint64 rowId, const QString& userName, const QString& realName) const
{
    Database db(m_session.paths.userDatabase, Database::Mode::ReadOnly);
    Query q(db,
        "SELECT count(*) FROM logger WHERE rowid <> ? AND ucase(username) = ? AND ucase(ifnull(realname, "
        "'')) = ?",
        rowId, userName.toUpper(), realName.toUpper());
    return q.next() && q.integer(0) > 0;
}

// value is bound first and rowId second, so every statement passed here must take the new value as
// its first placeholder and the rowid as its second.
bool UserAdministration::store(qint64 rowId, const char* sql, const QString& value)
{
    try {
        Database db(m_session.paths.userDatabase);
        Transaction tx(db);
        db.exec(sql, value, rowId);
        tx.commit();
    } catch (const DbError& e) {
        failed(e.message());
        return false;
    }
    // Only a committed change reloads the list.
    reload();
    return true;
}

UserAdministration::EditStart UserAdministration::startEdit(int row, UserColumn column)
{
    EditStart start;
    // Every refusal returns the EditStart as it was default-constructed.
    if (!rowUsable(row) || column == UserColumn::Password || column == UserColumn::Count)
        return start;
    const UserRow current = m_rows.at(row);
    if (refuseProtected(current, false))
        return start;
    switch (column) {
    case UserColumn::UserName:
    case UserColumn::RealName:
        // Text columns are edited on the spot through an input box, so the screen gets Finished
        // whether or not the edit was stored.
        editText(row, column);
        start.kind = EditStart::Kind::Finished;
        return start;
    case UserColumn::Level:
        if (isOwnRow(current)) {
            warn(QStringLiteral("Sorry, You cannot EDIT your own level of access."));
            return start;
        }
        start.choices = levelChoices();
        break;
    case UserColumn::UserCode:
        start.choices = userCodeChoices();
        break;
    case UserColumn::Outlet:
        start.choices = outletChoices();
        break;
    default:
        return start;
    }
    // Every pick list ends with the nothing-follows line, which choose ignores.
    start.choices << nothingFollows();
    start.kind = EditStart::Kind::PickList;
    return start;
}

bool UserAdministration::editText(int row, UserColumn column)
{
    const UserRow current = m_rows.at(row);
    const QString caption = columnCaption(column);
    const bool realName = column == UserColumn::RealName;
    const QString value = realName ? current.realName : current.userName;
    // A super real name is edited without its prefix and gets it back when stored: "SUPER ANN"
    // shows "ANN", and a typed "BEA" is stored as "SUPER BEA".
    const bool keepSuper = realName && isSuperName(value);
    const QString editable = keepSuper ? value.mid(SuperPrefix.size()) : value;
    const std::optional<QString> answer = m_prompter.inputBox(
        QStringLiteral("Enter New ") + caption + QStringLiteral(" for:\n\n") + value, QString(), editable);
    // Cancelling, or an answer that cleans to nothing, leaves the row as it is without a message.
    if (!answer)
        return false;
    const QString cleaned = CleanText(*answer);
    if (cleaned.isEmpty())
        return false;
    // Typed real names starting with SUPER in any case are refused, so only the level choice can
    // give the prefix; words such as "SUPERB" are caught too.
    if (realName && cleaned.startsWith(QStringLiteral("SUPER"), Qt::CaseInsensitive)) {
        warn(QStringLiteral("Sorry, Using the word SUPER in the\nbeginning of a ") + caption
            + QStringLiteral(" is prohibited."));
        return false;
    }
    if (!realName) {
        // A rename follows the rules of a new account: the reserved names stay reserved.
        const QString upper = cleaned.toUpper();
        if (upper == Supervisor || upper == Master) {
            warn(upper + QStringLiteral(" is a reserved Username. Please try another one."));
            return false;
        }
        if (cleaned.size() < 4 || cleaned.size() > 15) {
            warn(QStringLiteral("Username should be at least 4 to 15 characters only.\n\n< ") + cleaned
                + QStringLiteral(" > will not pass the criteria."));
            return false;
        }
    }
    // The pair check joins the new value with the row's other, unchanged field.
    const QString newValue = keepSuper ? SuperPrefix + cleaned : cleaned;
    const QString userName = realName ? current.userName : newValue;
    const QString realNameValue = realName ? newValue : current.realName;
    try {
        if (pairTaken(current.rowId, userName, realNameValue)) {
            warn(QStringLiteral("There's is already a Username: ") + userName
                + QStringLiteral("\nwhose Real Name is also ") + realNameValue
                + QStringLiteral(".\nPlease enter a New Real Name for your account."));
            return false;
        }
    } catch (const DbError& e) {
        failed(e.message());
        return false;
    }
    return store(current.rowId,
        realName ? "UPDATE logger SET realname = ? WHERE rowid = ?"
                 : "UPDATE logger SET username = ? WHERE rowid = ?",
        newValue);
}

QStringList UserAdministration::levelChoices() const
{
    const QStringList names = levelNames();
    // Levels 1 to 4 are offered to every administrator; the super form of 4 needs developer level,
    // and level 5 only the master or a developer unlocked as SUPERVISOR.
    QStringList choices = names.mid(0, 4);
    if (m_admin && m_admin->accessLevel().atLeast(AccessLevel::Developer))
        choices << names.at(4);
    if (m_admin
        && (m_admin->master
            || (m_admin->accessLevel().atLeast(AccessLevel::Developer) && m_admin->typedSupervisor)))
        choices << names.at(5);
    return choices;
}

QStringList UserAdministration::userCodeChoices() const
{
    QStringList choices;
    try {
        Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
        // Members of status 3 or 4, each as its code followed by ". - " and the name, so choose
        // can cut the code back out.
        for (const MemberRow& m :
            MemberStore(db).namesWithStatus({ QStringLiteral("3"), QStringLiteral("4") }))
            choices << m.code + QStringLiteral(". - ") + m.lastName + QStringLiteral(", ") + m.firstName
                    + QLatin1Char(' ') + m.middleName.trimmed().left(1);
    } catch (const DbError&) {
        // Without the members only the manual entry is offered.
    }
    // The manual entry is always the last member line, before the nothing-follows line that
    // startEdit adds.
    choices << manualEntry();
    return choices;
}

QStringList UserAdministration::outletChoices() const
{
    // "NONE" when there is no branch folder at all, as every list of the branch folders shows it.
    return paths::branchFolderChoices(m_session.paths.dataPath);
}

bool UserAdministration::choose(int row, UserColumn column, const QString& choice)
{
    if (!rowUsable(row) || choice == nothingFollows())
        return false;
    const UserRow current = m_rows.at(row);
    // Checked again here without a message, since startEdit already warned, so a choice cannot
    // change a row the edit was refused for.
    if (isProtected(current) && !isOwnRow(current))
        return false;
    switch (column) {
    case UserColumn::Level: {
        // The choice has to be one this administrator is offered; any other text is ignored.
        if (isOwnRow(current) || !levelChoices().contains(choice))
            return false;
        // For example, "SUPERVISORS (SUPER) - 4" gives 4.
        const int level = choice.right(1).toInt();
        QString realName = current.realName;
        // The super form adds the prefix to the real name if missing, and every other level
        // removes it, so the prefix always matches the chosen form.
        if (choice == levelNames().at(4)) {
            if (!isSuperName(realName))
                realName = SuperPrefix + realName;
        } else if (isSuperName(realName)) {
            realName = realName.mid(SuperPrefix.size());
        }
        try {
            Database db(m_session.paths.userDatabase);
            Transaction tx(db);
            // Level and real name change together in one transaction, which store's single value
            // cannot do.
            db.exec(
                "UPDATE logger SET levels = ?, realname = ? WHERE rowid = ?", level, realName, current.rowId);
            tx.commit();
        } catch (const DbError& e) {
            failed(e.message());
            return false;
        }
        reload();
        return true;
    }
    case UserColumn::UserCode: {
        if (choice == manualEntry()) {
            const std::optional<QString> typed
                = m_prompter.inputBox(QStringLiteral("Please Enter Manual User Code:"), QString(), QString());
            if (!typed || typed->trimmed().isEmpty())
                return false;
            const ManualCode code = manualCode(*typed);
            if (!code.refusal.isEmpty()) {
                warn(code.refusal);
                return false;
            }
            return store(current.rowId, "UPDATE logger SET namecode = ? WHERE rowid = ?", code.code);
        }
        if (!userCodeChoices().contains(choice))
            return false;
        // The choices are read again to confirm the member is still offered; the stored code is
        // the first six characters of the pick line, where the member code stands.
        return store(current.rowId, "UPDATE logger SET namecode = ? WHERE rowid = ?", choice.left(6));
    }
    case UserColumn::Outlet:
        // Only an outlet from the current branch folder choices is stored.
        if (!outletChoices().contains(choice))
            return false;
        return store(current.rowId, "UPDATE logger SET outlet = ? WHERE rowid = ?", choice);
    default:
        return false;
    }
}

std::optional<qint64> UserAdministration::addUser()
{
    if (!m_unlocked || !m_admin)
        return std::nullopt;
    QString name;
    // Asks again after a reserved or badly sized name; cancelling, or an answer that cleans to
    // nothing, ends without a new account.
    for (;;) {
        const std::optional<QString> answer = m_prompter.inputBox(
            QStringLiteral("Enter New Username (4 to 15 Characters Only):"), QString(), QString());
        if (!answer)
            return std::nullopt;
        name = CleanText(*answer);
        if (name.isEmpty())
            return std::nullopt;
        const QString upper = name.toUpper();
        if (upper == Supervisor || upper == Master) {
            warn(upper + QStringLiteral(" is a reserved Username. Please try another one."));
            continue;
        }
        if (name.size() < 4 || name.size() > 15) {
            warn(QStringLiteral("Username should be at least 4 to 15 characters only.\n\n< ") + name
                + QStringLiteral(" > will not pass the criteria."));
            continue;
        }
        break;
    }
    try {
        bool taken = false;
        {
            Database db(m_session.paths.userDatabase, Database::Mode::ReadOnly);
            Query q(db, "SELECT count(*) FROM logger WHERE ucase(username) = ?", name.toUpper());
            taken = q.next() && q.integer(0) > 0;
        }
        // A taken name is accepted only once the user confirms the duplicate; the read-only
        // connection of the count is closed before the write opens.
        if (taken
            && !m_prompter.messageBox(Prompter::Icon::Question,
                QStringLiteral("Username: ") + name + QStringLiteral(" is already taken.\n")
                    + QStringLiteral("Do you want to create a duplicate username?"),
                true, true))
            return std::nullopt;
        // For example, "NEWLY CREATED USER - 14:05:09".
        const QString realName = QStringLiteral("NEWLY CREATED USER - ")
            + m_clock.now().time().toString(QStringLiteral("HH:mm:ss"));
        const QString hash = hashPassword(m_settings.defaultUserPassword());
        Database db(m_session.paths.userDatabase);
        Transaction tx(db);
        // New accounts start at level 1 with user code 000000, no outlet and the hash of the
        // settings' default password.
        db.exec(
            "INSERT INTO logger (username, realname, password, levels, namecode, outlet) VALUES (?, ?, ?, 1, "
            "'000000', '')",
            name, realName, hash);
        // Read on the same connection before the commit, so it is this insert's rowid.
        const qint64 rowId = db.lastInsertId();
        tx.commit();
        reload();
        return rowId;
    } catch (const DbError& e) {
        failed(e.message());
        return std::nullopt;
    }
}

bool UserAdministration::deleteUser(int row)
{
    if (!rowUsable(row))
        return false;
    const UserRow current = m_rows.at(row);
    // Deleting uses the stricter rule: no own row, and no other protected row, unless the
    // administrator is the master or unlocked as SUPERVISOR.
    if (refuseProtected(current, true))
        return false;
    if (!m_prompter.messageBox(Prompter::Icon::Question,
            QStringLiteral("Do you really want to DELETE User:\n\n") + current.userName + QStringLiteral("?"),
            true, true))
        return false;
    try {
        Database db(m_session.paths.userDatabase);
        Transaction tx(db);
        db.exec("DELETE FROM logger WHERE rowid = ?", current.rowId);
        tx.commit();
    } catch (const DbError& e) {
        failed(e.message());
        return false;
    }
    reload();
    return true;
}

bool UserAdministration::resetPassword(int row)
{
    if (!rowUsable(row))
        return false;
    const UserRow current = m_rows.at(row);
    // Resetting a password hands the account over: the same rule as any other change of the row.
    if (refuseProtected(current, false))
        return false;
    const QString password = m_settings.defaultUserPassword();
    // The question names the default password the account will have after the reset.
    if (!m_prompter.messageBox(Prompter::Icon::Question,
            QStringLiteral("Do you really want to Reset the Password of:\n\n     ") + current.userName
                + QStringLiteral("?\n\nIf you will click Yes, the new password will be:\n\n     ") + password,
            true, false))
        return false;
    // The stored form is the hash of the default password, as for a new account.
    return store(current.rowId, "UPDATE logger SET password = ? WHERE rowid = ?", hashPassword(password));
}

bool UserAdministration::lockDateButtonVisible() const
{
    // Hidden while unlocked; otherwise shown to a session at developer level, or to anyone once
    // this screen has been unlocked.
    if (m_unlocked)
        return false;
    return m_session.accessLevel().atLeast(AccessLevel::Developer) || m_everUnlocked;
}

QString UserAdministration::lockDateCaption() const
{
    // Shows the date in effect: the one read at construction, the system date after a failed read,
    // or the last one set.
    return QStringLiteral("&Lock Date ") + formatDate(m_lockDate.date, patterns::numericDate);
}

bool UserAdministration::setLockDate()
{
    if (!lockDateButtonVisible())
        return false;
    const QString prompt
        = QStringLiteral("Please enter a valid Cut-Off Date:\n\nTo DISABLE Locking, Type\na Date equal "
                         "to: 01/01/2000\n\nNote: Dates PRIOR or EQUAL to the Cut-Off Date will be "
                         "LOCKED and cannot be edited unless UNLOCKED.");
    QDate date;
    for (;;) {
        const std::optional<QString> answer
            = m_prompter.inputBox(prompt, QString(), formatDate(m_lockDate.date, patterns::numericDate));
        // Cancelling or a blank answer ends without a change; an unparsable date asks again,
        // prefilled with the current lock date.
        if (!answer || answer->trimmed().isEmpty())
            return false;
        const std::optional<QDate> parsed = parseUserDate(answer->trimmed());
        if (parsed && parsed->isValid()) {
            date = *parsed;
            break;
        }
        warn(QStringLiteral("You entered an invalid Date. Please try again."));
    }
    try {
        // Written before m_lockDate changes, so a failed write leaves the shown date as it was.
        writeLockDate(m_session.paths.libraryDatabase, m_session.areaCode, date, m_session.userName);
    } catch (const DbError& e) {
        failed(e.message());
        return false;
    }
    // The session takes the date as typed, even with an empty area code (when no row could hold it).
    m_lockDate = LockDate { date, m_session.userName };
    m_lockDateSet = true;
    return true;
}

} // namespace drav
