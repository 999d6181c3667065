#pragma once

#include "exchange/ExchangeOutcome.h"

#include <QString>

namespace drav {
class Clock;
}

namespace drav::exchange {

// Installs a library exchange file (morvlib*.exe) as the branch's library. The file is checked first (see
// IncomingFile); a refused file changes nothing. A branch without a library gets the checked file in its
// place; otherwise a copy of the library is kept beside it (keepCopyBeforeImport) and every library table is
// replaced in one transaction, so the library is either wholly the old one or wholly the new one.
// "Importing of Library Database successful." when done.
ExchangeOutcome importLibrary(const QString& chosenFile, const QString& libraryDatabase, const Clock& clock);

// Writes a compacted copy of the library to target (replacing it in one rename, so a reader never sees half a
// file). A missing library gives the "Library file not found" message with the company's web address.
// "Exporting of Library Database successful." when done.
ExchangeOutcome exportLibrary(
    const QString& libraryDatabase, const QString& target, const QString& webAddress);

} // namespace drav::exchange
