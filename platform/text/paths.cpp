/*
 * Path helpers: they find the running program's folder and the user's settings folder, and they
 * join, split and take extensions of '/'-separated names.
 */
#include "platform/text/paths.h"

#include <cstdlib>

#include <system_error>

namespace text {

std::filesystem::path programFolder() {
    std::error_code ec;
    // On Linux /proc/self/exe links to the running executable; any error yields an empty path.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path userSettingsFolder() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset, so the code falls back to HOME and then to
    // an empty result.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        return {};
    return base / "vantorix-analysis";
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

std::string extension(const std::string& path) {
    return std::filesystem::path(path).extension().string();
}

PathParts splitPath(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {"", path};
    // "/a" gives {"/", "a"}, and "a/" gives {"a", ""}.
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

} // namespace text
