/*
 * Implements the five sms subcommands and registers them. commandSms picks send, history, pastdue,
 * batch or count from the second positional word. Each handler makes its own Settings and Clock
 * and opens a session; send, pastdue and batch check the access level before any work. Those three
 * build an SmsRun, which ties the session's databases, the program folder's report database and
 * the gateway settings to one SmsAlertDispatch. Pastdue and batch first rewrite the past-due table
 * in the report database and then read it back, so both work from the stored rows.
 */
#include "ctl/CtlCommand.h"
#include "ctl/CtlSession.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/report/ReportWorkFolder.h"
#include "messaging/CurlSmsGateway.h"
#include "messaging/MemberDues.h"
#include "messaging/PastDueList.h"
#include "messaging/SmsAlerts.h"
#include "messaging/SmsCounter.h"
#include "messaging/SmsHistory.h"
#include "messaging/SmsResult.h"
#include "messaging/SmsStore.h"
#include "messaging/SmsText.h"
#include "records/AccessLevel.h"
#include "records/MemberStore.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

// `dravctl sms`: one alert as from the member view, a member's SMS history, the past-due list, its batch and
// the day's counter.
namespace drav::ctl {

using namespace Qt::StringLiterals;

namespace {

// Thrown with UsageError for a wrong subcommand or argument count, and registered as the command's
// usage text in addSmsCommands.
const QString SmsUsage
    = u"sms send IDNO [--message TEXT] [--number N] | sms history IDNO [--json]\n"
      "    | sms pastdue --cutoff DATE [--limit N|--all] [--json]\n"
      "    | sms batch --cutoff DATE [--limit N] [--include-sent] [--resend-unknown] | sms count\n"
      "    past-due SMS alerts through the SMS gateway (SMSGateway/URL), their history and the day's counter"_s;

// The past-due list screen is opened from level 3; changing its check box needs level 5.
constexpr AccessLevel::Level PastDueLevel = AccessLevel::Encoder;
// Needed to replace the default message with --message and to resend already-sent alerts with
// batch --include-sent.
constexpr AccessLevel::Level AdminLevel = AccessLevel::Developer;
// The first entry of the screen's limit list.
constexpr int DefaultLimit = 50;

// An all-digit code shorter than six digits is padded with leading zeros, so " 42 " becomes
// "000042". A code with any non-digit, or with six or more digits, is only trimmed.
QString memberCode(const QString& typed)
{
    static const QRegularExpression allDigits(u"^[0-9]+$"_s);
    const QString t = typed.trimmed();
    return allDigits.match(t).hasMatch() && t.size() < 6 ? t.rightJustified(6, u'0') : t;
}

// Required by pastdue and batch. A missing or unparsable date is a usage error rather than a
// refusal, and it is thrown before the past-due table is computed.
QDate cutoffOption(const Arguments& args)
{
    const QString typed = args.value("--cutoff");
    if (typed.isEmpty())
        throw UsageError(u"give the cut-off date with --cutoff DATE"_s);
    const std::optional<QDate> date = parseUserDate(typed);
    if (!date)
        throw UsageError(u"--cutoff needs a date (mm/dd/yyyy or YYYY-MM-DD), not: "_s + typed);
    return *date;
}

// --all wins over --limit and yields 0. Without either option the fallback is used. --limit 25
// gives 25, while 0, a negative number or a non-number throws.
int limitOption(const Arguments& args, int fallback)
{
    if (args.flag("--all"))
        return 0;
    if (!args.has("--limit"))
        return fallback;
    bool ok = false;
    const int limit = args.value("--limit").toInt(&ok);
    if (!ok || limit < 1)
        throw UsageError(u"--limit needs a whole number from 1"_s);
    return limit;
}

// The check goes through AccessLevel::below, while the message shows the session's own level
// number.
void requireLevel(const Session& session, AccessLevel::Level level)
{
    if (session.accessLevel().below(level))
        throw Refusal(u"Sorry "_s + session.userName + u".\n\nYour Level Access is only "_s
            + QString::number(session.level) + u"."_s);
}

// The files, the work folder and the gateway of one run.
struct SmsRun
{
    // The transaction, library and SMS databases come from the session, and the report database
    // comes from the program folder's dummy work folder. The counter is the server folder's
    // Holvard SmsCount file. dispatch is made last because it is handed gateway and the filled
    // place.
    SmsRun(const Session& session, Settings& settings, const Clock& clock)
        : folders(ctlProgramFolders())
        , work(folders.dummyFolder())
        , gateway(SmsGatewayConfig::fromSettings(settings))
    {
        place.files.transactionDatabase = session.paths.transactionDatabase;
        place.files.libraryDatabase = session.paths.libraryDatabase;
        place.files.reportDatabase = work.reportDatabase();
        place.smsDatabase = session.paths.smsDatabase;
        place.counterFile
            = paths::ServerLayout(session.paths.serverFolder).holvardFile(paths::text(paths::name::SmsCount));
        place.accountCode = settings.smsAccountCode();
        place.encoder = session.userName;
        place.branch = session.activeBranch;
        dispatch = std::make_unique<SmsAlertDispatch>(gateway, settings, clock, place);
    }

    // Declared before work because work's initializer reads folders.dummyFolder(). Members are
    // initialized in declaration order, so moving this field below work would read it before it is
    // built.
    paths::ProgramFolders folders;
    report::ReportWorkFolder work;
    CurlSmsGateway gateway;
    SmsAlertPlace place;
    // Held by pointer so it can be made in the constructor body once place is complete.
    std::unique_ptr<SmsAlertDispatch> dispatch;
};

// A count of 1234 gives "Found 1,234 Member(s) with Past Due ...". A count of 0 or less gives the
// no-past-due caption.
QString captionOf(int count, const QDate& cutoff)
{
    const QString date = formatDate(cutoff, patterns::longDate);
    if (count > 0)
        return u"Found "_s + formatNumber(count, u"#,###,##0"_s)
            + u" Member(s) with Past Due as of Cut-Off Date: "_s + date + u"..."_s;
    return u"No detected Past Due for Cut-Off Date: "_s + date + u"..."_s;
}

// The checks run in a fixed order before anything is sent: the member exists, there is a number,
// an amount is due, the message is allowed, and no earlier alert has an unknown outcome.
int smsSend(const Arguments& args)
{
    if (args.positional.size() != 3)
        throw UsageError(SmsUsage);
    const QString code = memberCode(args.positional.at(2));
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    requireLevel(session, PastDueLevel);
    const QDate today = clock->today();

    // An empty name is taken to mean the member is not in the member database.
    const SmsAddressee who = MemberSmsAddressee(session.paths.transactionDatabase, code);
    if (who.name.isEmpty())
        throw Refusal(u"Member %1 not found in the Member Database."_s.arg(code));
    QString number = who.number;
    // A typed --number replaces the member's stored number and is checked with the typed-number
    // rule. The stored number is used only without --number, and it must be non-empty and usable.
    if (args.has("--number")) {
        number = args.value("--number").trimmed();
        if (!isAcceptedTypedNumber(number))
            throw Refusal(invalidTypedNumberMessage());
    } else if (number.isEmpty()) {
        throw Refusal(u"There's no cellphone number found.\nPlease update Member details."_s);
    } else if (!isUsableSmsNumber(number)) {
        throw Refusal(number + u"\nis an invalid cellphone number.\nPlease update Member details."_s);
    }

    SmsRun run(session, settings, *clock);
    // Dues are computed as of today. An amount that rounds to 0.00 or below, such as 0.004, counts
    // as fully paid.
    const MemberDues dues = memberDuesToday(run.place.files, run.place.smsDatabase, code, today);
    if (roundToCents(dues.amountDue) <= 0)
        throw Refusal(u"Member is Fully Paid. SMS Alert sending is not allowed."_s);
    QString message = greetedMessage(who.name, dueMessage(today, dues.amountDue, session.activeBranch));
    // Only the Developer level may replace the message. Typed text longer than sms::MaxLength is
    // refused before it is cleaned, and the final message, default or typed, is length-checked
    // again below.
    if (args.has("--message")) {
        if (session.accessLevel().below(AdminLevel))
            throw Refusal(u"Only Admin can Edit default SMS."_s);
        const QString typed = args.value("--message");
        if (typed.size() > sms::MaxLength)
            throw Refusal(smsLengthWarning());
        message = CleanSMS(typed);
    }
    if (!smsLengthAccepted(message))
        throw Refusal(smsLengthWarning());
    // An earlier alert for the same member and due date whose outcome was never kept blocks the
    // send unless --yes is given, because that alert may already have reached the member.
    if (run.dispatch->hasUnknown(code, dues.lastDueDate) && !args.flag("--yes"))
        throw Refusal(u"An earlier alert to this member for the due date "_s
            + formatDate(dues.lastDueDate, patterns::numericDate)
            + u" may have been sent already: the program stopped before its outcome was kept.\n"
              "Run again with --yes to send it anyway."_s);

    AlertRequest request;
    request.idNo = code;
    request.displayName = who.name;
    request.number = number;
    request.dueDate = dues.lastDueDate;
    request.amount = dues.amountDue;
    request.message = message;
    const AlertOutcome outcome = run.dispatch->send(request);
    if (!outcome.resultText.isEmpty())
        out(outcome.resultText);
    if (!outcome.problem.isEmpty())
        err(outcome.problem);
    // The exit code is 1 whenever the dispatch did not send, after its result text and problem
    // have been printed.
    return outcome.sent ? 0 : 1;
}

// No access level is checked here, and the session is opened with false, as in smsCount.
int smsHistory(const Arguments& args)
{
    if (args.positional.size() != 3)
        throw UsageError(SmsUsage);
    const QString code = memberCode(args.positional.at(2));
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, false);
    const SmsAddressee who = MemberSmsAddressee(session.paths.transactionDatabase, code);
    const SmsHistory history = readSmsHistory(session.paths.smsDatabase, code, who.name);
    const bool noDatabase = !QFileInfo(session.paths.smsDatabase).isFile();
    // A warning starting with "There's no SMS History" is an ordinary empty history. Any other
    // warning counts as a failure and makes the exit code 1.
    const bool failed
        = !history.warning.isEmpty() && !history.warning.startsWith(u"There's no SMS History"_s);
    if (args.json()) {
        QJsonObject o { { u"idno"_s, code }, { u"name"_s, who.name } };
        if (!history.warning.isEmpty())
            o.insert(u"warning"_s, history.warning);
        // Alert rows are read only when the SMS database file exists and the history read did not
        // fail. Otherwise the JSON holds just idno, name and any warning.
        if (!failed && !noDatabase) {
            Database db(session.paths.smsDatabase, Database::Mode::ReadOnly);
            QJsonArray rows;
            for (const SmsLogEntry& e : SmsStore(db).history(code))
                rows.append(QJsonObject { { u"smsdate"_s, toStorageDateTime(e.smsDate) },
                    { u"duedate"_s, toStorageDate(e.dueDate) }, { u"amount"_s, e.amount },
                    { u"encoder"_s, e.encoder }, { u"telno"_s, e.telno } });
            o.insert(u"alerts"_s, rows);
        }
        outJson(o);
        return failed ? 1 : 0;
    }
    if (failed) {
        err(history.warning);
        return 1;
    }
    // Prints either the history text or the empty-history warning plus a newline, straight to
    // stdout.
    std::string text = (history.warning.isEmpty() ? history.text : history.warning + u"\n"_s).toStdString();
    std::fputs(text.c_str(), stdout);
    return 0;
}

// Recomputes and stores the past-due table for the cut-off, then lists what was stored, so the
// caption counts the stored rows.
int smsPastDue(const Arguments& args)
{
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    requireLevel(session, PastDueLevel);
    const QDate cutoff = cutoffOption(args);
    const int limit = limitOption(args, DefaultLimit);
    SmsRun run(session, settings, *clock);
    writePastDueTable(run.place.files.reportDatabase,
        computePastDues(run.place.files, run.place.smsDatabase, cutoff, limit).rows);
    const QList<PastDueRow> rows = readPastDueTable(run.place.files.reportDatabase);
    if (args.json()) {
        QJsonArray list;
        // The JSON keys differ from the field names: outlet carries the phone number, credits the
        // amount due, and payment the number of alerts sent.
        for (const PastDueRow& r : rows)
            list.append(QJsonObject { { u"member"_s, r.member }, { u"idno"_s, r.idNo },
                { u"outlet"_s, r.telno }, { u"duedate"_s, toStorageDate(r.lastDueDate) },
                { u"credits"_s, r.amountDue }, { u"payment"_s, r.sentCount } });
        outJson(QJsonObject { { u"cutoff"_s, toStorageDate(cutoff) },
            { u"caption"_s, captionOf(int(rows.size()), cutoff) }, { u"members"_s, list } });
        return 0;
    }
    out(captionOf(int(rows.size()), cutoff));
    for (const PastDueRow& r : rows)
        out(u"%1  %2  %3  %4  %5"_s.arg(r.member.leftJustified(50), r.telno.leftJustified(15),
            formatDate(r.lastDueDate, patterns::numericDate), formatAmount(r.amountDue).rightJustified(14),
            QString::number(r.sentCount)));
    return 0;
}

int smsBatch(const Arguments& args)
{
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    requireLevel(session, PastDueLevel);
    // --include-sent also needs the Developer level. --all is refused, so a batch always has a
    // limit, 50 when none is given.
    if (args.flag("--include-sent"))
        requireLevel(session, AdminLevel);
    const QDate cutoff = cutoffOption(args);
    if (args.flag("--all"))
        throw UsageError(u"sms batch takes --limit N, not --all"_s);
    const int limit = limitOption(args, DefaultLimit);
    SmsRun run(session, settings, *clock);
    const QString report = run.place.files.reportDatabase;
    writePastDueTable(report, computePastDues(run.place.files, run.place.smsDatabase, cutoff, limit).rows);
    BatchOptions options;
    options.cutoff = cutoff;
    // Members already sent an alert are skipped unless --include-sent is given. Alerts with an
    // unknown outcome are resent only with --resend-unknown.
    options.skipAlreadySent = !args.flag("--include-sent");
    options.resendUnknown = args.flag("--resend-unknown");
    const BatchResult result = sendPastDueAlerts(*run.dispatch, readPastDueTable(report), options, *clock);
    // The gateway warning appears only when nothing was sent. The run still exits 0, and the
    // finished message is printed in every case that gets this far.
    if (result.sent == 0 && !run.gateway.configured())
        err(smsGatewayNotConfiguredText());
    if (result.skippedUnknown > 0)
        err(QString::number(result.skippedUnknown)
            + u" alert(s) not sent: an earlier run stopped before their outcome was kept (they may have "
              "reached the member). Use --resend-unknown to send them again."_s);
    out(batchFinishedMessage(result.sent, cutoff));
    return 0;
}

// Reads the same Holvard SmsCount file that SmsRun gives the dispatch, counted for today.
int smsCount(const Arguments& args)
{
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, false);
    const QString file
        = paths::ServerLayout(session.paths.serverFolder).holvardFile(paths::text(paths::name::SmsCount));
    out(CountSentToday(file, settings, clock->today(), false));
    return 0;
}

// A missing or unknown second word falls through to the usage error.
int commandSms(const Arguments& args)
{
    const QString word = args.positional.value(1);
    if (word == u"send"_s)
        return smsSend(args);
    if (word == u"history"_s)
        return smsHistory(args);
    if (word == u"pastdue"_s)
        return smsPastDue(args);
    if (word == u"batch"_s)
        return smsBatch(args);
    if (word == u"count"_s)
        return smsCount(args);
    throw UsageError(SmsUsage);
}

} // namespace

// The first list holds the options read with args.value, and the second those read with args.flag.
void addSmsCommands(QList<Command>& commands)
{
    commands << Command { u"sms"_s, SmsUsage, { u"--message"_s, u"--number"_s, u"--cutoff"_s, u"--limit"_s },
        { u"--all"_s, u"--include-sent"_s, u"--resend-unknown"_s }, commandSms };
}

} // namespace drav::ctl
