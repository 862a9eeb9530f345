/*
 * Reads the line format of the settings files. ForEachSetting passes each key and value to its
 * callback. SettingInt and SettingReal turn the number at the start of a value into a number, and
 * SettingInt clamps a long that an int cannot hold.
 */
#include "analysis/workbench/settings/setting_lines.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

void ForEachSetting(std::istream& in,
                    const std::function<void(const std::string&, const std::string&)>& onSetting) {
    std::string line;
    while (std::getline(in, line)) {
        // Drops the carriage return that a CRLF file leaves, so a value never ends in it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '[')
            continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        onSetting(line.substr(0, eq), line.substr(eq + 1));
    }
}

int SettingInt(const std::string& text) {
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    // strtol returns a long, which may be wider than int; on such a platform "99999999999" gives
    // INT_MAX.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

double SettingReal(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}
