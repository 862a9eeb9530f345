/*
 * Writes a whole file through ReplacingFile and turns each failure into -1 plus a message that
 * names the path and the errno text.
 */
#include "platform/text/file_output.h"

#include "platform/text/replacing_file.h"

#include <cerrno>
#include <cstring>

namespace text {

int writeTextFile(const std::string& path, const std::string& contents, std::string& error) {
    ReplacingFile file(path);
    if (!file.ok()) {
        error = "Could not create " + path + ": " + std::strerror(errno);
        return -1;
    }
    // On either failure the object is never committed, so its destructor unlinks the temporary.
    if (!file.write(contents) || !file.commit()) {
        error = "Could not write " + path + ": " + std::strerror(errno);
        return -1;
    }
    return 0;
}

} // namespace text
