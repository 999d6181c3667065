/*
 * Drives UserAdministration from the command line. commandUser opens a session, unlocks the
 * administration with the --user name and the DRAVCTL_PASSWORD environment variable, then lists,
 * adds, edits, resets or deletes one account. Answers come from a CtlPrompter built with the --yes
 * flag, and typed values are queued on it before the call that asks for them. When a call fails,
 * refuse turns the prompter's messages into a Refusal. Level, code and outlet edits go through the
 * administration's pick lists, so a value is taken only if it matches an offered choice.
 */
#include "ctl/CtlCommand.h"
#include "ctl/CtlPrompter.h"
#include "ctl/CtlSession.h"
#include "foundation/Clock.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "records/AccessLevel.h"
#include "session/UserAdministration.h"

#include <QJsonArray>

// `dravctl user ...`: the user administration screen. The --user account unlocks the list as the
// administrator access button does, so the same accounts may be seen and changed.
namespace drav::ctl {

namespace {

using namespace Qt::StringLiterals;

// Thrown for an unknown subcommand, a missing or extra name, a blank name, or set without any
// field option.
const QString Usage
    = u"user list | user add NAME | user set NAME [--level N] [--realname R] [--code C] [--outlet O]\n"
      "  user reset-password NAME [--yes] | user delete NAME [--yes]\n"
      "    user accounts, as the --user account administers them (on a branch only the master\n"
      "    account; with --online also supervisors and administrators); --level 4S gives\n"
      "    SUPERVISORS (SUPER) - 4"_s;

// Uses the last notice only when nothing was declined and at least one notice exists; otherwise it
// uses the prompter's unchanged text. It never returns, so callers need nothing after it.
[[noreturn]] void refuse(const CtlPrompter& prompter)
{
    if (prompter.declined().isEmpty() && !prompter.notices().isEmpty())
        throw Refusal(prompter.notices().last());
    throw Refusal(prompter.unchangedText());
}

QJsonObject rowJson(const UserRow& row)
{
    return { { u"username"_s, row.userName }, { u"realname"_s, row.realName }, { u"levels"_s, row.level },
        { u"namecode"_s, row.nameCode }, { u"outlet"_s, row.outlet } };
}

// An empty outlet prints as "-" so the columns stay aligned.
QString rowLine(const UserRow& row)
{
    return u"%1  %2  level %3  code %4  outlet %5"_s.arg(row.userName, row.realName,
        QString::number(row.level), row.nameCode, row.outlet.isEmpty() ? u"-"_s : row.outlet);
}

// The one row of that user name among those the administrator may see.
int findRow(const UserAdministration& admin, const QString& typedName)
{
    // The typed name is cleaned and compared case-insensitively, so "admin" finds "ADMIN". A
    // second match is refused rather than picking one.
    const QString name = CleanText(typedName);
    if (name.isEmpty())
        throw UsageError(Usage);
    int found = -1;
    for (int i = 0; i < admin.rows().size(); ++i) {
        if (admin.rows().at(i).userName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (found >= 0)
            throw Refusal(
                u"Several accounts are named %1; change them on the user administration screen."_s.arg(name));
        found = i;
    }
    if (found < 0)
        throw Refusal(u"There is no account named %1 that you may manage."_s.arg(name));
    return found;
}

// Takes a listed level name, "4S" for names.at(4), or a number. For example, 3 maps to
// names.at(2), while a number AccessLevel treats as Developer maps to names.at(5).
QString levelChoice(const QString& typed)
{
    const QString value = typed.trimmed().toUpper();
    const QStringList names = UserAdministration::levelNames();
    if (names.contains(value))
        return value;
    if (value == u"4S"_s)
        return names.at(4);
    bool ok = false;
    const int level = value.toInt(&ok);
    if (!ok || !AccessLevel::isAccountLevel(level))
        throw UsageError(u"--level is a number from 1 to 5 (4S: SUPERVISORS (SUPER) - 4)"_s);
    return AccessLevel(level).is(AccessLevel::Developer) ? names.at(5) : names.at(level - 1);
}

void pick(UserAdministration& admin, CtlPrompter& prompter, int row, UserColumn column, const QString& wanted)
{
    // Only a pick-list edit is handled here; any other kind of edit start is refused.
    const UserAdministration::EditStart start = admin.startEdit(row, column);
    if (start.kind != UserAdministration::EditStart::Kind::PickList)
        refuse(prompter);
    QString choice;
    // Among case-insensitive matches, the last one wins.
    for (const QString& c : start.choices) {
        if (c.compare(wanted, Qt::CaseInsensitive) == 0)
            choice = c;
    }
    // For the user code, a typed code also matches a choice that starts with it followed by ". -
    // ". Failing that, the code is queued as input and the manual-entry choice is taken, so the
    // administration reads the queued text.
    if (column == UserColumn::UserCode && choice.isEmpty()) {
        // A member of status 3 or 4 is chosen by code; any other code is a manual entry.
        for (const QString& c : start.choices) {
            if (c.startsWith(wanted.trimmed() + u". - "_s))
                choice = c;
        }
        if (choice.isEmpty()) {
            prompter.queueInput(wanted);
            choice = UserAdministration::manualEntry();
        }
    }
    // The error lists every choice except the last one.
    if (choice.isEmpty() || choice == UserAdministration::nothingFollows())
        throw Refusal(u"%1 is not one of the choices: %2"_s.arg(
            wanted, start.choices.mid(0, start.choices.size() - 1).join(u", "_s)));
    if (!admin.choose(row, column, choice))
        refuse(prompter);
}

int commandUser(const Arguments& args)
{
    const QString sub = args.positional.value(1);
    const QStringList known = { u"list"_s, u"add"_s, u"set"_s, u"reset-password"_s, u"delete"_s };
    // Every subcommand except list needs exactly one name.
    if (!known.contains(sub) || (sub != u"list"_s && args.positional.size() != 3))
        throw UsageError(Usage);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    CtlPrompter prompter(args.flag("--yes"));
    UserAdministration admin(session, settings, prompter, *clock);
    // The password is read only from DRAVCTL_PASSWORD, never from the arguments.
    if (!admin.unlock(args.value("--user"), qEnvironmentVariable("DRAVCTL_PASSWORD")))
        refuse(prompter);

    if (sub == u"list"_s) {
        if (args.json()) {
            QJsonArray rows;
            for (const UserRow& row : admin.rows())
                rows.append(rowJson(row));
            outJson({ { u"users"_s, rows } });
        } else {
            for (const UserRow& row : admin.rows())
                out(rowLine(row));
        }
        return 0;
    }

    const QString name = args.positional.value(2);
    if (sub == u"add"_s) {
        // The name is queued before addUser so the prompt addUser raises receives it. The new row
        // is then found by the returned id.
        prompter.queueInput(name);
        const std::optional<qint64> id = admin.addUser();
        if (!id)
            refuse(prompter);
        const UserRow row = admin.rows().value(admin.rowOf(*id));
        if (args.json())
            outJson(rowJson(row));
        else
            out(u"Added: "_s + rowLine(row) + u" (password: the default password of new accounts)"_s);
        return 0;
    }

    int row = findRow(admin, name);
    // The row is kept by id and found again with rowOf before each edit and at the end, because
    // the code allows for the account leaving the list.
    const qint64 id = admin.rows().at(row).rowId;
    if (sub == u"set"_s) {
        if (!args.has("--level") && !args.has("--realname") && !args.has("--code") && !args.has("--outlet"))
            throw UsageError(Usage);
        if (args.has("--level"))
            pick(admin, prompter, admin.rowOf(id), UserColumn::Level, levelChoice(args.value("--level")));
        // The real name is typed rather than picked: startEdit reads the queued text. An unchanged
        // name is a refusal only when the cleaned typed text differs from the old name, so setting
        // the same name again succeeds.
        if (args.has("--realname")) {
            const QString before = admin.rows().at(admin.rowOf(id)).realName;
            prompter.queueInput(args.value("--realname"));
            admin.startEdit(admin.rowOf(id), UserColumn::RealName);
            if (admin.rows().at(admin.rowOf(id)).realName == before
                && CleanText(args.value("--realname")) != before)
                refuse(prompter);
        }
        if (args.has("--code"))
            pick(admin, prompter, admin.rowOf(id), UserColumn::UserCode, args.value("--code"));
        if (args.has("--outlet"))
            pick(admin, prompter, admin.rowOf(id), UserColumn::Outlet, args.value("--outlet"));
    } else if (sub == u"reset-password"_s) {
        if (!admin.resetPassword(row))
            refuse(prompter);
    } else if (sub == u"delete"_s) {
        // Copied before the delete so it can still be printed once the row is gone.
        const UserRow gone = admin.rows().at(row);
        if (!admin.deleteUser(row))
            refuse(prompter);
        if (args.json())
            outJson({ { u"deleted"_s, rowJson(gone) } });
        else
            out(u"Deleted: "_s + rowLine(gone));
        return 0;
    }
    // After set or reset-password, the row is found again by id so the printed values are current.
    row = admin.rowOf(id);
    if (row < 0)
        throw Refusal(u"The account is no longer in the list you may manage."_s);
    if (args.json())
        outJson(rowJson(admin.rows().at(row)));
    else
        out(rowLine(admin.rows().at(row)));
    return 0;
}

} // namespace

void addUserCommands(QList<Command>& commands)
{
    commands << Command { u"user"_s, Usage, { u"--level"_s, u"--realname"_s, u"--code"_s, u"--outlet"_s }, {},
        commandUser };
}

} // namespace drav::ctl
