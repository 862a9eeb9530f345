// Key search and value conversion for the key lines of data-file headers: a key is found
// anywhere in a line, and its value is the rest of the line after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Position just after the first occurrence of `key` in `line`, or npos.
std::size_t findKeyNoCase(std::string_view line, std::string_view key);
std::size_t findKeyCase(std::string_view line, std::string_view key);
inline bool hasNoCase(std::string_view line, std::string_view key) {
    return findKeyNoCase(line, key) != std::string_view::npos;
}
inline bool hasCase(std::string_view line, std::string_view key) {
    return findKeyCase(line, key) != std::string_view::npos;
}

// A base-10 integer after optional blanks and sign; values beyond int32 saturate. Empty when
// no digits follow.
std::optional<int32_t> parseInt(std::string_view text);
// A finite decimal number after optional blanks and sign; empty when none follows.
std::optional<double> parseReal(std::string_view text);
// The integer conversion that ignores leading blanks and stops at the first non-digit;
// 0 when no digits follow.
int32_t leadingInt(std::string_view text);
// A real truncated towards zero to int32, saturating outside its range.
int32_t truncateToInt(double value);
// Rounds half away from zero to int32, saturating outside its range.
int32_t roundToInt(double value);
