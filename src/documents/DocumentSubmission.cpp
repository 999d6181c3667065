/*
 * Runs the Submit/Preview command. It loads the header read-only, applies the refusals that matter
 * only for a first submission, asks the question, then marks and prints. Other kinds get the
 * submitted mark in a short write transaction and always print with printing allowed. T.R.A.s go
 * through submitTra, where the account computation marks the document, computes the account twice
 * and fills the cash block inside one SubmissionTransaction; its resulting state decides whether
 * printing is allowed. An already submitted document skips the first-submission checks and the
 * question.
 */
#include "documents/DocumentSubmission.h"

#include "documents/AccountComputation.h"
#include "documents/DocumentPrinter.h"
#include "documents/DocumentRules.h"
#include "foundation/Database.h"
#include "foundation/Lookups.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "records/DocumentHeader.h"
#include "records/DocumentMarks.h"
#include "records/DocumentStore.h"
#include "records/TraType.h"
#include "session/Session.h"

#include <QFileInfo>

namespace drav {

DocumentSubmission::DocumentSubmission(const Session& session, const Settings& settings, Prompter& prompter,
    DocumentPrinter& printer, AccountComputation* accounts)
    : m_session(session)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_printer(printer)
    , m_accounts(accounts)
{ }

QString DocumentSubmission::commandCaption(const QString& recdesc)
{
    // Only the submitted mark changes the caption; a held recdesc still offers SUBMIT.
    return IsSubmitted(recdesc) ? QStringLiteral("PREVIEW = F8") : QStringLiteral("SUBMIT / PREVIEW = F8");
}

SubmissionOutcome DocumentSubmission::submit(RecordKind kind, const QString& number)
{
    SubmissionOutcome result;
    if (!isDocumentKind(kind)) {
        result.outcome = DocumentOutcome::refused(QStringLiteral("Choose a document kind first."));
        return result;
    }
    const DocumentTables& t = documentTables(kind);
    std::optional<DocumentHeader> header;
    bool hasLines = false;
    {
        // This read-only connection closes at the end of the block, before any question or write.
        Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
        header = DocumentStore(db, kind).header(number);
        // Lines are looked for only when the header exists.
        hasLines = header && DocumentStore(db, kind).hasLines(number);
    }
    if (!header) {
        result.outcome = DocumentOutcome::refused(t.numberCaption() + number + QStringLiteral(" not found."));
        return result;
    }

    // A T.R.A.'s statement is filled by the account computation, on every preview.
    if (kind == RecordKind::Tra && !m_accounts) {
        result.outcome
            = DocumentOutcome::refused(QStringLiteral("T.R.A.s cannot be submitted or previewed here: the "
                                                      "member's account computation is not available."));
        return result;
    }
    // The online, reserved, right, empty and question steps apply only to a first submission; a
    // submitted document goes straight to its preview.
    const bool wasSubmitted = header->submitted();
    if (!wasSubmitted) {
        if (m_session.online) {
            result.outcome = DocumentOutcome::refused(
                QStringLiteral("Online users cannot Submit Files.\nThey only have READ-ONLY access."));
            return result;
        }
        if (header->reservedNumber()) {
            result.outcome = DocumentOutcome::refused(
                QStringLiteral("Only Online users can SUBMIT/PREVIEW this record."));
            return result;
        }
        // Submitting changes the document, so it takes the right of changing the kind.
        if (auto refusal = DocumentRules(m_session, m_settings).rightRefusal(kind)) {
            result.outcome = DocumentOutcome::refused(*refusal);
            return result;
        }
        if (!hasLines) {
            result.outcome = DocumentOutcome::refused(
                t.numberCaption() + number + QStringLiteral(" has no items to submit yet."));
            return result;
        }
        const QString question
            = QStringLiteral("Notice... Please read carefully:\n\nOnly Supervisors can EDIT this ")
            + t.labelText()
            + QStringLiteral(" document once\nit has been successfully submitted to the Main Server.\n\n"
                             "Do you really want to Submit and Preview Report?");
        // Declining the question returns cancelled with nothing written.
        if (!m_prompter.messageBox(Prompter::Icon::Question, question, true)) {
            result.outcome = DocumentOutcome::cancelled();
            return result;
        }
    }

    // T.R.A.s branch off before the plain marking below, because their mark is written by the
    // account computation.
    if (kind == RecordKind::Tra)
        return submitTra(number, wasSubmitted);

    if (!wasSubmitted) {
        Database db(m_session.paths.transactionDatabase);
        Transaction tx(db);
        // newlySubmitted is false when the mark was already there or the row vanished since the
        // read; the document is printed either way.
        result.newlySubmitted = MarkSubmitted(db, kind, number);
        tx.commit();
    }
    result.outcome = DocumentOutcome::success(number);
    // Printing follows the commit, so the report sees the marked document.
    m_printer.printDocument(kind, number, true);
    return result;
}

SubmissionOutcome DocumentSubmission::submitTra(const QString& number, bool wasSubmitted)
{
    SubmissionOutcome result;
    // A missing library refuses before any write takes place.
    if (!QFileInfo(m_session.paths.libraryDatabase).isFile()) {
        result.outcome = DocumentOutcome::refused(libraryNotFoundMessage(m_settings.companyWebAddress()));
        return result;
    }
    std::optional<DocumentHeader> header;
    {
        Database db(m_session.paths.transactionDatabase, Database::Mode::ReadOnly);
        // The header is read again here because submit does not pass its copy in.
        header = DocumentStore(db, RecordKind::Tra).header(number);
    }
    if (!header) {
        result.outcome = DocumentOutcome::refused(
            QStringLiteral("T.R.A. No. ") + number + QStringLiteral(" not found."));
        return result;
    }

    // The type is parsed in upper case; an unknown type gives no value and counts as not cash.
    const std::optional<TraType> traType = parseTraType(header->traType.toUpper());
    const bool cash = traType == TraType::Cash;
    AccountState state = AccountState::Clear;
    {
        // The marks, the T.R.A.'s nets and prompt and its held mark are one change: a failure anywhere (or a
        // crash) leaves the T.R.A. as it was, never submitted without its figures.
        SubmissionTransaction submission(*m_accounts, wasSubmitted);
        // A held T.R.A. keeps its marks: the computation decides whether it stays held.
        const std::optional<bool> marked = m_accounts->markSubmitted(number);
        // An empty answer means the T.R.A. is gone since the read. Returning before commit keeps
        // nothing of the submission, as the block's opening comment requires.
        if (!marked) {
            result.outcome = DocumentOutcome::refused(
                QStringLiteral("T.R.A. No. ") + number + QStringLiteral(" not found."));
            return result;
        }
        result.newlySubmitted = *marked;
        // The second run sees the net amount and prompt discount the first one wrote back.
        m_accounts->ComputeAccount(header->partyCode, number, header->date, cash);
        state = m_accounts->ComputeAccount(header->partyCode, number, header->date, cash);
        // Only types that have a statement suffix fill the cash block.
        if (const std::optional<QString> suffix = statementSuffix(traType))
            m_accounts->FillCashBlock(header->partyCode, number, *suffix);
        submission.commit();
    }

    // For a cash T.R.A., the dues verdict is dropped unless the dues-on-cash option is on and this
    // is the first submission. Example: cash, option off, state PastDue becomes Clear and printing
    // stays allowed; a cash reprint always prints.
    if (cash && (!m_settings.option(SystemOption::DuesCheckOnCash, OptionRead::AnyNonZero) || wasSubmitted))
        state = AccountState::Clear;
    result.accountState = state;
    // Any state other than Clear disables printing, including states that get no warning below.
    result.printingAllowed = state == AccountState::Clear;
    if (state == AccountState::PastDue) {
        m_prompter.messageBox(Prompter::Icon::Warning,
            cash ? QStringLiteral("Warning!!! Rule on not yet Submitted T.R.A.s\n\n"
                                  "Dues Checking even on Cash Purchases is Activated.\n"
                                  "A/R Dues detected. Please Pay First. Printing disabled.")
                 : QStringLiteral("A/R Dues detected. Please Pay First. Printing disabled."));
    } else if (state == AccountState::OverCreditLimit) {
        m_prompter.messageBox(
            Prompter::Icon::Warning, QStringLiteral("You reached your Credit Limits. Printing disabled."));
    }
    result.outcome = DocumentOutcome::success(number);
    // The preview is shown even when printing is not allowed; only the printingAllowed flag
    // differs.
    m_printer.printDocument(RecordKind::Tra, number, result.printingAllowed);
    return result;
}

} // namespace drav
