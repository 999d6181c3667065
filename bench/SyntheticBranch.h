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
    int returns = 100; // REP. headers, linesPerDocument lines each
    int items = 200; // distinct item codes on the lines, from 10000000 up
    int areas = 50; // outlets the S.T.R.s go to, from OtherOutlet up
    QString versionText = QStringLiteral("v5.1"); // the version record of the transaction database

    // A large branch year: 20,000 members, 2,000 items, 50 areas, 200,000 T.R.A.s with 1,000,000 lines,
    // 40,000 D.R.s, S.T.R.s and REP.s, 300,000 payments.
    static BranchSize fullYear()
    {
        BranchSize s;
        s.members = 20000;
        s.documents = 200000;
        s.linesPerDocument = 5;
        s.payments = 300000;
        s.deliveries = 16000;
        s.linesPerDelivery = 5;
        s.transfers = 16000;
        s.returns = 8000;
        s.items = 2000;
        s.areas = 50;
        return s;
    }
};

// The outlet of the synthetic branch and the one it transfers to.
inline constexpr char BranchOutlet[] = "900001";
inline constexpr char OtherOutlet[] = "130001";

// Writes a transaction database of the current layout with synthetic but plausible rows: members with
// realistic names and uplines, T.R.A.s (every tenth one cash, with its cash number) with lines, submitted
// D.R.s and S.T.R.s, payments. Deterministic for a given size. Every tenth member never buys or pays, so
// look-ups of members without records are measured too.
void writeSyntheticBranch(const QString& path, const BranchSize& size);

// Writes the library database (KORBLIB.mdb) that goes with a synthetic branch: the standard statuses, types,
// discount and surcharge brackets of a new installation, the size's items (codes from 10000000 up, their
// types taken in turn, a regular and a member price valid for years around 2026) and its areas (the branch's
// outlet and the outlets it transfers to).
void writeSyntheticLibrary(const QString& path, const BranchSize& size);

// A branch written once per run into a temporary folder, for benchmarks that only read: the default size, or
// BranchSize::fullYear() when the environment variable DRAV_BENCH_FULL is 1. When DRAV_BENCH_BRANCH names a
// folder where drav_generate_branch wrote a branch (KORB.mdb and KORBLIB.mdb), that branch is read instead
// and nothing is written: the large year is generated once for several runs, one benchmark at a time.
const QString& sharedSyntheticBranch();
// Its library, written once per run beside it.
const QString& sharedSyntheticLibrary();

} // namespace drav::bench
