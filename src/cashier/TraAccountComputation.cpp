#include "cashier/TraAccountComputation.h"

namespace drav {

TraAccountComputation::TraAccountComputation(AccountFiles files, AccountContext& context)
    : m_files(std::move(files))
    , m_context(context)
{ }

void TraAccountComputation::beginSubmission(bool documentSubmitted)
{
    m_context.accountState = account_state::Clear;
    m_context.documentSubmitted = documentSubmitted;
}

int TraAccountComputation::ComputeAccount(
    const QString& memberCode, const QString& traNumber, const QDate& asOf, bool cashDocument)
{
    m_context.asOf = asOf;
    m_context.duesView = false;
    m_context.paymentsAtAnyDate = false;
    m_context.cashDocument = cashDocument;
    m_context.keepHoldMark = false;
    m_figures = drav::ComputeAccount(m_files, m_context, memberCode, traNumber, JournalDocument::Tra);
    return m_context.accountState;
}

void TraAccountComputation::FillCashBlock(
    const QString& memberCode, const QString& traNumber, const QString& suffix)
{
    drav::FillCashBlock(m_files, m_context, memberCode, traNumber, suffix);
}

} // namespace drav
