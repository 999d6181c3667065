#pragma once

#include "records/AccountState.h"

#include <QDate>
#include <QString>
#include <optional>

namespace drav {

// The member's account computation as the submission of a T.R.A. needs it. The cashier's account journal
// implements it (cashier/TraAccountComputation): it writes the T.R.A.'s nets and prompt, fills the
// statement's print tables and adds or removes the held mark (with the statements of setHeld), the only
// writer of that mark.
//
// A submission is one transaction of the transaction database: beginSubmission() opens it, the submitted
// mark, both runs of ComputeAccount and the cash block are written in it, and commitSubmission() makes them
// last together. A failure on the way (or an object that goes away uncommitted) leaves the T.R.A. as it was:
// never submitted without its nets, prompt and held mark. No question may be put while it is open.
class AccountComputation
{
public:
    virtual ~AccountComputation() = default;

    // Opens the submission's transaction, resets the account state and tells whether the T.R.A. was already
    // submitted when the command was given (a cash T.R.A. is then never held). Takes the transaction
    // database's write lock at once, so the runs never wait on another writer halfway.
    virtual void beginSubmission(bool documentSubmitted) = 0;
    // Appends the submitted mark unless the T.R.A. already ends with a mark. Nothing when the T.R.A. is not
    // found; otherwise whether the mark was added.
    virtual std::optional<bool> markSubmitted(const QString& traNumber) = 0;
    // Makes everything written since beginSubmission() last.
    virtual void commitSubmission() = 0;
    // Drops everything written since beginSubmission(). Never throws.
    virtual void abandonSubmission() noexcept = 0;

    // Computes the member's account as of the T.R.A.'s date for the submission of that T.R.A. (not the dues
    // view, hold mark maintained); returns the account state. The second run of a submission sees what the
    // first one wrote back.
    virtual AccountState ComputeAccount(
        const QString& memberCode, const QString& traNumber, const QDate& asOf, bool cashDocument)
        = 0;
    // Fills the receipt block of a cash ("-CSH") or I.O.U. ("-IOU") T.R.A.'s statement.
    virtual void FillCashBlock(const QString& memberCode, const QString& traNumber, const QString& suffix)
        = 0;
};

// One submission held open: begun on construction, abandoned when it goes away uncommitted (an exception, an
// early return).
class SubmissionTransaction
{
public:
    SubmissionTransaction(AccountComputation& accounts, bool documentSubmitted)
        : m_accounts(accounts)
    {
        m_accounts.beginSubmission(documentSubmitted);
    }
    ~SubmissionTransaction()
    {
        if (!m_committed)
            m_accounts.abandonSubmission();
    }
    SubmissionTransaction(const SubmissionTransaction&) = delete;
    SubmissionTransaction& operator=(const SubmissionTransaction&) = delete;

    void commit()
    {
        m_accounts.commitSubmission();
        m_committed = true;
    }

private:
    AccountComputation& m_accounts;
    bool m_committed = false;
};

} // namespace drav
