#include "platform/ipc/socket_name.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ipc {
namespace {

// True for a folder (not a link to one) owned by this user that nobody else may enter.
bool isPrivateFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// The user's runtime folder, or a private folder of the user's own under the temporary folder;
// empty with the reason when that folder exists but is not private to this user.
std::string privateFolder(std::string& error) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && isPrivateFolder(runtime))
        return runtime;
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && *tmp == '/' ? std::string(tmp) : std::string("/tmp");
    const std::string folder = base + "/vantorix-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "the folder " + folder + " cannot be created: " + std::strerror(errno);
        return {};
    }
    if (!isPrivateFolder(folder)) {
        error = "the folder " + folder + " is not a private folder of this user.";
        return {};
    }
    return folder;
}

} // namespace

std::string socketPathFor(std::string_view serviceName, std::string& error) {
    const std::string folder = privateFolder(error);
    if (folder.empty())
        return {};
    std::string name = "vantorix-" + std::to_string(::getuid()) + "-";
    for (char c : serviceName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name.push_back(plain ? c : '_');
    }
    return folder + "/" + name;
}

} // namespace ipc
