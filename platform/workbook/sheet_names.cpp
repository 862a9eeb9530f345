#include "platform/workbook/sheet_names.h"

#include <algorithm>
#include <cctype>

namespace workbook {

namespace {

constexpr std::size_t kMaxNameChars = 31;

// Length of the UTF-8 sequence starting at s[i] when it is well formed, else 0.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    if (n == 2 && b < 0xC2)
        return 0; // overlong
    return n;
}

// The first `chars` characters of valid UTF-8 text.
std::string cutChars(const std::string& s, std::size_t chars) {
    std::size_t i = 0, n = 0;
    while (i < s.size() && n < chars) {
        const std::size_t len = std::max<std::size_t>(1, utf8Length(s, i));
        i += len;
        ++n;
    }
    return s.substr(0, i);
}

std::size_t charCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string folded(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::string ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = utf8Length(bytes, i);
        if (n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            const auto b = static_cast<unsigned char>(bytes[i++]);
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::string ValidSheetName(std::string_view wanted) {
    std::string name = ToUtf8(wanted);
    for (char& c : name)
        if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos ||
            static_cast<unsigned char>(c) < 0x20)
            c = '_';
    name = cutChars(name, kMaxNameChars);
    while (!name.empty() && name.front() == '\'')
        name.erase(name.begin());
    while (!name.empty() && name.back() == '\'')
        name.pop_back();
    return name.empty() ? "Sheet" : name;
}

std::string UniqueSheetName(std::string_view wanted, const std::vector<std::string>& taken) {
    const std::string base = ValidSheetName(wanted);
    auto isTaken = [&](const std::string& n) {
        const std::string f = folded(n);
        return std::any_of(taken.begin(), taken.end(), [&](const std::string& t) { return folded(t) == f; });
    };
    if (!isTaken(base))
        return base;
    for (int k = 2;; ++k) {
        const std::string suffix = " (" + std::to_string(k) + ")";
        std::string stem = cutChars(base, kMaxNameChars - suffix.size());
        while (!stem.empty() && stem.back() == '\'')
            stem.pop_back();
        const std::string candidate = stem + suffix;
        if (!isTaken(candidate) && charCount(candidate) <= kMaxNameChars)
            return candidate;
    }
}

} // namespace workbook
