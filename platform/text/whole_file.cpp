/*
 * Opens the file in binary mode, appends it in 64 KiB chunks to the caller's string and tells
 * apart a failed open from a failed read, keeping the read's errno across the close.
 */
#include "platform/text/whole_file.h"

#include <cerrno>
#include <cstdio>

namespace text {

WholeFileRead readWholeFile(const std::string& path, std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return WholeFileRead::cannotOpen;
    // Cleared only once the file is open, so on cannotOpen the caller's bytes keep what they held.
    bytes.clear();
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    const int error = errno;
    std::fclose(f);
    if (failed) {
        errno = error; // the read's reason, not the close's
        return WholeFileRead::cannotRead;
    }
    return WholeFileRead::ok;
}

} // namespace text
