// The line reader shared by every text header: lines end in LF or CR LF, hold at most
// kMaxLineLength characters, and empty lines are skipped.
#pragma once

#include <cstdio>
#include <string>

constexpr int kMaxLineLength = 255;

enum LineStatus {
    LINE_READ_ERROR = -1,
    LINE_END_OF_FILE = -2,
    LINE_TOO_LONG = -3, // `buffer` holds the first kMaxLineLength characters; the rest was skipped
};

// Reads one line (without its line end) into `buffer`. Returns its length, or a LineStatus.
// At end of file a last line without a line end is still returned.
int ReadLine(std::FILE *file, std::string &buffer);
// Reads lines until one is not empty; returns its length or a LineStatus.
int Get_Next_Line(std::FILE *file, std::string &buffer);
