#pragma once

#include "documents/DocumentEntry.h"
#include "documents/DocumentOutcome.h"
#include "foundation/Formats.h"
#include "records/DocumentHeader.h"
#include "records/MemberStore.h" // UplineRow: one row of the posting-type selector's upline grid

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

namespace drav {

class AlertSender;
class Clock;
class Database;
class Prompter;
class Settings;
struct Session;

// The I.O.U. balance of a member, type by type.
struct IouBreakdown
{
    QStringList lines; // "TYPE - 1,234.50" per type with a balance, then the hyphens and the total line
    Money total;
    bool empty() const { return lines.isEmpty(); }
};

// What the header shows for its second party once its code is left: a member of a T.R.A. or REP. with the
// T.R.A.'s address, status and upline proposal or the REP.'s I.O.U. balance; the source of a D.R. or the
// sending outlet of an S.T.R. by its area name.
struct PartyDetails
{
    QString code; // padded to six digits; a scanned card's "$" dropped
    QString name; // empty when not found (a REP. member also without a submitted I.O.U. T.R.A.)
    QString address;
    QString statDesc;
    QString statCode;
    std::optional<UplineRow> upline; // the member's first upline row
    std::optional<double> iouBalance; // REP. only, when the member was found
    Money creditLimit; // a member's credits
    Money creditMin; // and credits2
    bool found() const { return !name.isEmpty(); }
};

// The document header: saving new and changed T.R.A.s, D.R.s, S.T.R.s and REP.s under the rights, the
// reserved-number, posted and lock-date rules, and deleting documents without items. Every save and
// deletion is one transaction, numbers are taken inside it, and nothing is asked while it is open.
class DocumentHeaders
{
public:
    DocumentHeaders(const Session& session, const Settings& settings, const Clock& clock, Prompter& prompter,
        AlertSender& alerts);

    // The saves of the four kinds ("Submit" is their historical name: they save the header). An empty number
    // saves a new document under a fresh number; otherwise the stored document is changed, which withdraws
    // its submission. A new T.R.A. is refused for an in-active member; the due date is written every time.
    // The posting-type selector of a T.R.A. save: asked with the entry, the member's name and upline rows
    // once every check has passed and before anything is written; it fills the entry's type, upline and time
    // and returns false when it was cancelled (the save then ends, cancelled, at the member).
    using TypeChooser = std::function<bool(
        DocumentEntry& entry, const QString& memberName, const QList<UplineRow>& uplines)>;

    DocumentOutcome SubmitTRA(
        const DocumentEntry& entry, const QString& number = {}, const TypeChooser& choose = {});
    DocumentOutcome SubmitDR(const DocumentEntry& entry, const QString& number = {});
    DocumentOutcome SubmitSTR(const DocumentEntry& entry, const QString& number = {});
    DocumentOutcome SubmitREP(const DocumentEntry& entry, const QString& number = {});
    // Dispatches on entry.kind; choose is used by a T.R.A. saved without a type.
    DocumentOutcome save(
        const DocumentEntry& entry, const QString& number = {}, const TypeChooser& choose = {});

    // Deletes a document that has no item lines, after the question; logs it and alerts the delivery numbers.
    DocumentOutcome deleteDocument(RecordKind kind, const QString& number);

    std::optional<DocumentHeader> load(RecordKind kind, const QString& number) const;

    // A typed header discount: what is not a number, is negative or is above 999 counts as 0.
    static double headerDiscount(const QString& typed);
    // The same as the discount box shows it on leaving ("#,###,##0.00").
    static QString headerDiscountText(const QString& typed);

    // The second party of a kind under a typed or scanned code, read in one look-up. Engine faults of a file
    // that is there come out as DbError; a missing file gives an empty name.
    PartyDetails partyDetails(RecordKind kind, const QString& typedCode) const;

    // The member's upline rows, by last name; the first is the proposal of a new T.R.A.
    QList<UplineRow> memberUplines(const QString& memberCode) const;
    // The member's I.O.U. balance: submitted I.O.U. T.R.A.s less submitted REP.s, each net of its header
    // discount.
    double iouBalance(const QString& memberCode) const;
    // The same by item type of the library.
    IouBreakdown iouBreakdown(const QString& memberCode) const;

private:
    DocumentOutcome saveTra(const DocumentEntry& entry, const QString& number, const TypeChooser& choose);
    DocumentOutcome saveStock(const DocumentEntry& entry, const QString& number);
    std::optional<DocumentOutcome> checkExisting(
        RecordKind kind, const QString& number, std::optional<DocumentHeader>& stored) const;
    QString encoderName() const;
    // The same on the open transaction database of a save.
    QString encoderName(Database* transaction) const;
    QList<UplineRow> memberUplines(Database& transaction, const QString& memberCode) const;
    QString numberTakenQuestion(RecordKind kind, const QString& number) const;
    bool memberHasSubmittedIou(const QString& memberCode) const;

    const Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    Prompter& m_prompter;
    AlertSender& m_alerts;
};

} // namespace drav
