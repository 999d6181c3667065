// An incoming documents exchange file: copied, opened and checked as the import does before anything changes.
#include "../FuzzTarget.h"
#include "ExchangeFuzz.h"

DRAV_FUZZ_TARGET(exchange_documents)
{
    drav::fuzz::checkIncoming(data, size, drav::exchange::IncomingKind::Documents);
    return 0;
}
