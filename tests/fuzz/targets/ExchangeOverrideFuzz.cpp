// An incoming override exchange file: copied, opened and checked as the import does before anything changes.
#include "../FuzzTarget.h"
#include "ExchangeFuzz.h"

DRAV_FUZZ_TARGET(exchange_override)
{
    drav::fuzz::checkIncoming(data, size, drav::exchange::IncomingKind::Override);
    return 0;
}
