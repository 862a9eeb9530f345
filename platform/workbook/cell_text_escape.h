// Cell texts as a workbook's XML holds them. Characters that XML cannot hold go out as
// "_xHHHH_" escapes, which readers turn back into the character; a "_" of the text that would
// start what reads as such an escape goes out as "_x005F_" itself.
#pragma once

#include <string>
#include <string_view>

namespace workbook {

// `utf8` (well-formed UTF-8) escaped in one pass over its characters: the C0 controls other
// than tab and line feed (NUL and CR among them), U+FFFE and U+FFFF, and each "_" followed by
// "xHHHH" and then by "_" or by a character that is escaped here. Decoding the escapes gives
// `utf8` back, whatever it holds.
std::string EscapeCellText(std::string_view utf8);

// The number of characters of well-formed UTF-8 text.
std::size_t Utf8Chars(std::string_view utf8);

} // namespace workbook
