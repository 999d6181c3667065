/*
 * Implements the checks that refuse a change to a document, each returning the text to show, or
 * nothing when the change may go ahead. The right check uses the session's online flag and access
 * level, plus a per-kind level option from the settings. The reserved and posted checks look only
 * at an already loaded header. The lock checks read the branch lock date from the library database
 * on every call and compare the document date with it.
 */
#include "documents/DocumentRules.h"

#include "foundation/Formats.h"
#include "foundation/Lookups.h"
#include "foundation/Settings.h"
#include "records/DocumentHeader.h"
#include "session/Session.h"

#include <QFileInfo>

namespace drav {

namespace {

// The "Only Level 4 and above" option of a document kind; none for the others.
std::optional<SystemOption> levelOption(RecordKind kind)
{
    // Only D.R., S.T.R. and REP. have a level option; any other kind gets none, which rightRefusal
    // then hands to the level rule as an option that is off.
    switch (kind) {
    case RecordKind::Dr:
        return SystemOption::LevelFourDr;
    case RecordKind::Str:
        return SystemOption::LevelFourStr;
    case RecordKind::Rep:
        return SystemOption::LevelFourRep;
    default:
        return std::nullopt;
    }
}

const QString RequestLine
    = QStringLiteral("Please make a request to System Admins for any adjustment needed.");

} // namespace

DocumentRules::DocumentRules(const Session& session, const Settings& settings)
    : m_session(session)
    , m_settings(settings)
{ }

std::optional<QString> DocumentRules::rightRefusal(RecordKind kind) const
{
    // The online test comes first, so an online session is refused even for kinds its level would
    // allow.
    if (m_session.online)
        return QStringLiteral("Online users have READ-ONLY access only.");
    if (kind == RecordKind::Tra) {
        if (m_session.accessLevel().below(AccessLevel::Encoder))
            return QStringLiteral(
                "Only users with level access of 3\nand above can Add/Edit T.R.A. Entries.");
        return std::nullopt;
    }
    const std::optional<SystemOption> option = levelOption(kind);
    // An absent option counts as off; Settings::levelRuleAllows decides from that flag and the
    // session level.
    if (Settings::levelRuleAllows(
            option && m_settings.option(*option, OptionRead::ExactlyOne), m_session.level))
        return std::nullopt;
    switch (kind) {
    case RecordKind::Dr:
        return QStringLiteral("Only users with level access of 4\nand above can Add/Edit D.R. Entries.");
    case RecordKind::Str:
        return QStringLiteral("Only users with level access of 4\nand above can Add/Edit S.T.R. Entries.");
    // Every kind that reaches here, other than D.R. and S.T.R., gets the Replacement wording.
    default:
        return QStringLiteral("Only users with level access of 4\nand above Add/Edit Replacement. Entries.");
    }
}

std::optional<QString> DocumentRules::reservedRefusal(const DocumentHeader& header) const
{
    // Only T.R.A. and D.R. headers are checked for a reserved number; every other kind passes.
    if ((header.kind == RecordKind::Tra || header.kind == RecordKind::Dr) && header.reservedNumber())
        return QStringLiteral("Only Online users can ACCESS this record.");
    return std::nullopt;
}

std::optional<QString> DocumentRules::postedRefusal(const DocumentHeader& header) const
{
    if (header.posted)
        return documentTables(header.kind).numberCaption() + header.number
            + QStringLiteral(" is already posted and can no longer be changed.");
    return std::nullopt;
}

QString DocumentRules::changedElsewhere(RecordKind kind, const QString& number)
{
    return documentTables(kind).numberCaption() + number
        + QStringLiteral(" was changed on another computer. Please open it again.");
}

LockDate DocumentRules::SetPosting() const
{
    // Read again on each call, so a lock date moved on another PC applies to the next check.
    return readLockDate(m_session.paths.libraryDatabase, m_session.areaCode);
}

std::optional<QString> DocumentRules::lockRefusal(const QDate& documentDate) const
{
    // A missing library file refuses here, before any lock date is read.
    if (!QFileInfo(m_session.paths.libraryDatabase).isFile())
        return libraryNotFoundMessage(m_settings.companyWebAddress());
    return postingLockRefusal(documentDate);
}

std::optional<QString> DocumentRules::postingLockRefusal(const QDate& paymentDate) const
{
    return lockRefusal(
        SetPosting(), paymentDate, m_settings.option(SystemOption::StrictLockDate, OptionRead::ExactlyOne));
}

std::optional<QString> DocumentRules::lockRefusal(const LockDate& lock, const QDate& date, bool strictMonth)
{
    // An invalid date is refused as locked too. Example: with a lock date of 31 Mar, a document
    // dated 31 Mar is refused, while 1 Apr passes this test.
    if (!date.isValid() || date <= lock.date)
        return QStringLiteral("Action Failed!!!\n\nDates on or before ")
            + formatDate(lock.date, patterns::longDate) + QStringLiteral(" are already locked by ")
            + lock.setBy + QStringLiteral(".\n") + RequestLine;
    if (strictMonth && !lock.disabled()) {
        // The only open month is the one after the lock date. Lock 31 Mar opens April, so a 2 May
        // date is refused; a disabled lock skips this month test.
        const QDate open = lock.date.addDays(1);
        if (date.year() != open.year() || date.month() != open.month())
            return QStringLiteral("Action Failed!!!\n\nAllowable Dates should only fall under the month of ")
                + formatDate(open, patterns::monthYear) + QStringLiteral(".\n") + RequestLine;
    }
    return std::nullopt;
}

} // namespace drav
