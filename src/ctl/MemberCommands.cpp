/*
 * Implements the `member` command: commandMember takes the second positional word as the
 * subcommand, creates one Settings and one Clock, opens a session (passing true for add, update
 * and delete and false for the others) and hands both to the matching handler. The saving handlers
 * build a CtlPrompter from the --yes flag, a CtlAlertSender and a MemberRecords over the same
 * session. They fill a MemberEntry through applyOptions, save it, and turn any outcome that is not
 * done into a Refusal through refuse. Results go to stdout as plain text or JSON. reportPrompts
 * sends the prompter's notices and any unsent alerts to stderr, or adds them to the JSON object.
 * addMemberCommands registers the command with every option the handlers read.
 */
#include "ctl/CtlAlertSender.h"
#include "ctl/CtlCommand.h"
#include "ctl/CtlPrompter.h"
#include "ctl/CtlSession.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "members/MemberCodes.h"
#include "members/MemberLookups.h"
#include "members/MemberRecords.h"
#include "members/MemberView.h"
#include "members/RecordSearch.h"
#include "members/RecordingAlertSender.h"
#include "records/MemberStore.h"

#include <QImageReader>
#include <QJsonArray>

// `dravctl member ...`: the member screen and the member view of the main program.
namespace drav::ctl {

namespace {

using namespace Qt::StringLiterals;

// Printed for a missing or unknown subcommand and registered with the command; --birth/--birthdate
// and --credit/--credit-max are two spellings for the same field, and applyOptions decides which
// one wins when both are given.
const QString Usage
    = u"member add --last NAME --first NAME --status CODE --outlet AREACODE [--upline CODE] [--yes] [...]\n"
      "    add a member (other fields: --middle --birthdate DATE (or --birth DATE) --sex MALE|FEMALE "
      "--address\n"
      "    --address2 --sms --contact --email --registered DATE --ci DATE --credit A (or --credit-max A)\n"
      "    --credit-min A --percent-down N --remarks --active YES|NO --info1 --info2 --info3 --info4 "
      "--group\n"
      "    --picture FILE --signature FILE)\n"
      "  member update CODE [the same options]   change the given fields of a member\n"
      "  member show CODE | member delete CODE [--yes] | member list | member search [TEXT] | member next-code"_s;

QJsonArray toJson(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

// The core's notices and the questions left unanswered, for the person running the command.
void reportPrompts(const CtlPrompter& prompter, const RecordingAlertSender* alerts, QJsonObject* json)
{
    // The lines are built before the JSON/text split so both outputs use the same "number: text"
    // form; add and update pass a null alerts pointer, so only delete ever reports unsent alerts.
    QStringList alertLines;
    if (alerts)
        for (const auto& a : alerts->alerts())
            alertLines << a.number + u": "_s + a.text;
    // In JSON mode nothing is written to stderr, and a key is added only when its list is
    // non-empty, so a quiet run yields no "notices" or "alertsNotSent" key at all.
    if (json) {
        if (!prompter.notices().isEmpty())
            json->insert(u"notices"_s, toJson(prompter.notices()));
        if (!alertLines.isEmpty())
            json->insert(u"alertsNotSent"_s, toJson(alertLines));
        return;
    }
    // Talk goes to stderr, so stdout carries only the result (a new member's code, say).
    for (const QString& n : prompter.notices())
        err(n);
    // Say what the branch's phones did not receive (no gateway configured, or the gateway refused).
    for (const QString& a : alertLines)
        err(u"Alert not sent to "_s + a);
}

// Always throws: a cancelled outcome (the user declined a question) reports the prompter's
// unchanged text, and any other failure reports the core's message with surrounding whitespace
// removed.
[[noreturn]] void refuse(const MemberOutcome& outcome, const CtlPrompter& prompter)
{
    if (outcome.status == MemberOutcome::Status::Cancelled) {
        throw Refusal(prompter.unchangedText());
    }
    throw Refusal(outcome.message.trimmed());
}

QString codeArgument(const Arguments& args)
{
    // Index 2 because positional holds "member", the subcommand, then the code; the typed text
    // goes through padMemberCode first and only the padded result is checked, so a missing code
    // reaches isMemberCode as an empty string.
    const QString code = padMemberCode(args.positional.value(2));
    if (!isMemberCode(code))
        throw UsageError(u"give the member's six-digit code"_s);
    return code;
}

QImage readPicture(const QString& file)
{
    QImageReader reader(file);
    // Applies the orientation stored in the image file, so a photo taken sideways is stored the
    // way it is meant to be viewed.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A null image is the only failure signal from read(); the reader's own error string is quoted
    // so the user sees why, and the command stops before anything is saved.
    if (image.isNull())
        throw UsageError(u"%1 is not a picture this program can read (%2)"_s.arg(file, reader.errorString()));
    return image;
}

// Dates are typed as on the screens; an unreadable one is refused here rather than becoming today.
QString dateOption(const Arguments& args, const char* name)
{
    const QString value = args.value(name);
    // An empty value skips the check and is returned empty, so an option given with no text clears
    // the date instead of being refused.
    if (!value.isEmpty() && !parseUserDate(value))
        throw UsageError(
            u"%1 needs a date such as 09/22/2001 or 2001-09-22"_s.arg(QString::fromLatin1(name)));
    return value;
}

// Fills the entry from the options given; fields not given keep what the entry holds.
void applyOptions(const Arguments& args, const Session& session, MemberEntry& e)
{
    // Maps each plain text option to the MemberEntry field it sets, through pointers to members;
    // --credit follows --credit-max, so with both given the later assignment wins, e.g.
    // --credit-max 500 --credit 700 stores 700.
    const struct
    {
        const char* option;
        QString MemberEntry::*field;
    } texts[] = {
        { "--last", &MemberEntry::lastName },
        { "--first", &MemberEntry::firstName },
        { "--middle", &MemberEntry::middleName },
        { "--address", &MemberEntry::address },
        { "--address2", &MemberEntry::address2 },
        { "--sms", &MemberEntry::smsNumber },
        { "--contact", &MemberEntry::contact },
        { "--email", &MemberEntry::email },
        { "--credit-max", &MemberEntry::creditMax },
        { "--credit", &MemberEntry::creditMax },
        { "--credit-min", &MemberEntry::creditMin },
        { "--percent-down", &MemberEntry::percentDown },
        { "--remarks", &MemberEntry::remarks },
        { "--group", &MemberEntry::groupName },
        { "--status", &MemberEntry::statCode },
    };
    // Values are stored exactly as typed, with no trimming; the numeric checks below run after
    // assignment, but a thrown UsageError ends the command, so a half-filled entry is never saved.
    for (const auto& t : texts)
        if (args.has(t.option))
            e.*t.field = args.value(t.option);
    // A status given by its code takes its description from the library.
    if (args.has("--status"))
        e.statDesc.clear();
    // parseAmount only validates here; the field keeps the raw text, e.g. --percent-down 10x is
    // refused while --percent-down 10 is stored as "10".
    for (const char* option : { "--credit-max", "--credit", "--credit-min", "--percent-down" })
        if (args.has(option) && !parseAmount(args.value(option)))
            throw UsageError(u"%1 needs a number"_s.arg(QString::fromLatin1(option)));
    const char* const infos[] = { "--info1", "--info2", "--info3", "--info4" };
    // Index i holds --info(i+1), so --info3 fills otherInformation[2].
    for (int i = 0; i < 4; ++i)
        if (args.has(infos[i]))
            e.otherInformation[i] = args.value(infos[i]);
    if (args.has("--birth"))
        e.birthDate = dateOption(args, "--birth");
    // Checked after --birth, so when both are given --birthdate's value is the one kept.
    if (args.has("--birthdate"))
        e.birthDate = dateOption(args, "--birthdate");
    if (args.has("--registered"))
        e.dateRegistered = dateOption(args, "--registered");
    if (args.has("--ci"))
        e.dateCI = dateOption(args, "--ci");
    if (args.has("--sex")) {
        // Trimmed and upper-cased before the check, so " female" is accepted and stored as
        // "FEMALE"; anything else stops the command.
        const QString sex = args.value("--sex").trimmed().toUpper();
        if (sex != u"MALE"_s && sex != u"FEMALE"_s)
            throw UsageError(u"--sex is MALE or FEMALE"_s);
        e.sex = sex;
    }
    if (args.has("--active")) {
        // Same normalisation as --sex: "yes" is stored as "YES".
        const QString active = args.value("--active").trimmed().toUpper();
        if (active != u"YES"_s && active != u"NO"_s)
            throw UsageError(u"--active is YES or NO"_s);
        e.active = active;
    }
    if (args.has("--upline"))
        e.upline = padMemberCode(args.value("--upline"));
    if (args.has("--outlet")) {
        // The screen stores the area's description; a code is looked up as the outlet list would.
        const QString outlet = args.value("--outlet").trimmed();
        // The typed text is padded and looked up as an area code in the library database; when no
        // description comes back, the trimmed text is stored as typed, so a description can also
        // be given directly.
        const QString described = areaDescription(session.paths.libraryDatabase, padMemberCode(outlet));
        e.outlet = described.isEmpty() ? outlet : described;
    }
    if (args.has("--picture"))
        e.picture = PictureChange::replace(readPicture(args.value("--picture")));
    if (args.has("--signature"))
        e.signature = PictureChange::replace(readPicture(args.value("--signature")));
}

void printView(const MemberView& view)
{
    // Captions are padded to 16 characters plus a space so values line up; longer captions are not
    // cut, which pushes their value to the right.
    for (const auto& [caption, value] : view.lines)
        out(caption.leftJustified(16) + u' ' + value);
}

// The member's rows as stored: the member table, its details and its upline link (in the upline table the
// database uses), keyed by their column names.
QJsonObject memberJson(const Session& session, const QString& code)
{
    // A separate read-only connection, used only for the JSON view of show; the data comes
    // straight from the stored tables, not through MemberRecords.
    Database db(session.paths.transactionDatabase, Database::Mode::ReadOnly);
    QJsonObject o;
    for (const auto& [table, row] : MemberStore(db).storedRows(code))
        o.insert(table, row ? QJsonValue(QJsonObject::fromVariantMap(*row)) : QJsonValue(QJsonValue::Null));
    return o;
}

// The entry starts from forNewMember with today's date and the options overwrite only the fields
// they name; SaveNewMembers assigns the code returned in outcome.idNo. In text mode stdout carries
// only that code, while notices and then warnings go to stderr.
int memberAdd(const Arguments& args, const Session& session, Settings& settings, const Clock& clock)
{
    CtlPrompter prompter(args.flag("--yes"));
    CtlAlertSender alerts(settings);
    MemberRecords records(session, settings, clock, prompter, alerts);
    MemberEntry entry = MemberEntry::forNewMember(clock.today());
    applyOptions(args, session, entry);
    const MemberOutcome outcome = records.SaveNewMembers(entry);
    if (!outcome.done())
        refuse(outcome, prompter);
    if (args.json()) {
        QJsonObject o { { u"code"_s, outcome.idNo } };
        // "warnings" appears only when there are some, next to the new code.
        if (!outcome.warnings.isEmpty())
            o.insert(u"warnings"_s, toJson(outcome.warnings));
        reportPrompts(prompter, nullptr, &o);
        outJson(o);
    } else {
        reportPrompts(prompter, nullptr, nullptr);
        for (const QString& w : outcome.warnings)
            err(w);
        out(outcome.idNo);
    }
    return 0;
}

int memberUpdate(const Arguments& args, const Session& session, Settings& settings, const Clock& clock)
{
    const QString code = codeArgument(args);
    CtlPrompter prompter(args.flag("--yes"));
    CtlAlertSender alerts(settings);
    MemberRecords records(session, settings, clock, prompter, alerts);
    // The stored record is loaded first so that fields the options do not name keep their saved
    // values in the entry sent to UpdateOldMembers.
    const std::optional<MemberRecord> stored = records.load(code);
    if (!stored)
        throw Refusal(u"Member %1 not found in the Member Database."_s.arg(code));
    MemberEntry entry = MemberEntry::fromRecord(*stored);
    applyOptions(args, session, entry);
    // Warnings from an update are not printed, unlike add and delete.
    const MemberOutcome outcome = records.UpdateOldMembers(code, entry);
    if (!outcome.done())
        refuse(outcome, prompter);
    if (args.json()) {
        QJsonObject o { { u"code"_s, code } };
        reportPrompts(prompter, nullptr, &o);
        outJson(o);
    } else {
        reportPrompts(prompter, nullptr, nullptr);
        out(u"Member %1 updated."_s.arg(code));
    }
    return 0;
}

int memberDelete(const Arguments& args, const Session& session, Settings& settings, const Clock& clock)
{
    const QString code = codeArgument(args);
    CtlPrompter prompter(args.flag("--yes"));
    CtlAlertSender alerts(settings);
    MemberRecords records(session, settings, clock, prompter, alerts);
    // No load beforehand: deleteMember itself decides whether the code exists, and any refusal or
    // unanswered question comes back in the outcome.
    const MemberOutcome outcome = records.deleteMember(code);
    if (!outcome.done())
        refuse(outcome, prompter);
    if (args.json()) {
        QJsonObject o { { u"deleted"_s, code } };
        // Delete is the only handler that passes the alert sender, so branch phones that were not
        // reached are listed.
        reportPrompts(prompter, &alerts, &o);
        outJson(o);
    } else {
        reportPrompts(prompter, &alerts, nullptr);
        for (const QString& w : outcome.warnings)
            err(w);
        out(u"Member %1 deleted."_s.arg(code));
    }
    return 0;
}

int memberShow(const Arguments& args, const Session& session, Settings& settings, const Clock& clock)
{
    const QString code = codeArgument(args);
    // Built without --yes because show only reads; MemberRecords is needed here just for load.
    CtlPrompter prompter(false);
    CtlAlertSender alerts(settings);
    const MemberRecords records(session, settings, clock, prompter, alerts);
    const std::optional<MemberRecord> member = records.load(code);
    // The member is checked through MemberRecords even in JSON mode, so a missing code is refused
    // the same way before any raw rows are read.
    if (!member)
        throw Refusal(RecordSearch::notFoundMessage(code));
    if (args.json()) {
        outJson(memberJson(session, code));
        return 0;
    }
    const QString pictures
        = paths::ServerLayout(session.paths.serverFolder).picturesFolder(session.activeBranch);
    printView(memberView(*member, pictures, clock.today()));
    return 0;
}

int memberSearch(const Arguments& args, const Session& session, const Settings& settings)
{
    // Every word after "search" is joined with single spaces, so `member search DELA CRUZ`
    // searches for "DELA CRUZ"; with no words the text is empty.
    const QString text = args.positional.mid(2).join(u' ');
    const SearchList list
        = RecordSearch(session.paths, settings.companyWebAddress()).LoadSearch(RecordKind::Member, text);
    if (list.lines.isEmpty())
        throw Refusal(RecordSearch::nothingListedMessage(RecordKind::Member, text));
    if (args.json()) {
        // The JSON lines leave out the first entry of list.lines, which the text output below
        // still prints.
        outJson({ { u"matches"_s, list.matches }, { u"lines"_s, toJson(list.lines.mid(1)) } });
        return 0;
    }
    for (const QString& line : list.lines)
        out(line);
    return 0;
}

// Every member in code order: the code and the name columns of the member table.
int memberList(const Arguments& args, const Session& session)
{
    // A single pass in code order: text mode prints each row as it is read, JSON mode collects the
    // rows and prints once at the end; an empty table prints nothing in text mode and an empty
    // "members" array in JSON.
    Database db(session.paths.transactionDatabase, Database::Mode::ReadOnly);
    QJsonArray rows;
    for (const MemberRow& m : MemberStore(db).namesByCode()) {
        if (args.json())
            rows.append(QJsonObject { { u"IDNo"_s, m.code }, { u"lastname"_s, m.lastName },
                { u"firstname"_s, m.firstName }, { u"middlename"_s, m.middleName } });
        else
            out(m.code + u"  "_s + m.lastName + u", "_s + m.firstName + u" "_s + m.middleName);
    }
    if (args.json())
        outJson({ { u"members"_s, rows } });
    return 0;
}

int commandMember(const Arguments& args)
{
    // Index 1 of positional is the word after "member"; a missing one is an empty string and falls
    // through to the usage error.
    const QString sub = args.positional.value(1);
    Settings settings;
    // One clock serves both the session and the handler, so every date in a run comes from the
    // same source.
    const std::unique_ptr<Clock> clock = makeClock(args);
    if (sub == u"add"_s)
        return memberAdd(args, openSession(args, *clock, settings, true), settings, *clock);
    if (sub == u"update"_s)
        return memberUpdate(args, openSession(args, *clock, settings, true), settings, *clock);
    if (sub == u"delete"_s)
        return memberDelete(args, openSession(args, *clock, settings, true), settings, *clock);
    if (sub == u"show"_s)
        return memberShow(args, openSession(args, *clock, settings, false), settings, *clock);
    if (sub == u"list"_s)
        return memberList(args, openSession(args, *clock, settings, false));
    if (sub == u"search"_s)
        return memberSearch(args, openSession(args, *clock, settings, false), settings);
    if (sub == u"next-code"_s) {
        // Only a proposal: the save takes the lowest free code again inside its transaction.
        const Session session = openSession(args, *clock, settings, false);
        Database db(session.paths.transactionDatabase, Database::Mode::ReadOnly);
        // An empty code is the only failure signal, taken to mean no code is left below the limit.
        const QString code = GetMemberID(db);
        if (code.isEmpty())
            throw Refusal(
                u"Automatic assignment of Member number\nfailed. 999,999 record limit is reached."_s);
        if (args.json())
            outJson({ { u"code"_s, code } });
        else
            out(code);
        return 0;
    }
    // Reached for any subcommand not matched above, including none at all.
    throw UsageError(Usage);
}

} // namespace

void addMemberCommands(QList<Command>& commands)
{
    // The option list names every option applyOptions reads with args.value, including both
    // spellings of the birth date and credit limit.
    commands << Command { u"member"_s, Usage,
        { u"--last"_s, u"--first"_s, u"--middle"_s, u"--birth"_s, u"--sex"_s, u"--status"_s, u"--address"_s,
            u"--address2"_s, u"--outlet"_s, u"--sms"_s, u"--contact"_s, u"--email"_s, u"--registered"_s,
            u"--ci"_s, u"--credit-max"_s, u"--credit-min"_s, u"--percent-down"_s, u"--remarks"_s,
            u"--active"_s, u"--upline"_s, u"--info1"_s, u"--info2"_s, u"--info3"_s, u"--info4"_s,
            u"--group"_s, u"--picture"_s, u"--signature"_s, u"--birthdate"_s, u"--credit"_s },
        {}, commandMember };
}

} // namespace drav::ctl
