#include "documents/DocumentHeaders.h"

#include "documents/DocumentMarks.h"
#include "documents/DocumentNumbering.h"
#include "documents/DocumentRules.h"
#include "documents/DocumentStore.h"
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
#include "session/MemberDisplayName.h"
#include "session/Session.h"

#include <QFileInfo>

namespace drav {

namespace {

QDate documentDate(const QString& typed, const QDate& today)
{
    return parseUserDate(typed).value_or(today);
}

QString emptyNumberMessage(RecordKind kind)
{
    return documentTables(kind).numberCaption()
        + QStringLiteral("field should not be empty or 000000. Re-check entries.");
}

// A header discount: what is not a number, or is above 999, counts as 0.
double headerDiscount(const QString& typed)
{
    const std::optional<double> value = parseAmount(typed);
    if (!value || *value < 0 || *value > 999)
        return 0.0;
    return *value;
}

DeletedRecord logKind(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Tra:
        return DeletedRecord::Tra;
    case RecordKind::Dr:
        return DeletedRecord::Dr;
    case RecordKind::Str:
        return DeletedRecord::Str;
    default:
        return DeletedRecord::Rep;
    }
}

bool endsInactive(const QString& name)
{
    return name.endsWith(inactiveSuffix());
}

QString withoutInactive(const QString& name)
{
    return endsInactive(name) ? name.left(name.size() - inactiveSuffix().size()) : name;
}

QString submittedText()
{
    return QString(submittedMark());
}

// The number of a new document, taken inside its saving transaction. A look-up the engine cannot answer (a
// damaged or foreign table) leaves it empty, and the save is refused with the kind's empty-number message.
QString freshNumber(Database& db, RecordKind kind)
{
    try {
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

DocumentOutcome DocumentHeaders::SubmitTRA(const DocumentEntry& entry, const QString& number)
{
    DocumentEntry e = entry;
    e.kind = RecordKind::Tra;
    return saveTra(e, number);
}

DocumentOutcome DocumentHeaders::SubmitDR(const DocumentEntry& entry, const QString& number)
{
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

DocumentOutcome DocumentHeaders::save(const DocumentEntry& entry, const QString& number)
{
    if (entry.kind == RecordKind::Tra)
        return saveTra(entry, number);
    if (isDocumentKind(entry.kind))
        return saveStock(entry, number);
    return DocumentOutcome::refused(QStringLiteral("Choose a document kind first."));
}

std::optional<DocumentHeader> DocumentHeaders::load(RecordKind kind, const QString& number) const
{
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    return loadDocumentHeader(db, kind, number);
}

std::optional<DocumentOutcome> DocumentHeaders::checkExisting(
    RecordKind kind, const QString& number, std::optional<DocumentHeader>& stored) const
{
    const DocumentRules rules(m_session, m_settings);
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
    return cutDisplayName(
        LookupDescription(m_session.paths, m_session.nameCode, LookupKind::Member).value_or(QString()))
        .trimmed();
}

QString DocumentHeaders::numberTakenQuestion(RecordKind kind, const QString& number) const
{
    return documentTables(kind).numberCaption() + number
        + QStringLiteral(" is already taken. Get another Auto Number?");
}

QList<UplineRow> DocumentHeaders::memberUplines(const QString& memberCode) const
{
    QList<UplineRow> rows;
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    Query q(db,
        "SELECT IDNo2, lastname, firstname, middlename FROM " + uplineTableName(db).toStdString()
            + " WHERE IDNo = ? ORDER BY lastname, rowid",
        memberCode);
    while (q.next())
        rows.append({ q.text(0), q.text(1), q.text(2), q.text(3) });
    return rows;
}

bool DocumentHeaders::memberHasSubmittedIou(const QString& memberCode) const
{
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    Query q(db,
        "SELECT 1 FROM TRA WHERE NameCode = ? AND ucase(tratype) = 'IOU' AND substr(recdesc, -1) = ? LIMIT 1",
        memberCode, submittedText());
    return q.next();
}

DocumentOutcome DocumentHeaders::saveTra(const DocumentEntry& entry, const QString& number)
{
    const RecordKind kind = RecordKind::Tra;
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
    const QString library = m_session.paths.libraryDatabase;
    if (!QFileInfo(library).isFile())
        return DocumentOutcome::refused(libraryNotFoundMessage(m_settings.companyWebAddress()));

    const QDateTime now = m_clock.now();
    const QDate date = documentDate(entry.date, now.date());
    if (auto refusal = rules.lockRefusal(date))
        return DocumentOutcome::refused(*refusal, DocumentField::Date);

    const QString outletCode = padMemberCode(entry.outletCode);
    const QString outletName
        = LookupDescription(m_session.paths, outletCode, LookupKind::Area).value_or(QString());
    if (outletName.isEmpty())
        return DocumentOutcome::refused(
            QStringLiteral("Outlet Code not found in library database. Re-check entries."),
            DocumentField::Outlet);
    const QString member = padMemberCode(entry.partyCode);
    QString memberName = LookupDescription(m_session.paths, member, LookupKind::Member).value_or(QString());
    if (memberName.isEmpty())
        return DocumentOutcome::refused(
            QStringLiteral("Member Name not found in library database. Re-check entries."),
            DocumentField::Party);
    if (endsInactive(memberName)) {
        if (adding)
            return DocumentOutcome::refused(
                QStringLiteral("Selected Member is already In-Active. Re-check entries."),
                DocumentField::Party);
        memberName = withoutInactive(memberName);
    }
    const QString encoder = encoderName();
    if (encoder.isEmpty())
        return DocumentOutcome::refused(
            QStringLiteral("Encoder Code not found in library database. Re-check entries."),
            DocumentField::Encoder);

    const QList<UplineRow> uplines = memberUplines(member);
    std::optional<UplineRow> upline;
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

    const QString type = entry.traType.trimmed().toUpper();
    if (type.isEmpty())
        return DocumentOutcome::cancelled(DocumentField::Party);
    if (type != QLatin1String("IOU") && type != QLatin1String("OTC") && type != QLatin1String("CSH"))
        return DocumentOutcome::refused(
            QStringLiteral("Choose the posting type: I.O.U. = F5, O.T.C. = F6 or CASH = F7."),
            DocumentField::Type);
    QTime time = adding || !stored->time.isValid() ? now.time() : stored->time;
    if (!entry.time.trimmed().isEmpty()) {
        const std::optional<QTime> typed = parseUserTime(entry.time);
        if (!typed)
            return DocumentOutcome::refused(
                QStringLiteral("Only Time values are allowed here."), DocumentField::Time);
        time = *typed;
    }

    // Keeping the member keeps the stored address with its cash number; another member brings his own.
    const QString baseAddress = stored && stored->partyCode == member
        ? stored->address
        : LookupDescription(m_session.paths, member, LookupKind::Member, MemberColumn::Address)
              .value_or(QString());
    const QString statCode
        = LookupDescription(m_session.paths, member, LookupKind::Member, MemberColumn::StatCode)
              .value_or(QString());
    const QString upDesc = uplineDisplayName(upline->lastName, upline->firstName, upline->middleName);
    // Asked before the transaction: the warning of a missing schedule window must not hold the database.
    const QDate dueDate = dueDateForPurchase(library, statCode, date, now.date(), m_prompter);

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
                const std::optional<DocumentHeader> current = loadDocumentHeader(db, kind, number);
                if (!current || current->posted)
                    return DocumentOutcome::refused(DocumentRules::changedElsewhere(kind, number));
            }
            const QString address = addressForType(baseAddress, type, [&db] { return NextCashNumber(db); });
            if (adding) {
                db.exec(
                    "INSERT INTO TRA (TRANo, Dates, OutCode, outdesc, NameCode, namedesc, nameadd, reccode, "
                    "recdesc, StatCode, tratype, upcode, updesc, times, duedate, discount, discount2, "
                    "discount3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)",
                    saved, date, outletCode, outletName, member, memberName, address, m_session.nameCode,
                    encoder, statCode, type, upline->code, upDesc, toStorageTime(time), dueDate);
            } else {
                // Rewriting recdesc with the encoder's name also withdraws a submission.
                db.exec("UPDATE TRA SET Dates = ?, OutCode = ?, outdesc = ?, NameCode = ?, namedesc = ?, "
                        "nameadd = ?, reccode = ?, recdesc = ?, StatCode = ?, tratype = ?, upcode = ?, "
                        "updesc = ?, times = ?, duedate = ? WHERE TRANo = ?",
                    date, outletCode, outletName, member, memberName, address, m_session.nameCode, encoder,
                    statCode, type, upline->code, upDesc, toStorageTime(time), dueDate, saved);
            }
            tx.commit();
        } catch (const DbError& e) {
            // Numbers are taken inside the transaction, so this needs a writer that bypasses the program.
            if (!adding || e.kind() != DbError::Kind::Constraint)
                throw;
            if (!m_prompter.messageBox(Prompter::Icon::Question, numberTakenQuestion(kind, saved), true))
                return DocumentOutcome::cancelled(DocumentField::Party);
            continue;
        }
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

    QString sino = CleanText(entry.sino);
    // An imported D.R.'s S.I. number names the document it came from; the field is locked. Only the import
    // itself writes one.
    const bool importing = adding && kind == RecordKind::Dr && entry.imported;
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
    const double discount = headerDiscount(entry.discount);

    const std::string table = t.headerTable;
    const std::string numberColumn = t.numberColumn;
    for (;;) {
        QString saved = number;
        try {
            Database db(m_session.paths.transactionDatabase);
            Transaction tx(db);
            if (adding) {
                saved = freshNumber(db, kind);
                if (!isUsableDocumentNumber(saved))
                    return DocumentOutcome::refused(emptyNumberMessage(kind), DocumentField::Number);
                db.exec("INSERT INTO " + table + " (" + numberColumn
                        + ", dates, tocode, todesc, fromcode, fromdesc, reccode, recdesc, remarks, discount, "
                          "sino) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    saved, date, outletCode, outletName, party, partyName, m_session.nameCode, encoder,
                    remarks, discount, sino);
            } else {
                const std::optional<DocumentHeader> current = loadDocumentHeader(db, kind, number);
                if (!current || current->posted)
                    return DocumentOutcome::refused(DocumentRules::changedElsewhere(kind, number));
                db.exec("UPDATE " + table
                        + " SET dates = ?, tocode = ?, todesc = ?, fromcode = ?, fromdesc = ?, reccode = ?, "
                          "recdesc = ?, remarks = ?, discount = ?, sino = ? WHERE "
                        + numberColumn + " = ?",
                    date, outletCode, outletName, party, partyName, m_session.nameCode, encoder, remarks,
                    discount, sino, saved);
            }
            tx.commit();
        } catch (const DbError& e) {
            if (!adding || e.kind() != DbError::Kind::Constraint)
                throw;
            if (!m_prompter.messageBox(Prompter::Icon::Question, numberTakenQuestion(kind, saved), true))
                return DocumentOutcome::cancelled(DocumentField::Party);
            continue;
        }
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
    if (!isDocumentKind(kind))
        return DocumentOutcome::refused(QStringLiteral("Choose a document kind first."));
    const DocumentTables& t = documentTables(kind);
    const DocumentRules rules(m_session, m_settings);
    if (auto refusal = rules.rightRefusal(kind))
        return DocumentOutcome::refused(*refusal);
    std::optional<DocumentHeader> stored;
    if (auto refusal = checkExisting(kind, number, stored))
        return *refusal;
    const QString hasItems = t.numberCaption() + number
        + QStringLiteral(" still has items. Remove all its items before deleting it.");
    {
        Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
        if (documentHasLines(db, kind, number))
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
        if (documentHasLines(db, kind, number))
            return DocumentOutcome::refused(hasItems);
        db.exec(std::string("DELETE FROM ") + t.headerTable + " WHERE " + t.numberColumn + " = ?", number);
        db.exec(std::string("DELETE FROM ") + t.itemTable + " WHERE " + t.itemNumberColumn + " = ?", number);
        tx.commit();
    }

    DocumentOutcome outcome = DocumentOutcome::success(number);
    const QDateTime now = m_clock.now();
    const paths::ServerLayout layout(m_session.paths.serverFolder);
    if (!ReadWriteSpy(layout.deletionLog(), m_session.activeBranch, m_session.activeYear, logKind(kind),
            number, m_session.userName, now))
        outcome.warnings
            << QStringLiteral("The deletion log %1 could not be written.").arg(layout.deletionLog());
    sendDeliveryAlerts(m_alerts, deliveryAlertNumbers(m_session, m_settings),
        deletionLogLine(
            m_session.activeBranch, m_session.activeYear, logKind(kind), number, m_session.userName, now));
    return outcome;
}

double DocumentHeaders::iouBalance(const QString& memberCode) const
{
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    Query q(db,
        "SELECT ifnull((SELECT sum(d.netamount - d.netamount * ifnull(h.discount, 0) / 100) FROM TRADetails "
        "d JOIN TRA h ON h.TRANo = d.trano WHERE h.NameCode = ?1 AND ucase(h.tratype) = 'IOU' AND "
        "substr(h.recdesc, -1) = ?2), 0) - ifnull((SELECT sum(d.netamount - d.netamount * ifnull(h.discount, "
        "0) / 100) FROM REPDetails d JOIN REP h ON h.drno = d.drno WHERE h.fromcode = ?1 AND "
        "substr(h.recdesc, -1) = ?2), 0)",
        memberCode, submittedText());
    return q.next() ? q.number(0) : 0.0;
}

IouBreakdown DocumentHeaders::iouBreakdown(const QString& memberCode) const
{
    IouBreakdown breakdown;
    if (!QFileInfo(m_session.paths.libraryDatabase).isFile())
        return breakdown;
    Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
    db.attach(m_session.paths.libraryDatabase, QStringLiteral("lib"));
    Query q(db,
        "SELECT t.typedesc, ifnull((SELECT sum(d.netamount - d.netamount * ifnull(h.discount, 0) / 100) FROM "
        "TRADetails d JOIN TRA h ON h.TRANo = d.trano JOIN lib.ITEMS i ON i.itemcode = d.itemcode WHERE "
        "h.NameCode = ?1 AND ucase(h.tratype) = 'IOU' AND substr(h.recdesc, -1) = ?2 AND i.typecode = "
        "t.typecode), 0) - ifnull((SELECT sum(d.netamount - d.netamount * ifnull(h.discount, 0) / 100) FROM "
        "REPDetails d JOIN REP h ON h.drno = d.drno JOIN lib.ITEMS i ON i.itemcode = d.itemcode WHERE "
        "h.fromcode = ?1 AND substr(h.recdesc, -1) = ?2 AND i.typecode = t.typecode), 0) FROM lib.TYPEZ t "
        "ORDER BY t.typecode",
        memberCode, submittedText());
    const QString pattern = QStringLiteral("#,###,##0.00;(#,###,##0.00)");
    while (q.next()) {
        const double amount = roundToCents(q.number(1));
        if (amount == 0.0)
            continue;
        breakdown.lines << q.text(0).toUpper() + QStringLiteral(" - ") + formatNumber(amount, pattern);
        breakdown.total += amount;
    }
    if (!breakdown.lines.isEmpty()) {
        breakdown.lines << QString(38, QLatin1Char('-'));
        breakdown.lines << QStringLiteral("TOTAL I.O.U. >>> ") + formatNumber(breakdown.total, pattern);
    }
    return breakdown;
}

} // namespace drav
