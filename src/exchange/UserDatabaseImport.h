#pragma once

#include "exchange/ExchangeOutcome.h"

namespace drav::exchange {

// Replaces the user database (holvard.mdb) with an offline users file (holvard*.exe) once the file has passed
// the checks (see IncomingFile): the previous file is kept beside it (keepCopyBeforeImport) and the new one
// goes in place in one rename. Accounts that still carry the old decimal password hashes keep working: the
// login rehashes them on their first use. "Importing of Offline Users Database successful." when done.
ExchangeOutcome importUserDatabase(
    const QString& chosenFile, const QString& userDatabase, const Clock& clock);

} // namespace drav::exchange
