#pragma once

#include <QString>

namespace drav::bench {

// Sizes of a synthetic branch year. The defaults are a busy branch: thousands of members, a year of credit
// sales, the deliveries and transfers that stocked them.
struct BranchSize
{
    int members = 5000;
    int documents = 40000; // T.R.A. headers
    int linesPerDocument = 4;
    int payments = 60000;
    int deliveries = 600; // D.R. headers, each with linesPerDelivery lines
    int linesPerDelivery = 20;
    int transfers = 200; // S.T.R. headers, linesPerDocument lines each
};

// The outlet of the synthetic branch and the one it transfers to.
inline constexpr char BranchOutlet[] = "900001";
inline constexpr char OtherOutlet[] = "130001";

// Writes a transaction database of the current layout with synthetic but plausible rows: members with
// realistic names and uplines, T.R.A.s (every tenth one cash, with its cash number) with lines, submitted
// D.R.s and S.T.R.s, payments. Deterministic for a given size. Every tenth member never buys or pays, so
// look-ups of members without records are measured too.
void writeSyntheticBranch(const QString& path, const BranchSize& size);

// A branch of the default size written once per run into a temporary folder, for benchmarks that only read.
const QString& sharedSyntheticBranch();

} // namespace drav::bench
