/*
 * Checks and stores a new password for the logged-in user. apply validates the typed boxes,
 * refuses the master account, then finds the user's row by name and current password and rewrites
 * only that row's hash. Every outcome is reported through the prompter, and only a stored change
 * returns true.
 */
#include "session/PasswordEditor.h"

#include "foundation/Database.h"
#include "foundation/PasswordHash.h"
#include "foundation/Prompter.h"
#include "session/LoginMessages.h"
#include "session/Session.h"

namespace drav {

namespace {

Prompter::Message okMessage(const QString& text)
{
    Prompter::Message m;
    m.text = text;
    m.caption1 = QStringLiteral("&OK");
    return m;
}

} // namespace

PasswordEditor::PasswordEditor(const Session& session, Prompter& prompter)
    : m_session(session)
    , m_prompter(prompter)
{ }

QString PasswordEditor::currentUserText() const
{
    return QStringLiteral("Current User: ") + m_session.userName;
}

bool PasswordEditor::apply(const QString& current, const QString& newPassword, const QString& confirm)
{
    // Length counts the QString's UTF-16 units: "abc" is refused, "abcd" accepted.
    if (newPassword.isEmpty() || newPassword.size() < 4 || newPassword.size() > 15) {
        m_prompter.showMessage(
            okMessage(QStringLiteral("\nNew Password Field:\n\nType a word (4 to 15 characters long).")));
        return false;
    }
    if (newPassword != confirm) {
        m_prompter.showMessage(
            okMessage(QStringLiteral("\n\nYour password confirmation\ndoes not match. Check again.")));
        return false;
    }
    // Checked after the field checks, so a master user with a bad confirmation sees the mismatch
    // message first.
    if (m_session.masterAccount) {
        m_prompter.showMessage(okMessage(QStringLiteral("\nThe master account's password cannot be changed "
                                                        "here.\nIt is set with dravctl master-password.")));
        return false;
    }
    const QString user = m_session.userName.toUpper();
    try {
        Database db(m_session.paths.userDatabase);
        qint64 rowId = -1;
        {
            // Names compare case-insensitively and several rows may share one, so they are tried
            // in rowid order and the first whose stored hash accepts the current password is
            // taken.
            Query q(db, "SELECT rowid, password FROM logger WHERE ucase(username) = ? ORDER BY rowid", user);
            while (q.next() && rowId < 0) {
                if (verifyPassword(q.text(1), current).accepted)
                    rowId = q.integer(0);
            }
        }
        // No matching row means the current password was accepted by no account of that name.
        if (rowId < 0) {
            m_prompter.showMessage(okMessage(QStringLiteral("\nSorry ") + m_session.userName
                + QStringLiteral(".\n\nYour Current Password\nis not recognized by the server.")));
            return false;
        }
        // The account whose current password was checked, and no other row that shares its name.
        Transaction tx(db);
        db.exec("UPDATE logger SET password = ? WHERE rowid = ?", hashPassword(newPassword), rowId);
        tx.commit();
    } catch (const DbError&) {
        m_prompter.showMessage(loginMessages::dataServerFailure());
        return false;
    }
    m_prompter.showMessage(okMessage(QStringLiteral("\nHello ") + m_session.userName
        + QStringLiteral(".\n\nYour password was\nsuccessfully changed.")));
    return true;
}

} // namespace drav
