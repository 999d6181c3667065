#pragma once

#include <QDate>
#include <QString>

namespace drav {

// The member's account computation as the submission of a T.R.A. needs it. The cashier's account journal
// implements it (cashier/TraAccountComputation): it writes the T.R.A.'s nets and prompt, fills the statement's
// print tables and adds or removes the held mark (with the statements of setHeld), the only writer of that
// mark.
class AccountComputation
{
public:
    // Account states.
    static constexpr int Clear = 0;
    static constexpr int PastDue = 1;
    static constexpr int OverCreditLimit = 2;

    virtual ~AccountComputation() = default;

    // Called once before the two runs of a submission: resets the account state and tells whether the
    // T.R.A. was already submitted when the command was given (a cash T.R.A. is then never held).
    virtual void beginSubmission(bool documentSubmitted) { Q_UNUSED(documentSubmitted); }

    // Computes the member's account as of the T.R.A.'s date for the submission of that T.R.A. (not the dues
    // view, hold mark maintained); returns the account state.
    virtual int ComputeAccount(
        const QString& memberCode, const QString& traNumber, const QDate& asOf, bool cashDocument)
        = 0;
    // Fills the receipt block of a cash ("-CSH") or I.O.U. ("-IOU") T.R.A.'s statement.
    virtual void FillCashBlock(const QString& memberCode, const QString& traNumber, const QString& suffix)
        = 0;
};

} // namespace drav
