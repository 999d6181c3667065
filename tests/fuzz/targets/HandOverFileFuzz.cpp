/*
 * Places fuzz bytes as a named file under the scratch root folder and returns that root.
 */
#include "HandOverFileFuzz.h"

#include "../FuzzTarget.h"

namespace drav::fuzz {

QString rootWithFile(const QString& name, const std::uint8_t* data, std::size_t size)
{
    writeScratchFile(QStringLiteral("root/") + name, data, size);
    return scratchFolder() + QStringLiteral("/root/");
}

} // namespace drav::fuzz
