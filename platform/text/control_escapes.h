// Text from outside (file names, popup texts) written into a line-oriented record such as a
// log: control characters are written as escapes, so a name cannot break the line it stands
// on, start lines of its own or send commands to a terminal that shows the record.
#pragma once

#include <string>
#include <string_view>

namespace text {

// Line feed, carriage return and tab become "\n", "\r" and "\t", the other ASCII control
// characters and DEL "\x" with two lower-case hex digits. Every other byte is kept as it is,
// letters of any encoding included.
std::string escapeControls(std::string_view text);

} // namespace text
