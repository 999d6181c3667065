#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace drav::fuzz {

// An installation root under the scratch folder holding the bytes as the named hand-over file; returns the
// root with its trailing separator.
QString rootWithFile(const QString& name, const std::uint8_t* data, std::size_t size);

} // namespace drav::fuzz
