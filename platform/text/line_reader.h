#pragma once
// Reading text lines from a stream that may go on with binary data after the text (data files
// put their samples directly after a marker line), so nothing past the line's end is consumed.
#include <cstddef>
#include <istream>
#include <string>

namespace text {

// Results of readLine below its line lengths (which are >= 0).
enum LineStatus : int {
    kLineReadError = -1, // the stream failed
    kLineEndOfFile = -2, // no further line
    kLineTooLong = -3,   // the line exceeds the limit; see readLine
};

// Reads one line ending in LF, CR LF or the end of the stream, and returns it without the line
// ending. Returns the line's length (0 for an empty line) or a LineStatus. A line longer than
// maxLength characters gives kLineTooLong: `line` then holds its first maxLength characters and
// the rest of the line has been consumed, so the next call reads the following line.
int readLine(std::istream& in, std::string& line, std::size_t maxLength);

} // namespace text
