#pragma once

#include "exchange/ExchangeOutcome.h"

namespace drav::exchange {

// Replaces the branch's override documents (T.R.A., D.R. and S.T.R. whose numbers begin with "º", with their
// lines) in the transaction database with those of an inventory override file (<branch>-inv.exe). The file is
// checked first (see IncomingFile) and a refused file changes nothing; a copy of the transaction database is
// kept beside it (keepCopyBeforeImport) and the documents are replaced in one transaction. Documents whose
// numbers do not begin with "º" are left as they are, in the branch and in the file alike (the file's would
// collide with the branch's own numbers). "Importing of Inventory Override successful." when done.
ExchangeOutcome importOverride(
    const QString& chosenFile, const QString& transactionDatabase, const Clock& clock);

} // namespace drav::exchange
