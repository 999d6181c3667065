/*
 * Creates a per-process temporary folder of database copies for report runs. The constructor picks
 * the base folder, sweeps stale folders and hands a name template to QTemporaryDir, which creates
 * the folder. privateCopy makes each database file once. It reuses an existing target. Otherwise
 * it backs up the dummy folder's file and upgrades the copy's schema, or it creates an empty file
 * when the dummy folder has none. reportDatabase caches its path after the first call.
 * headerFolder makes both header copies and then writes the company header into them on each call.
 */
#include "foundation/report/ReportWorkFolder.h"

#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/FileModes.h"
#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "foundation/ProcessFolders.h"
#include "foundation/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace drav::report {

using namespace Qt::StringLiterals;

namespace {

// The runtime folder is used only when the variable is set and names an existing, writable folder;
// otherwise the system's temporary location is used.
QString defaultBase()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

const QString FolderPrefix = u"dravenle-reports"_s;

// Sweeps the folders of crashed processes before making this one's, so they do not pile up.
QString folderTemplate(const QString& baseFolder)
{
    const QString base = baseFolder.isEmpty() ? defaultBase() : baseFolder;
    filemodes::makeFolders(base);
    processfolders::sweepStale(base, FolderPrefix);
    return processfolders::folderTemplate(base, FolderPrefix);
}

} // namespace

ReportWorkFolder::ReportWorkFolder(QString dummyFolder, const QString& baseFolder)
    : m_dummy(std::move(dummyFolder))
    , m_dir(folderTemplate(baseFolder))
{ }

ReportWorkFolder::~ReportWorkFolder() = default;

QString ReportWorkFolder::privateCopy(const QString& fileName, schema::DbKind kind, const QString& folder)
{
    // When the temporary folder could not be made, the call throws before anything is copied.
    if (!m_dir.isValid())
        throw DbError(
            DbError::Kind::Missing, u"The private report folder cannot be made: "_s + m_dir.errorString());
    filemodes::makePrivateFolders(folder);
    const QString target = QDir(folder).filePath(fileName);
    // An existing copy is returned as it is, with any rows it already holds; later calls never
    // copy it again.
    if (QFileInfo::exists(target))
        return target;
    const QString source = paths::findEntry(m_dummy, fileName);
    if (QFileInfo::exists(source)) {
        Database original(source, Database::Mode::ReadOnly);
        original.backupTo(target);
        // The schema upgrade runs on the new copy only; the original is opened read-only.
        Database copy(target);
        schema::upgrade(copy, kind);
    } else {
        schema::createDatabaseFile(target, kind);
    }
    return target;
}

QString ReportWorkFolder::reportDatabase()
{
    if (m_report.isEmpty())
        m_report = privateCopy(
            QString::fromUtf16(paths::name::ReportDatabase), schema::DbKind::Report, m_dir.path());
    return m_report;
}

QString ReportWorkFolder::headerFolder(const CompanyHeader& header)
{
    const QString folder = m_dir.filePath(u"headers"_s);
    for (const char16_t* name : { paths::name::Headers1Database, paths::name::Headers2Database })
        privateCopy(QString::fromUtf16(name), schema::DbKind::Headers, folder);
    PutMyHeaders(folder, header);
    return folder;
}

} // namespace drav::report
