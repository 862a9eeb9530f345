#include "platform/workbook/cell_text_escape.h"

#include <cstdio>

namespace workbook {

namespace {

bool hexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool control(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 && c != '\t' && c != '\n';
}

// U+FFFE or U+FFFF at s[i]: 0xFFFE or 0xFFFF, else 0.
unsigned nonCharacterAt(std::string_view s, std::size_t i) {
    if (i + 2 < s.size() && s[i] == '\xEF' && s[i + 1] == '\xBF' && (s[i + 2] == '\xBE' || s[i + 2] == '\xBF'))
        return s[i + 2] == '\xBE' ? 0xFFFE : 0xFFFF;
    return 0;
}

// True when the character at s[i] goes out as an escape, that is, starting with "_".
bool startsEscape(std::string_view s, std::size_t i) {
    return i < s.size() && (s[i] == '_' || control(s[i]) || nonCharacterAt(s, i) != 0);
}

void appendEscape(std::string& out, unsigned code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "_x%04X_", code);
    out += buffer;
}

} // namespace

std::string EscapeCellText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '_') {
            // "_xHHHH" reads as an escape when an "_" follows it in the output: a literal "_" or
            // the start of the next character's escape.
            const bool looksLikeEscape = i + 6 < s.size() && s[i + 1] == 'x' && hexDigit(s[i + 2]) &&
                                         hexDigit(s[i + 3]) && hexDigit(s[i + 4]) && hexDigit(s[i + 5]) &&
                                         startsEscape(s, i + 6);
            if (looksLikeEscape)
                appendEscape(out, '_');
            else
                out += c;
        } else if (control(c)) {
            appendEscape(out, static_cast<unsigned char>(c));
        } else if (const unsigned nc = nonCharacterAt(s, i); nc != 0) {
            appendEscape(out, nc);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::size_t Utf8Chars(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace workbook
