/*
 * Matches file names against wildcard patterns with a two-index scan that remembers the last '*'.
 * On a mismatch, that star takes one more character of the name. A pattern list is split at ';'
 * and each trimmed entry is tried in turn.
 */
#include "platform/text/wildcard.h"

namespace text {
namespace {

char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

// Greedy matching with backtracking to the last '*': linear in practice, never exponential.
bool matchesPattern(std::string_view name, std::string_view pattern) {
    // Without this case "*.*" would need a dot in the name, so "readme" would not match.
    if (pattern == "*.*")
        return true;
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        // The '*' test keeps a star in the pattern from matching a literal '*' in the name as an
        // ordinary character.
        if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n])) &&
            pattern[p] != '*') {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Backtrack: "a*c" against "abxc" first lets the star take nothing, fails at 'b', then
            // lets it take "b", then "bx".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc" matches "abc**".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool matchesPatternList(std::string_view name, std::string_view patternList) {
    while (true) {
        const auto semi = patternList.find(';');
        // substr with npos takes the rest, so the last entry is tried when no ';' follows.
        const auto entry = trimmed(patternList.substr(0, semi));
        if (!entry.empty() && matchesPattern(name, entry))
            return true;
        if (semi == std::string_view::npos)
            return false;
        patternList.remove_prefix(semi + 1);
    }
}

} // namespace text
