#pragma once

#include <QString>

namespace drav {

struct CompactResult
{
    bool ok = false;
    QString error; // the engine's message when not ok
};

// The name of the compacted copy of a database: the path without its last four characters, then "com.mdb"
// (.../KORB.mdb -> .../KORBcom.mdb).
QString compactCopyPath(const QString& path);

// Compacts a database that nobody else has open: writes a compacted copy beside it, then puts the copy in
// its place with one atomic rename. A stale copy of an interrupted run is removed first. The source is never
// lost: on any failure it stays exactly as it was.
CompactResult CompactMyFile(const QString& path);

// Compacts a database that other computers may have open, in place, under the engine's lock.
CompactResult compactInPlace(const QString& path);

// Copies a database that may be in use into dest with the engine's online backup: a consistent snapshot,
// never a torn file. dest is replaced only when the copy is complete.
CompactResult copyLiveDatabase(const QString& source, const QString& dest);

} // namespace drav
