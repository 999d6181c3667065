#pragma once

#include <QString>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace drav::bench {

// One statement of a raw baseline and the values bound to its parameters, in order, on a given pass (the
// pass number lets a baseline walk through the same keys as the benchmark, or write a fresh key each time).
struct RawStatement
{
    std::string sql;
    std::function<QVariantList(int pass)> binds; // empty: the statement has no parameters
};

// The same values on every pass.
std::function<QVariantList(int)> fixedBinds(QVariantList values);

// How one pass runs the statements: all of them in order, or one of them in turn (pass n runs statement n
// modulo their number) for a benchmark whose iterations take turns over several kinds.
enum class RawPass { AllStatements, OneInTurn };

// What the measured function costs beside the engine alone. After the benchmark's loop, the statements that
// read (or write) the same rows as the function are run straight through SQLite's C interface on the same
// file: prepared, every row stepped through and every column read. Two counters are added beside the
// benchmark's own time: "raw_time", the seconds of one pass over the statements, and "ratio", the
// benchmark's own wall time per iteration divided by raw_time. The raw pass is timed once per set of
// statements and reused for the repeated runs Google Benchmark makes while it chooses the iteration count.
//
// Construct it right before the loop: the own time runs from construction to destruction.
class RawBaseline
{
public:
    RawBaseline(benchmark::State& state, QString database, std::vector<RawStatement> statements,
        RawPass mode = RawPass::AllStatements);
    ~RawBaseline();
    RawBaseline(const RawBaseline&) = delete;
    RawBaseline& operator=(const RawBaseline&) = delete;

    // For a benchmark whose loop pauses its timer: the own time per iteration it measured itself.
    void setOwnTimePerIteration(double seconds) { m_ownOverride = seconds; }

private:
    benchmark::State& m_state;
    QString m_database;
    std::vector<RawStatement> m_statements;
    RawPass m_mode;
    std::chrono::steady_clock::time_point m_start;
    double m_ownOverride = 0;
};

// Seconds per pass over the statements on the database, timed over at least half a second (and at least
// ten passes, after one pass to warm the cache). Throws std::runtime_error with SQLite's message
// when a statement fails.
double timeRawStatements(const QString& database, const std::vector<RawStatement>& statements,
    RawPass mode = RawPass::AllStatements);

// The search box's member query for one typed text, written as the search writes it (the names, status and
// sex by prefix, the code anywhere, each from its own index, and "LAST, FIRST" forms when the text has a
// comma), in name order, at most 500. Texts with letters beyond ASCII compare upper() of the columns, as the
// search compares its own upper-casing function.
RawStatement rawMemberSearch(const QString& text);
// The members registered on one day (an ISO date), in name order, at most 500.
RawStatement rawMembersRegisteredOn(const QString& isoDate);
// The highest number of a document table, read as the numbering reads it: the last digits of the column as an
// integer, from the expression index, newest first (where: the condition of a partial index, if any).
RawStatement rawHighestNumber(
    const std::string& table, const std::string& column, int digits, const std::string& where = {});
// T.R.A.s whose member name or number holds the text, in name order, at most 500.
RawStatement rawTraSearch(const QString& text);

} // namespace drav::bench
