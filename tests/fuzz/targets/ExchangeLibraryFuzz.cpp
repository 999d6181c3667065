// An incoming library exchange file: copied, opened and checked as the import does before anything changes.
#include "../FuzzTarget.h"
#include "ExchangeFuzz.h"

DRAV_FUZZ_TARGET(exchange_library)
{
    drav::fuzz::checkIncoming(data, size, drav::exchange::IncomingKind::Library);
    return 0;
}
