/*
 * Turns arbitrary bytes into sheet names that a workbook accepts, and keeps those names distinct.
 * ValidSheetName first makes the bytes valid UTF-8 with ToUtf8 and replaces U+FFFE and U+FFFF. It
 * then replaces forbidden and control bytes, cuts the name to 31 characters and strips apostrophes
 * from both ends. UniqueSheetName adds a numbered suffix while the case-folded name matches a
 * taken one. utf8Length is the one well-formedness check, shared by conversion, cutting and
 * folding.
 */
#include "platform/workbook/sheet_names.h"

#include "platform/text/case_folding.h"

#include <algorithm>
#include <cctype>

namespace workbook {

namespace {

constexpr std::size_t kMaxNameChars = 31;

// Length of the UTF-8 sequence starting at s[i] when it is well formed (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF), else 0.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80)
        return 1;
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        // E0 needs A0 or more to rule out overlong forms, and ED needs 9F or less to rule out
        // surrogates.
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        // F0 needs 90 or more to rule out overlong forms, and F4 needs 8F or less to stay at or
        // below U+10FFFF.
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0; // a continuation byte, C0, C1 or F5-FF
    }
    if (i + n > s.size())
        return 0;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if (second < low || second > high)
        return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    return n;
}

// The first `chars` characters of valid UTF-8 text.
std::string cutChars(const std::string& s, std::size_t chars) {
    std::size_t i = 0, n = 0;
    while (i < s.size() && n < chars) {
        // A malformed byte counts as one character, so the cut always advances.
        const std::size_t len = std::max<std::size_t>(1, utf8Length(s, i));
        i += len;
        ++n;
    }
    return s.substr(0, i);
}

std::size_t charCount(const std::string& s) {
    std::size_t n = 0;
    // Counts bytes that are not continuation bytes, which equals the characters of valid UTF-8.
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// A name with its letters case-folded, to compare names as spreadsheet programs do, without
// regard to case, in every script that has case.
std::u32string folded(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = std::max<std::size_t>(1, utf8Length(s, i));
        char32_t c = static_cast<unsigned char>(s[i]);
        if (n > 1) {
            // Keeps the lead byte's payload bits: for C3 A9 the mask is 0x1F, giving (0x03 << 6) |
            // 0x29 = 0xE9.
            c &= 0x3Fu >> (n - 1);
            for (std::size_t k = 1; k < n; ++k)
                c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        }
        out += text::SimpleCaseFold(c);
        i += n;
    }
    return out;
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
            // A stray byte is taken as the Latin-1 character of that value: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::string ReplaceNonCharacters(const std::string& utf8, std::string_view forFFFE, std::string_view forFFFF) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // In UTF-8, U+FFFE is EF BF BE and U+FFFF is EF BF BF.
        if (utf8[i] == '\xEF' && i + 2 < utf8.size() && utf8[i + 1] == '\xBF' &&
            (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF')) {
            out += utf8[i + 2] == '\xBE' ? forFFFE : forFFFF;
            i += 2;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

std::string ValidSheetName(std::string_view wanted) {
    // U+FFFE and U+FFFF cannot stand in the workbook's XML, where the name is kept as it is.
    std::string name = ReplaceNonCharacters(ToUtf8(wanted), "_", "_");
    // Only ASCII bytes can match here, so multi-byte characters pass through whole.
    for (char& c : name)
        if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos ||
            static_cast<unsigned char>(c) < 0x20)
            c = '_';
    name = cutChars(name, kMaxNameChars);
    // Apostrophes are stripped after the cut, so one that the cut leaves at the end is removed
    // too.
    while (!name.empty() && name.front() == '\'')
        name.erase(name.begin());
    while (!name.empty() && name.back() == '\'')
        name.pop_back();
    return name.empty() ? "Sheet" : name;
}

std::string UniqueSheetName(std::string_view wanted, const std::vector<std::string>& taken) {
    const std::string base = ValidSheetName(wanted);
    auto isTaken = [&](const std::string& n) {
        const std::u32string f = folded(n);
        return std::any_of(taken.begin(), taken.end(), [&](const std::string& t) { return folded(t) == f; });
    };
    if (!isTaken(base))
        return base;
    for (int k = 2;; ++k) {
        const std::string suffix = " (" + std::to_string(k) + ")";
        // The suffix is ASCII, so its bytes equal its characters: " (2)" leaves room for 27.
        std::string stem = cutChars(base, kMaxNameChars - suffix.size());
        while (!stem.empty() && stem.back() == '\'')
            stem.pop_back();
        const std::string candidate = stem + suffix;
        // The loop ends at the first free number, since `taken` is finite.
        if (!isTaken(candidate) && charCount(candidate) <= kMaxNameChars)
            return candidate;
    }
}

} // namespace workbook
