// Text from outside (file names, popup texts) written into a line-oriented record such as a
// log: control characters, the escape character itself and bytes that are not UTF-8 are
// written as escapes, so a name cannot break the line it stands on, start lines of its own,
// send commands to a terminal that shows the record or read like an escape it does not hold.
#pragma once

#include <string>
#include <string_view>

namespace text {

// Line feed, carriage return and tab become "\n", "\r" and "\t", a backslash "\\", the other
// ASCII control characters, DEL, the C1 control characters (U+0080 to U+009F, each of their
// two bytes) and every byte that is not part of a well-formed UTF-8 character "\x" with two
// lower-case hex digits; so are the bytes of the line and paragraph separators (U+2028,
// U+2029) and of the bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066
// to U+2069), and of the format characters that show nothing (U+00AD, U+180E, U+200B, U+2060 to
// U+2064, U+206A to U+206F, U+FEFF, U+FFF9 to U+FFFB, the tag characters U+E0000 to U+E007F).
// Letters of any script written in UTF-8 are kept as they are, with the joiners U+200C and U+200D.
std::string escapeControls(std::string_view text);

} // namespace text
