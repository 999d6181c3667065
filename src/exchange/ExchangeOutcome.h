#pragma once

#include <QString>

namespace drav {
class Clock;
}

namespace drav::exchange {

// What an import or export did, for the screen or dravctl to show. A refused file or a missing database is an
// expected outcome (done false, message says why, nothing changed); engine faults while writing come out as
// DbError after the transaction has been rolled back.
struct ExchangeOutcome
{
    bool done = false;
    QString message;
    // The copy of the replaced file kept beside it, when one was made.
    QString keptCopy = {};
};

// The name of the copy of a file kept before an import replaces its data:
// "KORBLIB.mdb.before-import-20261213-101500" beside the file.
QString beforeImportName(const QString& path, const Clock& clock);

// Keeps a consistent copy of a database beside it (see beforeImportName) and returns its path. A copy of that
// name from the same second is replaced. Throws DbError when the copy cannot be written.
QString keepCopyBeforeImport(const QString& path, const Clock& clock);

} // namespace drav::exchange
