#pragma once

#include "documents/DocumentEntry.h"
#include "documents/DocumentOutcome.h"
#include "foundation/Formats.h"
#include "records/DocumentHeader.h"
#include "records/MemberStore.h" // UplineRow: one row of the posting-type selector's upline grid

#include <QList>
#include <QStringList>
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
    DocumentOutcome SubmitTRA(const DocumentEntry& entry, const QString& number = {});
    DocumentOutcome SubmitDR(const DocumentEntry& entry, const QString& number = {});
    DocumentOutcome SubmitSTR(const DocumentEntry& entry, const QString& number = {});
    DocumentOutcome SubmitREP(const DocumentEntry& entry, const QString& number = {});
    // Dispatches on entry.kind.
    DocumentOutcome save(const DocumentEntry& entry, const QString& number = {});

    // Deletes a document that has no item lines, after the question; logs it and alerts the delivery numbers.
    DocumentOutcome deleteDocument(RecordKind kind, const QString& number);

    std::optional<DocumentHeader> load(RecordKind kind, const QString& number) const;

    // The member's upline rows, by last name; the first is the proposal of a new T.R.A.
    QList<UplineRow> memberUplines(const QString& memberCode) const;
    // The member's I.O.U. balance: submitted I.O.U. T.R.A.s less submitted REP.s, each net of its header
    // discount.
    double iouBalance(const QString& memberCode) const;
    // The same by item type of the library.
    IouBreakdown iouBreakdown(const QString& memberCode) const;

private:
    DocumentOutcome saveTra(const DocumentEntry& entry, const QString& number);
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
