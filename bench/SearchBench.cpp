// The search bar of a large branch: every keystroke in the search box runs LoadSearch, so a letter typed in
// the member position must list its matches in well under 50 ms on a branch of 20,000 members. The branch
// is written once per run with the members of a full year and a modest number of documents.
#include "RawBaseline.h"
#include "SyntheticBranch.h"
#include "members/RecordSearch.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const drav::DatabasePaths& largeBranch()
{
    static QTemporaryDir folder;
    static const drav::DatabasePaths paths = [] {
        drav::bench::BranchSize size;
        size.members = 20000;
        size.documents = 20000;
        size.linesPerDocument = 1;
        size.payments = 1000;
        size.deliveries = 200;
        size.linesPerDelivery = 2;
        size.transfers = 100;
        size.returns = 100;
        drav::DatabasePaths p;
        p.transactionDatabase = folder.path() + QStringLiteral("/KORB.mdb");
        p.libraryDatabase = folder.path() + QStringLiteral("/KORBLIB.mdb");
        drav::bench::writeSyntheticBranch(p.transactionDatabase, size);
        drav::bench::writeSyntheticLibrary(p.libraryDatabase, size);
        return p;
    }();
    return paths;
}

// One letter typed into an empty search box: common first letters, a letter no name starts with (the
// whole table is looked at) and a letter outside ASCII (compared through the upper-case function).
void TypeALetterInTheMemberPosition(benchmark::State& state)
{
    const QString letters[] = { QStringLiteral("d"), QStringLiteral("m"), QStringLiteral("s"),
        QStringLiteral("z"), QStringLiteral("ñ") };
    const QString letter = letters[state.range(0)];
    const drav::RecordSearch search(largeBranch());
    state.SetLabel(letter.toStdString());
    drav::bench::RawBaseline raw(
        state, largeBranch().transactionDatabase, { drav::bench::rawMemberSearch(letter) });
    for (auto _ : state)
        benchmark::DoNotOptimize(search.LoadSearch(drav::RecordKind::Member, letter).matches);
}
BENCHMARK(TypeALetterInTheMemberPosition)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A word typed letter by letter: one search per keystroke ("dela", and "peña" with its non-ASCII letter).
void TypeAWordLetterByLetter(benchmark::State& state)
{
    const drav::RecordSearch search(largeBranch());
    const QString word = state.range(0) == 0 ? QStringLiteral("dela") : QStringLiteral("peña");
    state.SetLabel(word.toStdString());
    std::vector<drav::bench::RawStatement> keystrokes;
    for (int n = 1; n <= word.size(); ++n)
        keystrokes.push_back(drav::bench::rawMemberSearch(word.left(n)));
    drav::bench::RawBaseline raw(state, largeBranch().transactionDatabase, std::move(keystrokes));
    for (auto _ : state)
        for (int n = 1; n <= word.size(); ++n)
            benchmark::DoNotOptimize(search.LoadSearch(drav::RecordKind::Member, word.left(n)).matches);
}
BENCHMARK(TypeAWordLetterByLetter)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// A code fragment matches anywhere in the member code.
void TypeACodeFragment(benchmark::State& state)
{
    const drav::RecordSearch search(largeBranch());
    drav::bench::RawBaseline raw(
        state, largeBranch().transactionDatabase, { drav::bench::rawMemberSearch(QStringLiteral("1234")) });
    for (auto _ : state)
        benchmark::DoNotOptimize(search.LoadSearch(drav::RecordKind::Member, QStringLiteral("1234")).matches);
}
BENCHMARK(TypeACodeFragment)->Unit(benchmark::kMillisecond);

void TypeADateInTheMemberPosition(benchmark::State& state)
{
    const drav::RecordSearch search(largeBranch());
    drav::bench::RawBaseline raw(state, largeBranch().transactionDatabase,
        { drav::bench::rawMembersRegisteredOn(QStringLiteral("2025-06-15")) });
    for (auto _ : state)
        benchmark::DoNotOptimize(
            search.LoadSearch(drav::RecordKind::Member, QStringLiteral("06/15/2025")).matches);
}
BENCHMARK(TypeADateInTheMemberPosition)->Unit(benchmark::kMillisecond);

// Enter on a blank search box: the first 500 members.
void ListEveryMember(benchmark::State& state)
{
    const drav::RecordSearch search(largeBranch());
    drav::bench::RawBaseline raw(state, largeBranch().transactionDatabase,
        { { "SELECT lastname, firstname, middlename, IDNo FROM MEMBERS ORDER BY lastname, firstname, "
            "middlename "
            "LIMIT 500",
            {} } });
    for (auto _ : state)
        benchmark::DoNotOptimize(search.LoadSearch(drav::RecordKind::Member, QString()).matches);
}
BENCHMARK(ListEveryMember)->Unit(benchmark::kMillisecond);

void TypeALetterInTheTraPosition(benchmark::State& state)
{
    const drav::RecordSearch search(largeBranch());
    drav::bench::RawBaseline raw(
        state, largeBranch().transactionDatabase, { drav::bench::rawTraSearch(QStringLiteral("d")) });
    for (auto _ : state)
        benchmark::DoNotOptimize(search.LoadSearch(drav::RecordKind::Tra, QStringLiteral("d")).matches);
}
BENCHMARK(TypeALetterInTheTraPosition)->Unit(benchmark::kMillisecond);

// The replacement's member look-up: only members with a submitted I.O.U.
void LookUpReplacementMembers(benchmark::State& state)
{
    const drav::RecordSearch search(largeBranch());
    const QString texts[] = { QString(), QStringLiteral("s") };
    const QString text = texts[state.range(0)];
    const QString typed = text.toUpper();
    drav::bench::RawBaseline raw(state, largeBranch().transactionDatabase,
        { { "SELECT lastname, firstname, middlename, IDNo, actives FROM MEMBERS WHERE (?1 = '' OR lastname "
            "LIKE "
            "?2 OR firstname LIKE ?2 OR middlename LIKE ?2 OR IDNo LIKE ?3) AND IDNo IN (SELECT NameCode "
            "FROM TRA WHERE tratype = 'IOU' AND substr(recdesc, -1) = char(186)) ORDER BY lastname, "
            "firstname, middlename LIMIT 500",
            drav::bench::fixedBinds({ typed, QString(typed + u'%'), QString(u'%' + typed + u'%') }) } });
    for (auto _ : state)
        benchmark::DoNotOptimize(
            search.LoadSearch2(drav::RecordKind::Rep, drav::HeaderLookupField::Party, text).matches);
}
BENCHMARK(LookUpReplacementMembers)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Opening the document list: every T.R.A. of the year, newest first.
void ReadTheTraList(benchmark::State& state)
{
    const drav::RecordSearch search(largeBranch());
    drav::bench::RawBaseline raw(state, largeBranch().transactionDatabase,
        { { "SELECT TRANo, Dates, namedesc, tratype FROM TRA ORDER BY TRANo DESC", {} } });
    for (auto _ : state)
        benchmark::DoNotOptimize(
            search.documentList(drav::RecordKind::Tra, drav::DocumentListOrder::Default).size());
}
BENCHMARK(ReadTheTraList)->Unit(benchmark::kMillisecond);

} // namespace
