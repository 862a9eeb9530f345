#pragma once
// Small path helpers over std::filesystem, in native '/' form.
#include <filesystem>
#include <string>

namespace text {

// The folder that holds the running program (its settings files live there). Empty when the
// system does not tell.
std::filesystem::path programFolder();

// The user's settings folder of the program: $XDG_CONFIG_HOME/vantorix-analysis, or
// ~/.config/vantorix-analysis. Empty when neither variable is set.
std::filesystem::path userSettingsFolder();

// folder + name with exactly one separator between them; an empty folder gives the name.
std::string joinPath(const std::string& folder, const std::string& name);

// The extension with its dot (".dat"), or "" when the name has none.
std::string extension(const std::string& path);

// Splits "dir/name" at the last '/': {"dir", "name"}; a bare name gives {"", name}; the root
// folder stays "/".
struct PathParts {
    std::string folder, name;
};
PathParts splitPath(const std::string& path);

} // namespace text
