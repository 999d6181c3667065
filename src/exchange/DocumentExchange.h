#pragma once

#include "exchange/ExchangeOutcome.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace drav::exchange {

// Installs a T.R.A./S.T.R. import file (<branch>-imp.exe) from the purchasing department as the branch's
// working copy of imported documents (dummy/strport.mdb). The file is checked first (see IncomingFile): a
// refused file leaves the working copy as it was and warns "TRA/STR File is not a valid Import File." with
// what the check found. "Importing of TRA/STR File successful." when done.
ExchangeOutcome importDocuments(const QString& chosenFile, const QString& workingCopy);

// The head office's export: one import file per outlet of the user database (by code), holding the submitted
// S.T.R. documents sent to the outlet and the submitted T.R.A. documents whose member address names the
// outlet (its address or its description, without regard to case), each with its lines. The file is
// "<address>-imp.exe" (the description when the address is empty) in outputFolder and replaces an older one.
// An outlet whose name cannot serve as a file name is skipped and named in the outcome. progress receives
// the outlet's description, then " - " and each document number, and "FINISHED" at the end.
// stopRequested is asked before each outlet: when it answers true the export ends there (done false, the
// message names the outlets whose files were written); each file already written is complete.
ExchangeOutcome exportDocuments(const QString& transactionDatabase, const QString& userDatabase,
    const QString& outputFolder, const std::function<void(const QString&)>& progress = {},
    const std::function<bool()>& stopRequested = {});

// The import file name of an outlet: its address, else its description, upper-cased, with "-imp.exe";
// empty when the name could lead out of the folder or is not a plain file name.
QString importFileName(const QString& description, const QString& address);

} // namespace drav::exchange
