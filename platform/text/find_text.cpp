/*
 * Searches and compares strings with optional case folding. Both use one per-byte predicate that
 * lowers only A to Z and leaves every other byte, including UTF-8 bytes, as it is.
 */
#include "platform/text/find_text.h"

#include <algorithm>

namespace text {
namespace {

char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
bool sameFolded(char a, char b) {
    return fold(a) == fold(b);
}

} // namespace

long findText(std::string_view text, std::string_view pattern, bool caseSensitive, std::size_t start) {
    if (start > text.size())
        return -1;
    const auto from = text.begin() + long(start);
    const auto it = caseSensitive ? std::search(from, text.end(), pattern.begin(), pattern.end())
                                  : std::search(from, text.end(), pattern.begin(), pattern.end(), sameFolded);
    // For an empty pattern std::search returns `from`, so -1 means a real miss; with start ==
    // text.size() an empty pattern gives text.size().
    if (it == text.end() && !pattern.empty())
        return -1;
    return long(it - text.begin());
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameFolded);
}

} // namespace text
