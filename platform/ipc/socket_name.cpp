#include "platform/ipc/socket_name.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace ipc {
namespace {

// True for a folder owned by this user that nobody else may enter.
bool isPrivateFolder(const char* path) {
    struct stat st {};
    return path && *path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

} // namespace

std::string socketPathFor(std::string_view serviceName) {
    std::string name = "vantorix-" + std::to_string(::getuid()) + "-";
    for (char c : serviceName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name.push_back(plain ? c : '_');
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = isPrivateFolder(runtime) ? std::string(runtime) : std::string("/tmp");
    return folder + "/" + name;
}

} // namespace ipc
