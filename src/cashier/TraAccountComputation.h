#pragma once

#include "cashier/AccountJournal.h"
#include "documents/AccountComputation.h"

namespace drav {

// The account computation of the document screen's Submit/Preview: the T.R.A. print context (not the dues
// view, payments cut at the T.R.A.'s date and time, the held mark maintained) over the account journal.
class TraAccountComputation : public AccountComputation
{
public:
    // context: the program's account context (its settings-derived values and cashier name are used as
    // they stand; the run flags are set here for each run).
    TraAccountComputation(AccountFiles files, AccountContext& context);

    void beginSubmission(bool documentSubmitted) override;
    int ComputeAccount(
        const QString& memberCode, const QString& traNumber, const QDate& asOf, bool cashDocument) override;
    void FillCashBlock(const QString& memberCode, const QString& traNumber, const QString& suffix) override;

    // The figures of the last run.
    const AccountFigures& lastFigures() const { return m_figures; }

private:
    AccountFiles m_files;
    AccountContext& m_context;
    AccountFigures m_figures;
};

} // namespace drav
