#pragma once
// File-name patterns: "*" matches any run of characters (also none), "?" exactly one; letters
// compare without regard to case. "*.*" matches every name, with or without an extension.
#include <string_view>

namespace text {

bool matchesPattern(std::string_view name, std::string_view pattern);

// True when `name` matches any pattern of a ';'-separated list such as "*.dat;*.Z". Blanks
// around the patterns are ignored; empty entries match nothing.
bool matchesPatternList(std::string_view name, std::string_view patternList);

} // namespace text
