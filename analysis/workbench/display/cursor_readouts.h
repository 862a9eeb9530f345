// The texts of a plot window's cursor read-outs: the zoom interval between cursors 1 and 2,
// its width and resolving power, the cross cursor and the height cursor. They read the
// cursors' x values in whatever unit the plot shows.
#pragma once

#include <string>

struct CursorReadouts {
    std::string zoom;       // "a - b", a <= b
    std::string difference; // b - a
    std::string rp;         // (a + b) / 2 / (b - a), no decimals
    std::string cross;      // "x , y"
    std::string height;     // y of the height cursor
};

CursorReadouts FormatCursorReadouts(double x1, double x2, double crossX, double crossY, double heightY);
std::string FormatCross(double x, double y);
