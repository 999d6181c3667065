/*
 * Runs the T.R.A. account computation either step by step on its own, or through one shared
 * Submission between beginSubmission and commitSubmission. The Submission holds a work-table
 * connection and a deferred transaction on it. ComputeAccount and FillCashBlock check m_submission
 * to choose between the standalone functions and the submission's database. The run flags are
 * written into an AccountContext the class refers to but does not own. For that reason
 * SessionAccountComputations drops the computation before it rebuilds the context.
 */
#include "cashier/TraAccountComputation.h"

#include "cashier/JournalConnection.h"
#include "records/DocumentStore.h"
#include "records/TraStore.h"
#include "session/Session.h"

namespace drav {

// The open submission: its connection and the transaction on it.
struct TraAccountComputation::Submission
{
    // Members initialise in declaration order, so the connection exists before the transaction
    // begins on its database. Swapping the two fields would begin a transaction on an unbuilt
    // connection.
    explicit Submission(const AccountFiles& files)
        : connection(files, JournalConnection::Access::WorkTables)
        , transaction(connection.db(), Begin::Deferred)
    { }

    Database& db() { return connection.db(); }

    JournalConnection connection;
    Transaction transaction;
};

TraAccountComputation::TraAccountComputation(AccountFiles files, AccountContext& context)
    : m_files(std::move(files))
    , m_context(context)
{ }

TraAccountComputation::~TraAccountComputation() = default;

// Drops any open submission first, resets the account state, then opens the new one. The
// submission is stored only after lockTransactionDatabase returns.
void TraAccountComputation::beginSubmission(bool documentSubmitted)
{
    m_submission.reset();
    m_context.accountState = AccountState::Clear;
    m_context.documentSubmitted = documentSubmitted;
    auto submission = std::make_unique<Submission>(m_files);
    journal_sql::lockTransactionDatabase(submission->db());
    m_submission = std::move(submission);
}

// Requires an open submission. Returns nullopt when the T.R.A. is not in korb, and otherwise the
// store's own result.
std::optional<bool> TraAccountComputation::markSubmitted(const QString& traNumber)
{
    Database& db = m_submission->db();
    if (!TraStore(db, QStringLiteral("korb")).find(traNumber))
        return std::nullopt;
    // MarkSubmitted on the attached transaction database.
    return DocumentStore(db, RecordKind::Tra, QStringLiteral("korb")).markSubmitted(traNumber);
}

// Requires an open submission. It is released after the commit, so later runs stand alone again.
void TraAccountComputation::commitSubmission()
{
    m_submission->transaction.commit();
    m_submission.reset();
}

void TraAccountComputation::abandonSubmission() noexcept
{
    // The transaction rolls back as it goes away.
    m_submission.reset();
}

// Every run resets these five fields, so values left on the same context by other callers, such as
// the reprint functions, do not carry over.
void TraAccountComputation::prepareRun(const QDate& asOf, bool cashDocument)
{
    m_context.asOf = asOf;
    m_context.duesView = false;
    m_context.paymentsAtAnyDate = false;
    m_context.cashDocument = cashDocument;
    m_context.keepHoldMark = false;
}

// Inside a submission, keepFigures also writes the results back to the korb.TRA row within the
// same transaction. The receipt number is empty because the document is a T.R.A.
AccountState TraAccountComputation::ComputeAccount(
    const QString& memberCode, const QString& traNumber, const QDate& asOf, bool cashDocument)
{
    prepareRun(asOf, cashDocument);
    if (!m_submission) {
        m_figures = drav::ComputeAccount(m_files, m_context, memberCode, traNumber, JournalDocument::Tra);
        return m_context.accountState;
    }
    Database& db = m_submission->db();
    const journal_sql::Computation computation
        = journal_sql::computeAccount(db, m_context, memberCode, traNumber, JournalDocument::Tra, QString());
    journal_sql::keepFigures(db, "korb.TRA", traNumber, computation);
    m_figures = computation.figures;
    return m_context.accountState;
}

void TraAccountComputation::FillCashBlock(
    const QString& memberCode, const QString& traNumber, const QString& suffix)
{
    if (!m_submission) {
        drav::FillCashBlock(m_files, m_context, memberCode, traNumber, suffix);
        return;
    }
    statement_tables::fillCashBlock(m_submission->db(), m_context, traNumber, suffix);
}

SessionAccountComputations::SessionAccountComputations(const Settings& settings, const Clock& clock)
    : m_settings(settings)
    , m_clock(clock)
{ }

SessionAccountComputations::~SessionAccountComputations() = default;

TraAccountComputation* SessionAccountComputations::forSession(
    const Session& session, const QString& reportDatabase)
{
    // The computation refers to the context: it goes first.
    m_accounts.reset();
    // The context is rebuilt on each call, so the cashier name follows the current session's
    // realName.
    m_context = AccountContext::forUser(m_settings, m_clock, session.realName);
    AccountFiles files;
    files.transactionDatabase = session.paths.transactionDatabase;
    files.libraryDatabase = session.paths.libraryDatabase;
    files.reportDatabase = reportDatabase;
    // The returned pointer stays valid only until the next forSession call or this object's
    // destruction.
    m_accounts = std::make_unique<TraAccountComputation>(files, m_context);
    return m_accounts.get();
}

} // namespace drav
