/*
 * Returns the machine's current local date and time, read anew on each call.
 */
#include "foundation/Clock.h"

namespace drav {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace drav
