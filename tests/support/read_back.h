// Reading a written file back with the core Quarn reader (no slots, no popups).
#pragma once

#include "analysis/data/quarn_reader.h"

#include <filesystem>

namespace testsupport {

// Reads `path` into a fresh record; the test fails when the read does. `sedPair`: the SED
// imaginary block is read into the result's `second`.
SpectrumRecord readBack(const std::filesystem::path& path, QuarnRead* read = nullptr, bool sedPair = false);

} // namespace testsupport
