#include "agents/UploadCopy.h"

#include "foundation/Compaction.h"
#include "foundation/FileModes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace drav::agents {

namespace {

using namespace Qt::StringLiterals;

constexpr int BusyTimeoutMs = 5'000;
// A commit of the main program holds the file for moments; a copy waits for it this long at most.
constexpr int LockWaitMs = 15'000;

std::string utf8(const QString& path)
{
    return path.toUtf8().toStdString();
}

void removeCopy(const QString& copy)
{
    QFile::remove(copy);
    QFile::remove(copy + u"-journal"_s);
}

// The engine's text on one line: the integrity check's first row may span several, the first of which
// only names the schema ("*** in database main ***").
QString oneLine(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(u"***"_s))
            lines.append(trimmed);
    }
    return lines.isEmpty() ? text.simplified() : lines.join(u' ');
}

bool worthCompacting(const QString& copy)
{
    SQLite::Database db(utf8(copy), SQLite::OPEN_READONLY);
    const qint64 pages = db.execAndGet("PRAGMA page_count").getInt64();
    const qint64 free = db.execAndGet("PRAGMA freelist_count").getInt64();
    return pages > 0 && free * CompactionFreeShare >= pages;
}

} // namespace

QString firstDamage(const QString& database)
{
    const bool full = QFileInfo(database).size() <= FullCheckLimitBytes;
    try {
        SQLite::Database db(utf8(database), SQLite::OPEN_READONLY);
        // The full check looks every row up in each of its table's indexes; with the default 2 MB page cache
        // those look-ups go back to the file again and again. 32 MB takes the check of a 140 MB year from
        // about 16 s to about 9 s on the loaded development machine; more gains nothing.
        db.exec("PRAGMA cache_size = -32768");
        SQLite::Statement check(db, full ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)");
        if (!check.executeStep())
            return u"the check gave no answer"_s;
        const QString answer = QString::fromUtf8(check.getColumn(0).getText());
        return answer.compare(u"ok"_s, Qt::CaseInsensitive) == 0 ? QString() : oneLine(answer);
    } catch (const SQLite::Exception& e) {
        return oneLine(QString::fromUtf8(e.what()));
    }
}

UploadCopyResult makeUploadCopy(const QString& liveDatabase, const QString& copy)
{
    UploadCopyResult result;
    removeCopy(copy);
    try {
        // Read-write, although nothing is written: a connection that may write lets the engine roll back a
        // journal left by a crashed writer instead of refusing the file.
        SQLite::Database source(utf8(liveDatabase), SQLite::OPEN_READWRITE, BusyTimeoutMs);
        SQLite::Database target(utf8(copy), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        target.exec("PRAGMA synchronous = OFF");
        target.exec("PRAGMA journal_mode = OFF");
        SQLite::Backup backup(target, source);
        QElapsedTimer waited;
        waited.start();
        // One step copies the whole file under one shared lock, so the copy is one consistent state.
        for (;;) {
            const int rc = backup.executeStep(-1);
            if (rc == SQLITE_DONE)
                break;
            if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited.elapsed() > LockWaitMs)
                throw SQLite::Exception(u"the database stayed locked"_s.toStdString(), rc);
            QThread::msleep(50);
        }
    } catch (const SQLite::Exception& e) {
        removeCopy(copy);
        result.error = QString::fromUtf8(e.what());
        return result;
    }

    filemodes::removeOthersAccess(copy);

    const QString damage = firstDamage(copy);
    if (!damage.isEmpty()) {
        removeCopy(copy);
        result.damaged = true;
        result.error = liveDatabase + u" is damaged: "_s + damage;
        return result;
    }

    try {
        if (worthCompacting(copy)) {
            // A copy that cannot be compacted is still a sound snapshot and is sent as it is.
            result.compacted = CompactMyFile(copy).ok;
        }
    } catch (const SQLite::Exception&) { }
    result.ok = true;
    return result;
}

} // namespace drav::agents
