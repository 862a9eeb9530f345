// Files for the fuzz targets whose code reads from paths: each input is written into a scratch
// folder of the process (in memory where the system has /dev/shm), removed when it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzzfiles {

// The process's scratch folder, created on first use.
const std::filesystem::path& scratch();

// Writes the bytes to `name` in the scratch folder; returns the file's path.
std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size);

// An empty folder `name` in the scratch folder (emptied when it exists); returns its path.
std::filesystem::path freshFolder(const std::string& name);

// Ends the run as a crash: libFuzzer keeps the input that broke an invariant.
[[noreturn]] void fail(const char* what);

} // namespace fuzzfiles
