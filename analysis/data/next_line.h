// The line reader shared by every text header: lines end in LF or CR LF, hold at most
// kMaxLineLength characters, and empty lines are skipped. Nothing past a line's end is consumed,
// so binary samples that follow a header line can be read from the same stream.
#pragma once

#include "platform/text/line_reader.h"

#include <istream>
#include <string>

constexpr int kMaxLineLength = 255;

enum LineStatus {
    LINE_READ_ERROR = text::kLineReadError,
    LINE_END_OF_FILE = text::kLineEndOfFile,
    LINE_TOO_LONG = text::kLineTooLong, // `buffer` holds the first kMaxLineLength characters
};

// Reads lines until one is not empty; returns its length or a LineStatus.
int Get_Next_Line(std::istream& file, std::string& buffer);
