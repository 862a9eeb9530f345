/*
 * Reads a whole file in binary into a string; a file that cannot be opened gives an empty string.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <sstream>

namespace testsupport {

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace testsupport
