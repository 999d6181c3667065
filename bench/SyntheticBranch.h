#pragma once

#include <QString>

namespace drav::bench {

// Sizes of a synthetic branch year. The defaults are a busy branch: thousands of members, a year of credit
// sales.
struct BranchSize
{
    int members = 5000;
    int documents = 40000; // T.R.A. headers
    int linesPerDocument = 4;
    int payments = 60000;
};

// Writes a transaction database of the current layout with synthetic but plausible rows. Deterministic for a
// given size.
void writeSyntheticBranch(const QString& path, const BranchSize& size);

} // namespace drav::bench
