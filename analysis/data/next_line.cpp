#include "analysis/data/next_line.h"

int Get_Next_Line(std::istream& file, std::string& buffer) {
    for (;;) {
        // text::readLine reports an empty line as 0. The loop skips those and returns any other
        // result.
        int n = text::readLine(file, buffer, kMaxLineLength);
        if (n != 0)
            return n;
    }
}
