#pragma once
// The wisdom file of the single-precision transforms (internal to the signal folder): one
// header line naming the FFTW build and the machine (wisdomHeader, fft_wisdom.h), then FFTW's
// own wisdom text.
#include <optional>
#include <string>

namespace sig::detail {

// FFTW's wisdom text from the file at `path`; nothing when the file cannot be read or its
// header names another FFTW build or machine.
std::optional<std::string> readWisdomFile(const std::string& path);

// Removes temporaries of the wisdom file left behind by a program that ended while writing it
// (a crash); those of a program still running are kept.
void removeStaleTemporaries(const std::string& path);

// Writes the header and `wisdom` to `path` (beside it first, then renamed over it), creating
// its folder; false when that fails.
bool writeWisdomFile(const std::string& path, const std::string& wisdom);

} // namespace sig::detail
