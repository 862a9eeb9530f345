#include "analysis/workbench/display/cursor_readouts.h"

#include "platform/text/number_format.h"

#include <algorithm>

CursorReadouts FormatCursorReadouts(double x1, double x2, double crossX, double crossY, double heightY) {
    const double a = std::min(x1, x2), b = std::max(x1, x2);
    CursorReadouts r;
    r.zoom = text::format("%f - %f", {a, b});
    r.difference = text::format("%f", {b - a});
    // Cursors on one spot (as in a fresh window) resolve without limit; 0/0 would print "nan".
    r.rp = b > a ? text::format("%f[p0]", {(a + b) / 2 / (b - a)}) : std::string("infinity");
    r.cross = FormatCross(crossX, crossY);
    r.height = text::format("%f", {heightY});
    return r;
}

std::string FormatCross(double x, double y) {
    return text::format("%f , %f", {x, y});
}
