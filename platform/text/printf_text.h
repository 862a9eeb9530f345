#pragma once
// C printf formatting into a std::string, for fixed layouts (report rows, CSV lines) that must
// match C's conversions to the character.

#include <cstddef>
#include <cstdio>
#include <string>

namespace text {

// The text std::snprintf(fmt, args...) produces; empty when the format cannot be applied.
template <class... Args> std::string printfString(const char* fmt, Args... args) {
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, fmt, args...);
    if (n < 0)
        return {};
    const auto size = static_cast<std::size_t>(n);
    if (size < sizeof buffer)
        return std::string(buffer, size);
    std::string s(size, '\0');
    std::snprintf(s.data(), size + 1, fmt, args...);
    return s;
}

} // namespace text
