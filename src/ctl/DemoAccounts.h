#pragma once

#include "session/Session.h"

#include <QDate>

namespace drav::ctl {

// What the demo's accounts hold after seeding.
struct DemoAccountCounts
{
    int submitted = 0; // T.R.A.s submitted (their statements computed), held ones included
    int held = 0;
    int payments = 0; // provisional receipts posted
};

// Gives the demo branch member accounts the cashier can work with: earlier credit T.R.A.s of the year for
// the members who buy on credit, then every submitted demo T.R.A. computed as its submission computes it
// (oldest first), with provisional receipts posted in between through the cashier's payment rules, so the
// ledgers hold paid, due and past-due lines and a member who has not paid has a held T.R.A. The session is
// the supervisor's on the new server folder (its paths must be set); today is the demo's today. Throws
// DbError when a file cannot be written.
DemoAccountCounts seedDemoAccounts(const Session& session, const QDate& today);

} // namespace drav::ctl
