#include "analysis/workbench/display/cursor_readouts.h"

#include "platform/text/number_format.h"

#include <algorithm>

CursorReadouts FormatCursorReadouts(double x1, double x2, double crossX, double crossY, double heightY) {
    const double a = std::min(x1, x2), b = std::max(x1, x2);
    CursorReadouts r;
    r.zoom = text::format("%f - %f", {a, b});
    r.difference = text::format("%f", {b - a});
    r.rp = text::format("%f[p0]", {(a + b) / 2 / (b - a)});
    r.cross = FormatCross(crossX, crossY);
    r.height = text::format("%f", {heightY});
    return r;
}

std::string FormatCross(double x, double y) {
    return text::format("%f , %f", {x, y});
}
