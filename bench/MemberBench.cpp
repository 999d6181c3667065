// Member and document look-ups of a busy branch. Targets: the search box lists its matches within about 15 ms
// of each keystroke (5,000 members, 40,000 T.R.A.s), opening a record takes under a millisecond, and taking
// the next member code or checking a name for duplicates stays well under what a person notices (under 20
// ms).
#include "SyntheticBranch.h"
#include "foundation/Database.h"
#include "members/MemberCodes.h"
#include "members/RecordSearch.h"

#include <benchmark/benchmark.h>

namespace {

drav::DatabasePaths branchPaths()
{
    drav::DatabasePaths paths;
    paths.transactionDatabase = drav::bench::sharedSyntheticBranch();
    return paths;
}

void SearchMembersByNamePrefix(benchmark::State& state)
{
    const drav::RecordSearch search(branchPaths());
    const QString texts[] = { QStringLiteral("d"), QStringLiteral("dela"), QStringLiteral("peña"),
        QStringLiteral("santos, maria") };
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(search.LoadSearch(drav::RecordKind::Member, texts[i++ % 4]).matches);
}
BENCHMARK(SearchMembersByNamePrefix)->Unit(benchmark::kMillisecond);

void SearchMembersRegisteredOnADay(benchmark::State& state)
{
    const drav::RecordSearch search(branchPaths());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            search.LoadSearch(drav::RecordKind::Member, QStringLiteral("06/15/2025")).matches);
}
BENCHMARK(SearchMembersRegisteredOnADay)->Unit(benchmark::kMillisecond);

void SearchTrasByName(benchmark::State& state)
{
    const drav::RecordSearch search(branchPaths());
    for (auto _ : state)
        benchmark::DoNotOptimize(search.LoadSearch(drav::RecordKind::Tra, QStringLiteral("cruz")).matches);
}
BENCHMARK(SearchTrasByName)->Unit(benchmark::kMillisecond);

void OpenAMemberByCode(benchmark::State& state)
{
    const drav::RecordSearch search(branchPaths());
    int i = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("%1").arg(1 + (i++ % 5000), 6, 10, QLatin1Char('0'));
        benchmark::DoNotOptimize(search.ExecSearch(drav::RecordKind::Member, code).has_value());
    }
}
BENCHMARK(OpenAMemberByCode);

void NextMemberCode(benchmark::State& state)
{
    drav::Database db(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(drav::GetMemberID(db));
}
BENCHMARK(NextMemberCode)->Unit(benchmark::kMillisecond);

void DuplicateNameCheck(benchmark::State& state)
{
    drav::Database db(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            drav::CheckIDNo(db, QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"), QStringLiteral("L")));
}
BENCHMARK(DuplicateNameCheck)->Unit(benchmark::kMillisecond);

} // namespace
