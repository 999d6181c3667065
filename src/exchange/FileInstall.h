#pragma once

#include "exchange/ExchangeOutcome.h"
#include "foundation/Schema.h"

namespace drav::exchange {

class IncomingFile;

// Puts a checked incoming file in the place of target: copied beside the target, completed to this program's
// layout there (missing indexes), then renamed into place in one step. The target is unchanged on any
// failure.
ExchangeOutcome installCheckedFile(
    const IncomingFile& file, schema::DbKind kind, const QString& target, const QString& doneMessage);

} // namespace drav::exchange
