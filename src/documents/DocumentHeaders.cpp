/*
 * Saves, checks and deletes the headers of the four document kinds against a transaction database
 * and a library database. Each Submit method fixes the entry's kind and hands it to saveTra or
 * saveStock. Both run the same order: the right check, the existing-document check through
 * checkExisting, the date lock, the outlet, party and encoder look-ups, and then one write
 * transaction that takes a fresh number for a new document. Look-ups and questions come before
 * that transaction opens; the number-taken question is asked in the catch, after the try block's
 * connection is gone. deleteDocument follows the same checks, asks, and checks again inside its
 * transaction before it logs and alerts. The other methods read party details, uplines and I.O.U.
 * balances on short-lived read-only connections.
 */
#include "documents/DocumentHeaders.h"

#include "documents/DocumentNumbering.h"
#include "documents/DocumentRules.h"
#include "documents/LookupDescription.h"
#include "duedates/AssignDueDate.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "members/AlertSender.h"
#include "members/DeliveryAlerts.h"
#include "members/MemberCodes.h"
#include "members/MemberNames.h"
#include "records/DeletionLog.h"
#include "records/DocumentMarks.h"
#include "records/DocumentStore.h"
#include "records/TraStore.h"
#include "records/TraType.h"
#include "session/MemberDisplayName.h"
#include "session/Session.h"

#include <QFileInfo>

namespace drav {

namespace {

QDate documentDate(const QString& typed, const QDate& today)
{
    // A date that parseUserDate cannot read, including an empty one, falls back to the given day,
    // so a blank date box saves as today.
    return parseUserDate(typed).value_or(today);
}

QString emptyNumberMessage(RecordKind kind)
{
    // The caption of the kind is joined directly to the fixed text, so the message names the field
    // of that kind.
    return documentTables(kind).numberCaption()
        + QStringLiteral("field should not be empty or 000000. Re-check entries.");
}

bool endsInactive(const QString& name)
{
    // The member look-ups mark an in-active member by this suffix on the returned name.
    return name.endsWith(inactiveSuffix());
}

QString withoutInactive(const QString& name)
{
    // Cuts exactly the suffix's length from the end; a name without the suffix comes back
    // unchanged.
    return endsInactive(name) ? name.left(name.size() - inactiveSuffix().size()) : name;
}

// The number of a new document, taken inside its saving transaction. A look-up the engine cannot answer (a
// damaged or foreign table) leaves it empty, and the save is refused with the kind's empty-number message.
QString freshNumber(Database& db, RecordKind kind)
{
    try {
        // Called only inside an open write transaction, so the number read and the insert that
        // uses it belong to one transaction.
        return NextDocumentNumber(db, kind);
    } catch (const DbError&) {
        return QString();
    }
}

} // namespace

DocumentHeaders::DocumentHeaders(const Session& session, const Settings& settings, const Clock& clock,
    Prompter& prompter, AlertSender& alerts)
    : m_session(session)
    , m_settings(settings)
    , m_clock(clock)
    , m_prompter(prompter)
    , m_alerts(alerts)
{ }

DocumentOutcome DocumentHeaders::SubmitTRA(
    const DocumentEntry& entry, const QString& number, const TypeChooser& choose)
{
    // The entry is copied so the kind can be forced to T.R.A. whatever the caller set; the
    // caller's entry stays untouched.
    DocumentEntry e = entry;
    e.kind = RecordKind::Tra;
    return saveTra(e, number, choose);
}

DocumentOutcome DocumentHeaders::SubmitDR(const DocumentEntry& entry, const QString& number)
{
    // Forces the kind to D.R. on a copy; D.R., S.T.R. and REP. all go through saveStock, which
    // branches on this kind.
    DocumentEntry e = entry;
    e.kind = RecordKind::Dr;
    return saveStock(e, number);
}

DocumentOutcome DocumentHeaders::SubmitSTR(const DocumentEntry& entry, const QString& number)
{
    DocumentEntry e = entry;
    e.kind = RecordKind::Str;
    return saveStock(e, number);
}

DocumentOutcome DocumentHeaders::SubmitREP(const DocumentEntry& entry, const QString& number)
{
    DocumentEntry e = entry;
    e.kind = RecordKind::Rep;
    return saveStock(e, number);
}

DocumentOutcome DocumentHeaders::save(
    const DocumentEntry& entry, const QString& number, const TypeChooser& choose)
{
    // T.R.A. is checked first because isDocumentKind is the test for the other kinds here; a kind
    // that passes neither is refused before any database is opened.
    if (entry.kind == RecordKind::Tra)
        return saveTra(entry, number, choose);
    if (isDocumentKind(entry.kind))
        return saveStock(entry, number);
    return DocumentOutcome::refused(QStringLiteral("Choose a document kind first."));
}

double DocumentHeaders::headerDiscount(const QString& typed)
{
    // Anything parseAmount rejects, below 0 or above 999 gives 0; for example, a typed 1000 gives
    // 0, while 12.5 is kept as it is.
    const std::optional<double> value = parseAmount(typed);
    if (!value || *value < 0 || *value > 999)
        return 0.0;
    return *value;
}

QString DocumentHeaders::headerDiscountText(const QString& typed)
{
    // Runs the typed text through the same 0 to 999 rule first, so a rejected entry shows as the
    // formatted 0.
    return formatAmount(headerDiscount(typed));
}

std::optional<DocumentHeader> DocumentHeaders::load(RecordKind kind, const QString& number) const
{
    // Each call opens its own read-only connection, which is closed when the function returns.
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    return DocumentStore(db, kind).header(number);
}

std::optional<DocumentOutcome> DocumentHeaders::checkExisting(
    RecordKind kind, const QString& number, std::optional<DocumentHeader>& stored) const
{
    // Fills stored as an out parameter, so the caller keeps the loaded header for later steps;
    // nullopt means every check passed.
    const DocumentRules rules(m_session, m_settings);
    // Refusals come in a fixed order: not found (pointing at the number field), reserved number,
    // posted, and then the lock date of the stored date, not the typed one.
    stored = load(kind, number);
    if (!stored)
        return DocumentOutcome::refused(
            documentTables(kind).numberCaption() + number + QStringLiteral(" not found."),
            DocumentField::Number);
    if (auto refusal = rules.reservedRefusal(*stored))
        return DocumentOutcome::refused(*refusal);
    if (auto refusal = rules.postedRefusal(*stored))
        return DocumentOutcome::refused(*refusal);
    // A locked document stays as it is: it can be neither changed nor moved out of the locked period.
    if (auto refusal = rules.lockRefusal(stored->date))
        return DocumentOutcome::refused(*refusal, DocumentField::Date);
    return std::nullopt;
}

QString DocumentHeaders::encoderName() const
{
    // Reads the session user's member description through the library paths; a missing description
    // becomes an empty name, which the saves refuse as an unknown encoder.
    return cutDisplayName(
        LookupDescription(m_session.paths, m_session.nameCode, LookupKind::Member).value_or(QString()))
        .trimmed();
}

QString DocumentHeaders::encoderName(Database* transaction) const
{
    // The same name read on the connection a save already holds, so saveTra does not open a second
    // connection for it.
    return cutDisplayName(LookupMemberDescription(transaction, m_session.nameCode).value_or(QString()))
        .trimmed();
}

QString DocumentHeaders::numberTakenQuestion(RecordKind kind, const QString& number) const
{
    // The text of the yes-or-no question asked when an insert hits a constraint, which lets the
    // user try again with a new number.
    return documentTables(kind).numberCaption() + number
        + QStringLiteral(" is already taken. Get another Auto Number?");
}

QList<UplineRow> DocumentHeaders::memberUplines(const QString& memberCode) const
{
    // Opens a read-only connection of its own; saveTra uses the other overload when it already
    // holds a connection.
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    return memberUplines(db, memberCode);
}

QList<UplineRow> DocumentHeaders::memberUplines(Database& db, const QString& memberCode) const
{
    return MemberStore(db).uplines(memberCode);
}

bool DocumentHeaders::memberHasSubmittedIou(const QString& memberCode) const
{
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    // Used by saveStock for a REP., which is allowed only for a member with a submitted I.O.U.
    // T.R.A.
    return TraStore(db).memberHasSubmittedIou(memberCode);
}

DocumentOutcome DocumentHeaders::saveTra(
    const DocumentEntry& entry, const QString& number, const TypeChooser& choose)
{
    const RecordKind kind = RecordKind::Tra;
    const DocumentRules rules(m_session, m_settings);
    if (auto refusal = rules.rightRefusal(kind))
        return DocumentOutcome::refused(*refusal);
    // An empty or blank number means a new document; any other number has to name a stored
    // document that can still be changed.
    const bool adding = number.trimmed().isEmpty();
    std::optional<DocumentHeader> stored;
    if (!adding) {
        // Refused before the database is read, using the same message as an unusable fresh number.
        if (!isUsableDocumentNumber(number))
            return DocumentOutcome::refused(emptyNumberMessage(kind), DocumentField::Number);
        if (auto refusal = checkExisting(kind, number, stored))
            return *refusal;
    }
    const QString library = m_session.paths.libraryDatabase;
    // The library file is required here because dueDateForPurchase later reads it by this path.
    if (!QFileInfo(library).isFile())
        return DocumentOutcome::refused(libraryNotFoundMessage(m_settings.companyWebAddress()));

    // The clock is read once, so the fallback date, a new T.R.A.'s time and the due date's today
    // all come from the same moment.
    const QDateTime now = m_clock.now();
    const QDate date = documentDate(entry.date, now.date());
    // The lock is checked on the date being saved; checkExisting has already checked the stored
    // date when changing.
    if (auto refusal = rules.lockRefusal(date))
        return DocumentOutcome::refused(*refusal, DocumentField::Date);

    // Codes are padded before every look-up, so a short typed code matches the stored six-digit
    // code.
    const QString outletCode = padMemberCode(entry.outletCode);
    const QString outletName
        = LookupDescription(m_session.paths, outletCode, LookupKind::Area).value_or(QString());
    if (outletName.isEmpty())
        return DocumentOutcome::refused(
            QStringLiteral("Outlet Code not found in library database. Re-check entries."),
            DocumentField::Outlet);
    // The member look-ups of the save share one read-only connection, closed before the writing transaction.
    std::optional<Database> korb;
    // Without a transaction file the pointer stays null and the member look-ups get nullptr.
    if (QFileInfo(m_session.paths.transactionDatabase).isFile())
        korb.emplace(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    Database* members = korb ? &*korb : nullptr;
    const QString member = padMemberCode(entry.partyCode);
    QString memberName = LookupMemberDescription(members, member).value_or(QString());
    if (memberName.isEmpty())
        return DocumentOutcome::refused(
            QStringLiteral("Member Name not found in library database. Re-check entries."),
            DocumentField::Party);
    // A member marked in-active cannot start a new T.R.A.; changing an existing one is allowed,
    // and the mark is removed so the saved name does not carry it.
    if (endsInactive(memberName)) {
        if (adding)
            return DocumentOutcome::refused(
                QStringLiteral("Selected Member is already In-Active. Re-check entries."),
                DocumentField::Party);
        memberName = withoutInactive(memberName);
    }
    const QString encoder = encoderName(members);
    if (encoder.isEmpty())
        return DocumentOutcome::refused(
            QStringLiteral("Encoder Code not found in library database. Re-check entries."),
            DocumentField::Encoder);

    // Reuses the open read-only connection when there is one; otherwise the overload opens its
    // own.
    const QList<UplineRow> uplines = korb ? memberUplines(*korb, member) : memberUplines(member);
    std::optional<UplineRow> upline;
    // With no upline code typed, the first row is taken; otherwise the typed code, padded, has to
    // equal a row's code. An empty list always ends in the refusal below.
    for (const UplineRow& row : uplines)
        if (entry.uplineCode.trimmed().isEmpty() || row.code == padMemberCode(entry.uplineCode)) {
            upline = row;
            break;
        }
    if (!upline)
        return DocumentOutcome::refused(QStringLiteral("Upline Code for: \n\n") + memberName
                + QStringLiteral("\n\nnot found in library database. Please input\nat least one upline in "
                                 "the Library Database."),
            DocumentField::Upline);

    // Keeping the member keeps the stored address with its cash number; another member brings his own.
    const QString baseAddress = stored && stored->partyCode == member
        ? stored->address
        : LookupMemberDescription(members, member, MemberColumn::Address).value_or(QString());
    const QString statCode
        = LookupMemberDescription(members, member, MemberColumn::StatCode).value_or(QString());
    // Closes the read-only connection so that nothing is held while the chooser, the due-date
    // prompt and the write transaction run.
    korb.reset();

    // The posting-type selector is asked here, once every check has passed and no connection is open.
    DocumentEntry chosen = entry;
    // The chooser is asked only when no type was given and a chooser was passed; with neither, the
    // empty type below ends the save as cancelled.
    if (chosen.traType.trimmed().isEmpty() && choose) {
        if (!choose(chosen, memberName, uplines))
            return DocumentOutcome::cancelled(DocumentField::Party);
        // The chooser may change the upline, so the upline is chosen again from the chooser's
        // entry using the same first-row or matching-code rule.
        upline.reset();
        for (const UplineRow& row : uplines)
            if (chosen.uplineCode.trimmed().isEmpty() || row.code == padMemberCode(chosen.uplineCode)) {
                upline = row;
                break;
            }
        if (!upline)
            return DocumentOutcome::refused(
                QStringLiteral("Choose an upline of the list."), DocumentField::Upline);
    }
    const QString type = chosen.traType.trimmed().toUpper();
    if (type.isEmpty())
        return DocumentOutcome::cancelled(DocumentField::Party);
    // The type is trimmed and uppercased first, so a typed " iou " is accepted as IOU; other text
    // is refused at the type field.
    if (!parseTraType(type))
        return DocumentOutcome::refused(
            QStringLiteral("Choose the posting type: I.O.U. = F5, O.T.C. = F6 or CASH = F7."),
            DocumentField::Type);
    // A new T.R.A., or a stored one without a valid time, takes the time read from the clock; when
    // not adding, stored is always set, so the dereference is reached only then.
    QTime time = adding || !stored->time.isValid() ? now.time() : stored->time;
    // A typed time replaces the default only when it parses; an unreadable time is refused, never
    // ignored.
    if (!chosen.time.trimmed().isEmpty()) {
        const std::optional<QTime> typed = parseUserTime(chosen.time);
        if (!typed)
            return DocumentOutcome::refused(
                QStringLiteral("Only Time values are allowed here."), DocumentField::Time);
        time = *typed;
    }
    const QString upDesc = uplineDisplayName(upline->lastName, upline->firstName, upline->middleName);
    // Asked before the transaction: the warning of a missing schedule window must not hold the database.
    const QDate dueDate = dueDateForPurchase(library, statCode, date, now.date(), m_prompter);

    // Each pass opens a new connection and transaction; the loop repeats only when an insert of a
    // new document fails on a constraint and the user asks for another number.
    for (;;) {
        QString saved = number;
        try {
            Database db(m_session.paths.transactionDatabase);
            Transaction tx(db);
            if (adding) {
                saved = freshNumber(db, kind);
                if (!isUsableDocumentNumber(saved))
                    return DocumentOutcome::refused(emptyNumberMessage(kind), DocumentField::Number);
            } else {
                // Read again inside the write transaction, because the document may have been
                // deleted or posted since checkExisting read it on another connection.
                const std::optional<DocumentHeader> current = DocumentStore(db, kind).header(number);
                if (!current || current->posted)
                    return DocumentOutcome::refused(DocumentRules::changedElsewhere(kind, number));
            }
            // The lambda lets addressForType take a cash number on the open transaction, so that
            // number is committed together with the header.
            const QString address = addressForType(baseAddress, type, [&db] { return NextCashNumber(db); });
            DocumentHeader header;
            header.kind = kind;
            header.number = saved;
            header.date = date;
            header.outletCode = outletCode;
            header.outletName = outletName;
            header.partyCode = member;
            header.partyName = memberName;
            header.address = address;
            header.recCode = m_session.nameCode;
            header.recDesc = encoder;
            header.statCode = statCode;
            header.traType = type;
            header.upCode = upline->code;
            header.upDesc = upDesc;
            header.time = time;
            header.dueDate = dueDate;
            if (adding)
                TraStore(db).insert(header);
            else
                // Rewriting recdesc with the encoder's name also withdraws a submission.
                TraStore(db).update(header);
            tx.commit();
        } catch (const DbError& e) {
            // Numbers are taken inside the transaction, so this needs a writer that bypasses the program.
            if (!adding || e.kind() != DbError::Kind::Constraint)
                throw;
            // db and tx belong to the try block and are already gone here, so the question does
            // not hold the database.
            if (!m_prompter.messageBox(Prompter::Icon::Question, numberTakenQuestion(kind, saved), true))
                return DocumentOutcome::cancelled(DocumentField::Party);
            continue;
        }
        // For example, a new I.O.U. save reads "T.R.A. No. " followed by the new number, then "
        // (IOU) successfully saved." and the text about the Item Editor.
        const QString head
            = QStringLiteral("T.R.A. No. ") + saved + QStringLiteral(" (") + type + QStringLiteral(") ");
        return DocumentOutcome::success(saved,
            adding ? head
                    + QStringLiteral(
                        "successfully saved. System\nwill now take you to the Item Editor. Thank you.")
                   : head
                    + QStringLiteral("successfully updated. System\nwill now take you back to the viewing "
                                     "area. Thank you."));
    }
}

DocumentOutcome DocumentHeaders::saveStock(const DocumentEntry& entry, const QString& number)
{
    const RecordKind kind = entry.kind;
    const DocumentTables& t = documentTables(kind);
    const DocumentRules rules(m_session, m_settings);
    if (auto refusal = rules.rightRefusal(kind))
        return DocumentOutcome::refused(*refusal);
    const bool adding = number.trimmed().isEmpty();
    std::optional<DocumentHeader> stored;
    if (!adding) {
        if (!isUsableDocumentNumber(number))
            return DocumentOutcome::refused(emptyNumberMessage(kind), DocumentField::Number);
        if (auto refusal = checkExisting(kind, number, stored))
            return *refusal;
    }
    // Unlike saveTra, only the date is taken from the clock; stock documents store no time.
    const QDate date = documentDate(entry.date, m_clock.today());
    if (auto refusal = rules.lockRefusal(date))
        return DocumentOutcome::refused(*refusal, DocumentField::Date);

    const QString outletCode = padMemberCode(entry.outletCode);
    const QString outletName
        = LookupDescription(m_session.paths, outletCode, LookupKind::Area).value_or(QString());
    if (outletName.isEmpty())
        return DocumentOutcome::refused(
            QStringLiteral("Outlet Code (To) not found in library database. Re-check entries."),
            DocumentField::Outlet);
    const QString party = padMemberCode(entry.partyCode);
    QString partyName;
    // For a REP., the member's name is looked up only when a submitted I.O.U. exists, so a member
    // without one is refused with the not-found message.
    if (kind == RecordKind::Rep) {
        // A replacement is given only against a submitted I.O.U.
        if (memberHasSubmittedIou(party))
            partyName = LookupDescription(m_session.paths, party, LookupKind::Member).value_or(QString());
        if (partyName.isEmpty())
            return DocumentOutcome::refused(
                QStringLiteral("Member Name not found in library database. Re-check entries."),
                DocumentField::Party);
        if (endsInactive(partyName)) {
            if (adding)
                return DocumentOutcome::refused(
                    QStringLiteral("Selected Member is already In-Active. Re-check entries."),
                    DocumentField::Party);
            partyName = withoutInactive(partyName);
        }
    } else {
        // D.R. and S.T.R. parties are areas: the D.R.'s source or the S.T.R.'s sending outlet,
        // each with its own not-found text.
        partyName = LookupDescription(m_session.paths, party, LookupKind::Area).value_or(QString());
        if (partyName.isEmpty())
            return DocumentOutcome::refused(kind == RecordKind::Dr
                    ? QStringLiteral("Source Code (From) not found in library database. Re-check entries.")
                    : QStringLiteral("Outlet Code (From) not found in library database. Re-check entries."),
                DocumentField::Party);
    }
    const QString encoder = encoderName();
    if (encoder.isEmpty())
        return DocumentOutcome::refused(
            QStringLiteral("Encoder Code not found in library database. Re-check entries."),
            DocumentField::Encoder);

    // The S.I. number and remarks are cleaned before their length limits are checked, so the
    // limits apply to the cleaned text.
    QString sino = CleanText(entry.sino);
    // An imported D.R.'s S.I. number names the document it came from; the field is locked. Only the import
    // itself writes one.
    const bool importing = adding && kind == RecordKind::Dr && entry.imported;
    // A stored imported D.R. keeps its stored S.I. number whatever was typed; other documents may
    // not start the number with the mark unless this is the import's new D.R.
    if (stored && stored->importedDr())
        sino = stored->sino;
    else if (sino.startsWith(submittedMark()) && !importing)
        return DocumentOutcome::refused(
            QStringLiteral("Only imported D.R.s carry an S.I. No. beginning with \u00BA. Re-check entries."));
    const QString remarks = CleanText(entry.remarks);
    if (sino.size() > 10)
        return DocumentOutcome::refused(
            QStringLiteral("S.I. No. accepts at most 10 characters. Re-check entries."));
    if (remarks.size() > 250)
        return DocumentOutcome::refused(
            QStringLiteral("Remarks accept at most 250 characters. Re-check entries."));
    // A discount outside 0 to 999, or one that is not a number, is saved as 0 without a refusal.
    const double discount = headerDiscount(entry.discount);

    // Everything except the number is filled before the loop, so a retry only changes the number
    // and writes again.
    DocumentHeader header;
    header.kind = kind;
    header.date = date;
    header.outletCode = outletCode;
    header.outletName = outletName;
    header.partyCode = party;
    header.partyName = partyName;
    header.recCode = m_session.nameCode;
    header.recDesc = encoder;
    header.remarks = remarks;
    header.discount = discount;
    header.sino = sino;
    for (;;) {
        QString saved = number;
        try {
            Database db(m_session.paths.transactionDatabase);
            Transaction tx(db);
            if (adding) {
                saved = freshNumber(db, kind);
                if (!isUsableDocumentNumber(saved))
                    return DocumentOutcome::refused(emptyNumberMessage(kind), DocumentField::Number);
                header.number = saved;
                DocumentStore(db, kind).insertHeader(header);
            } else {
                // Read again inside the transaction; a document that is gone or posted is refused,
                // and nothing is committed.
                const std::optional<DocumentHeader> current = DocumentStore(db, kind).header(number);
                if (!current || current->posted)
                    return DocumentOutcome::refused(DocumentRules::changedElsewhere(kind, number));
                header.number = saved;
                DocumentStore(db, kind).updateHeader(header);
            }
            tx.commit();
        } catch (const DbError& e) {
            // The retry rule matches saveTra: only a constraint on an insert leads to the
            // question, and anything else is passed on.
            if (!adding || e.kind() != DbError::Kind::Constraint)
                throw;
            if (!m_prompter.messageBox(Prompter::Icon::Question, numberTakenQuestion(kind, saved), true))
                return DocumentOutcome::cancelled(DocumentField::Party);
            continue;
        }
        // The success text is the kind's caption and the saved number, then the saved or updated
        // wording.
        const QString head = t.numberCaption() + saved;
        return DocumentOutcome::success(saved,
            adding ? head
                    + QStringLiteral(
                        " successfully saved. System\nwill now take you to the Item Editor. Thank you.")
                   : head
                    + QStringLiteral(" successfully updated. System\nwill now take you back to the viewing "
                                     "area. Thank you."));
    }
}

DocumentOutcome DocumentHeaders::deleteDocument(RecordKind kind, const QString& number)
{
    // Checked before documentTables is used, since only the document kinds are passed to it.
    if (!isDocumentKind(kind))
        return DocumentOutcome::refused(QStringLiteral("Choose a document kind first."));
    const DocumentTables& t = documentTables(kind);
    const DocumentRules rules(m_session, m_settings);
    if (auto refusal = rules.rightRefusal(kind))
        return DocumentOutcome::refused(*refusal);
    std::optional<DocumentHeader> stored;
    // The same found, reserved, posted and lock checks as a change, so a locked or posted document
    // cannot be deleted.
    if (auto refusal = checkExisting(kind, number, stored))
        return *refusal;
    const QString hasItems = t.numberCaption() + number
        + QStringLiteral(" still has items. Remove all its items before deleting it.");
    {
        Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
        // Checked on a read-only connection before the question, so the user is not asked about a
        // document that would be refused anyway.
        if (DocumentStore(db, kind).hasLines(number))
            return DocumentOutcome::refused(hasItems);
    }
    if (!m_prompter.messageBox(Prompter::Icon::Question,
            QStringLiteral("Do you really want to delete ") + t.numberCaption() + number
                + QStringLiteral(" permanently?"),
            true, true))
        return DocumentOutcome::cancelled();

    {
        Database db(m_session.paths.transactionDatabase);
        Transaction tx(db);
        // Checked again: another PC may have added a line while the question was open.
        if (DocumentStore(db, kind).hasLines(number))
            return DocumentOutcome::refused(hasItems);
        // Runs only after the second line check in the same transaction, so a line added by
        // another PC while the question was open cannot be left without its header.
        DocumentStore(db, kind).remove(number);
        tx.commit();
    }

    DocumentOutcome outcome = DocumentOutcome::success(number);
    const QDateTime now = m_clock.now();
    const paths::ServerLayout layout(m_session.paths.serverFolder);
    // The deletion is already committed; a log that cannot be written only adds a warning to the
    // successful outcome.
    if (!ReadWriteSpy(layout.deletionLog(), m_session.activeBranch, m_session.activeYear, kind, number,
            m_session.userName, now))
        outcome.warnings
            << QStringLiteral("The deletion log %1 could not be written.").arg(layout.deletionLog());
    // Alerts go out after the log attempt whether or not the log was written, and they carry the
    // same branch, year, user and time.
    sendDeliveryAlerts(m_alerts, deliveryAlertNumbers(m_session, m_settings),
        deletionLogLine(m_session.activeBranch, m_session.activeYear, kind, number, m_session.userName, now));
    return outcome;
}

PartyDetails DocumentHeaders::partyDetails(RecordKind kind, const QString& typedCode) const
{
    PartyDetails details;
    // An empty padded code returns at once with every field empty, so found() is false.
    details.code = padMemberCode(typedCode);
    if (details.code.isEmpty())
        return details;
    // D.R. and S.T.R. need only the area name; the other fields stay empty.
    if (kind == RecordKind::Dr || kind == RecordKind::Str) {
        details.name = LookupDescription(m_session.paths, details.code, LookupKind::Area).value_or(QString());
        return details;
    }
    if (kind != RecordKind::Tra && kind != RecordKind::Rep)
        return details;
    // A missing transaction file gives empty details, not an error; when the file exists, engine
    // faults are passed on.
    if (!QFileInfo(m_session.paths.transactionDatabase).isFile())
        return details;
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    // A REP. takes back what was taken on I.O.U.: without a submitted I.O.U. T.R.A. the member is not
    // offered.
    if (kind == RecordKind::Rep && !TraStore(db).memberHasSubmittedIou(details.code))
        return details;
    const std::optional<MemberRow> member = MemberStore(db).find(details.code);
    if (!member)
        return details;
    // The name comes from the member row's name parts and active flag, not from the library
    // description.
    details.name
        = memberDocumentName(member->lastName, member->firstName, member->middleName, member->active);
    details.statDesc = member->statDesc;
    details.statCode = member->statCode;
    details.creditLimit = member->creditMax;
    details.creditMin = member->creditMin;
    // A REP. gets the I.O.U. balance and stops there; only a T.R.A. gets the address and the first
    // upline as its proposal.
    if (kind == RecordKind::Rep) {
        details.iouBalance = TraStore(db).iouBalance(details.code);
        return details;
    }
    details.address = member->address;
    const QList<UplineRow> uplines = MemberStore(db).uplines(details.code);
    if (!uplines.isEmpty())
        details.upline = uplines.first();
    return details;
}

double DocumentHeaders::iouBalance(const QString& memberCode) const
{
    // Opens its own read-only connection; TraStore does the netting against header discounts.
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    return TraStore(db).iouBalance(memberCode);
}

IouBreakdown DocumentHeaders::iouBreakdown(const QString& memberCode) const
{
    IouBreakdown breakdown;
    // Without the library file the breakdown stays empty, and the transaction database is not
    // opened.
    if (!QFileInfo(m_session.paths.libraryDatabase).isFile())
        return breakdown;
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    // The library is attached under the alias lib, the same alias passed to iouBalanceByType, so
    // the query can read the library's item types.
    db.attach(m_session.paths.libraryDatabase, QStringLiteral("lib"));
    // The part after the semicolon is the format for negative amounts, which shows them in
    // parentheses.
    const QString pattern = QStringLiteral("#,###,##0.00;(#,###,##0.00)");
    for (const auto& [type, balance] : TraStore(db).iouBalanceByType(memberCode, QStringLiteral("lib"))) {
        // Converted to Money so a balance that rounds to zero can be compared exactly and skipped;
        // the total is also added up in Money.
        const Money amount = Money::fromDouble(balance);
        if (amount == Money {})
            continue;
        breakdown.lines << type.toUpper() + QStringLiteral(" - ") + formatNumber(amount.toDouble(), pattern);
        breakdown.total += amount;
    }
    // The separator and total are added only when some type had a balance; for example, a single
    // type with 100 gives its own line, then 38 hyphens, then "TOTAL I.O.U. >>> 100.00".
    if (!breakdown.lines.isEmpty()) {
        breakdown.lines << QString(38, QLatin1Char('-'));
        breakdown.lines << QStringLiteral("TOTAL I.O.U. >>> ")
                + formatNumber(breakdown.total.toDouble(), pattern);
    }
    return breakdown;
}

} // namespace drav
