/*
 * Reads the stored active flag and last name as the member's active and cancelled states.
 */
#include "members/MemberRecord.h"

namespace drav {

bool MemberRecord::isActive() const
{
    return active.trimmed().toUpper() == QLatin1String("YES");
}

bool MemberRecord::isCancelled() const
{
    return lastName.trimmed().toUpper().endsWith(QLatin1String("CANCELLED"));
}

} // namespace drav
