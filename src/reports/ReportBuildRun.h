#pragma once

#include "foundation/Database.h"
#include "reports/ReportBuilders.h"

#include <memory>
#include <string>

namespace drav::report_build {

// One build: a connection to the work database with the transaction database attached as "korb" (and the
// library as "lib" when asked), one transaction around every write, the progress asked before each step.
class BuildRun
{
public:
    BuildRun(const QString& workDatabase, const ReportFiles& files, int steps, const BuildProgress& progress,
        bool withLibrary = false);

    Database& db() { return m_db; }

    // Asks the progress whether to go on with the next step; false once the build was stopped.
    bool step();
    bool stopped() const { return m_stopped; }

    // Commits unless stopped and reports; produced is whether the build found something.
    BuildResult finish(bool produced);

private:
    Database m_db;
    std::unique_ptr<Transaction> m_tx;
    BuildProgress m_progress;
    int m_steps = 0;
    int m_done = 0;
    bool m_stopped = false;
};

// The submitted mark at the end of recdesc.
QString submittedMark();

// Rows of a table of the work database.
qint64 rowCount(Database& db, const char* table);

} // namespace drav::report_build
