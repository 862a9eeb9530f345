#pragma once
// Reading a whole file into memory, bytes as they are (no line-end translation).
#include <string>

namespace text {

enum class WholeFileRead {
    ok,
    cannotOpen, // the file is missing or may not be read; errno says why
    cannotRead, // opened, but reading failed part-way; errno says why
};

// Reads the whole of `path` into `bytes` (replacing what they held).
WholeFileRead readWholeFile(const std::string& path, std::string& bytes);

} // namespace text
