/*
 * Reads one line by taking characters straight from the stream buffer, so nothing past the line
 * feed is consumed.
 */
#include "platform/text/line_reader.h"

namespace text {

int readLine(std::istream& in, std::string& line, std::size_t maxLength) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    if (!in.good() || !buf)
        return in.eof() ? kLineEndOfFile : kLineReadError;
    using Traits = std::char_traits<char>;
    bool any = false, tooLong = false;
    for (;;) {
        const int c = buf->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            in.setstate(std::ios::eofbit);
            if (!any)
                return kLineEndOfFile;
            break;
        }
        any = true;
        if (c == '\n')
            break;
        if (line.size() < maxLength + 1) // keep one extra character to spot a lone CR at the limit
            line.push_back(Traits::to_char_type(c));
        else
            tooLong = true;
    }
    // With maxLength 3, "abc\r\n" stores "abc\r", drops the CR and returns 3; "abcd\n" stores
    // "abcd", is cut to "abc" and returns kLineTooLong.
    if (!line.empty() && line.back() == '\r' && !tooLong)
        line.pop_back();
    if (tooLong || line.size() > maxLength) {
        line.resize(maxLength);
        return kLineTooLong;
    }
    return int(line.size());
}

} // namespace text
