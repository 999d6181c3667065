#pragma once

#include "exchange/ExchangeOutcome.h"

namespace drav {
class Prompter;
}

namespace drav::exchange {

// Repairs T.R.A. documents that received lines from a wrong import file. For each T.R.A. of the wrong file's
// lines that the branch holds, a branch line came from the wrong file when the file has a line of that
// T.R.A. with the same item, description, price code, price, price description, quantity, gross amount,
// discount and net amount; the old net amount is the sum over the other lines. When it differs from the
// T.R.A.'s net amount the prompter is asked (Yes/No/Cancel) whether to use it: Yes removes those lines and
// sets the net amount, each T.R.A. in its own transaction; No leaves the T.R.A.; Cancel stops. The wrong file
// is only read, after the checks of an import or override file. "Finished Cleaning the TRA Table." at the end
// (also after Cancel, with what was done by then).
ExchangeOutcome cleanWrongImport(
    const QString& wrongFile, const QString& transactionDatabase, Prompter& prompter);

} // namespace drav::exchange
