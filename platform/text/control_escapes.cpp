#include "platform/text/control_escapes.h"

namespace text {

namespace {

// The length of the well-formed UTF-8 character at the start of `s` (2 to 4 bytes, no
// overlong form, no surrogate, nothing above U+10FFFF); 0 when there is none.
std::size_t utf8Length(std::string_view s) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto continuation = [&](std::size_t i) { return i < s.size() && (at(i) & 0xc0) == 0x80; };
    const unsigned char lead = at(0);
    if (lead >= 0xc2 && lead <= 0xdf)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        if (!continuation(1) || !continuation(2))
            return 0;
        if ((lead == 0xe0 && at(1) < 0xa0) || (lead == 0xed && at(1) > 0x9f))
            return 0; // overlong, or a surrogate
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        if ((lead == 0xf0 && at(1) < 0x90) || (lead == 0xf4 && at(1) > 0x8f))
            return 0; // overlong, or beyond U+10FFFF
        return 4;
    }
    return 0;
}

// The code point of the well-formed UTF-8 character of `n` bytes at the start of `s`.
char32_t codePoint(std::string_view s, std::size_t n) {
    auto at = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
    char32_t c = at(0) & (n == 2 ? 0x1f : n == 3 ? 0x0f : 0x07);
    for (std::size_t i = 1; i < n; ++i)
        c = (c << 6) | (at(i) & 0x3f);
    return c;
}

// Characters of other scripts that still act on the text around them: the line and paragraph
// separators, which some viewers break lines at, and the bidirectional marks, embeddings,
// overrides and isolates, which turn the text that follows them around (a name could show
// another name, or another extension, in their place).
bool actsOnText(char32_t c) {
    return c == 0x2028 || c == 0x2029 || c == 0x200e || c == 0x200f || c == 0x061c ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// Format characters that show nothing: two names that differ only by them look alike on the
// status window and in the log (a soft hyphen, the number signs and marks of Arabic, Syriac and
// Kaithi, the zero-width space, the word joiner and the invisible operators, the deprecated
// shaping controls, the byte-order mark, the interlinear annotation marks, the Egyptian
// hieroglyph and shorthand format controls, the musical beam and slur controls and the tag
// characters), the letters that are blank by design (the Hangul fillers, the combining grapheme
// joiner, the Khmer inherent vowels) and the noncharacters (U+FDD0 to U+FDEF, and the last two
// code points of every plane), which stand for nothing at all. The zero-width joiner and
// non-joiner are kept, and so are the variation selectors: the letters of several scripts, and
// emoji, are written with them.
bool invisible(char32_t c) {
    if ((c & 0xfffe) == 0xfffe || (c >= 0xfdd0 && c <= 0xfdef))
        return true; // noncharacters
    return c == 0x00ad || c == 0x034f || (c >= 0x0600 && c <= 0x0605) || c == 0x06dd || c == 0x070f ||
           (c >= 0x0890 && c <= 0x0891) || c == 0x08e2 || c == 0x115f || c == 0x1160 || c == 0x17b4 ||
           c == 0x17b5 || c == 0x180e || c == 0x200b || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x206a && c <= 0x206f) || c == 0x3164 || c == 0xfeff || c == 0xffa0 ||
           (c >= 0xfff9 && c <= 0xfffb) || c == 0x110bd || c == 0x110cd || (c >= 0x13430 && c <= 0x1343f) ||
           (c >= 0x1bca0 && c <= 0x1bca3) || (c >= 0x1d173 && c <= 0x1d17a) || (c >= 0xe0000 && c <= 0xe007f);
}

void hexEscape(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

} // namespace

std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const std::size_t n = utf8Length(text.substr(i));
            // U+0080 to U+009F are the C1 controls (0x9B starts a terminal command).
            const bool c1 = n == 2 && byte == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0;
            const char32_t cp = n == 0 ? 0 : codePoint(text.substr(i), n);
            if (n == 0 || c1 || actsOnText(cp) || invisible(cp)) {
                const std::size_t bytes = n == 0 ? 1 : n;
                for (std::size_t k = 0; k < bytes; ++k)
                    hexEscape(out, static_cast<unsigned char>(text[i + k]));
                i += bytes;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        ++i;
        if (byte >= 0x20 && byte != 0x7f && c != '\\') {
            out += c;
            continue;
        }
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            hexEscape(out, byte);
        }
    }
    return out;
}

} // namespace text
