#pragma once

// One entry point per kind of input that reaches the programs from outside. Each target file defines its
// entry with DRAV_FUZZ_TARGET(name) { ... }: in the libFuzzer build (DRAV_LIBFUZZER) that is the
// LLVMFuzzerTestOneInput of the target's own executable; in the default build every target registers itself
// with the replay driver, which feeds it every file of the corpora.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace drav::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

// The replay driver's list of targets.
bool registerTarget(const char* name, Entry entry);

// A private scratch folder of this process, made on first use and removed at exit. The settings store of the
// process (DRAVENLE_CONFIG_DIR) is pointed into it as well, so that no target reads or writes the user's.
const QString& scratchFolder();

// Writes the bytes to a file under the scratch folder (folders made as needed) and returns its path.
QString writeScratchFile(const QString& relativePath, const std::uint8_t* data, std::size_t size);

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace drav::fuzz

#ifdef DRAV_LIBFUZZER
#define DRAV_FUZZ_TARGET(name)                                                                               \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#else
#define DRAV_FUZZ_TARGET(name)                                                                               \
    static int fuzz_##name(const std::uint8_t* data, std::size_t size);                                      \
    [[maybe_unused]] static const bool registered_##name = drav::fuzz::registerTarget(#name, &fuzz_##name);  \
    static int fuzz_##name(const std::uint8_t* data, std::size_t size)
#endif
