#pragma once

#include "foundation/report/ResultTable.h"

#include <QString>
#include <optional>

namespace drav {
class Database;
}

namespace drav::report {

class ReportFormulas;

// Runs one query of a template. A template is data, never code that writes: the statement must be a single
// SELECT (or WITH ... SELECT) that the engine confirms reads only, on a connection opened read-only.
// Named parameters (:name) take the value of the formula of that name, bound, never spliced into the text.
class ReadOnlyStatement
{
public:
    // Why sql may not run as a template query; nothing when it may.
    static std::optional<QString> check(Database& db, const QString& sql);

    // Checks, binds and runs sql, filling out. Returns the error text (the engine's message for an unknown
    // table or column) or nothing.
    static std::optional<QString> run(
        Database& db, const QString& sql, const ReportFormulas& formulas, ResultTable& out);
};

} // namespace drav::report
