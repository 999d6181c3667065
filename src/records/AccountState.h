#pragma once

namespace drav {

// What the account computation finds about a member's account on a T.R.A.: a state other than Clear holds
// the T.R.A. (unless it is a cash T.R.A. and dues are not checked on cash purchases). The numbers are what
// `dravctl` reports.
enum class AccountState {
    Clear = 0,
    PastDue = 1,
    OverCreditLimit = 2,
};

constexpr int accountStateNumber(AccountState state)
{
    return static_cast<int>(state);
}

} // namespace drav
