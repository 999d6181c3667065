#pragma once

#include <QString>

namespace drav::agents {

struct UploadCopyResult
{
    bool ok = false;
    bool compacted = false; // the copy was compacted before sending
    QString error;
};

// Makes the copy of a live database that the upload agent sends: a consistent snapshot taken with the
// engine's online backup (the main program may be writing the file; a writer in the middle of a commit is
// waited for), then compacted when enough of it is free space to be worth it. The copy is private to the
// run, so it is written without syncing to disk: nothing depends on it surviving a crash.
//
// Compaction costs about as much as reading the whole file, so it is only done when at least one page in
// CompactionFreeShare is free; below that the file would hardly shrink.
UploadCopyResult makeUploadCopy(const QString& liveDatabase, const QString& copy);

inline constexpr int CompactionFreeShare = 20;

} // namespace drav::agents
