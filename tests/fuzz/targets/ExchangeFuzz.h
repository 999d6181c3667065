#pragma once

#include "exchange/IncomingFile.h"

#include <cstddef>
#include <cstdint>

namespace drav::fuzz {

// Writes the bytes as an incoming file of that kind and runs the import's check on it; a file that passes is
// read once more through its checked copy.
void checkIncoming(const std::uint8_t* data, std::size_t size, exchange::IncomingKind kind);

} // namespace drav::fuzz
