#pragma once

#include <QString>

namespace drav::agents {

struct UploadCopyResult
{
    bool ok = false;
    bool compacted = false; // the copy was compacted before sending
    bool damaged = false; // the engine found the copy damaged; there is no copy
    QString error;
};

// Makes the copy of a live database that the upload agent sends: a consistent snapshot taken with the
// engine's online backup (the main program may be writing the file; a writer in the middle of a commit is
// waited for), checked, then compacted when enough of it is free space to be worth it. The copy is private
// to the run, so it is written without syncing to disk: nothing depends on it surviving a crash.
//
// The online backup copies pages as they are, damaged ones too, and the copy would replace the company's
// last good one. So the copy is checked before anything else touches it: PRAGMA integrity_check up to
// FullCheckLimitBytes, the quicker quick_check above (it skips the comparison of indexes with their tables,
// the costly part). A damaged copy is removed and the result says so, with the live file's path and the
// engine's first message.
//
// Compaction costs about as much as reading the whole file, so it is only done when at least one page in
// CompactionFreeShare is free; below that the file would hardly shrink.
UploadCopyResult makeUploadCopy(const QString& liveDatabase, const QString& copy);

inline constexpr int CompactionFreeShare = 20;
inline constexpr qint64 FullCheckLimitBytes = 200LL * 1024 * 1024;

// The engine's first complaint about a database file, as one line; empty when the check finds it sound.
// Uses integrity_check up to FullCheckLimitBytes and quick_check above. A check the engine cannot finish
// (the file is too damaged to be read) gives the engine's error.
QString firstDamage(const QString& database);

} // namespace drav::agents
