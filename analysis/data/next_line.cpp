#include "analysis/data/next_line.h"

int ReadLine(std::FILE *file, std::string &buffer) {
    buffer.clear();
    if (!file)
        return LINE_READ_ERROR;
    bool tooLong = false;
    bool any = false;
    for (;;) {
        int c = getc_unlocked(file);
        if (c == EOF) {
            if (std::ferror(file))
                return LINE_READ_ERROR;
            if (!any)
                return LINE_END_OF_FILE;
            break;
        }
        any = true;
        if (c == '\n')
            break;
        if (buffer.size() < static_cast<std::size_t>(kMaxLineLength) + 1)
            buffer.push_back(static_cast<char>(c));
        else
            tooLong = true; // keep reading to the line end so the next read starts in step
    }
    if (!buffer.empty() && buffer.back() == '\r')
        buffer.pop_back();
    if (tooLong || buffer.size() > static_cast<std::size_t>(kMaxLineLength)) {
        buffer.resize(kMaxLineLength);
        return LINE_TOO_LONG;
    }
    return static_cast<int>(buffer.size());
}

int Get_Next_Line(std::FILE *file, std::string &buffer) {
    for (;;) {
        int n = ReadLine(file, buffer);
        if (n != 0)
            return n;
    }
}
