// Member and document look-ups of a busy branch. Targets: the search box lists its matches within about 15 ms
// of each keystroke (5,000 members, 40,000 T.R.A.s), opening a record takes under a millisecond, and taking
// the next member code or checking a name for duplicates stays well under what a person notices (under 20
// ms).
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "foundation/Database.h"
#include "members/MemberCodes.h"
#include "members/RecordSearch.h"

#include <benchmark/benchmark.h>

namespace {

drav::DatabasePaths branchPaths()
{
    // Only the transaction database path is set. The search reads only member and T.R.A. tables.
    drav::DatabasePaths paths;
    paths.transactionDatabase = drav::bench::sharedSyntheticBranch();
    return paths;
}

void SearchMembersByNamePrefix(benchmark::State& state)
{
    const drav::RecordSearch search(branchPaths());
    // The loop cycles through these four texts, from a single letter up to a "last, first" pair,
    // taking texts[i % 4] on pass i.
    const QString texts[] = { QStringLiteral("d"), QStringLiteral("dela"), QStringLiteral("peña"),
        QStringLiteral("santos, maria") };
    std::vector<drav::bench::RawStatement> searches;
    for (const QString& text : texts)
        searches.push_back(drav::bench::rawMemberSearch(text));
    // The four raw searches are passed with RawPass::OneInTurn, matching the timed loop, which
    // also takes one text per pass in turn.
    drav::bench::RawBaseline raw(
        state, drav::bench::sharedSyntheticBranch(), std::move(searches), drav::bench::RawPass::OneInTurn);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(search.LoadSearch(drav::RecordKind::Member, texts[i++ % 4]).matches);
}
BENCHMARK(SearchMembersByNamePrefix)->Unit(benchmark::kMillisecond);

void SearchMembersRegisteredOnADay(benchmark::State& state)
{
    const drav::RecordSearch search(branchPaths());
    // The raw query binds the ISO date, while the search box is given the same day typed as
    // month/day/year.
    drav::bench::RawBaseline raw(state, drav::bench::sharedSyntheticBranch(),
        { drav::bench::rawMembersRegisteredOn(QStringLiteral("2025-06-15")) });
    for (auto _ : state)
        benchmark::DoNotOptimize(
            search.LoadSearch(drav::RecordKind::Member, QStringLiteral("06/15/2025")).matches);
}
BENCHMARK(SearchMembersRegisteredOnADay)->Unit(benchmark::kMillisecond);

void SearchTrasByName(benchmark::State& state)
{
    const drav::RecordSearch search(branchPaths());
    drav::bench::RawBaseline raw(
        state, drav::bench::sharedSyntheticBranch(), { drav::bench::rawTraSearch(QStringLiteral("cruz")) });
    for (auto _ : state)
        benchmark::DoNotOptimize(search.LoadSearch(drav::RecordKind::Tra, QStringLiteral("cruz")).matches);
}
BENCHMARK(SearchTrasByName)->Unit(benchmark::kMillisecond);

QString memberCode(int i)
{
    // The same wrap as elsewhere: pass 0 opens "000001", and pass 5000 returns to it.
    return QStringLiteral("%1").arg(1 + (i % 5000), 6, 10, QLatin1Char('0'));
}

void OpenAMemberByCode(benchmark::State& state)
{
    const drav::RecordSearch search(branchPaths());
    drav::bench::RawBaseline raw(state, drav::bench::sharedSyntheticBranch(),
        { { "SELECT IDNo, lastname, firstname, middlename FROM MEMBERS WHERE IDNo = ? LIMIT 1",
            [](int pass) { return QVariantList { memberCode(pass) }; } } });
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(search.ExecSearch(drav::RecordKind::Member, memberCode(i++)).has_value());
}
BENCHMARK(OpenAMemberByCode);

void NextMemberCode(benchmark::State& state)
{
    // The database is opened read-only once, outside the timing, and reused on every pass.
    drav::Database db(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly);
    // This pattern matches only codes of exactly six digits, so codes of any other shape are left
    // out of the maximum and the count.
    const char* const codes = "IDNo GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]'";
    // The three raw statements read the highest six-digit code, how many such codes there are, and
    // whether "000000" is in use.
    drav::bench::RawBaseline raw(state, drav::bench::sharedSyntheticBranch(),
        { { std::string("SELECT max(IDNo) FROM MEMBERS WHERE ") + codes, {} },
            { std::string("SELECT count(*) FROM MEMBERS WHERE ") + codes, {} },
            { "SELECT count(*) FROM MEMBERS WHERE IDNo = '000000'", {} } });
    for (auto _ : state)
        benchmark::DoNotOptimize(drav::GetMemberID(db));
}
BENCHMARK(NextMemberCode)->Unit(benchmark::kMillisecond);

void DuplicateNameCheck(benchmark::State& state)
{
    drav::Database db(drav::bench::sharedSyntheticBranch(), drav::Database::Mode::ReadOnly);
    // The comparison is made case-insensitive by upper-casing both sides of each name part. The
    // raw form stops at the first match.
    drav::bench::RawBaseline raw(state, drav::bench::sharedSyntheticBranch(),
        { { "SELECT 1 FROM MEMBERS WHERE upper(lastname) = upper(?1) AND upper(firstname) = upper(?2) AND "
            "upper(middlename) = upper(?3) LIMIT 1",
            drav::bench::fixedBinds(
                { QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"), QStringLiteral("L") }) } });
    for (auto _ : state)
        benchmark::DoNotOptimize(
            drav::CheckIDNo(db, QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"), QStringLiteral("L")));
}
BENCHMARK(DuplicateNameCheck)->Unit(benchmark::kMillisecond);

} // namespace
