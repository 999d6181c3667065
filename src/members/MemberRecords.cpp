/*
 * Carries out the member screen's save and delete actions on the transaction database. A save
 * checks the member right, cleans and validates the entry in prepare and checks the upline. It
 * then asks about a possible duplicate name on a separate connection before any transaction is
 * open. Inside one transaction it repeats the duplicate check, writes the MEMBERS row, then the
 * details and the upline link, and commits; only after that are the pictures written. Deletion
 * confirms first, then checks for ledger records and removes the member in one transaction.
 * Logging, alerts and picture removal follow outside it, and their failures become warnings.
 */
#include "members/MemberRecords.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "members/DeliveryAlerts.h"
#include "members/MemberCodes.h"
#include "members/MemberLookups.h"
#include "members/MemberNames.h"
#include "members/MemberPictures.h"
#include "members/MemberScreen.h"
#include "records/DeletionLog.h"
#include "records/MemberStore.h"
#include "session/Session.h"

#include <QFileInfo>

namespace drav {

namespace {

// Builds a Refused outcome; the field, when given, is the box the caller puts the cursor on.
MemberOutcome refused(const QString& message, std::optional<MemberField> field = std::nullopt)
{
    MemberOutcome outcome;
    outcome.status = MemberOutcome::Status::Refused;
    outcome.message = message;
    outcome.field = field;
    return outcome;
}

// A Cancelled outcome carries no message: the user answered no to a question.
MemberOutcome cancelled(std::optional<MemberField> field = std::nullopt)
{
    MemberOutcome outcome;
    outcome.status = MemberOutcome::Status::Cancelled;
    outcome.field = field;
    return outcome;
}

// Cleaned and capitalised, as every box of the member screen is before saving.
QString clean(const QString& text)
{
    return CleanText(text).toUpper();
}

// Empty or unreadable dates become today; points between the parts read as slashes.
QDate normaliseDate(const QString& text, const QDate& today)
{
    // Two tries are made: first with points turned to slashes, then the text as typed. A form such
    // as "Sep. 22, 2001" can still be read by the second try.
    QString typed = text;
    typed.replace(QLatin1Char('.'), QLatin1Char('/'));
    if (const auto date = parseUserDate(typed))
        return *date;
    if (const auto date = parseUserDate(text))
        return *date;
    return today;
}

// The credit limit every T.R.A. is checked against: at most nine digits of pesos.
constexpr double MaxCreditLimit = 999'999'999.99;

// The credit limit and minimum are kept to the centavo; the limit must lie between 0.00 and
// 999,999,999.99, judged on the centavos kept.
std::optional<MemberOutcome> creditRefusal(double& creditMax, double& creditMin)
{
    // A minimum that isAmountInRange rejects is refused outright. Otherwise it is rounded in
    // place, so the caller's value changes.
    if (!isAmountInRange(creditMin))
        return refused(amountTooLargeMessage(), MemberField::CreditMin);
    creditMin = roundToCents(creditMin);
    // The maximum is rounded only when it is in range. An out-of-range value is left as it is and
    // is caught by the bound check below; 1,000,000,000.00 fails that check whether or not it was
    // rounded.
    if (isAmountInRange(creditMax))
        creditMax = roundToCents(creditMax);
    // The negated form also refuses NaN, which fails both comparisons.
    if (!(creditMax >= 0 && creditMax <= MaxCreditLimit))
        return refused(QStringLiteral("Credit (Max) Field accepts only amounts from 0.00 up to ")
                + formatAmount(MaxCreditLimit) + QStringLiteral(". Re-check entries."),
            MemberField::CreditMax);
    return std::nullopt;
}

// The numeric value of an amount box; what does not read as a number counts as 0.
double amountValue(const QString& text)
{
    // For example, "abc" or an empty box gives 0.0, so an empty credit box saves as 0.00.
    return parseAmount(text).value_or(0.0);
}

// The rule of the screen's phone boxes, for texts that did not come through them (dravctl, a paste).
bool isPhoneText(const QString& text)
{
    // An empty text passes, since no character is rejected.
    for (const QChar c : text)
        if (!memberscreen::acceptsCharacter(MemberField::SmsNumber, c))
            return false;
    return true;
}

// A member of the same last and first name exists: YES saves anyway, NO goes back to check for a double
// entry.
bool sameNameConfirmed(
    Prompter& prompter, const QString& lastName, const QString& firstName, bool leadingBreak)
{
    Prompter::Message question;
    // leadingBreak adds a newline before the name: SaveNewMembers passes true and UpdateOldMembers
    // passes false.
    question.text = (leadingBreak ? QStringLiteral("\n") : QString()) + lastName + QStringLiteral(", ")
        + firstName
        + QStringLiteral(" is already recorded.\n\nMiddlenames may differ though.\n"
                         "[YES] to continue and save Member.\n[NO] to check for double posting.");
    // The box has two buttons, and a result of 1 means the first, YES; any other result counts as
    // NO.
    question.buttons = 2;
    question.caption1 = QStringLiteral("&YES");
    question.caption2 = QStringLiteral("&NO");
    return prompter.showMessage(question) == 1;
}

} // namespace

// The entry after cleaning: the values that reach the database.
struct MemberRecords::Cleaned
{
    QString lastName, firstName, middleName, sex, statCode, statDesc, address, address2, outlet, telno;
    QString contact, email, remarks, active, upline;
    QDate birthDate, dateRegistered, dateCI;
    // percentDown is kept as parsed, with no rounding or range check, unlike the two credit
    // amounts.
    double creditMax = 0, creditMin = 0, percentDown = 0;
    std::array<QString, 5> reserved;
};

namespace {

// The MEMBERS row a save writes from the cleaned fields.
template<class Cleaned> MemberRow memberRow(const QString& idNo, const Cleaned& f)
{
    // MemberRow fields that are not set here keep their defaults. Birth date, contact, email and
    // the reserved texts go to the details row in writeDetails instead.
    MemberRow row;
    row.code = idNo;
    row.lastName = f.lastName;
    row.firstName = f.firstName;
    row.middleName = f.middleName;
    row.sex = f.sex;
    row.statCode = f.statCode;
    row.statDesc = f.statDesc;
    row.address = f.address;
    row.address2 = f.address2;
    row.outlet = f.outlet;
    row.telno = f.telno;
    row.dateRegistered = f.dateRegistered;
    row.dateCI = f.dateCI;
    row.creditMax = Money::fromDouble(f.creditMax);
    row.creditMin = Money::fromDouble(f.creditMin);
    row.percentDown = f.percentDown;
    row.remarks = f.remarks;
    row.active = f.active;
    return row;
}

} // namespace

MemberRecords::MemberRecords(const Session& session, const Settings& settings, const Clock& clock,
    Prompter& prompter, AlertSender& alerts)
    : m_session(session)
    , m_settings(settings)
    , m_clock(clock)
    , m_prompter(prompter)
    , m_alerts(alerts)
{ }

std::optional<QString> MemberRecords::memberRightRefusal() const
{
    // Online sessions are refused before any level check.
    if (m_session.online)
        return QStringLiteral("Online users have READ-ONLY access only.");
    if (!Settings::levelRuleAllows(
            m_settings.option(SystemOption::LevelFourMembers, OptionRead::ExactlyOne), m_session.level))
        return QStringLiteral("Only users with level access of 4 and\nabove can Add/Edit Member Entries.");
    return std::nullopt;
}

std::optional<MemberOutcome> MemberRecords::prepare(const MemberEntry& entry, bool adding, Cleaned& out) const
{
    // Today is read once, so every defaulted date in one save falls on the same day.
    const QDate today = m_clock.today();
    out.lastName = clean(entry.lastName);
    out.firstName = clean(entry.firstName);
    out.middleName = clean(entry.middleName);
    // This is checked before the empty checks. A name such as "DELA CRUZ CANCELLED" matches, and
    // so does "CANCELLED" alone. Adding refuses the reserved word; editing treats the name as a
    // record that is already cancelled.
    if (out.lastName.endsWith(QLatin1String("CANCELLED")))
        return refused(adding
                ? QStringLiteral(
                    "CANCELLED is a reserved word. You can not use it as Lastnames. Re-check entries.")
                : QStringLiteral("Record is already CANCELLED. Editing is not allowed anymore."),
            MemberField::LastName);
    if (out.lastName.isEmpty())
        return refused(QStringLiteral("Lastname Field should not be empty."), MemberField::LastName);
    if (out.firstName.isEmpty())
        return refused(QStringLiteral("Firstname Field should not be empty."), MemberField::FirstName);
    // An empty middle name is stored as ".", the placeholder the name functions read as none.
    if (out.middleName.isEmpty())
        out.middleName = QStringLiteral(".");
    out.birthDate = normaliseDate(entry.birthDate, today);

    // The status code is cleaned but not capitalised, unlike the other text boxes.
    out.statCode = CleanText(entry.statCode);
    out.statDesc = clean(entry.statDesc);
    // The description is looked up only when a code came without one, and the library must exist
    // for that. A code the library lacks leaves the description empty and is refused just below.
    if (out.statDesc.isEmpty() && !out.statCode.isEmpty()) {
        const QString library = m_session.paths.libraryDatabase;
        if (!QFileInfo(library).isFile())
            return refused(libraryNotFoundMessage(m_settings.companyWebAddress()), MemberField::Status);
        out.statDesc = clean(statusDescription(library, out.statCode));
    }
    if (out.statDesc.isEmpty())
        return refused(QStringLiteral("Status Field should not be empty."), MemberField::Status);
    out.outlet = clean(entry.outlet);
    if (out.outlet.isEmpty())
        return refused(QStringLiteral("Outlet Field should not be empty."), MemberField::Outlet);

    const QString sex = clean(entry.sex);
    // Anything other than FEMALE or F, empty included, saves as MALE. In the same way, anything
    // other than NO or N saves as YES.
    out.sex = sex == QLatin1String("FEMALE") || sex == QLatin1String("F") ? QStringLiteral("FEMALE")
                                                                          : QStringLiteral("MALE");
    const QString active = clean(entry.active);
    out.active = active == QLatin1String("NO") || active == QLatin1String("N") ? QStringLiteral("NO")
                                                                               : QStringLiteral("YES");
    out.address = clean(entry.address);
    out.address2 = clean(entry.address2);
    out.telno = clean(entry.smsNumber);
    out.contact = clean(entry.contact);
    out.email = clean(entry.email);
    out.remarks = clean(entry.remarks);
    out.upline = clean(entry.upline);
    // Registration and C.I. dates also default to today when they are empty or unreadable.
    out.dateRegistered = normaliseDate(entry.dateRegistered, today);
    out.dateCI = normaliseDate(entry.dateCI, today);
    out.creditMax = amountValue(entry.creditMax);
    out.creditMin = amountValue(entry.creditMin);
    out.percentDown = amountValue(entry.percentDown);
    // creditRefusal rounds both amounts in place before they are stored.
    if (auto refusal = creditRefusal(out.creditMax, out.creditMin))
        return refusal;
    // Indices 0 to 3 hold Other Information 1 to 4 and index 4 holds the group report name,
    // matching MemberRecord::reserved.
    for (int i = 0; i < 4; ++i)
        out.reserved[i] = clean(entry.otherInformation[i]);
    out.reserved[4] = clean(entry.groupName);

    // The boxes of the screen accept no more than these; a longer text would be cut without a word.
    const struct
    {
        const QString& text;
        MemberField field;
        const char* label;
        int limit;
    } widths[] = {
        { out.lastName, MemberField::LastName, "Lastname", 50 },
        { out.firstName, MemberField::FirstName, "Firstname", 50 },
        { out.middleName, MemberField::MiddleName, "Middlename", 50 },
        { out.address, MemberField::Address1, "Address 1", 255 },
        { out.address2, MemberField::Address2, "Address 2", 255 },
        { out.outlet, MemberField::Outlet, "Outlet", 255 },
        { out.telno, MemberField::SmsNumber, "Auto SMS No.", 50 },
        { out.contact, MemberField::Contact, "Contact Nos.", 50 },
        { out.email, MemberField::Email, "E-mail Address", 50 },
        { out.remarks, MemberField::Remarks, "Remarks", 255 },
        { out.reserved[0], MemberField::OtherInformation, "Other Information 1", 100 },
        { out.reserved[1], MemberField::OtherInformation, "Other Information 2", 100 },
        { out.reserved[2], MemberField::OtherInformation, "Other Information 3", 100 },
        { out.reserved[3], MemberField::OtherInformation, "Other Information 4", 100 },
        { out.reserved[4], MemberField::OtherInformation, "Group Report Name", 100 },
    };
    // Lengths are measured after cleaning and capitalising, and the first box over its limit in
    // table order is the one refused.
    for (const auto& w : widths)
        if (w.text.size() > w.limit)
            return refused(QStringLiteral("%1 Field accepts at most %2 characters. Re-check entries.")
                               .arg(QString::fromLatin1(w.label))
                               .arg(w.limit),
                w.field);
    // The phone checks come after the width checks, so an over-long number with wrong characters
    // is refused for its length.
    if (!isPhoneText(out.telno))
        return refused(
            QStringLiteral(
                "Auto SMS No. Field accepts only digits and ( ) , - . characters. Re-check entries."),
            MemberField::SmsNumber);
    if (!isPhoneText(out.contact))
        return refused(
            QStringLiteral(
                "Contact Nos. Field accepts only digits and ( ) , - . characters. Re-check entries."),
            MemberField::Contact);
    return std::nullopt;
}

std::optional<MemberOutcome> MemberRecords::checkUpline(
    const Cleaned& fields, const QString& self, bool required) const
{
    // An empty upline passes only when the caller does not require one.
    if (fields.upline.isEmpty()) {
        if (required)
            return refused(QStringLiteral("Upline Field should not be empty."), MemberField::Upline);
        return std::nullopt;
    }
    // The code is the last six characters of the upline text. For example, a text ending in 000123
    // gives 000123; a text shorter than six characters is used whole.
    const QString code = fields.upline.right(6);
    // self is empty when adding, and the code taken from a non-empty upline is never empty, so
    // this check only acts on edits.
    if (code == self)
        return refused(QStringLiteral("A member cannot be his or her own upline. Re-check entries."),
            MemberField::Upline);
    // load opens its own read-only connection, so the upline is looked up outside any transaction.
    if (!load(code))
        return refused(
            QStringLiteral("Upline %1 not found in the Member Database. Re-check entries.").arg(code),
            MemberField::Upline);
    return std::nullopt;
}

void MemberRecords::writeDetails(Database& db, const QString& idNo, const Cleaned& f, bool adding) const
{
    MemberStore members(db);
    members.writeDetails(idNo, MemberDetailsRow { f.birthDate, f.contact, f.email, f.reserved }, !adding);

    // Without an upline there is nothing more to write. Edits never reach this point with an empty
    // upline, because checkUpline requires one for them.
    if (f.upline.isEmpty())
        return;
    // If the upline row is no longer found now, the member is saved without a link.
    const std::optional<MemberRow> up = members.find(f.upline.right(6));
    if (!up)
        return;
    // The link copies the upline's names and status description as they are at this save.
    members.setUpline(
        idNo, UplineRow { up->code, up->lastName, up->firstName, up->middleName, up->statDesc });
}

QString MemberRecords::picturesFolder() const
{
    // The folder depends on the branch only, not on the year.
    return paths::ServerLayout(m_session.paths.serverFolder).picturesFolder(m_session.activeBranch);
}

MemberOutcome MemberRecords::finish(const QString& idNo, const MemberEntry& entry) const
{
    MemberOutcome outcome;
    outcome.status = MemberOutcome::Status::Done;
    outcome.idNo = idNo;
    // Pictures are written after the commit, so a picture failure leaves the saved member in place
    // and only adds a warning.
    const MemberPictures pictures(picturesFolder());
    for (const QString& file : pictures.apply(idNo, entry.picture, entry.signature))
        outcome.warnings << QStringLiteral("The picture %1 could not be written.").arg(file);
    return outcome;
}

MemberOutcome MemberRecords::SaveNewMembers(const MemberEntry& entry)
{
    // The plain refusal text becomes an outcome with no field.
    if (const auto refusal = memberRightRefusal())
        return refused(*refusal);
    Cleaned f;
    if (auto refusal = prepare(entry, true, f))
        return *refusal;
    // Levels 4 and 5 may record a member at the top of a network.
    if (auto refusal = checkUpline(f, QString(), m_session.accessLevel().below(AccessLevel::Supervisor)))
        return *refusal;

    const QString path = m_session.paths.transactionDatabase;
    const QString fullName = memberListName(f.lastName, f.firstName, f.middleName);
    // The message is built before any database work, so both duplicate checks can refuse with the
    // same text.
    const QString sameFullName = QStringLiteral("\nSystem can't save ") + fullName
        + QStringLiteral(".\n\nMember is already recorded.");
    {
        // This connection closes at the end of the block, so the question is asked with no
        // transaction open.
        Database db(path);
        // As the messages show, 2 is a full-name match, which is refused outright. 1 is a match on
        // last and first name only, which the user may accept.
        const int duplicate = CheckIDNo(db, f.lastName, f.firstName, f.middleName);
        if (duplicate == 2)
            return refused(sameFullName, MemberField::LastName);
        if (duplicate == 1) {
            if (!sameNameConfirmed(m_prompter, f.lastName, f.firstName, true))
                return cancelled(MemberField::LastName);
        }
    }

    Database db(path);
    // Everything from here to commit is one transaction; a return before commit leaves it
    // uncommitted.
    Transaction tx(db);
    // Asked before the transaction; checked again now that no other PC can write.
    if (CheckIDNo(db, f.lastName, f.firstName, f.middleName) == 2)
        return refused(sameFullName, MemberField::LastName);
    // The new code is drawn inside the transaction, under the same lock as the insert. An empty
    // code means no free number is left.
    const QString idNo = GetMemberID(db);
    if (idNo.isEmpty())
        return refused(QStringLiteral(
            "\nAutomatic assignment of Member number\nfailed. 999,999 record limit is reached."));
    // The MEMBERS row goes in before the details and the upline link, which refer to it by code.
    MemberStore(db).insert(memberRow(idNo, f));
    writeDetails(db, idNo, f, true);
    tx.commit();
    return finish(idNo, entry);
}

MemberOutcome MemberRecords::UpdateOldMembers(const QString& idNo, const MemberEntry& entry)
{
    if (const auto refusal = memberRightRefusal())
        return refused(*refusal);
    // The stored record is read first so names can be compared and cancelled records refused
    // before the entry is cleaned.
    const std::optional<MemberRecord> stored = load(idNo);
    if (!stored)
        return refused(QStringLiteral("Member %1 not found in the Member Database.").arg(idNo));
    if (stored->isCancelled())
        return refused(QStringLiteral("Record is already CANCELLED. Editing is not allowed anymore."),
            MemberField::LastName);
    Cleaned f;
    if (auto refusal = prepare(entry, false, f))
        return *refusal;
    if (auto refusal = checkUpline(f, idNo, true))
        return *refusal;

    // The cleaned names are compared with the stored ones. Only a rename triggers the duplicate
    // checks, so an unchanged name that matches others is not asked about again.
    const bool renamed = f.lastName != stored->lastName || f.firstName != stored->firstName
        || f.middleName != stored->middleName;
    // The old name is shown in view form and the new one in list form. For example, stored "CRUZ",
    // "ANA", "." edited to middle name "MARIE" reads "CRUZ, ANA to CRUZ, ANA (MARIE)".
    const QString sameFullName = QStringLiteral("\nSystem can't update ")
        + memberViewName(stored->lastName, stored->firstName, stored->middleName) + QStringLiteral(" to ")
        + memberListName(f.lastName, f.firstName, f.middleName)
        + QStringLiteral(".\n\nThat Member is already recorded.");
    const QString path = m_session.paths.transactionDatabase;
    if (renamed) {
        Database db(path);
        const int duplicate = CheckIDNo(db, f.lastName, f.firstName, f.middleName);
        if (duplicate == 2)
            return refused(sameFullName, MemberField::LastName);
        if (duplicate == 1) {
            if (!sameNameConfirmed(m_prompter, f.lastName, f.firstName, false))
                return cancelled(MemberField::LastName);
        }
    }

    Database db(path);
    Transaction tx(db);
    // The full-name check repeats under the lock; a last-and-first-name match found only now is
    // not asked about.
    if (renamed && CheckIDNo(db, f.lastName, f.firstName, f.middleName) == 2)
        return refused(sameFullName, MemberField::LastName);
    // update reports the number of rows changed. A count of 0 means the member is gone since load,
    // and the refusal returns before commit.
    const int changed = MemberStore(db).update(memberRow(idNo, f));
    if (changed == 0)
        return refused(QStringLiteral("Member %1 not found in the Member Database.").arg(idNo));
    writeDetails(db, idNo, f, false);
    tx.commit();
    return finish(idNo, entry);
}

MemberOutcome MemberRecords::deleteMember(const QString& idNo)
{
    if (const auto refusal = memberRightRefusal())
        return refused(*refusal);
    const std::optional<MemberRecord> member = load(idNo);
    if (!member)
        return refused(QStringLiteral("Member %1 not found in the Member Database.").arg(idNo));
    // The member view's name: the one the person deleting has in front of him.
    const QString name = memberViewName(member->lastName, member->firstName, member->middleName);

    Prompter::Message confirm;
    confirm.text
        = QStringLiteral("\nDo you really want\nto DELETE the record of...\n\n") + name + QLatin1Char('?');
    // Only the first button deletes; any other result counts as cancel.
    confirm.buttons = 3;
    confirm.caption1 = QStringLiteral("Yes, Delete it.");
    confirm.caption2 = QStringLiteral("ESC = Cancel");
    confirm.caption3 = QStringLiteral("&CANCEL");
    if (m_prompter.showMessage(confirm) != 1)
        return cancelled();

    const QString path = m_session.paths.transactionDatabase;
    {
        // The block closes the connection before logging and alerting begin.
        Database db(path);
        Transaction tx(db);
        // Read under this transaction's lock, so no payment or T.R.A. can arrive between check and delete.
        MemberStore members(db);
        // The member is removed only after the ledger check has passed under the same transaction.
        if (members.hasLedgerRecords(idNo))
            return refused(QStringLiteral("\n") + name
                + QStringLiteral("\nhas Ledger Records already.\n"
                                 "Delete action failed."));
        members.remove(idNo);
        tx.commit();
    }

    // From here the member is gone. Log, alert and picture failures become warnings, and the
    // outcome stays Done.
    MemberOutcome outcome;
    outcome.status = MemberOutcome::Status::Done;
    outcome.idNo = idNo;
    const QDateTime now = m_clock.now();
    const paths::ServerLayout layout(m_session.paths.serverFolder);
    // The deletion is recorded in the server's deletion log with branch, year, member code, user
    // and time.
    if (!ReadWriteSpy(layout.deletionLog(), m_session.activeBranch, m_session.activeYear, RecordKind::Member,
            idNo, m_session.userName, now))
        outcome.warnings
            << QStringLiteral("The deletion log %1 could not be written.").arg(layout.deletionLog());
    // The same details form the alert text sent to the delivery numbers.
    const QString line = deletionLogLine(
        m_session.activeBranch, m_session.activeYear, RecordKind::Member, idNo, m_session.userName, now);
    sendDeliveryAlerts(m_alerts, deliveryAlertNumbers(m_session, m_settings), line);
    // Pictures are removed last, after the record is gone and the log is written.
    for (const QString& file : MemberPictures(picturesFolder()).removeAll(idNo))
        outcome.warnings << QStringLiteral("The picture %1 could not be removed.").arg(file);
    return outcome;
}

std::optional<MemberRecord> MemberRecords::load(const QString& idNo) const
{
    // Each load opens a read-only connection of its own, apart from any transaction a save holds
    // open.
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    const MemberStore members(db);
    const std::optional<MemberRow> row = members.find(idNo);
    if (!row)
        return std::nullopt;
    MemberRecord r;
    // The MEMBERS part is copied into the base as a whole. The extra fields keep their defaults
    // when no details or upline row exists.
    static_cast<MemberRow&>(r) = *row;

    if (const auto details = members.details(idNo)) {
        r.hasExtension = true;
        r.birthDate = details->birthDate;
        r.contact = details->contact;
        r.email = details->email;
        r.reserved = details->reserved;
    }
    if (const auto up = members.upline(idNo)) {
        r.uplineCode = up->code;
        r.uplineLastName = up->lastName;
        r.uplineFirstName = up->firstName;
        r.uplineMiddleName = up->middleName;
    }
    return r;
}

} // namespace drav
