/*
 * Locates a helper executable with access(X_OK), first beside this program's own executable as
 * read from /proc/self/exe, then at a build path allowed only when this executable lies inside the
 * named build folder.
 */
#include "platform/process/helper_program.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace launch {

namespace {

// True when `path` lies inside `folder` (both absolute).
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path relative =
        path.lexically_normal().lexically_relative(folder.lexically_normal());
    // The comparison is lexical only, without resolving links: /a/b/c against /a/b gives c,
    // inside; /a/x against /a/b gives ../x, outside.
    return !relative.empty() && *relative.begin() != ".." && relative.is_relative();
}

} // namespace

std::string helperProgram(const std::string& name, const char* built, const char* buildFolder) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    const std::filesystem::path beside = self.parent_path() / name;
    if (access(beside.c_str(), X_OK) == 0)
        return beside.string();
    if (built && buildFolder && isInside(self, buildFolder) && access(built, X_OK) == 0)
        return built;
    return {};
}

} // namespace launch
