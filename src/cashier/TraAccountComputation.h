#pragma once

#include "cashier/AccountJournal.h"
#include "documents/AccountComputation.h"

#include <memory>

namespace drav {

// The account computation of the document screen's Submit/Preview: the T.R.A. print context (not the dues
// view, payments cut at the T.R.A.'s date and time, the held mark maintained) over the account journal.
//
// Between beginSubmission() and commitSubmission() every run works on one journal connection in one
// transaction: the work tables, the submitted mark and the T.R.A.'s nets, prompt and held mark are written
// together. Outside a submission each run stands alone, as ComputeAccount does.
class TraAccountComputation : public AccountComputation
{
public:
    // context: the program's account context (its settings-derived values and cashier name are used as
    // they stand; the run flags are set here for each run).
    TraAccountComputation(AccountFiles files, AccountContext& context);
    ~TraAccountComputation() override;

    void beginSubmission(bool documentSubmitted) override;
    std::optional<bool> markSubmitted(const QString& traNumber) override;
    void commitSubmission() override;
    void abandonSubmission() noexcept override;
    AccountState ComputeAccount(
        const QString& memberCode, const QString& traNumber, const QDate& asOf, bool cashDocument) override;
    void FillCashBlock(const QString& memberCode, const QString& traNumber, const QString& suffix) override;

    // The figures of the last run.
    const AccountFigures& lastFigures() const { return m_figures; }
    const AccountFiles& files() const { return m_files; }
    const AccountContext& context() const { return m_context; }

private:
    struct Submission;

    // Sets the run flags of a T.R.A. print.
    void prepareRun(const QDate& asOf, bool cashDocument);

    AccountFiles m_files;
    AccountContext& m_context;
    AccountFigures m_figures;
    std::unique_ptr<Submission> m_submission;
};

struct Session;

// The document screen's account computations in the main program, for the login of the moment: each call
// builds the context again from the settings (AccountContext::forUser, so the cashier's name follows System
// Option 3 and the user logged in) and a computation over the session's transaction and library files and
// the given report database. The computation lives until the next call.
class SessionAccountComputations
{
public:
    SessionAccountComputations(const Settings& settings, const Clock& clock);
    ~SessionAccountComputations();

    TraAccountComputation* forSession(const Session& session, const QString& reportDatabase);

private:
    const Settings& m_settings;
    const Clock& m_clock;
    AccountContext m_context;
    std::unique_ptr<TraAccountComputation> m_accounts;
};

} // namespace drav
