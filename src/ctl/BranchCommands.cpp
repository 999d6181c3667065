/*
 * Implements the stock, next-number and lockdate commands, each on a session opened from the
 * command's arguments, clock and settings. Stock hands its work to printStock. next-number only
 * reads the transaction database to show a proposal. lockdate set checks the session's access
 * level, writes the library database and then reads the lock date back to print it. It is the only
 * command here that opens its session with true.
 */
#include "ctl/CtlCommand.h"
#include "ctl/CtlPrompter.h"
#include "ctl/CtlSession.h"
#include "documents/DocumentNumbering.h"
#include "documents/ItemLines.h"
#include "documents/StockQuantities.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/LockDate.h"
#include "foundation/Settings.h"
#include "members/MemberCodes.h"
#include "members/RecordSearch.h"

// `dravctl stock`, `dravctl next-number` and `dravctl lockdate`: the branch-wide figures and the lock date of
// the user administration.
namespace drav::ctl {

namespace {

using namespace Qt::StringLiterals;

// The usage texts double as the error text of a UsageError and as the help line registered for
// each command.
const QString StockUsage = u"stock ITEM [--outlet AREACODE]    the stock figures and available quantity"_s;
const QString NextNumberUsage = u"next-number tra|dr|str|rep|cash   the number the next save would propose"_s;
const QString LockDateUsage = u"lockdate set DATE | lockdate show  the branch's lock date (set: level 5; "
                              u"01/01/2000 turns locking off)"_s;

int commandStock(const Arguments& args)
{
    // positional[0] is "stock". The item as typed is handed on unchanged.
    const QString typed = args.positional.value(1);
    if (typed.isEmpty())
        throw UsageError(StockUsage);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, false);
    return printStock(args, session, settings, typed);
}

int commandNextNumber(const Arguments& args)
{
    // The word is lower-cased first, so "CASH" and "Tra" are accepted too.
    const QString word = args.positional.value(1).toLower();
    const bool cash = word == u"cash"_s;
    const RecordKind kind = documentKindFromWord(word);
    // "cash" is checked apart from the document kinds. Any other word must map to a document kind.
    if (!cash && !isDocumentKind(kind))
        throw UsageError(NextNumberUsage);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, false);
    // Only a proposal: a save takes a fresh number inside its own transaction.
    Database db(session.paths.transactionDatabase, Database::Mode::ReadOnly);
    const QString number = cash ? NextCashNumber(db) : NextDocumentNumber(db, kind);
    // An empty number means the numbering has no free value left.
    if (number.isEmpty())
        throw Refusal(u"No free number is left."_s);
    if (args.json())
        outJson({ { u"number"_s, number } });
    else
        out(number);
    return 0;
}

// Reads the lock date back from the library database, so after `set` it shows what was stored
// rather than the value typed.
void printLockDate(const Arguments& args, const Session& session)
{
    const LockDate lock = readLockDate(session.paths.libraryDatabase, session.areaCode);
    const QString date = formatDate(lock.date, patterns::numericDate);
    if (args.json()) {
        // The JSON keys are the column names of the area table. areadesc holds the date in storage
        // form, not the numeric display form.
        outJson({ { u"areacode"_s, session.areaCode }, { u"areadesc"_s, toStorageDate(lock.date) },
            { u"fdname"_s, lock.setBy }, { u"disabled"_s, lock.disabled() } });
        return;
    }
    out(lock.disabled() ? u"Locking is disabled (lock date %1)."_s.arg(date) : lock.statusText());
    out(u"Set by: "_s + lock.setBy);
}

int commandLockDate(const Arguments& args)
{
    const QString sub = args.positional.value(1);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    // `show` ignores any further words and opens its session with false.
    if (sub == u"show"_s) {
        printLockDate(args, openSession(args, *clock, settings, false));
        return 0;
    }
    // `set` needs exactly three words: "lockdate", "set" and the date.
    if (sub != u"set"_s || args.positional.size() != 3)
        throw UsageError(LockDateUsage);
    const Session session = openSession(args, *clock, settings, true);
    // The lock-date button of the user administration is shown to level 5 only.
    if (session.accessLevel().below(AccessLevel::Developer))
        throw Refusal(u"Only users with level access of 5 can set the Lock Date."_s);
    // Blanks around the date are cut before parsing. A date that cannot be parsed is refused
    // before anything is written.
    const std::optional<QDate> date = parseUserDate(args.positional.value(2).trimmed());
    if (!date)
        throw Refusal(u"You entered an invalid Date. Please try again."_s);
    // The session's user name is stored as the one who set the date.
    writeLockDate(session.paths.libraryDatabase, session.areaCode, *date, session.userName);
    printLockDate(args, session);
    return 0;
}

} // namespace

void addBranchCommands(QList<Command>& commands)
{
    commands << Command { u"stock"_s, StockUsage, { u"--outlet"_s }, {}, commandStock };
    commands << Command { u"next-number"_s, NextNumberUsage, {}, {}, commandNextNumber };
    commands << Command { u"lockdate"_s, LockDateUsage, {}, {}, commandLockDate };
}

} // namespace drav::ctl
