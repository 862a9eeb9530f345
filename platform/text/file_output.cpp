#include "platform/text/file_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace text {

int writeTextFile(const std::string& path, const std::string& contents, std::string& error) {
    const std::string partial = path + ".part";
    std::FILE* f = std::fopen(partial.c_str(), "wb");
    if (!f) {
        error = "Could not create " + path + ": " + std::strerror(errno);
        return -1;
    }
    const bool written = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    const int savedErrno = errno;
    if (std::fclose(f) != 0 || !written) {
        std::remove(partial.c_str());
        error = "Could not write " + path + ": " + std::strerror(written ? errno : savedErrno);
        return -1;
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::remove(partial.c_str());
        error = "Could not write " + path + ": " + ec.message();
        return -1;
    }
    return 0;
}

} // namespace text
