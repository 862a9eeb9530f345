// The whole content of a file as bytes, for tests that compare written files.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// Empty when the file cannot be read.
std::string fileBytes(const std::filesystem::path& path);

} // namespace testsupport
