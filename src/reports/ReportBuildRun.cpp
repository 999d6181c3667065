/*
 * Shared machinery of the report builders. BuildRun opens the work database, attaches the source
 * files and opens one deferred transaction. step gates each statement on the progress callback.
 * finish either commits, or after a stop drops the transaction so that nothing is kept.
 */
#include "reports/ReportBuildRun.h"

#include "foundation/Schema.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace drav {

namespace report_build {

BuildRun::BuildRun(const QString& workDatabase, const ReportFiles& files, int steps,
    const BuildProgress& progress, bool withLibrary)
    : m_db(workDatabase)
    , m_progress(progress)
    , m_steps(steps)
{
    m_db.attach(files.transactionDatabase, u"korb"_s);
    if (withLibrary)
        m_db.attach(files.libraryDatabase, u"lib"_s);
    // Deferred: the shared files are only read, so no other PC waits on this build.
    m_tx = std::make_unique<Transaction>(m_db, Begin::Deferred);
}

bool BuildRun::step()
{
    if (m_stopped)
        return false;
    // The callback is asked before the step, with the steps already done, so the first call is (0,
    // steps). Once it refuses, every later step returns false without asking again.
    if (m_progress && !m_progress(m_done, m_steps)) {
        m_stopped = true;
        return false;
    }
    ++m_done;
    return true;
}

BuildResult BuildRun::finish(bool produced)
{
    BuildResult result;
    if (m_stopped) {
        m_tx.reset(); // rolls back: the tables stay as they were
        result.stopped = true;
        return result;
    }
    m_tx->commit();
    // After the commit the callback hears (steps, steps), and its answer is ignored.
    if (m_progress)
        m_progress(m_steps, m_steps);
    result.produced = produced;
    return result;
}

QString submittedMark()
{
    return u"\u00BA"_s;
}

qint64 rowCount(Database& db, const char* table)
{
    Query q(db, std::string("SELECT count(*) FROM main.") + table);
    q.next();
    return q.integer(0);
}

} // namespace report_build

QString downlineDatabaseIn(const QString& folder)
{
    // An existing dummy.mdb is returned as it is.
    const QString path = QDir(folder).filePath(u"dummy.mdb"_s);
    if (!QFileInfo::exists(path))
        schema::createDatabaseFile(path, schema::DbKind::Downline);
    return path;
}

} // namespace drav
