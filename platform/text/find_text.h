#pragma once
// Substring search in header lines and list rows.
#include <cstddef>
#include <string_view>

namespace text {

// Index of the first occurrence of `pattern` in `text` at or after `start`, or -1. Case-
// insensitive search folds ASCII letters only. An empty pattern is found at `start` (if it
// lies within the text).
long findText(std::string_view text, std::string_view pattern, bool caseSensitive, std::size_t start = 0);

// ASCII case-insensitive equality.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

} // namespace text
